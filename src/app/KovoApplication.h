#pragma once

#include <QApplication>

// The program's QApplication: every event goes through notify, so an
// exception that no handler caught ends there, is shown by
// App::UnhandledException, and the program carries on.
class KovoApplication : public QApplication
{
    Q_OBJECT
public:
    KovoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
