#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <random>
#include <vector>

namespace KovoGenerator {

// The one source of chance of the generator. The standard distributions are
// implementation-defined, so the mapping from the engine's 32-bit output to
// ranges is done here: the same seed then gives the same file on every
// platform and compiler.
class Random
{
public:
    explicit Random(quint32 seed) : m_Engine(seed) {}

    quint32 next() { return static_cast<quint32>(m_Engine()); }

    // A whole number from lo to hi inclusive.
    int between(int lo, int hi)
    {
        if (hi <= lo)
            return lo;
        const quint64 span = static_cast<quint64>(hi - lo) + 1;
        return lo + static_cast<int>((static_cast<quint64>(next()) * span) >> 32);
    }

    // An index below count (count > 0).
    int index(int count) { return between(0, count - 1); }

    // A fraction in [0, 1).
    double fraction() { return next() / 4294967296.0; }

    bool chance(double probability) { return fraction() < probability; }

    // An index below count that favours the front of the list: popular
    // products and loyal customers come up more often.
    int skewedIndex(int count, double power = 2.0)
    {
        double f = fraction();
        double v = f;
        for (int i = 1; i < static_cast<int>(power); ++i)
            v *= f;
        const int i = static_cast<int>(v * count);
        return qBound(0, i, count - 1);
    }

    template<typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(index(static_cast<int>(items.size())))];
    }

    const QString& pick(const QStringList& items) { return items.at(index(items.size())); }

    template<typename T>
    void shuffle(std::vector<T>& items)
    {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(between(0, i))]);
    }

private:
    std::mt19937 m_Engine;
};

} // namespace KovoGenerator
