/*
 * Wraps StyledText into lines that fit a width, then either paints them or turns them into
 * TextShape objects in a ShapeGroup. The text is first flattened into FormattedText, whose runs
 * are cut so that a '\n' can only be a run's last character, and each run carries an alignment.
 * PrepareLine takes runs off the front of that list, splitting the first run that does not fit.
 * layout copies the list before each line, so the part that did not fit vertically can be returned
 * as StyledText. DrawnSection caches a MeasuredStyle pointer, and SetFrom clears that cache when
 * the font settings change.
 */
#include "reports/StyledTextDrawing.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace {

const QChar kLineEnding = QLatin1Char('\n');

// Only space, tab, line ending and carriage return count as blank for trimming.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
           || c == QLatin1Char('\r');
}

QString trimmedLeft(const QString& s)
{
    int i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.mid(i);
}

QString trimmedRight(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.left(n);
}

} // namespace

// ------------------------------------------------------------ FormattedTextRun

FormattedTextRun::FormattedTextRun(const StyleRun& run)
    : Text(run.text),
      Bold(run.bold),
      Italic(run.italic),
      Underline(run.underline),
      TextFont(run.font),
      TextSize(run.size),
      TextColor(run.color)
{
}

StyleRun FormattedTextRun::ToStyleRun() const
{
    return {Text, TextFont, TextSize, Bold, Italic, Underline, TextColor};
}

// ------------------------------------------------------------ FormattedText

int FormattedText::FindParagraph(const StyledText& styled, int position)
{
    // A linear search, each Paragraph call rescanning the text. A position equal to a paragraph's
    // end, its '\n', belongs to that paragraph, and a position that is not found gives paragraph
    // 0.
    const int count = styled.ParagraphCount();
    for (int i = 0; i < count; ++i) {
        const StyledParagraph p = styled.Paragraph(i);
        if (p.start <= position && position <= p.end)
            return i;
    }
    return 0;
}

FormattedText::FormattedText(const StyledText& styled)
{
    int position = 0;
    for (int r = 0; r < styled.RunCount(); ++r) {
        const StyleRun& source = styled.Run(r);
        QString text = source.text;
        // CRLF and lone CR are normalised to '\n' first, so "a\r\nb" is cut into "a\n" and "b".
        text.replace(QLatin1String("\r\n"), QString(kLineEnding));
        text.replace(QLatin1Char('\r'), kLineEnding);
        // The alignment comes from the paragraph where the run starts, and every piece of a run
        // that spans several paragraphs gets that one alignment. position advances by the source
        // length, because paragraph positions are measured in the original text.
        const int alignment = styled.Paragraph(FindParagraph(styled, position)).alignment;
        position += int(source.text.size());
        if (text.contains(kLineEnding)) {
            const QStringList pieces = text.split(kLineEnding);
            for (int i = 0; i < pieces.size(); ++i) {
                FormattedTextRun run(source);
                run.Alignment = alignment;
                run.Text = pieces[i];
                // Every piece but the last keeps its '\n' so PrepareLine ends a line there; an
                // empty last piece means the run ended in '\n'.
                if (i < pieces.size() - 1)
                    run.Text += kLineEnding;
                else if (run.Text.isEmpty())
                    continue; // nothing after the last line ending
                StyleRuns.append(run);
            }
        } else {
            FormattedTextRun run(source);
            run.Alignment = alignment;
            StyleRuns.append(run);
        }
    }
}

// Each paragraph's alignment is taken from its first run, and a run ending in '\n' closes the
// paragraph. Runs "a\n" (centre), "b" (right) and "c" give alignments centre and right.
StyledText FormattedText::ToStyledText() const
{
    StyledText styled;
    int paragraph = 0;
    bool paragraphStarted = false;
    for (const FormattedTextRun& run : StyleRuns) {
        styled.AppendRun(run.ToStyleRun());
        if (!paragraphStarted) {
            styled.SetParagraphAlignment(paragraph, run.Alignment);
            paragraphStarted = true;
        }
        if (run.Text.endsWith(kLineEnding)) {
            ++paragraph;
            paragraphStarted = false;
        }
    }
    return styled;
}

// ------------------------------------------------------------ DrawnSection

const MeasuredStyle& DrawnSection::Style()
{
    if (!m_Style)
        m_Style = &MeasuredStyle::Of(TextFont, TextSize, Bold, Italic, Underline);
    return *m_Style;
}

int DrawnSection::SectionTextHeight()
{
    return Style().PixelHeight();
}

double DrawnSection::SectionTextAscent()
{
    return Style().Ascent();
}

double DrawnSection::SectionWidth()
{
    return Style().Width(SectionText);
}

void DrawnSection::SetTo(QPainter* g) const
{
    // Uses the cached style when there is one; otherwise it looks the style up without caching it,
    // because this overload is const.
    g->setFont(m_Style ? m_Style->Font() : MeasuredStyle::Of(TextFont, TextSize, Bold, Italic, Underline).Font());
    g->setPen(TextColor);
}

