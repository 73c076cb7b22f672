// E-mailing invoices: file names from awkward customer names, the address
// check, the PDF read back for short and long invoices, the arguments the
// mail program gets (a stub xdg-email on PATH), the fallback without a mail
// program, the customer without an address (also on the real dialog), one
// message per customer from the printing window, Cancel on the progress of a
// long run (stopped before the next customer, those sent listed), and
// nothing recorded.

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceMail.h"
#include "invoices/InvoiceMailMessage.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wInvoices.h"
#include "reports/CStyleGridSort.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/PrintedFormFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

// Tests how invoices are e-mailed as PDFs through an external mail program. A shell script named
// xdg-email is put first on PATH, and it records each call's arguments, so the tests can read back
// the subject, body, attachments and recipient, then open the PDF. Each test builds customers and
// invoices in a freshly renewed data file. It scripts or keys in the answers to any dialogs, then
// checks the warnings, the files left in the Sent Invoices folder and the database afterwards.
// kCampaign and kCampaignText name the same campaign, as the expected "Invoice 2008-03" file names
// show.
constexpr int kCampaign = 200803;
const QString kCampaignText = QStringLiteral("2008-03");

// The user's Documents folder, under which the sent PDFs are kept.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Each campaign has its own folder here; a second campaign's PDFs go beside it, as the 2008-04
// path in the printing-window test shows.
QString sentFolder()
{
    return QDir(documents()).filePath(QStringLiteral("Kovo Accounts/Sent Invoices/") + kCampaignText);
}

// Returns the invoice id, not the customer id, so callers that need the customer look up custid. A
// null QString stores SQL null; an empty but non-null string would store '' instead. The phone and
// delivery notes set here are read back from the PDF.
qint64 customerWithInvoice(const QString& name, const QString& email, int lines)
{
    const qint64 customer = addCustomer(name);
    execute(QStringLiteral("update customers set email=%1, phone1='08 8111 2222' where id=%2")
                .arg(email.isNull() ? QStringLiteral("null")
                                    : QLatin1Char('\'') + ZRDataSource::EscapeString(email) + QLatin1Char('\''))
                .arg(customer));
    const qint64 invoice = addInvoice(customer, kCampaign);
    execute(QStringLiteral("update invoices set deliverynotes='Side door' where id=%1").arg(invoice));
    PrintedFormFixtures::addDescribedItems(invoice, lines, QStringLiteral("Lip gloss"));
    return invoice;
}

