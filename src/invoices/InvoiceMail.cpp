#include "invoices/InvoiceMail.h"

#include "data/kovoOptions.h"
#include "invoices/InvoiceMailMessage.h"
#include "platform/Environment.h"
#include "platform/JobProgress.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace InvoiceMail {

namespace {

using Kind = Environment::MessageKind;

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// The copies of the invoices, each customer's together, customers in the
// order they first appear. False when one could not be read.
bool readByCustomer(ZRDataSource& data, const QList<qint64>& invoiceIds, QList<QVector<InvoiceCopy>>& customers)
{
    // What the mail carries is the copy as printed, without earlier items.
    const InvoiceCopyOptions options = InvoiceCopyOptions::FromOptions(data, false);
    for (qint64 id : invoiceIds) {
        InvoiceCopy copy;
        if (!InvoiceCopy::Read(data, id, options, copy))
            return false;
        auto same = std::find_if(customers.begin(), customers.end(), [&copy](const auto& group) {
            return group.first().customerId == copy.customerId;
        });
        if (same == customers.end())
            customers.append({copy});
        else
            same->append(copy);
    }
    return true;
}

// One run over the customers: what was handed over, saved, or left for the
// user to send.
class Run
{
public:
    Run(ZRDataSource& data, QWidget* parent, bool several) : m_Data(data), m_Parent(parent), m_Several(several) {}

    // False when the user stopped the run.
    bool send(const QVector<InvoiceCopy>& copies)
    {
        InvoiceMailMessage message = InvoiceMailMessage::For(
            copies, kovoOptions::InvoiceMailSubject(m_Data), kovoOptions::InvoiceMailBody(m_Data),
            kovoOptions::RepName(m_Data));
        Environment& env = Environment::current();
        if (message.address.isEmpty()) {
            const QString question = kNoAddress.arg(message.name);
            if (m_Several) {
                const Environment::Answer answer = env.askYesNoCancel(m_Parent, question);
                if (answer != Environment::Answer::Yes)
                    return answer == Environment::Answer::No;
            } else if (!env.askYesNo(m_Parent, question)) {
                return true;
            }
            if (write(message, copies))
                m_Saved += message.attachments;
            return true;
        }
        // Refused before anything is written or started.
        if (!InvoiceMailMessage::ValidAddress(message.address)) {
            env.showMessage(m_Parent, kBadAddress.arg(message.address, message.name), Kind::Warning);
            return true;
        }
        if (!write(message, copies))
            return true;
        if (m_MailProgramStarts
            && env.startProgram(InvoiceMailMessage::kMailProgram, message.Arguments())) {
            m_SentTo.append(QStringLiteral("%1 <%2>").arg(message.name, message.address));
            return true;
        }
        // The rest are saved and left for the user, not tried again.
        m_MailProgramStarts = false;
        m_Unsent.append(QStringLiteral("%1 <%2>").arg(message.name, message.address));
        for (const QString& file : message.attachments) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
            if (!m_Folders.contains(folder))
                m_Folders.append(folder);
        }
        return true;
    }

    // Tells what the user has to do or know, once for the whole run; a run
    // the user stopped lists whom the mail program got invoices for.
    int finish(bool stopped)
    {
        Environment& env = Environment::current();
        if (stopped)
            env.showMessage(m_Parent, m_SentTo.isEmpty() ? kStoppedBeforeAny
                                                         : kStopped.arg(m_SentTo.join(QLatin1Char('\n'))));
        if (!m_Unsent.isEmpty()) {
            env.openUrl(QUrl::fromLocalFile(m_Folders.first()));
            env.showMessage(m_Parent,
                            kNoMailProgram.arg(m_Folders.join(QLatin1Char('\n')),
                                               m_Unsent.join(QLatin1Char('\n'))),
                            Kind::Warning);
        }
        if (!m_Saved.isEmpty()) {
            QStringList shown;
            for (const QString& file : m_Saved)
                shown.append(QDir::toNativeSeparators(file));
            env.showMessage(m_Parent, kSaved.arg(shown.join(QLatin1Char('\n'))));
        }
        return int(m_SentTo.size());
    }

private:
    bool write(InvoiceMailMessage& message, const QVector<InvoiceCopy>& copies)
    {
        QString error;
        if (message.WritePdfs(copies, documentsFolder(), &error))
            return true;
        Environment::current().showMessage(m_Parent, error, Kind::Warning);
        return false;
    }

    ZRDataSource& m_Data;
    QWidget* m_Parent;
    bool m_Several;
    bool m_MailProgramStarts = true;
    QStringList m_SentTo;
    QStringList m_Saved;
    QStringList m_Unsent;
    QStringList m_Folders;
};

} // namespace

bool Send(ZRDataSource& data, QWidget* parent, qint64 invoiceId)
{
    return Send(data, parent, QList<qint64>{invoiceId}) == 1;
}

int Send(ZRDataSource& data, QWidget* parent, const QList<qint64>& invoiceIds)
{
    QList<QVector<InvoiceCopy>> customers;
    if (!readByCustomer(data, invoiceIds, customers)) {
        Environment::current().showMessage(parent, kReadError, Kind::Warning);
        return 0;
    }
    // Timed from the first customer: reading the copies is quick.
    JobProgress progress(parent, QStringLiteral("wMailProgress"), QString());
    Run run(data, parent, customers.size() > 1);
    const int total = int(customers.size());
    bool stopped = false;
    for (int done = 0; done < total; ++done) {
        const QVector<InvoiceCopy>& copies = customers[done];
        if (!progress.Step(done, total, kSending.arg(copies.first().name))) {
            stopped = true;
            break;
        }
        if (!run.send(copies))
            break;
    }
    progress.Close();
    return run.finish(stopped);
}

} // namespace InvoiceMail
