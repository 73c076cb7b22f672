#pragma once

#include <QStringList>

class QWidget;

// The access keys (&) of a window's captioned buttons and labelled fields,
// and of its menu bar: every captioned button needs one, and no two controls
// of the window may share a key. Returns a line per fault, empty when the
// window is right.
namespace AccessKeys {
QStringList Faults(QWidget* window);
}
