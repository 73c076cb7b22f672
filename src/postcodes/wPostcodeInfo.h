#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

// "About Postcodes": why the postcode list is worth importing and how to get
// the postal service's file. A dialog with the short menu bar; deleted when
// closed.
class wPostcodeInfo : public QDialog
{
    Q_OBJECT
public:
    explicit wPostcodeInfo(QWidget* parent = nullptr);

    // The postal service's page with the postcode data file.
    static QUrl PostcodePage();

    QLabel* stInfo;
    QLabel* stPostLink;
    QPushButton* bOK;
};
