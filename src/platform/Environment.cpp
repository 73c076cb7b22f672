/*
 * Picks the Environment the program uses, either an installed one or one lazily built
 * DesktopEnvironment, and gives the desktop its behaviour. Base-class defaults route the optional
 * calls onto the required ones. Every desktop dialog runs inside a BusyCursor::Answering, so the
 * arrow shows while the user answers. File dialogs start in the documents folder, and data-source
 * warnings go to whichever environment is current when they arise. startProgram judges from an
 * outside program's start and exit whether the handover worked.
 */
#include "platform/Environment.h"

#include "data/DataFilePassphrase.h"
#include "data/DataSourceWarnings.h"
#include "platform/BusyCursor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Not owned; null means the desktop environment is used.
Environment* installedEnvironment = nullptr;

// File dialogs start in the documents folder, never in the program's
// working folder.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or missing documents location fails isDir, so the home folder is used.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString inDocumentsFolder(const QString& proposedName)
{
    // An empty or absolute name is kept; "report.pdf" becomes that file in the documents folder.
    if (proposedName.isEmpty() || QFileInfo(proposedName).isAbsolute())
        return proposedName;
    return QDir(documentsFolder()).filePath(proposedName);
}

// The data source's warnings are shown by whichever environment is current.
const bool dataSourceWarningsShown = [] {
    DataSourceWarnings::SetSink([](const QString& text) {
        Environment::current().showMessage(nullptr, text, Environment::MessageKind::Warning);
    });
    return true;
}();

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

// The base drops the kind and shows the text as information.
void Environment::showMessage(QWidget* parent, const QString& text, MessageKind)
{
    showMessage(parent, text);
}

void DesktopEnvironment::showMessage(QWidget* parent, const QString& text)
{
    // Desktop overrides both overloads, so this forwarding and the base's cannot call each other
    // in a loop.
    showMessage(parent, text, MessageKind::Information);
}

