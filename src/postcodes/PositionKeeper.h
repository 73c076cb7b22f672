#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Keeps a postcode window where the user left it: restores the position saved
// under its key at once, and saves it (mWindowExtras) when the window is moved
// or resized, once the move has settled, and when it is hidden.
class PositionKeeper : public QObject
{
    Q_OBJECT
public:
    static PositionKeeper* Keep(QWidget* window, const QString& key);

    // Writes a pending save now.
    void saveNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PositionKeeper(QWidget* window, const QString& key);

    QWidget* m_Window;
    QString m_Key;
    QTimer* m_Pending;
};
