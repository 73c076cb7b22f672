#pragma once

#include <QWidget>

// A small spinning wheel shown while a list fills or a job prints. It turns
// one step each time the work reports progress (Spin), so it moves exactly
// as fast as the work does and needs no timer of its own.
class cBusyWheel : public QWidget
{
    Q_OBJECT
public:
    explicit cBusyWheel(QWidget* parent = nullptr);

    // One step on, painted at once.
    void Spin();

    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_Step = 0;
};
