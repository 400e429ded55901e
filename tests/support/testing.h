#pragma once

// What every test includes: GoogleTest, the scratch installation and a few helpers.

#include "support/scratch.h"

#include <QDataStream>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// How GoogleTest shows Qt's values.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
std::ostream& operator<<(std::ostream& out, const QString& text);

namespace crux::test {

/// The arguments for an application object: `QCoreApplication app(test::argc, test::argv);`
extern int argc;
extern char* argv[];

/// Installs a language pack with these lines in its [Language] group, and returns its directory.
QString installLanguage(const QString& name, const QByteArray& description = {});

/// Compiles a real ".qm" file that translates the keys of `texts`, and returns its path.
QString writeTranslations(const QString& path, const QString& context,
                          const QMap<QString, QString>& texts);

/// Compiles the translations in `source`, of the form that lrelease reads, with lrelease and
/// `options`, into a real ".qm" file at `path`, and returns its bytes.
QByteArray compileTranslations(const QString& path, const QByteArray& source,
                               const QStringList& options = {});

/// Writes "cfgs/oem.ini", whose plain entries are part of the product configuration.
void writeOemConfig(const QByteArray& content);

/// The file of the user's settings of the suite.
QString userSettingsPath();

/// Writes the user's settings of the suite, and returns the file's path.
QString writeUserSettings(const QByteArray& content);

/// An INI value, escaped as Qt writes one, that Qt decodes into lists nested `levels` deep around
/// the number 7: "@Variant(...)", or with `start` "@DateTime(" one read in Qt 5.6's stream form.
QByteArray nestedIniValue(int levels, const QByteArray& start = "@Variant(");

struct ProcessResult {
    int exitCode = -1; ///< -1 when the process crashed, hung or did not start
    QByteArray out;
    QByteArray err;
};

/// Runs `program` in this test's environment and waits for it.
ProcessResult run(const QString& program, const QStringList& arguments = {});

/// Runs this test again from its start in a new process of this program, in this test's scratch
/// tree, where `currentStep()` is `step`; true when it passed there. Unlike a forked copy, the new
/// process shares no memory with this one, and has Qt and the library loaded at other addresses.
[[nodiscard]] bool runStep(const QString& step);

/// The step that this process runs for `runStep`; empty in the test's own process.
QString currentStep();

/// Runs `body` in a forked copy of this process, which then exits normally. False when it did not,
/// or when an expectation in `body` failed. Call it before this process has started threads.
[[nodiscard]] bool runForked(const std::function<void()>& body);

/// Like `runForked`, for a body that might hang: the copy is killed, and fails, when it has not
/// ended within half a minute.
[[nodiscard]] bool runForkedUnlessItHangs(const std::function<void()>& body);

/// What may stand where a file should be: a FIFO that no one opens for writing, a link to a device
/// that a reader waits on for good and that swallows every write, and a folder.
///
/// The device is a terminal that this process holds and no one types into. It is never one of the
/// system's, like /dev/zero: a save that replaced the target of a link would replace that, as root.
extern const QStringList kNonRegularFiles;

/// Puts one of `kNonRegularFiles` at `path`, with its missing parents, in place of whatever was
/// there. Returns `path`.
QString putNonRegularFile(const QString& path, const QString& kind);

/// Removes what stands at `path`, and never what a link there points to.
void removeNonRegularFile(const QString& path);

/// How many of `readers` forked copies of this process were kept waiting by a FIFO, while a regular
/// file holding `content` and a FIFO change places at `path` by rename(), over and over: each copy
/// calls `read` again and again for as long as the swaps go on, and must end soon after them. Those
/// that do not are killed. Afterwards the file with `content` is at `path`.
int readersKeptWaitingBySwappedFifo(const QString& path, const QByteArray& content,
                                    const std::function<void()>& read, int readers = 8);

/// Makes writes to files fail beyond `bytes`, as on a full disk, for the rest of the process.
void limitFileSize(int bytes);

/// Gives this process mounts of its own, in a user namespace of its own in which it is root, so
/// that it may mount a small tmpfs or change what a path shows, for itself alone. False when the
/// system allows no such namespace. Call it in a forked copy, before that starts threads.
[[nodiscard]] bool enterPrivateMounts();

/// Whether `enterPrivateMounts` can succeed here: ask it before forking, to skip a test.
bool privateMountsAllowed();

/// Makes permission bits bind this process as they bind a user, also when it runs as root.
void obeyPermissionBits();

/// Calls `body` with 0, 1, ... on that many threads, which start together, and waits for them.
/// Tests that use it have "Concurrent" in their name, and CI runs those under ThreadSanitizer.
void runConcurrently(int threadCount, const std::function<void(int)>& body);

/// Collects Qt's warnings, and worse, while it lives.
class WarningLog
{
public:
    WarningLog();
    ~WarningLog();

    QStringList messages() const;

private:
    Q_DISABLE_COPY_MOVE(WarningLog)

    QtMessageHandler m_previous;
};

/// `pieces` one after another, as QDataStream writes them in the form of `version`.
template <typename... Pieces>
QByteArray streamedIn(QDataStream::Version version, const Pieces&... pieces)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    (stream << ... << pieces);
    return bytes;
}

/// The same in the form that the value cache writes.
template <typename... Pieces>
QByteArray streamed(const Pieces&... pieces)
{
    return streamedIn(QDataStream::Qt_5_12, pieces...);
}

} // namespace crux::test