void DesktopEnvironment::showMessage(QWidget* parent, const QString& text, MessageKind kind)
{
    // The arrow stays until the box closes and this object is destroyed.
    const BusyCursor::Answering answering;
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    // File names and addresses in a message can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

bool DesktopEnvironment::askYesNo(QWidget* parent, const QString& text)
{
    const BusyCursor::Answering answering;
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

Environment::Answer DesktopEnvironment::askYesNoCancel(QWidget* parent, const QString& text)
{
    const BusyCursor::Answering answering;
    switch (QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, Cancel included, is taken as Cancel.
    default:
        return Answer::Cancel;
    }
}

bool Environment::openUrlOrShowAddress(QWidget* parent, const QUrl& url)
{
    if (openUrl(url))
        return true;
    // For a mailto link the path is the bare address without the scheme; any other URL is shown
    // whole.
    const QString address =
        url.scheme() == QLatin1String("mailto") ? url.path() : url.toString();
    showMessage(parent,
                QStringLiteral("No web browser or e-mail program could be started for this "
                               "address. Please use it yourself:\n%1")
                    .arg(address),
                MessageKind::Warning);
    return false;
}

bool Environment::startProgram(const QString& program, const QStringList& arguments)
{
    constexpr int kStartTimeout = 5000;
    constexpr int kAnswerTimeout = 5000;
    // Allocated on the heap because a program still running after the wait must outlive this call.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    // Not started within five seconds: false, and the process object is freed.
    if (!process->waitForStarted(kStartTimeout)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kAnswerTimeout)) {
        // Finished within five seconds: a handover only on a normal exit with code 0.
        const bool handedOver =
            process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return handedOver;
    }
    // Still running: it is the program the user works in now. It is left
    // alone (deleting it would end it) and cleans up when it ends.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

QString Environment::openFileNameIn(QWidget* parent, const QString& caption, const QString&,
                                    const QString& filter)
{
    // The base ignores the folder and asks through openFileName.
    return openFileName(parent, caption, filter);
}

QString Environment::newOrExistingFileName(QWidget* parent, const QString& caption,
                                           const QString& proposedName, const QString& filter)
{
    return saveFileName(parent, caption, proposedName, filter);
}

QByteArray Environment::askPassphrase(QWidget*, const QString&)
{
    // An environment that answers no passphrases returns empty, the same as a cancel.
    return {};
}

QByteArray DesktopEnvironment::askPassphrase(QWidget* parent, const QString& text)
{
    const BusyCursor::Answering answering;
    QInputDialog question(parent);
    question.setObjectName(QStringLiteral("passphraseQuestion"));
    question.setWindowTitle(QApplication::applicationDisplayName());
    question.setInputMode(QInputDialog::TextInput);
    question.setTextEchoMode(QLineEdit::Password);
    question.setLabelText(text);
    if (question.exec() != QDialog::Accepted)
        return {};
    QString typed = question.textValue();
    // The dialog's field is emptied, and the typed copy is wiped once it has been converted to
    // bytes.
    question.setTextValue(QString());
    QByteArray passphrase = DataFilePassphrase::FromText(typed);
    DataFilePassphrase::Wipe(typed);
    return passphrase;
}

QString DesktopEnvironment::openFileName(QWidget* parent, const QString& caption,
                                         const QString& filter)
{
    const BusyCursor::Answering answering;
    // The empty folder makes openFileNameIn start in the documents folder; its own Answering
    // pushes and pops a second arrow.
    return openFileNameIn(parent, caption, QString(), filter);
}

QString DesktopEnvironment::openFileNameIn(QWidget* parent, const QString& caption,
                                           const QString& folder, const QString& filter)
{
    const BusyCursor::Answering answering;
    return QFileDialog::getOpenFileName(parent, caption, folder.isEmpty() ? documentsFolder() : folder,
                                        filter);
}

QString DesktopEnvironment::saveFileName(QWidget* parent, const QString& caption,
                                         const QString& proposedName, const QString& filter)
{
    const BusyCursor::Answering answering;
    return QFileDialog::getSaveFileName(parent, caption, inDocumentsFolder(proposedName), filter);
}

QString DesktopEnvironment::newOrExistingFileName(QWidget* parent, const QString& caption,
                                                  const QString& proposedName, const QString& filter)
{
    const BusyCursor::Answering answering;
    // DontConfirmOverwrite lets an existing file be chosen without the overwrite question.
    return QFileDialog::getSaveFileName(parent, caption, inDocumentsFolder(proposedName), filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

bool DesktopEnvironment::pageSetup(QWidget* parent, QPrinter* printer)
{
    const BusyCursor::Answering answering;
    // Without a printer on this computer the desktop has no page-setup
    // dialog (it refuses at once): the default paper stands, and the print
    // dialog's properties set the paper of a file.
    if (printer->outputFormat() != QPrinter::NativeFormat)
        return true;
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopEnvironment::printDialog(QWidget* parent, QPrinter* printer)
{
    const BusyCursor::Answering answering;
    QPrintDialog dialog(printer, parent);
    // Printing to a file proposes the job's name in the documents folder, not
    // a "print.pdf" in the working folder for every job.
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileName && printer->outputFileName().isEmpty() && !printer->docName().isEmpty())
        fileName->setText(QDir(documentsFolder()).filePath(printer->docName() + QStringLiteral(".pdf")));
    return dialog.exec() == QDialog::Accepted;
}

int DesktopEnvironment::runModal(QDialog* dialog)
{
    const BusyCursor::Answering answering;
    return dialog->exec();
}

bool DesktopEnvironment::optionKeyDown()
{
    // queryKeyboardModifiers reads the keyboard's state now, not the modifiers of the last event.
    return QApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool DesktopEnvironment::openUrl(const QUrl& url)
{
    // False when the desktop could not open the URL; openUrlOrShowAddress then shows the address.
    return QDesktopServices::openUrl(url);
}
