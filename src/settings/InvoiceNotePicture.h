#pragma once

#include <QWidget>

class GuaranteeLogo;

// A sketch of the foot of a printed invoice that marks where the invoice
// note goes: between the guarantee logo and the representative's details.
// Scaled to the widget, keeping its proportions.
class InvoiceNotePicture : public QWidget
{
    Q_OBJECT
public:
    explicit InvoiceNotePicture(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GuaranteeLogo* m_Logo;
};
