#include "support/ui/AccessKeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMap>
#include <QWidget>

namespace {

QString keyOf(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::PortableText);
}

bool hasLetter(const QString& caption)
{
    for (const QChar c : caption)
        if (c.isLetter())
            return true;
    return false;
}

// Qt's own buttons (a calendar's month, a dialog's box) and those on a page
// that is not shown (the other page of an exchange window) are not the
// window's to key.
bool isWindowsOwn(const QWidget* control, const QWidget* window)
{
    return control->window() == window && control->isVisibleTo(window)
        && !control->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

namespace AccessKeys {

QStringList Faults(QWidget* window)
{
    QStringList faults;
    QMap<QString, QString> owners;
    const auto claim = [&](const QString& caption) {
        const QString key = keyOf(caption);
        if (key.isEmpty())
            return;
        if (owners.contains(key))
            faults << QStringLiteral("%1 is the key of both \"%2\" and \"%3\"").arg(key, owners.value(key), caption);
        else
            owners.insert(key, caption);
    };
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        bar = main->menuBar();
    else
        bar = window->findChild<QMenuBar*>();
    if (bar)
        for (QAction* menu : bar->actions())
            claim(menu->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString caption = button->text();
        // Only captions with a letter can carry a key ("->" and "+" cannot).
        if (!hasLetter(caption) || !isWindowsOwn(button, window))
            continue;
        if (keyOf(caption).isEmpty())
            faults << QStringLiteral("\"%1\" (%2) has no access key").arg(caption, button->objectName());
        claim(caption);
    }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && isWindowsOwn(label, window))
            claim(label->text());
    return faults;
}

} // namespace AccessKeys
