#pragma once

#include <QStringList>
#include <QTreeWidget>

// A list of texts, each with a tick box in the first column: a double-click
// toggles a row, ToggleAll toggles the first row and gives every other row
// its new state. The area and status choosers use it.
class TickList : public QTreeWidget
{
    Q_OBJECT
public:
    // tickHeader / tickWidth: the tick column's heading and width.
    TickList(const QString& tickHeader, int tickWidth, const QString& textHeader,
             QWidget* parent = nullptr);

    void SetTexts(const QStringList& texts, bool ticked);
    QStringList TickedTexts() const;
    bool IsTicked(int row) const;
    void SetTicked(int row, bool ticked);
    void ToggleAll();

signals:
    // A tick changed, by the user or by ToggleAll.
    void ticksChanged();
};
