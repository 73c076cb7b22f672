/*
 * Builds a badge of a frame, a large "100%", a boxed two-line heading and four lines of text as a
 * group of shapes laid out for a 500-unit square, coloured from the bColour and fColour members.
 * BuildLogo assembles a new group on each call. AddTo appends it to a vector picture and Draw
 * paints it directly; both size it with LogoScale so the design fits the shorter side of the
 * target area.
 */
#include "reports/GuaranteeBadge.h"

#include "reports/ShapeGroup.h"

#include <QPainter>

namespace {

// All texts of the badge share this family.
const QString kLogoFont = QStringLiteral("Palatino");

// Each text is bold or italic as asked, never underlined, filled in the given colour and placed at
// x, y in design units.
std::unique_ptr<TextShape> logoText(const QString& text, int size, bool bold, bool italic,
                                    double x, double y, const QColor& colour)
{
    auto shape = std::make_unique<TextShape>();
    shape->Text = text;
    shape->TextFont = kLogoFont;
    shape->TextSize = size;
    shape->Bold = bold;
    shape->Italic = italic;
    shape->Underline = false;
    shape->FillColor = colour;
    shape->Fill = 100;
    shape->X = x;
    shape->Y = y;
    return shape;
}

} // namespace

double GuaranteeBadge::LogoScale(int width, int height)
{
    // The shorter side over 500: a 1000 by 800 area gives 1.6.
    return height < width ? height / 500.0 : width / 500.0;
}

void GuaranteeBadge::DrawOuterRect(ShapeGroup& group) const
{
    group.Append(std::make_unique<RectShape>(250, 250, 490, 490,
                                             ShapeStyle::Solid(bColour, fColour, 10)));
}

void GuaranteeBadge::Draw100pc(ShapeGroup& group) const
{
    group.Append(logoText(QStringLiteral("100%"), 190, true, false, 255, 190, fColour));
}

void GuaranteeBadge::DrawGuaranteeRect(ShapeGroup& group) const
{
    group.Append(std::make_unique<RectShape>(250, 135, 400, 60,
                                             ShapeStyle::Solid(bColour, fColour, 1)));
}

void GuaranteeBadge::DrawGuarantee(ShapeGroup& group) const
{
    auto words = std::make_unique<ShapeGroup>();
    // The two spaced lines form one nested group inside the badge.
    words->Append(logoText(QStringLiteral("S   A   T   I   S   F   A   C   T   I   O   N"), 20, true,
                           false, 250, 130, fColour));
    words->Append(logoText(QStringLiteral("G   U   A   R   A   N   T   E   E   D"), 20, true, false,
                           250, 155, fColour));
    group.Append(std::move(words));
}

void GuaranteeBadge::DrawInfoLine1(ShapeGroup& group) const
{
    group.Append(logoText(QStringLiteral("If you're not happy, we're not happy."), 30, false, true,
                          250, 250, fColour));
}

void GuaranteeBadge::DrawInfoLine2(ShapeGroup& group) const
{
    group.Append(logoText(QStringLiteral("We'll give you a full refund or"), 30, false, true, 250,
                          290, fColour));
}

void GuaranteeBadge::DrawInfoLine3(ShapeGroup& group) const
{
    group.Append(logoText(QStringLiteral("an exchange with your return."), 30, false, true, 250, 330,
                          fColour));
}

void GuaranteeBadge::DrawInfoLine4(ShapeGroup& group) const
{
    group.Append(logoText(QStringLiteral("It's as simple as that."), 30, false, true, 250, 370,
                          fColour));
}

std::unique_ptr<ShapeGroup> GuaranteeBadge::BuildLogo() const
{
    auto logo = std::make_unique<ShapeGroup>();
    DrawOuterRect(*logo);
    Draw100pc(*logo);
    DrawGuaranteeRect(*logo);
    DrawGuarantee(*logo);
    DrawInfoLine1(*logo);
    DrawInfoLine2(*logo);
    DrawInfoLine3(*logo);
    DrawInfoLine4(*logo);
    return logo;
}

void GuaranteeBadge::AddTo(VectorPicture& picture, int left, int top, int width, int height) const
{
    // A zero width or height means the picture's own size.
    if (width == 0)
        width = picture.Width;
    if (height == 0)
        height = picture.Height;
    auto logo = BuildLogo();
    // The badge keeps its proportions and sits at left, top in the picture's coordinates.
    logo->Scale = LogoScale(width, height);
    logo->X = left;
    logo->Y = top;
    picture.Objects.Append(std::move(logo));
}

void GuaranteeBadge::Draw(QPainter& painter, int left, int top, int width, int height) const
{
    // Without a device there is no size to fall back to, so nothing is drawn.
    if (!painter.device())
        return;
    if (width == 0)
        width = painter.device()->width();
    if (height == 0)
        height = painter.device()->height();
    auto logo = BuildLogo();
    logo->Scale = LogoScale(width, height);
    logo->X = 0;
    logo->Y = 0;
    painter.save();
    // The offset comes from translating the painter, with the group left at 0, 0; save and restore
    // undo it for the caller.
    painter.translate(left, top);
    logo->Paint(painter);
    painter.restore();
}
