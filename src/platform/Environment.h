#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QPrinter;
class QWidget;

// The one door to everything modal or environmental: message boxes, questions,
// file dialogs, page-setup and print dialogs, the Option (Alt) key state and the
// desktop's browser and mail program. Windows never open these themselves, so a
// test can install a scripted double and drive every window offscreen.
class Environment
{
public:
    enum class Answer { Yes, No, Cancel };
    // What a message tells: news (information icon) or a failure (warning icon).
    enum class MessageKind { Information, Warning };

    virtual ~Environment() = default;

    // The installed environment; the desktop one until a test installs another.
    static Environment& current();
    // Installs an environment (not owned); nullptr restores the desktop one.
    static void install(Environment* environment);

    // An information message.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A message of the given kind (the same text, another icon).
    virtual void showMessage(QWidget* parent, const QString& text, MessageKind kind);
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;

    // Empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption,
                                 const QString& filter = {}) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption,
                                 const QString& proposedName, const QString& filter = {}) = 0;

    // Starts in folder (the documents folder when it is empty).
    virtual QString openFileNameIn(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter = {});
    // A save dialog whose file may exist already and is then opened, not
    // replaced: it does not ask to overwrite.
    virtual QString newOrExistingFileName(QWidget* parent, const QString& caption,
                                          const QString& proposedName, const QString& filter = {});

    // A passphrase typed into a field that does not show it (UTF-8); empty
    // when the user cancels, and from an environment nobody answers. The
    // caller wipes it (DataFilePassphrase::Wipe) once used.
    virtual QByteArray askPassphrase(QWidget* parent, const QString& text);

    // True when the user accepted; the printer holds the choices.
    virtual bool pageSetup(QWidget* parent, QPrinter* printer) = 0;
    virtual bool printDialog(QWidget* parent, QPrinter* printer) = 0;

    // Runs a modal window and returns its result code (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog* dialog) = 0;

    // Whether the Option (Alt) modifier is held down right now.
    virtual bool optionKeyDown() = 0;

    virtual bool openUrl(const QUrl& url) = 0;
    // openUrl, and when no browser or mail program answers, a warning that
    // shows the address (the mail address of a mailto link) to copy.
    bool openUrlOrShowAddress(QWidget* parent, const QUrl& url);

    // Starts a desktop program found on the PATH with exactly these
    // arguments (no shell reads them). True when it started and, if it ended
    // within a few seconds (as xdg-email does once the mail program has the
    // message), ended without error.
    virtual bool startProgram(const QString& program, const QStringList& arguments);
};

// The real desktop: Qt's standard dialogs and QDesktopServices.
class DesktopEnvironment : public Environment
{
public:
    void showMessage(QWidget* parent, const QString& text) override;
    void showMessage(QWidget* parent, const QString& text, MessageKind kind) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedName,
                         const QString& filter) override;
    QString openFileNameIn(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString newOrExistingFileName(QWidget* parent, const QString& caption,
                                  const QString& proposedName, const QString& filter) override;
    QByteArray askPassphrase(QWidget* parent, const QString& text) override;
    bool pageSetup(QWidget* parent, QPrinter* printer) override;
    bool printDialog(QWidget* parent, QPrinter* printer) override;
    int runModal(QDialog* dialog) override;
    bool optionKeyDown() override;
    bool openUrl(const QUrl& url) override;
};
