#include "reports/StyledText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

// The alignment is set after the run is added because SetAlignment sizes the list by the text's
// paragraph count: text with two '\n' gets three entries.
StyledText StyledText::Plain(const QString& text, const QString& font, int size, bool bold,
                             bool italic, bool underline, const QColor& color, int alignment)
{
    StyledText styled;
    styled.AppendRun({text, font, size, bold, italic, underline, color});
    styled.SetAlignment(alignment);
    return styled;
}

namespace {

// A block without an explicit alignment gives 0, and so does justify, since it matches none of the
// tests; centre is tested before right and left.
int alignmentCode(const QTextBlockFormat& format)
{
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return 0;
    const Qt::Alignment a = format.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return 3;
    if (a & (Qt::AlignLeft | Qt::AlignLeading))
        return 1;
    return 0;
}

StyleRun runFromFormat(const QTextCharFormat& format, const QFont& base)
{
    const QFont font = format.font().resolve(base);
    StyleRun run;
    run.font = font.family();
    // A pixel size is used as given; otherwise the point size is rounded, so 10.5 becomes 11 in
    // the same size field.
    run.size = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF()));
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    run.color = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                  : QColor(0, 0, 0);
    return run;
}

} // namespace

StyledText StyledText::FromDocument(const QTextDocument& document)
{
    StyledText styled;
    const QFont base = document.defaultFont();
    int paragraph = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++paragraph) {
        // If every earlier block was empty, there is no run to take the break yet, so one is made
        // in the previous block's character format to carry it.
        if (paragraph > 0) {
            // The line ending joins the previous paragraph's last run.
            if (styled.m_Runs.isEmpty())
                styled.m_Runs.append(runFromFormat(block.previous().charFormat(), base));
            styled.m_Runs.last().text += QLatin1Char('\n');
        }
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            StyleRun run = runFromFormat(fragment.charFormat(), base);
            run.text = fragment.text();
            // Line separators inside a block become '\n', so here they count as paragraph breaks.
            run.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            styled.m_Runs.append(run);
            any = true;
        }
        // An empty block that is not the last gets an empty run in the block's format, giving the
        // next block's break a run to join. An empty last block adds nothing.
        if (!any && block.next().isValid()) {
            StyleRun run = runFromFormat(block.charFormat(), base);
            styled.m_Runs.append(run);
        }
        styled.m_Alignments.append(alignmentCode(block.blockFormat()));
    }
    // Drop empty runs left by empty paragraphs that carry no line ending.
    for (int i = int(styled.m_Runs.size()) - 1; i >= 0; --i)
        if (styled.m_Runs[i].text.isEmpty())
            styled.m_Runs.removeAt(i);
    return styled;
}

void StyledText::ToDocument(QTextDocument& document) const
{
    document.clear();
    QTextCursor cursor(&document);
    for (const StyleRun& run : m_Runs) {
        QTextCharFormat format;
        QFont font(run.font);
        // Sizes are applied as pixel sizes, clamped to at least 1.
        font.setPixelSize(std::max(1, run.size));
        font.setBold(run.bold);
        font.setItalic(run.italic);
        font.setUnderline(run.underline);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setForeground(run.color);
        // Each '\n' in a run opens a new block with the run's character format, so "a\nb" inserts
        // "a", a block break, then "b".
        const QStringList pieces = run.text.split(QLatin1Char('\n'));
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), format);
            cursor.insertText(pieces[i], format);
        }
    }
    // Alignment is set in a second pass once every block exists; blocks with code 0 or no entry
    // keep their default format.
    int paragraph = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++paragraph) {
        const int code = paragraph < m_Alignments.size() ? m_Alignments[paragraph] : 0;
        if (code == 0)
            continue;
        QTextCursor c(block);
        QTextBlockFormat format = block.blockFormat();
        // Code 2 is centre and 3 is right; 1 and any other nonzero code give left.
        format.setAlignment(code == 2 ? Qt::AlignHCenter : code == 3 ? Qt::AlignRight : Qt::AlignLeft);
        c.setBlockFormat(format);
    }
}

QString StyledText::Text() const
{
    QString text;
    for (const StyleRun& run : m_Runs)
        text += run.text;
    return text;
}

void StyledText::AppendRun(const StyleRun& run)
{
    m_Runs.append(run);
}

// Sums the lengths of the runs before index. An index past the end gives the total length: runs
// "ab" and "cde" with index 1 give 2.
int StyledText::RunStart(int index) const
{
    int start = 0;
    for (int i = 0; i < index && i < m_Runs.size(); ++i)
        start += int(m_Runs[i].text.size());
    return start;
}

int StyledText::ParagraphCount() const
{
    return int(Text().count(QLatin1Char('\n'))) + 1;
}

// Walks the '\n' positions from the start: for "ab\ncd", index 1 gives start 3 and end 5. An index
// beyond the last paragraph gives an empty range at the text end with alignment 0.
StyledParagraph StyledText::Paragraph(int index) const
{
    const QString text = Text();
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int lineEnd = int(text.indexOf(QLatin1Char('\n'), start));
        if (lineEnd < 0)
            return {int(text.size()), int(text.size()), 0};
        start = lineEnd + 1;
    }
    int end = int(text.indexOf(QLatin1Char('\n'), start));
    if (end < 0)
        end = int(text.size());
    return {start, end, index < m_Alignments.size() ? m_Alignments[index] : 0};
}

void StyledText::SetParagraphAlignment(int index, int alignment)
{
    if (index < 0)
        return;
    // The list grows with zeros, so earlier paragraphs that were never set read as default.
    if (m_Alignments.size() <= index)
        m_Alignments.resize(index + 1, 0);
    m_Alignments[index] = alignment;
}

void StyledText::SetAlignment(int alignment)
{
    const int count = ParagraphCount();
    // fill with a size also resizes, dropping entries for paragraphs that no longer exist.
    m_Alignments.fill(alignment, count);
}

void StyledText::SetSize(int size)
{
    for (StyleRun& run : m_Runs)
        run.size = size;
}

// Rebuilds the run list. Each run overlapping start..stop is split into at most three pieces that
// keep its style, except that the middle piece takes the new bold. Example: run "hello" with start
// 1 and length 3 gives "h", bold "ell", "o". Neighbouring runs with equal styles are not merged.
void StyledText::SetBold(int start, int length, bool bold)
{
    const int stop = start + length;
    QVector<StyleRun> runs;
    int position = 0;
    for (const StyleRun& run : m_Runs) {
        const int runStart = position;
        const int runEnd = position + int(run.text.size());
        position = runEnd;
        const int a = std::max(runStart, start);
        const int b = std::min(runEnd, stop);
        // Runs with no overlap are kept as they are, as are all runs when length is 0 or negative.
        if (a >= b) {
            runs.append(run);
            continue;
        }
        if (a > runStart) {
            StyleRun before = run;
            before.text = run.text.left(a - runStart);
            runs.append(before);
        }
        StyleRun middle = run;
        middle.text = run.text.mid(a - runStart, b - a);
        middle.bold = bold;
        runs.append(middle);
        if (b < runEnd) {
            StyleRun after = run;
            after.text = run.text.mid(b - runStart);
            runs.append(after);
        }
    }
    m_Runs = runs;
}
