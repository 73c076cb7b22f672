#pragma once

#include "reports/ShapeGroup.h"
#include "reports/StyledText.h"
#include "reports/StyledTextMetrics.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <memory>

class QPainter;

// Styled text laid out line by line inside a box, drawn on a painter or built
// as text shapes of a vector picture. Words wrap at blanks, a line ending ends
// a line, each line takes the alignment of the paragraph its first run starts
// in, and text that does not fit the box is handed back, starting at a line.

// One run of uniformly styled text, with its paragraph's alignment.
class FormattedTextRun
{
public:
    FormattedTextRun() = default;
    explicit FormattedTextRun(const StyleRun& run);
    FormattedTextRun MakeCopy() const { return *this; }
    StyleRun ToStyleRun() const;

    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QString TextFont;
    int TextSize = 12;
    QColor TextColor = QColor(0, 0, 0);
    int Alignment = 0;
};

// The text being laid out; runs are consumed from the front.
class FormattedText
{
public:
    FormattedText() = default;
    explicit FormattedText(const StyledText& styled);
    FormattedText MakeCopy() const { return *this; }
    // The runs as a styled text; each paragraph keeps the alignment of its first run.
    StyledText ToStyledText() const;
    // The paragraph holding a character position: the first whose start <=
    // position <= end; 0 when none matches.
    static int FindParagraph(const StyledText& styled, int position);

    QList<FormattedTextRun> StyleRuns;
};

// A piece of one printed line in one style.
class DrawnSection
{
public:
    int SectionTextHeight();
    double SectionTextAscent();
    void SetTo(QPainter* g) const;      // applies the section's style to a painter
    void SetFrom(const FormattedTextRun& run);
    double SectionWidth();
    void SetTo(TextShape& shape) const; // text and style of a text shape

    QString SectionText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int TextSize = 12;
    QString TextFont;
    QColor TextColor = QColor(0, 0, 0);

private:
    // The section's style, looked up on first use and kept.
    const MeasuredStyle& Style();
    const MeasuredStyle* m_Style = nullptr;
};

// One laid-out line.
class DrawnLine
{
public:
    double LineTextAscent();
    int LineTextHeight();
    // Trims leading blanks of the first and trailing blanks of the last
    // section (changing them), then sums the section widths.
    double LineWidth();

    QList<DrawnSection> Sections;
    int LineAlignment = 0;
};

// A snapshot of a painter's text settings.
class SavedSettings
{
public:
    bool Bold = false;
    bool Italic = false;
    QColor TextColor;
    QString TextFont;
    int TextSize = 12;
    bool Underline = false;
    QFont Font;
};

namespace StyledTextDrawing {

// Draws as many whole lines as fit into the box; returns the text that did
// not fit (empty when everything fitted).
StyledText DrawStyledText(QPainter* g, const StyledText& text, int x, int y, int width, int height);

// The same layout as text shapes: one sub-group per line. The text that did
// not fit comes back through overflow. g (may be null) is only saved and restored.
std::unique_ptr<ShapeGroup> MakeStyledText(QPainter* g, const StyledText& text, int x, int y,
                                           int width, int height, StyledText& overflow);

// The same text shapes appended straight to a group, with no group per text
// or line: a page of many short texts paints them without a painter state
// kept and put back for each. Returns the text that did not fit.
StyledText AppendStyledText(ShapeGroup& into, const StyledText& text, int x, int y, int width,
                            int height);

// Layout steps, public for tests.
DrawnLine PrepareLine(FormattedText& text, int width);
void DrawLine(DrawnLine& line, QPainter* g, int x, int y, int width);
std::unique_ptr<ShapeGroup> MakeLine(DrawnLine& line, int x, int y, int width);
void AppendLine(DrawnLine& line, int x, int y, int width, ShapeGroup& into);
SavedSettings SaveGraphicsSettings(const QPainter* g);
void RestoreGraphicsSettings(QPainter* g, const SavedSettings& settings);

} // namespace StyledTextDrawing
