#pragma once

// What report tests read back of the layout code's work: a paint device that
// remembers what was drawn on it, every text with its baseline position and
// font, and every filled rectangle, in device pixels at 72 dpi; and the text
// shapes of a vector picture.

#include "reports/ShapeGroup.h"

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTextItem>
#include <QVector>

// The face the report tests lay text out in: installed wherever they run, so
// that measures do not depend on a substitute.
inline const QString kTestFont = QStringLiteral("DejaVu Sans");

// The text shapes of a group tree, in drawing order.
inline void collectTexts(const ShapeGroup& group, QVector<const TextShape*>& out)
{
    for (int i = 0; i < group.Count(); ++i) {
        if (auto* g = dynamic_cast<const ShapeGroup*>(group.Item(i)))
            collectTexts(*g, out);
        else if (auto* t = dynamic_cast<const TextShape*>(group.Item(i)))
            out.append(t);
    }
}

inline QVector<const TextShape*> textShapes(const ShapeGroup& group)
{
    QVector<const TextShape*> shapes;
    collectTexts(group, shapes);
    return shapes;
}

class ProbeEngine : public QPaintEngine
{
public:
    struct Text
    {
        QPointF at; // baseline start
        QString text;
        QFont font;
    };

    ProbeEngine() : QPaintEngine(QPaintEngine::PaintEngineFeatures()) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.append({p, item.text(), item.font()});
    }
    void drawRects(const QRectF* r, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects.append(r[i]);
    }
    void drawRects(const QRect* r, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects.append(QRectF(r[i]));
    }
    Type type() const override { return QPaintEngine::User; }

    // The non-empty texts, in drawing order.
    QStringList strings() const
    {
        QStringList list;
        for (const Text& t : texts)
            if (!t.text.isEmpty())
                list << t.text;
        return list;
    }

    QVector<Text> texts;
    QVector<QRectF> rects;
};

class ProbeDevice : public QPaintDevice
{
public:
    explicit ProbeDevice(int width = 1000, int height = 1000) : m_Width(width), m_Height(height) {}
    ~ProbeDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable ProbeEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_Width;
        case PdmHeight:
            return m_Height;
        case PdmWidthMM:
            return m_Width * 254 / 720;
        case PdmHeightMM:
            return m_Height * 254 / 720;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_Width;
    int m_Height;
};
