#pragma once

#include <QColor>
#include <QString>
#include <QVector>

class QTextDocument;

// One run of uniformly styled text.
struct StyleRun
{
    QString text;
    QString font = QStringLiteral("DejaVu Sans");
    int size = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = QColor(0, 0, 0);
};

// A paragraph of a styled text: character positions start..end (end is the
// position of its line ending, or the text length for the last paragraph)
// and its alignment: 0 default, 1 left, 2 centre, 3 right.
struct StyledParagraph
{
    int start = 0;
    int end = 0;
    int alignment = 0;
};

// Rich text as the printed forms use it: a string in style runs, divided
// into paragraphs at line endings ("\n"), each with an alignment.
class StyledText
{
public:
    StyledText() = default;
    // The whole text in one style.
    static StyledText Plain(const QString& text, const QString& font, int size, bool bold = false,
                            bool italic = false, bool underline = false,
                            const QColor& color = QColor(0, 0, 0), int alignment = 0);
    // From the contents of a rich text field; sizes are pixel sizes when the
    // format has them, otherwise point sizes, otherwise the document's font.
    static StyledText FromDocument(const QTextDocument& document);
    // Replaces the document's contents by this text.
    void ToDocument(QTextDocument& document) const;

    bool IsEmpty() const { return Text().isEmpty(); }
    QString Text() const;
    int Length() const { return int(Text().size()); }

    const QVector<StyleRun>& Runs() const { return m_Runs; }
    int RunCount() const { return int(m_Runs.size()); }
    const StyleRun& Run(int index) const { return m_Runs[index]; }
    StyleRun& Run(int index) { return m_Runs[index]; }
    void AppendRun(const StyleRun& run);
    // Start position of a run.
    int RunStart(int index) const;

    int ParagraphCount() const;
    StyledParagraph Paragraph(int index) const;
    void SetParagraphAlignment(int index, int alignment);
    // Every paragraph gets the alignment.
    void SetAlignment(int alignment);
    // Every run gets the size.
    void SetSize(int size);
    // Sets bold on the characters start..start+length-1, splitting runs as needed.
    void SetBold(int start, int length, bool bold);

private:
    QVector<StyleRun> m_Runs;
    QVector<int> m_Alignments; // per paragraph; missing entries are 0
};