void DrawnSection::SetFrom(const FormattedTextRun& run)
{
    Bold = run.Bold;
    Italic = run.Italic;
    Underline = run.Underline;
    TextSize = run.TextSize;
    TextFont = run.TextFont;
    TextColor = run.TextColor;
    m_Style = nullptr;
}

void DrawnSection::SetTo(TextShape& shape) const
{
    shape.Text = SectionText;
    shape.TextFont = TextFont;
    shape.TextSize = TextSize;
    shape.Bold = Bold;
    shape.Italic = Italic;
    shape.Underline = Underline;
    shape.FillColor = TextColor;
    // Fill 100 makes the shape draw the text colour at the colour's own alpha.
    shape.Fill = 100;
}

// ------------------------------------------------------------ DrawnLine

double DrawnLine::LineTextAscent()
{
    // The largest ascent wins, so all sections share one baseline.
    double ascent = 0;
    for (DrawnSection& s : Sections)
        ascent = std::max(ascent, s.SectionTextAscent());
    return ascent;
}

int DrawnLine::LineTextHeight()
{
    // A line with no sections has height 0, which layout treats as a reason to stop.
    int height = 0;
    for (DrawnSection& s : Sections)
        height = std::max(height, s.SectionTextHeight());
    return height;
}

// Trims the first section's leading blanks and the last section's trailing blanks in place before
// summing, so calling this changes SectionText. A trailing '\n' and the blank left at a wrap are
// removed this way.
double DrawnLine::LineWidth()
{
    if (Sections.isEmpty())
        return 0;
    Sections.first().SectionText = trimmedLeft(Sections.first().SectionText);
    Sections.last().SectionText = trimmedRight(Sections.last().SectionText);
    double width = 0;
    for (DrawnSection& s : Sections)
        width += s.SectionWidth();
    return width;
}

// ------------------------------------------------------------ layout

