/*
 * Answers each Environment call from queues the test filled beforehand, and records what the
 * program showed, asked or opened. Each scripted method takes its next answer in order. When the
 * queue is empty, it notes the call in unexpected and returns the cancelling value. Construction
 * installs the object as the environment; destruction installs null.
 */
#include "support/ui/ScriptedEnvironment.h"

#include <QDialog>
#include <QPrinter>

ScriptedEnvironment::ScriptedEnvironment()
{
    Environment::install(this);
}

ScriptedEnvironment::~ScriptedEnvironment()
{
    Environment::install(nullptr);
}

void ScriptedEnvironment::showMessage(QWidget*, const QString& text)
{
    messages << text;
}

void ScriptedEnvironment::showMessage(QWidget* parent, const QString& text, MessageKind kind)
{
    // Messages of every kind land in messages; warnings are also kept in their own list.
    showMessage(parent, text);
    if (kind == MessageKind::Warning)
        warnings << text;
}

bool ScriptedEnvironment::askYesNo(QWidget*, const QString& text)
{
    // The question is recorded before an answer is looked up, so questions also holds those that
    // found none.
    questions << text;
    if (yesNoAnswers.isEmpty()) {
        unexpected << QStringLiteral("askYesNo: ") + text;
        return false;
    }
    return yesNoAnswers.dequeue();
}

Environment::Answer ScriptedEnvironment::askYesNoCancel(QWidget*, const QString& text)
{
    questions << text;
    // With no answer left, the question counts as cancelled.
    if (yesNoCancelAnswers.isEmpty()) {
        unexpected << QStringLiteral("askYesNoCancel: ") + text;
        return Answer::Cancel;
    }
    return yesNoCancelAnswers.dequeue();
}

QByteArray ScriptedEnvironment::askPassphrase(QWidget*, const QString& text)
{
    passphraseQuestions << text;
    if (passphrases.isEmpty()) {
        unexpected << QStringLiteral("askPassphrase: ") + text;
        return {};
    }
    return passphrases.dequeue();
}

QString ScriptedEnvironment::openFileName(QWidget*, const QString& caption, const QString&)
{
    if (openFileNames.isEmpty()) {
        unexpected << QStringLiteral("openFileName: ") + caption;
        return {};
    }
    return openFileNames.dequeue();
}

QString ScriptedEnvironment::saveFileName(QWidget*, const QString& caption,
                                          const QString& proposedName, const QString&)
{
    // The proposed name is recorded even when no answer is queued.
    proposedSaveNames << proposedName;
    if (saveFileNames.isEmpty()) {
        unexpected << QStringLiteral("saveFileName: ") + caption;
        return {};
    }
    return saveFileNames.dequeue();
}

bool ScriptedEnvironment::pageSetup(QWidget*, QPrinter* printer)
{
    if (pageSetupHandlers.isEmpty()) {
        unexpected << QStringLiteral("pageSetup");
        return false;
    }
    // The handler gets the printer, may change its settings, and its return value decides whether
    // the dialog was accepted.
    return pageSetupHandlers.dequeue()(printer);
}

bool ScriptedEnvironment::printDialog(QWidget*, QPrinter* printer)
{
    if (printHandlers.isEmpty()) {
        unexpected << QStringLiteral("printDialog");
        return false;
    }
    return printHandlers.dequeue()(printer);
}

int ScriptedEnvironment::runModal(QDialog* dialog)
{
    if (modalHandlers.isEmpty()) {
        // The dialog's class name tells which modal window went unanswered. Rejected is returned
        // without the dialog being run.
        unexpected << QStringLiteral("runModal: ") + dialog->metaObject()->className();
        return QDialog::Rejected;
    }
    return modalHandlers.dequeue()(dialog);
}

bool ScriptedEnvironment::optionKeyDown()
{
    return optionKey;
}

bool ScriptedEnvironment::openUrl(const QUrl& url)
{
    // The URL is recorded whether or not urlsOpen lets the call succeed.
    openedUrls << url.toString();
    return urlsOpen;
}

ScriptedEnvironment::PrinterHandler ScriptedEnvironment::printToPdf(const QString& path,
                                                                    int fromPage, int toPage)
{
    // The arguments are captured by value so the handler outlives this call, and it always accepts
    // the dialog. A fromPage of 0 or less keeps the printer's own range. For example,
    // printToPdf(p, 2, 3) prints only pages 2 to 3 to p.
    return [path, fromPage, toPage](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        if (fromPage > 0) {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(fromPage, toPage);
        }
        return true;
    };
}
