/*
 * Checks a window's keyboard access keys and returns one readable message per problem, with an
 * empty list meaning none was found. Push buttons whose caption has a letter but no access key are
 * reported, and any key claimed twice is reported with both captions, across push buttons, labels
 * with a buddy and the menu bar's top-level titles.
 */
#include "support/AccessKeys.h"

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
    // QKeySequence::mnemonic reads the & marker, so "&Next" gives "Alt+N" as portable text, and a
    // caption with no marker gives an empty string.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::PortableText);
}

} // namespace

namespace AccessKeys {

QStringList Faults(QWidget* window)
{
    QStringList faults;
    QMap<QString, QString> owners;
    // The first caption to use a key keeps it, and each later one adds a message: "&Previous" then
    // "&Print" report Alt+P with both captions.
    const auto claim = [&](const QString& caption) {
        const QString key = keyOf(caption);
        if (key.isEmpty())
            return;
        if (owners.contains(key))
            faults << QStringLiteral("%1 is the key of both \"%2\" and \"%3\"").arg(key, owners.value(key), caption);
        else
            owners.insert(key, caption);
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString caption = button->text();
        // Only captions with a letter can carry a key ("->" and "+" cannot).
        bool letter = false;
        for (const QChar c : caption)
            letter = letter || c.isLetter();
        // Check boxes, radio buttons and tool buttons are skipped here, so they are neither
        // checked for a key nor counted in duplicates.
        if (!letter || !button->inherits("QPushButton"))
            continue;
        if (keyOf(caption).isEmpty())
            faults << QStringLiteral("\"%1\" (%2) has no access key").arg(caption, button->objectName());
        claim(caption);
    }
    // A label counts only when it has a buddy, since that is when its mnemonic moves focus.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy())
            claim(label->text());
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // Only top-level menu titles are claimed; items inside the menus are not compared.
        if (QMenuBar* bar = main->menuBar())
            for (QAction* menu : bar->actions())
                claim(menu->text());
    } else if (QMenuBar* bar = window->findChild<QMenuBar*>()) {
        for (QAction* menu : bar->actions())
            claim(menu->text());
    }
    return faults;
}

} // namespace AccessKeys
