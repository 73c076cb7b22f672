/*
 * Supplies the passphrase question used when a data file is opened from the command line. Question
 * reads the environment variable once and returns a callable that DataFile::ConnectUnlocked calls
 * with the try number. With a passphrase file set, it answers only the first try, from fromFile.
 * Otherwise it prompts on the controlling terminal through fromTerminal, with a different prompt
 * after a failed try. Both helpers leave a one-line reason in the shared refusal string when they
 * cannot give a passphrase.
 */
#include "cli/CliPassphrase.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {
const char* const kPassphraseFileVariable = "KOVO_DATA_PASSPHRASE_FILE";
constexpr int kLongestLine = 1024;
const QString kFileUnreadable = QStringLiteral("The passphrase file %1 could not be read.");
const QString kFileOpenToOthers =
    QStringLiteral("The passphrase file %1 can be read by other users; make it readable by its owner only "
                   "(chmod 600) and keep it out of shared folders.");
const QString kFileNotOwn = QStringLiteral("The passphrase file %1 belongs to another user.");
const QString kNoTerminal =
    QStringLiteral("%1 is not a Kovo Accounts data file, or it is damaged or encrypted with another key or "
                   "passphrase; to give a passphrase without a terminal, name a file holding it in "
                   "KOVO_DATA_PASSPHRASE_FILE.");
const QString kPrompt = QStringLiteral("Passphrase for %1: ");
const QString kPromptAgain = QStringLiteral("That passphrase does not open it. Passphrase for %1: ");

// The passphrase on the first line of the file; empty (with the reason)
// when the file is refused.
QByteArray fromFile(const QString& file, QString* refusal)
{
    const QString shown = QDir::toNativeSeparators(file);
    // O_NOFOLLOW refuses a symbolic link, and the checks below use fstat on the opened descriptor,
    // so they describe the same file that is read.
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (descriptor >= 0)
            ::close(descriptor);
        *refusal = kFileUnreadable.arg(shown);
        return {};
    }
    // The file must belong to the current user and give no permission to group or others; for
    // example, mode 0600 passes and 0640 is refused.
    if (info.st_uid != ::getuid())
        *refusal = kFileNotOwn.arg(shown);
    else if (info.st_mode & (S_IRWXG | S_IRWXO))
        *refusal = kFileOpenToOthers.arg(shown);
    if (!refusal->isEmpty()) {
        ::close(descriptor);
        return {};
    }
    QFile in;
    QByteArray passphrase;
    // On success QFile takes over the descriptor and closes it; otherwise it is closed here. The
    // read is limited by kLongestLine.
    if (in.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        passphrase = in.readLine(kLongestLine);
    else
        ::close(descriptor);
    // Trailing line endings of either style are stripped; a file whose first line is empty is
    // refused as unreadable.
    while (passphrase.endsWith('\n') || passphrase.endsWith('\r'))
        passphrase.chop(1);
    if (passphrase.isEmpty())
        *refusal = kFileUnreadable.arg(shown);
    return passphrase;
}

// A line typed on the terminal with its echo off; empty when there is no
// terminal (then noTerminal is set).
QByteArray fromTerminal(const QString& prompt, bool* noTerminal)
{
    // Opens the controlling terminal directly, so the prompt and the answer do not pass through
    // redirected standard streams.
    const int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    *noTerminal = terminal < 0;
    if (terminal < 0)
        return {};
    const QByteArray text = prompt.toLocal8Bit();
    if (::write(terminal, text.constData(), text.size()) < 0) {
        ::close(terminal);
        return {};
    }
    struct termios saved {};
    // Echo is turned off only when the current settings could be read. ECHONL still echoes the
    // Enter, so later output starts on a new line, and the saved settings are restored after
    // reading.
    const bool echoOff = ::tcgetattr(terminal, &saved) == 0;
    if (echoOff) {
        struct termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(terminal, TCSAFLUSH, &quiet);
    }
    // Room for the whole line from the start: a buffer that grew would
    // leave copies of the first characters behind.
    QByteArray passphrase;
    passphrase.reserve(kLongestLine);
    char c = 0;
    // Reads one byte at a time until a newline, end of input or kLongestLine bytes, so nothing
    // past the line is consumed.
    while (passphrase.size() < kLongestLine && ::read(terminal, &c, 1) == 1 && c != '\n')
        passphrase.append(c);
    // Overwrites the last character read, so it does not stay in the local variable.
    c = 0;
    if (echoOff)
        ::tcsetattr(terminal, TCSAFLUSH, &saved);
    ::close(terminal);
    if (passphrase.endsWith('\r'))
        passphrase.chop(1);
    return passphrase;
}
} // namespace

namespace CliPassphrase {

DataFile::PassphraseQuestion Question(const QString& path, QString* refusal)
{
    const QString file = qEnvironmentVariable(kPassphraseFileVariable);
    const QString shown = QDir::toNativeSeparators(path);
    return [file, shown, refusal](int tryNumber) -> QByteArray {
        if (!file.isEmpty()) // the file says the same every time: one try
            return tryNumber == 1 ? fromFile(file, refusal) : QByteArray();
        bool noTerminal = false;
        QByteArray passphrase = fromTerminal((tryNumber == 1 ? kPrompt : kPromptAgain).arg(shown), &noTerminal);
        // The passphrase returned here is empty, and the refusal tells the user how to give one
        // without a terminal.
        if (noTerminal)
            *refusal = kNoTerminal.arg(shown);
        return passphrase;
    };
}

} // namespace CliPassphrase
