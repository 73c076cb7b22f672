#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Keeps a window where the user left it: restores the saved position and size
// under the window's key when the window is first shown, and saves them
// (mWindowExtras) whenever the window is moved or resized. Saving waits for
// the move or resize to settle and is finished when the window is hidden or
// closed, so dragging a window does not write the preferences file for every
// pixel.
//
//     WindowPosition::Keep(this, QStringLiteral("wCampaignList"));
//
// DocumentWindow does this for every document window; dialogs that remember
// their place call it themselves.
class WindowPosition : public QObject
{
    Q_OBJECT
public:
    static WindowPosition* Keep(QWidget* window, const QString& key);

    QString key() const { return m_Key; }
    // Writes a pending save now.
    void saveNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPosition(QWidget* window, const QString& key);
    void restore();

    QWidget* m_Window;
    QString m_Key;
    QTimer* m_Pending;
    bool m_Restored = false;
};
