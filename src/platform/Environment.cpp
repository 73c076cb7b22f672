#include "platform/Environment.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
Environment* installedEnvironment = nullptr;

DesktopEnvironment& desktopEnvironment()
{
    static DesktopEnvironment desktop;
    return desktop;
}
} // namespace

Environment& Environment::current()
{
    return installedEnvironment ? *installedEnvironment : desktopEnvironment();
}

void Environment::install(Environment* environment)
{
    installedEnvironment = environment;
}

void DesktopEnvironment::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
}

bool DesktopEnvironment::askYesNo(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

Environment::Answer DesktopEnvironment::askYesNoCancel(QWidget* parent, const QString& text)
{
    switch (QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString DesktopEnvironment::openFileName(QWidget* parent, const QString& caption,
                                         const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString DesktopEnvironment::saveFileName(QWidget* parent, const QString& caption,
                                         const QString& proposedName, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, proposedName, filter);
}

bool DesktopEnvironment::pageSetup(QWidget* parent, QPrinter* printer)
{
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopEnvironment::printDialog(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int DesktopEnvironment::runModal(QDialog* dialog)
{
    return dialog->exec();
}

bool DesktopEnvironment::optionKeyDown()
{
    return QApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool DesktopEnvironment::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
