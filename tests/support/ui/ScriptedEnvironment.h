#pragma once

#include "platform/Environment.h"

#include <QQueue>
#include <QStringList>
#include <functional>

// A scripted stand-in for the desktop: tests queue the answers of the user
// beforehand and read afterwards what was shown. An unscripted question is
// answered with "cancel" (No, empty file name, dialog rejected) and noted in
// unexpected, so a test can fail on it instead of hanging on a real dialog.
// Installs itself on construction and restores the desktop on destruction.
class ScriptedEnvironment : public Environment
{
public:
    using PrinterHandler = std::function<bool(QPrinter*)>;
    using DialogHandler = std::function<int(QDialog*)>;

    ScriptedEnvironment();
    ~ScriptedEnvironment() override;

    QStringList messages;       // every text given to showMessage
    QStringList warnings;       // the texts of those shown as warnings
    QStringList questions;      // every text given to askYesNo / askYesNoCancel
    QStringList unexpected;     // prompts that found no scripted answer
    QStringList openedUrls;

    QQueue<bool> yesNoAnswers;
    QQueue<Answer> yesNoCancelAnswers;
    QQueue<QString> openFileNames;
    QQueue<QString> saveFileNames;
    QQueue<QByteArray> passphrases; // an empty one cancels
    QStringList passphraseQuestions;
    QStringList proposedSaveNames; // the names the program proposed
    QQueue<PrinterHandler> pageSetupHandlers;
    QQueue<PrinterHandler> printHandlers;
    QQueue<DialogHandler> modalHandlers;
    bool optionKey = false;
    bool urlsOpen = true; // false: as on a desktop without browser or mail program

    void showMessage(QWidget* parent, const QString& text) override;
    void showMessage(QWidget* parent, const QString& text, MessageKind kind) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedName,
                         const QString& filter) override;
    QByteArray askPassphrase(QWidget* parent, const QString& text) override;
    bool pageSetup(QWidget* parent, QPrinter* printer) override;
    bool printDialog(QWidget* parent, QPrinter* printer) override;
    int runModal(QDialog* dialog) override;
    bool optionKeyDown() override;
    bool openUrl(const QUrl& url) override;

    // A print handler that sends the output to a PDF file.
    static PrinterHandler printToPdf(const QString& path, int fromPage = 0, int toPage = 0);
};