namespace StyledTextDrawing {

// Takes runs from the front of text while they fit, one section per run, and a consumed run
// containing '\n' ends the line. A run that does not fit is split at spaces. Its words that fit
// form the last section, and the rest stays at the front of text for the next line.
DrawnLine PrepareLine(FormattedText& text, int width)
{
    DrawnLine line;
    double used = 0;
    while (!text.StyleRuns.isEmpty()) {
        FormattedTextRun& run = text.StyleRuns.first();
        // The line ends up with the alignment of the last run it takes.
        line.LineAlignment = run.Alignment;
        DrawnSection section;
        section.SetFrom(run);
        section.SectionText = run.Text;
        line.Sections.append(section);
        DrawnSection& s = line.Sections.last();

        // Because the test is '>=', a run that exactly fills the remaining width is still split.
        if (used + s.SectionWidth() >= width) {
            // The run does not fit: take whole words while they fit.
            const QStringList words = run.Text.split(QLatin1Char(' '));
            const int n = int(words.size());
            s.SectionText.clear();
            int i = 1;
            // Adds words, each with a trailing blank, until the section reaches the width or the
            // words run out. Example: width 30, 4 per character, run "aa bb cc". "aa " (12), "bb "
            // (24) and "cc " (36) are added, and the loop stops at 36.
            while (!(used + s.SectionWidth() >= width || i > n)) {
                s.SectionText += words[i - 1] + QLatin1Char(' ');
                ++i;
            }
            // The last word taken (with its blank) went over the edge: give it back.
            if (i >= 2) {
                // Continuing the example: keep = 9 - 2 - 1 = 6, so the section is "aa ". If even
                // the first word does not fit, the section becomes empty.
                const int keep = int(s.SectionText.size()) - int(words[i - 2].size()) - 1;
                s.SectionText = s.SectionText.left(std::max(0, keep));
            }
            // The words were split at single spaces, so the section is a prefix of the run text
            // and the rest is cut by its length: "cc" in the example.
            run.Text = run.Text.mid(s.SectionText.size());
            return line;
        }
        // A run that fits is removed from text; its width counts toward used only when the line
        // goes on.
        text.StyleRuns.removeFirst();
        if (s.SectionText.contains(kLineEnding))
            return line;
        used += s.SectionWidth();
    }
    return line;
}

void DrawLine(DrawnLine& line, QPainter* g, int x, int y, int width)
{
    const double ascent = line.LineTextAscent();
    double left = x;
    // Centred lines start at a whole-number x; both centre and right call LineWidth, which trims
    // the sections before they are drawn.
    if (line.LineAlignment == 2)
        left = int(x + (width - line.LineWidth()) / 2);
    else if (line.LineAlignment == 3)
        left = x + width - line.LineWidth();
    for (DrawnSection& section : line.Sections) {
        section.SetTo(g);
        QString text = section.SectionText;
        // The '\n' is removed before measuring, so it takes no width.
        text.remove(kLineEnding);
        const MeasuredStyle& style = MeasuredStyle::Of(section.TextFont, section.TextSize, section.Bold,
                                                       section.Italic, section.Underline);
        const double w = style.Width(text);
        // A section wider than the whole line is squeezed horizontally by width/w: w 120 in width
        // 100 scales x by about 0.83. left still advances by the unscaled w.
        if (w > width && width > 0) {
            // Condensed to fit the line.
            g->save();
            // Translating before scaling makes the squeeze start at the section's own left edge.
            g->translate(left, y + ascent);
            g->scale(width / w, 1.0);
            style.Draw(*g, QPointF(0, 0), text);
            g->restore();
        } else {
            style.Draw(*g, QPointF(left, y + ascent), text);
        }
        left += w;
    }
}

void AppendLine(DrawnLine& line, int x, int y, int width, ShapeGroup& into)
{
    const double ascent = line.LineTextAscent();
    double position = x;
    // Unlike DrawLine, centring here is not rounded to a whole number.
    if (line.LineAlignment == 2)
        position = x + width / 2.0 - line.LineWidth() / 2.0;
    else if (line.LineAlignment == 3)
        position = x + width - line.LineWidth();
    for (DrawnSection& section : line.Sections) {
        auto shape = std::make_unique<TextShape>();
        section.SetTo(*shape);
        shape->Text.remove(kLineEnding);
        const double w = section.SectionWidth();
        // TextShape positions text by the centre of its baseline, so X is the middle of the
        // section's span.
        shape->X = position + w / 2;
        shape->Y = y + ascent;
        position += w;
        // Empty sections still move position along but add no shape.
        if (!shape->Text.isEmpty())
            into.Append(std::move(shape));
    }
}

// Each line gets its own group with origin 0 and scale 1, so its shapes keep page coordinates.
std::unique_ptr<ShapeGroup> MakeLine(DrawnLine& line, int x, int y, int width)
{
    auto group = std::make_unique<ShapeGroup>();
    AppendLine(line, x, y, width, *group);
    return group;
}

SavedSettings SaveGraphicsSettings(const QPainter* g)
{
    SavedSettings saved;
    // A null painter gives default settings, and RestoreGraphicsSettings does nothing with it.
    if (!g)
        return saved;
    const QFont f = g->font();
    saved.Font = f;
    saved.Bold = f.bold();
    saved.Italic = f.italic();
    saved.Underline = f.underline();
    saved.TextFont = f.family();
    // The point size is truncated here, whereas runFromFormat rounds it.
    saved.TextSize = f.pixelSize() > 0 ? f.pixelSize() : int(f.pointSizeF());
    saved.TextColor = g->pen().color();
    return saved;
}

void RestoreGraphicsSettings(QPainter* g, const SavedSettings& settings)
{
    if (!g)
        return;
    // Only the font and pen colour are put back; other painter state is left as it is.
    g->setFont(settings.Font);
    g->setPen(settings.TextColor);
}

namespace {

// Lays out the text line by line; each line that fits is handed to emit at its top.
template <typename Emit>
StyledText layout(const StyledText& styled, int y, int width, int height, Emit emitLine)
{
    FormattedText text(styled);
    int lineTop = y;
    while (!text.StyleRuns.isEmpty()) {
        // The copy taken before PrepareLine becomes the overflow if this line does not fit, so it
        // keeps the line's runs as they were before any split.
        const FormattedText before = text.MakeCopy();
        DrawnLine line = PrepareLine(text, width);
        if (y + height < lineTop + line.LineTextHeight())
            return before.ToStyledText();
        emitLine(line, lineTop);
        lineTop += line.LineTextHeight();
        // A line of height 0 would never advance lineTop, so the loop stops. Any runs still left
        // are not returned, because the result is then empty.
        if (line.LineTextHeight() <= 0)
            break;
    }
    return StyledText();
}

} // namespace

StyledText DrawStyledText(QPainter* g, const StyledText& text, int x, int y, int width, int height)
{
    // The painter's font and pen are saved because DrawLine sets them for every section.
    const SavedSettings saved = SaveGraphicsSettings(g);
    const StyledText overflow = layout(text, y, width, height, [&](DrawnLine& line, int top) {
        DrawLine(line, g, x, top, width);
    });
    RestoreGraphicsSettings(g, saved);
    return overflow;
}

std::unique_ptr<ShapeGroup> MakeStyledText(QPainter* g, const StyledText& text, int x, int y,
                                           int width, int height, StyledText& overflow)
{
    const SavedSettings saved = SaveGraphicsSettings(g);
    auto group = std::make_unique<ShapeGroup>();
    // The returned group holds one child group per fitted line; overflow receives the text that
    // did not fit, or an empty text when everything fitted.
    overflow = layout(text, y, width, height, [&](DrawnLine& line, int top) {
        group->Append(MakeLine(line, x, top, width));
    });
    RestoreGraphicsSettings(g, saved);
    return group;
}

StyledText AppendStyledText(ShapeGroup& into, const StyledText& text, int x, int y, int width, int height)
{
    // Same layout, but the TextShapes go straight into the given group, with no per-line groups
    // and no painter involved.
    return layout(text, y, width, height, [&](DrawnLine& line, int top) {
        AppendLine(line, x, top, width, into);
    });
}

} // namespace StyledTextDrawing