// A stand-in for xdg-email on PATH: writes the arguments of each call into a
// file of its own (NUL after each) and ends with the given exit code, after
// a pause of the given seconds (a slow mail program).
class MailProgramStub
{
public:
    // PATH is saved before it is replaced and restored by the destructor; the temporary folder,
    // script and recorded calls go away with m_Bin. The script is written only when present is
    // true, so the "absent" case leaves an empty folder on PATH.
    explicit MailProgramStub(int exitCode = 0, bool present = true, double pause = 0)
        : m_OldPath(qgetenv("PATH"))
    {
        QDir().mkpath(callsFolder());
        if (present) {
            QFile script(m_Bin.filePath(QStringLiteral("xdg-email")));
            script.open(QIODevice::WriteOnly);
            // The script takes the first call-n file that does not yet exist, so calls are
            // numbered 0, 1, 2… in the order they were made. %1 is the calls folder, %2 the exit
            // code and %3 the pause in seconds.
            script.write(QStringLiteral("#!/bin/sh\nn=0\nwhile [ -e \"%1/call-$n\" ]; do n=$((n+1)); done\n"
                                        "printf '%s\\0' \"$@\" > \"%1/call-$n\"\nsleep %3\nexit %2\n")
                             .arg(callsFolder())
                             .arg(exitCode)
                             .arg(pause)
                             .toUtf8());
            script.close();
            // Owner-only execute permission is enough for the shell to run it from PATH.
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // Only the stub's folder and the shell's: a real mail program is never found.
        qputenv("PATH", (present ? m_Bin.path() + QStringLiteral(":/bin:/usr/bin") : m_Bin.path()).toUtf8());
    }
    ~MailProgramStub() { qputenv("PATH", m_OldPath); }

    // The arguments of each call, in order.
    QList<QStringList> calls() const
    {
        QList<QStringList> calls;
        // Reading stops at the first missing call-n. Because the script never leaves a gap, this
        // yields every recorded call.
        for (int n = 0;; ++n) {
            QFile file(QDir(callsFolder()).filePath(QStringLiteral("call-%1").arg(n)));
            if (!file.open(QIODevice::ReadOnly))
                return calls;
            QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
            arguments.removeLast(); // after the last NUL
            calls.append(arguments);
        }
    }

private:
    QString callsFolder() const { return m_Bin.filePath(QStringLiteral("calls")); }

    QTemporaryDir m_Bin;
    QByteArray m_OldPath;
};

// Collects the value after each occurrence of option. For {"--attach","a","--attach","b","x@y"}
// and "--attach" this gives {"a","b"}; an option that is the last argument has no value and is
// skipped.
QStringList valuesOf(const QStringList& arguments, const QString& option)
{
    QStringList values;
    for (int i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == option)
            values.append(arguments[i + 1]);
    return values;
}

// Sorted by name, so a copy suffixed " 2" comes before the plain name, because a space sorts
// before '.'.
QStringList sentFiles()
{
    return QDir(sentFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Every test starts from a renewed data file, a cleared Kovo Accounts folder and a fresh scripted
// environment. Tests that need real dialogs drop the environment and must recreate it before
// cleanup.
class TestInvoiceMail : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("mail.kdf")};
    // Records warnings, questions, messages and opened URLs, and answers yes/no questions from a
    // queue. cleanup dereferences it, so any test that resets it must make a new one before
    // returning.
    std::unique_ptr<ScriptedEnvironment> m_Env;

private slots:
    // Clearing Kovo Accounts makes sentFiles start empty and the " 2" numbering start fresh. The
    // 0.5 service charge feeds the expected total in the PDF, and the rep name ends the mail body.
    void init()
    {
        QVERIFY(m_File.renew());
        QDir(QDir(documents()).filePath(QStringLiteral("Kovo Accounts"))).removeRecursively();
        m_Env = std::make_unique<ScriptedEnvironment>();
        kovoOptions::ServiceCharge(*App::DataSource(), 0.5);
        kovoOptions::RepName(*App::DataSource(), QStringLiteral("Kate Rep"));
    }

    // Any dialog the scripted environment was not told to expect fails the test here.
    void cleanup()
    {
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // The expected names show what is replaced. Slashes, backslashes and quotes become '_', and an
    // emoji becomes a single '_'. Leading dots are dropped, the tab and line break become one
    // space, and ':', '*', '?' each become '_'. An empty name leaves no trailing space before
    // ".pdf".
    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Alice Smith" << "Invoice 2008-03 Alice Smith.pdf";
        QTest::newRow("slashes") << "A/B \\ C" << "Invoice 2008-03 A_B _ C.pdf";
        QTest::newRow("quotes") << "Bob \"The Builder\" O'Neil" << "Invoice 2008-03 Bob _The Builder_ O'Neil.pdf";
        QTest::newRow("emoji") << QStringLiteral("Zoë \U0001F600") << QStringLiteral("Invoice 2008-03 Zoë _.pdf");
        QTest::newRow("dots and controls") << "..hidden\t\nname:*?" << "Invoice 2008-03 hidden name___.pdf";
        QTest::newRow("nothing left") << "///" << "Invoice 2008-03 ___.pdf";
        QTest::newRow("empty") << "" << "Invoice 2008-03.pdf";
        // 200 'é' characters are 400 bytes in UTF-8, above the 204-byte limit checked below. The
        // name must therefore be shortened, and only the general checks apply to it.
        QTest::newRow("200 characters") << QString(200, QChar(0x00E9)) << QString();
    }

    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString fileName = InvoiceMailMessage::FileName(kCampaignText, name);
        // An empty expected name skips the exact match; the prefix, suffix, length and
        // create-a-file checks still run.
        if (!expected.isEmpty())
            QCOMPARE(fileName, expected);
        QVERIFY(fileName.startsWith(QStringLiteral("Invoice 2008-03")));
        QVERIFY(fileName.endsWith(QStringLiteral(".pdf")));
        QVERIFY(fileName.toUtf8().size() <= 200 + 4);
        // The file system takes it: a file of that name can be made.
        QTemporaryDir dir;
        QFile file(dir.filePath(fileName));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{fileName});
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "alice@example.com" << true;
        QTest::newRow("plus and dots") << "a.b+kovo@mail.example.com.au" << true;
        QTest::newRow("space inside") << "alice @example.com" << false;
        QTest::newRow("no at") << "alice.example.com" << false;
        QTest::newRow("two ats") << "a@b@example.com" << false;
        QTest::newRow("nothing before") << "@example.com" << false;
        QTest::newRow("nothing after") << "alice@" << false;
        // An address that reads as an option to the mail program must be refused.
        QTest::newRow("an option") << "--attach=/etc/passwd@x" << false;
        QTest::newRow("line break") << "alice@example.com\nbob@example.com" << false;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(InvoiceMailMessage::ValidAddress(address), valid);
    }

    // Fill takes the template, campaign, customer name and rep. A substituted value containing
    // "{rep}" is not expanded again, so the name "Al {rep}" stays literal.
    void templatesFilledOnce()
    {
        QCOMPARE(InvoiceMailMessage::Fill(QStringLiteral("{name} for {campaign}, {rep}"), kCampaignText,
                                          QStringLiteral("Al {rep}"), QStringLiteral("Kate")),
                 QStringLiteral("Al {rep} for 2008-03, Kate"));
    }

    // 22 lines still fit on one page, and 60 lines need three.
    void sendsThePdfThroughTheMailProgram_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 line") << 1 << 1;
        QTest::newRow("22 lines") << 22 << 1;
        QTest::newRow("60 lines") << 60 << 3;
    }

    void sendsThePdfThroughTheMailProgram()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        // The spaces around the address must be trimmed before it is passed on.
        const qint64 invoice = customerWithInvoice(QStringLiteral("Alice Smith"), QStringLiteral(" alice@example.com "), lines);
        MailProgramStub stub;
        QVERIFY(InvoiceMail::Send(*App::DataSource(), nullptr, invoice));

        const QList<QStringList> calls = stub.calls();
        QCOMPARE(calls.size(), 1);
        const QStringList& arguments = calls.first();
        // The recipient is expected as the last argument, after all the options.
        QCOMPARE(arguments.last(), QStringLiteral("alice@example.com"));
        QCOMPARE(valuesOf(arguments, QStringLiteral("--subject")),
                 QStringList{QStringLiteral("Your order for campaign 2008-03")});
        const QString body = valuesOf(arguments, QStringLiteral("--body")).value(0);
        QVERIFY2(body.startsWith(QStringLiteral("Dear Alice Smith,")), qPrintable(body));
        QVERIFY2(body.endsWith(QStringLiteral("Kate Rep")), qPrintable(body));

        const QStringList attached = valuesOf(arguments, QStringLiteral("--attach"));
        QCOMPARE(attached.size(), 1);
        const QString pdf = attached.first();
        QCOMPARE(pdf, QDir(sentFolder()).filePath(QStringLiteral("Invoice 2008-03 Alice Smith.pdf")));
        QVERIFY(QFileInfo::exists(pdf));
        // The saved PDF must not be readable by group or others.
        QCOMPARE(QFileInfo(pdf).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // Kept in the test output folder to be looked at.
        const QString kept = PdfReader::outputPdf(QStringLiteral("mailed-%1.pdf").arg(lines));
        QVERIFY(QFile::copy(pdf, kept));
        QCOMPARE(PdfReader::pageCount(pdf), pages);
        QString text;
        for (int page = 1; page <= pages; ++page)
            text += PdfReader::pageText(pdf, page);
        // Each line must be followed by a space or line break, so that "Lip gloss 1" is not
        // satisfied by "Lip gloss 10".
        for (int line = 1; line <= lines; ++line)
            QVERIFY2(text.contains(QStringLiteral("Lip gloss %1 ").arg(line))
                         || text.contains(QStringLiteral("Lip gloss %1\n").arg(line)),
                     qPrintable(QStringLiteral("line %1 missing").arg(line)));
        QVERIFY(text.contains(QStringLiteral("Alice Smith")));
        QVERIFY(text.contains(QStringLiteral("08 8111 2222")));
        // 2.5 per line plus the 0.5 service charge from init; for 22 lines the total is 55.5.
        QVERIFY(text.contains(InvoiceReportText::DollarAmount(lines * 2.5 + 0.5)));
        QVERIFY(text.contains(QStringLiteral("Delivery Notes : Side door")));

        // Sending records nothing.
        QVERIFY(scalar(QStringLiteral("select invprinted from invoices where id=%1").arg(invoice)).isNull());
        QCOMPARE(scalar(QStringLiteral("select deliverynotes from invoices where id=%1").arg(invoice)).toString(),
                 QStringLiteral("Side door"));
    }

    // Sending the same invoice twice keeps both PDFs: the second gets " 2" before ".pdf". The
    // slash in the name becomes '_'.
    void anEarlierCopyIsNeverOverwritten()
    {
        const qint64 invoice = customerWithInvoice(QStringLiteral("Alice/Smith"), QStringLiteral("alice@example.com"), 2);
        MailProgramStub stub;
        QVERIFY(InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QVERIFY(InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QCOMPARE(sentFiles(), (QStringList{QStringLiteral("Invoice 2008-03 Alice_Smith 2.pdf"),
                                           QStringLiteral("Invoice 2008-03 Alice_Smith.pdf")}));
    }

    // Two failures: no xdg-email found at all, and one that runs but exits with 3.
    void withoutAMailProgramTheUserIsToldWhereItIs_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("none on PATH") << false << 0;
        QTest::newRow("no mail program behind it") << true << 3;
    }

    // The PDF is still saved. The single warning names the folder and "name <address>", and the
    // folder itself is opened for the user.
    void withoutAMailProgramTheUserIsToldWhereItIs()
    {
        QFETCH(bool, present);
        QFETCH(int, exitCode);
        const qint64 invoice = customerWithInvoice(QStringLiteral("Alice Smith"), QStringLiteral("alice@example.com"), 3);
        MailProgramStub stub(exitCode, present);
        QVERIFY(!InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QCOMPARE(m_Env->warnings.size(), 1);
        QVERIFY(m_Env->warnings.first().contains(QDir::toNativeSeparators(sentFolder())));
        QVERIFY(m_Env->warnings.first().contains(QStringLiteral("Alice Smith <alice@example.com>")));
        QCOMPARE(m_Env->openedUrls, QStringList{QUrl::fromLocalFile(QDir::toNativeSeparators(sentFolder())).toString()});
        QCOMPARE(sentFiles(), QStringList{QStringLiteral("Invoice 2008-03 Alice Smith.pdf")});
    }

    // The warning is kBadAddress filled with the address and then the customer name. Neither a PDF
    // nor a mail call is made.
    void aBadAddressIsRefusedBeforeAnythingStarts()
    {
        const qint64 invoice = customerWithInvoice(QStringLiteral("Alice Smith"), QStringLiteral("alice at example.com"), 1);
        MailProgramStub stub;
        QVERIFY(!InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QCOMPARE(m_Env->warnings, QStringList{InvoiceMail::kBadAddress.arg(QStringLiteral("alice at example.com"),
                                                                         QStringLiteral("Alice Smith"))});
        QVERIFY(stub.calls().isEmpty());
        QVERIFY(sentFiles().isEmpty());
    }

    // A plain file named Kovo Accounts stops the folder from being created. It is removed at the
    // end so later tests can make the folder.
    void aFolderThatCannotBeMadeStopsBeforeTheMailProgram()
    {
        const qint64 invoice = customerWithInvoice(QStringLiteral("Alice"), QStringLiteral("alice@example.com"), 1);
        QDir().mkpath(documents());
        QFile blocker(QDir(documents()).filePath(QStringLiteral("Kovo Accounts")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
        blocker.close();
        MailProgramStub stub;
        QVERIFY(!InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QCOMPARE(m_Env->warnings.size(), 1);
        QVERIFY2(m_Env->warnings.first().startsWith(QStringLiteral("The folder ")), qPrintable(m_Env->warnings.first()));
        QVERIFY(stub.calls().isEmpty());
        QVERIFY(blocker.remove());
    }

    void withoutAnAddressThePdfIsSavedWhenAsked_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save it") << true;
        QTest::newRow("leave it") << false;
    }

    // The queued answer replies to the no-address question. On yes, one PDF is saved and one
    // message tells where it went; on no, nothing is left. Send returns false either way.
    void withoutAnAddressThePdfIsSavedWhenAsked()
    {
        QFETCH(bool, save);
        const qint64 invoice = customerWithInvoice(QStringLiteral("Bob"), QString(), 1);
        MailProgramStub stub;
        m_Env->yesNoAnswers.enqueue(save);
        QVERIFY(!InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QCOMPARE(m_Env->questions, QStringList{InvoiceMail::kNoAddress.arg(QStringLiteral("Bob"))});
        QVERIFY(stub.calls().isEmpty());
        QCOMPARE(sentFiles().size(), save ? 1 : 0);
        QCOMPARE(m_Env->messages.size(), save ? 1 : 0);
    }

    // DialogKeys presses the keys on real dialogs in the order they appear, and it keeps each
    // dialog's text, the question first.
    void noAddressQuestionOnTheRealDialog()
    {
        const qint64 invoice = customerWithInvoice(QStringLiteral("Bob"), QString(), 1);
        MailProgramStub stub;
        m_Env.reset(); // the desktop's own dialogs
        // "Yes" by its key on the question, then Return on the message that
        // tells where the PDF went.
        DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Y}, {Qt::Key_Return}});
        QVERIFY(!InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QVERIFY(keys.done());
        QCOMPARE(keys.unanswered, QStringList());
        QCOMPARE(keys.texts.value(0), InvoiceMail::kNoAddress.arg(QStringLiteral("Bob")));
        QCOMPARE(sentFiles(), QStringList{QStringLiteral("Invoice 2008-03 Bob.pdf")});
        // Recreated so cleanup has an environment to check.
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    // Alice has two invoices in different campaigns, and they are sent together in one message.
    // Bob's single invoice is sent in a second message.
    void printingWindowSendsOneMessagePerCustomer()
    {
        PrintedFormFixtures::keepReportSetup();
        const qint64 alice = customerWithInvoice(QStringLiteral("Alice"), QStringLiteral("alice@example.com"), 2);
        const qint64 aliceCustomer = scalar(QStringLiteral("select custid from invoices where id=%1").arg(alice)).toLongLong();
        const qint64 aliceLater = addInvoice(aliceCustomer, 200804);
        PrintedFormFixtures::addDescribedItems(aliceLater, 1, QStringLiteral("Mascara"));
        const qint64 bob = customerWithInvoice(QStringLiteral("Bob"), QStringLiteral("bob@example.com"), 1);
        MailProgramStub stub;

        auto* window = new wInvoicePrinting(*App::DataSource());
        QVERIFY(window->UpdateList(QList<qint64>{alice, aliceLater, bob}));
        QCOMPARE(window->RowCount(), 3);
        window->show();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("bEmailInvoices"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);

        const QList<QStringList> calls = stub.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].last(), QStringLiteral("alice@example.com"));
        const QStringList aliceFiles = valuesOf(calls[0], QStringLiteral("--attach"));
        QCOMPARE(aliceFiles.size(), 2);
        // The later campaign's PDF is saved in its own 2008-04 folder.
        QVERIFY(aliceFiles[1].endsWith(QStringLiteral("Sent Invoices/2008-04/Invoice 2008-04 Alice.pdf")));
        QCOMPARE(valuesOf(calls[0], QStringLiteral("--subject")),
                 QStringList{QStringLiteral("Your order for campaign 2008-03, 2008-04")});
        QCOMPARE(calls[1].last(), QStringLiteral("bob@example.com"));
        QCOMPARE(valuesOf(calls[1], QStringLiteral("--attach")).size(), 1);
        // Nothing recorded as printed.
        QCOMPARE(scalar(QStringLiteral("select count(*) from invoices where invprinted is not null")).toInt(), 0);
        // The window has no parent, so it is deleted here.
        delete window;
    }

    // Eight customers with a mail program that pauses 0.15 s per call give time for the progress
    // dialog to show and be cancelled.
    void cancelOnTheProgressStopsBeforeTheNextCustomer()
    {
        const QStringList names{QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cat"),
                                QStringLiteral("Dan"), QStringLiteral("Eve"), QStringLiteral("Fay"),
                                QStringLiteral("Gus"), QStringLiteral("Hal")};
        QList<qint64> invoices;
        for (const QString& name : names)
            invoices << customerWithInvoice(name, name.toLower() + QStringLiteral("@example.com"), 1);
        // Each message takes the mail program a while, so the progress comes up.
        MailProgramStub stub(0, true, 0.15);
        m_Env.reset(); // the desktop's own dialogs
        QString label;
        // Escape on the progress, then Return on the message that lists
        // whose invoices went out.
        DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Escape}, {Qt::Key_Return}});
        // Captures the progress dialog's label while it is showing.
        keys.onShown = [&label](QWidget* dialog) {
            if (auto* progress = qobject_cast<QProgressDialog*>(dialog))
                label = progress->labelText();
        };
        const int sent = InvoiceMail::Send(*App::DataSource(), nullptr, invoices);
        // Restored straight after Send, before any check can return early, so cleanup always has
        // an environment.
        m_Env = std::make_unique<ScriptedEnvironment>();
        QVERIFY(keys.done());
        QCOMPARE(keys.unanswered, QStringList());
        QVERIFY2(label.startsWith(QStringLiteral("E-mailing the invoices of ")), qPrintable(label));

        const QList<QStringList> calls = stub.calls();
        // At least one customer was sent before Escape took effect, and not all eight.
        QVERIFY(sent >= 1);
        QVERIFY(sent < names.size());
        QCOMPARE(calls.size(), sent);
        // The first customers in order, each with its PDF; none after the stop.
        QStringList listed;
        for (int i = 0; i < sent; ++i) {
            QCOMPARE(calls[i].last(), names[i].toLower() + QStringLiteral("@example.com"));
            listed << QStringLiteral("%1 <%2>").arg(names[i], calls[i].last());
        }
        // Each sent customer left exactly one PDF in the campaign folder.
        QCOMPARE(sentFiles().size(), sent);
        // The second dialog is the stop message, listing one "Name <address>" line per sent
        // customer.
        QCOMPARE(keys.texts.value(1), InvoiceMail::kStopped.arg(listed.join(QLatin1Char('\n'))));
    }

    // With a single invoice, no window appears even though the mail program is slow, and no
    // message follows success.
    void oneCustomerShowsNoProgress()
    {
        const qint64 invoice = customerWithInvoice(QStringLiteral("Alice"), QStringLiteral("alice@example.com"), 1);
        MailProgramStub stub(0, true, 0.15);
        ShownWindows shown;
        QVERIFY(InvoiceMail::Send(*App::DataSource(), nullptr, invoice));
        QCOMPARE(shown.names, QStringList());
        QCOMPARE(stub.calls().size(), 1);
        QCOMPARE(m_Env->messages, QStringList());
    }

    // The invoice list, filtered to the campaign, sends both of its invoices with one click.
    void invoiceListButtonSendsTheTickedInvoices()
    {
        addCampaign(kCampaign, 1, QDate(2030, 1, 10), QDate(2030, 1, 20));
        customerWithInvoice(QStringLiteral("Alice"), QStringLiteral("alice@example.com"), 1);
        customerWithInvoice(QStringLiteral("Bob"), QStringLiteral("bob@example.com"), 1);
        MailProgramStub stub;
        wInvoices* list = m_File.app().ShowInvoices();
        QVERIFY(list);
        list->mCampaigns->setCurrentIndex(list->mCampaigns->findData(kCampaign));
        QCOMPARE(list->lbInvoices->RowCount(), 2);
        QTest::mouseClick(list->bEmailInvoices, Qt::LeftButton);
        QCOMPARE(stub.calls().size(), 2);
        // The second row's printed cell stays blank after sending.
        QVERIFY(list->lbInvoices->CellText(1, wInvoices::ColumnPrinted).trimmed().isEmpty());
    }
};

QTEST_MAIN(TestInvoiceMail)
#include "tst_invoicemail.moc"
