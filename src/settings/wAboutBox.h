#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's framed logo, its name, what it is for and its
// version (AppVersion). Modal; a new one each time.
class wAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit wAboutBox(QWidget* parent = nullptr);

    // The framed logo of the program, drawn for the given size.
    static QPixmap LogoPicture(const QSize& size);

private:
    QLabel* Canvas1;
    QLabel* stVersion;
    QPushButton* PushButton1;
};
