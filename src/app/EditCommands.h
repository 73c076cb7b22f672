#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The Edit menu's text commands (undo, cut, copy, paste, select all) on the
// focus widget of the frontmost window. Remembers the last widget outside the
// menus that had the focus, so a menu bar opened from the keyboard does not
// take the commands' target away.
class EditCommands : public QObject
{
    Q_OBJECT
public:
    explicit EditCommands(QObject* parent = nullptr);

    // method: the slot's signature, e.g. "copy()". A command changing the
    // text is unavailable on a read-only widget.
    bool Available(const char* method, bool changesText) const;
    void Run(const char* method) const;

private:
    QWidget* target() const;

    QPointer<QWidget> m_EditFocus;
};
