/*
 * Prepares files inside the scratch tree, runs code in other processes and narrows what a process
 * may do, so that a test can bring about failures that are hard to meet by chance. Child processes
 * report through their exit codes: a failed expectation in a forked copy becomes a non-zero exit,
 * which the parent sees as false. The changes to limits, capabilities and mounts have no
 * counterpart here that undoes them, so they last as long as the process. The warnings gathered
 * for a log are state shared by the whole process, behind a mutex.
 */
#include "support/testing.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

template <typename T>
void printLikeQt(const T& value, std::ostream* out)
{
    QString text;
    // The temporary QDebug has written everything to `text` by the end of this statement. QDebug
    // quotes and escapes strings, so an empty text or a trailing blank shows in a failure message.
    QDebug(&text).nospace() << value;
    *out << text;
}

// Qt calls the message handler on whichever thread logs, so the list needs a lock.
std::mutex s_warningsMutex;
QStringList s_warnings;

void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const std::lock_guard lock(s_warningsMutex);
    // Warnings, critical and fatal messages are kept. Nothing is handed on to the previous
    // handler, so a collected warning is not printed as well.
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_warnings << message;
}

} // namespace

void PrintTo(const QString& text, std::ostream* out)
{
    printLikeQt(text, out);
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    printLikeQt(bytes, out);
}

void PrintTo(const QVariant& value, std::ostream* out)
{
    printLikeQt(value, out);
}

std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace crux::test {

// Qt's application objects keep references to argc and argv, so these must outlive them, and the
// name must be a writable array.
static char s_programName[] = "test";
int argc = 1;
char* argv[] = {s_programName, nullptr};

QString installLanguage(const QString& name, const QByteArray& description)
{
    writeFile(exePath("mui/" + name + "/lang.conf"), "[Language]\n" + description);
    return exePath("mui/" + name);
}

// The texts go into the XML as they are, so a "&" or "<" in them must arrive already escaped.
QString writeTranslations(const QString& path, const QString& context,
                          const QMap<QString, QString>& texts)
{
    QString source = R"(<TS version="2.1" language="de"><context><name>)" + context + "</name>";
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        // Passing both texts to one arg() call replaces them in a single pass, so a "%1" inside a
        // source text survives into the translation file.
        source += QString("<message><source>%1</source><translation>%2</translation></message>")
                      .arg(text.key(), text.value());
    }
    compileTranslations(path, (source + "</context></TS>").toUtf8());
    return path;
}

QByteArray compileTranslations(const QString& path, const QByteArray& source,
                               const QStringList& options)
{
    const QString ts = writeFile(path + ".ts", source);
    // A failed expectation marks the test as failed but does not stop it, so the caller still gets
    // whatever can be read at `path`, perhaps nothing.
    EXPECT_EQ(run(LRELEASE, QStringList{"-silent", ts, "-qm", path} + options).exitCode, 0);
    return readFile(path);
}

void writeOemConfig(const QByteArray& content)
{
    writeFile(exePath("cfgs/oem.ini"), content);
}

QString userSettingsPath()
{
    return homePath(".config/Tallowin/Rudezo.conf");
}

QString writeUserSettings(const QByteArray& content)
{
    return writeFile(userSettingsPath(), content);
}

// Qt escapes the bytes of "@ByteArray(...)" just as it escapes those of a streamed value.
QByteArray nestedIniValue(int levels, const QByteArray& start)
{
    // Streams of Qt 5.6's form put a null flag after the type of each variant, and those behind
    // "@Variant(" do not. With two levels, that makes 3 * 9 = 27 bytes instead of 3 * 8 = 24.
    const bool hasNullFlags = start == "@DateTime(";
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (int level = 0; level < levels; ++level) {
        stream << quint32{QMetaType::QVariantList};
        if (hasNullFlags)
            stream << qint8{0};
        // Each list holds one element, which is the next list or, after the last level, the
        // number.
        stream << quint32{1};
    }
    stream << quint32{QMetaType::Int};
    if (hasNullFlags)
        stream << qint8{0};
    stream << qint32{7};

    const QString path = scratchPath("escaped.ini");
    // The temporary QSettings writes the file when it is destroyed at the end of this statement,
    // so it can be read next.
    QSettings(path, QSettings::IniFormat).setValue("k", bytes);
    QByteArray value = readFile(path).split('\n').value(1).mid(int(qstrlen("k=")));
    QFile::remove(path);
    return value.replace(0, int(qstrlen("@ByteArray(")), start);
}

ProcessResult run(const QString& program, const QStringList& arguments)
{
    constexpr int kPatienceMs = 60'000;
    QProcess process;
    process.start(program, arguments);
    const bool exited =
        process.waitForFinished(kPatienceMs) && process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

namespace {
constexpr char kStepVariable[] = "CRUX_TEST_STEP";
} // namespace

bool runStep(const QString& step)
{
    // There is a current test only while one runs, so this must be called from within a test. That
    // test has to look at currentStep() first, or every new process would start another.
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kStepVariable, step);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(nullptr);
    // The scratch variable is inherited, so the new process runs the test directly instead of
    // making a tree of its own.
    process.start(QFile::symLinkTarget("/proc/self/exe"), {"--gtest_brief=1", filter});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

QString currentStep()
{
    return qEnvironmentVariable(kStepVariable);
}

bool runForked(const std::function<void()>& body)
{
    // Text still in the stdio buffers would be copied by the fork and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        // HasFailure() also counts failures from before the fork, since the copy inherits the
        // test's result so far.
        std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && status == 0;
}

bool runForkedUnlessItHangs(const std::function<void()>& body)
{
    constexpr unsigned int kPatienceSeconds = 30;
    // The alarm is set in the copy alone. SIGALRM ends it by default, which leaves a non-zero wait
    // status, so runForked returns false.
    return runForked([&] {
        ::alarm(kPatienceSeconds);
        body();
    });
}

int readersKeptWaitingBySwappedFifo(const QString& path, const QByteArray& content,
                                    const std::function<void()>& read, int readers)
{
    constexpr int kSwapMs = 400;
    constexpr int kPatienceMs = 3000;
    writeFile(path, content);
    const QByteArray target = QFile::encodeName(path);
    const auto fork = [](const std::function<void()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            body();
            // Leaves without exit handlers or flushing, so the copies neither repeat buffered
            // output nor tear down state taken from the parent.
            std::_Exit(0);
        }
        return child;
    };
    const auto until = [](const QDeadlineTimer& deadline, const std::function<void()>& body) {
        while (!deadline.hasExpired())
            body();
    };

    // The deadline is a point in time that every copy inherits, so readers and swapper stop
    // together, after about 400 ms.
    const QDeadlineTimer swapping(kSwapMs);
    std::vector<pid_t> waiting;
    for (int reader = 0; reader < readers; ++reader)
        waiting.push_back(fork([&] { until(swapping, read); }));
    const pid_t swapper = fork([&] {
        const QByteArray fifo = target + ".fifo", file = target + ".file";
        // The deadline is checked only between rounds, and each round ends by renaming the regular
        // file into place. As rename() replaces its target in one step, `path` never goes missing
        // in between.
        until(swapping, [&] {
            ::mkfifo(fifo, 0600);
            ::rename(fifo, target);
            writeFile(QFile::decodeName(file), content);
            ::rename(file, target);
        });
    });
    ::waitpid(swapper, nullptr, 0);

    for (const QDeadlineTimer patience(kSwapMs + kPatienceMs);
         !waiting.empty() && !patience.hasExpired();) {
        // With WNOHANG, waitpid() returns 0 for a reader still running and its id once it has
        // ended, so this both reaps and drops the finished ones.
        waiting.erase(
            std::remove_if(waiting.begin(), waiting.end(),
                           [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) == child; }),
            waiting.end());
        ::usleep(1000);
    }
    // Whoever is left is stuck. They are killed and reaped but stay in the list, whose size is the
    // result.
    for (const pid_t child : waiting) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return static_cast<int>(waiting.size());
}

const QStringList kNonRegularFiles{"fifo", "device", "folder"};

// The terminal's other end stays open, or reading ours would fail at once.
QByteArray idleTerminal()
{
    // One terminal serves the whole process, opened at the first call. O_NOCTTY keeps it from
    // becoming the controlling terminal.
    static const int controller = [] {
        const int descriptor = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0 || ::grantpt(descriptor) != 0 || ::unlockpt(descriptor) != 0)
            qFatal("Cannot open a terminal");
        return descriptor;
    }();
    return ::ptsname(controller);
}

QString putNonRegularFile(const QString& path, const QString& kind)
{
    QDir().mkpath(QFileInfo(path).path());
    // All three ways of making an entry fail when the name is taken.
    removeNonRegularFile(path);
    const QByteArray name = QFile::encodeName(path);
    const bool made = kind == "fifo"     ? ::mkfifo(name, 0600) == 0
                      : kind == "device" ? ::symlink(idleTerminal(), name) == 0
                                         : QDir().mkdir(path);
    if (!made)
        qFatal("Cannot put a %s at %s", qPrintable(kind), qPrintable(path));
    return path;
}

void removeNonRegularFile(const QString& path)
{
    // isDir() follows links, so without the second check a link to a folder would have the
    // contents of its target deleted.
    if (const QFileInfo existing(path); existing.isDir() && !existing.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void limitFileSize(int bytes)
{
    // By default this signal would end the process at the first write past the limit; ignored, it
    // lets the write fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the hard one is written back as it was read.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

bool writeProcFile(const char* path, const QByteArray& content)
{
    const int descriptor = ::open(path, O_WRONLY | O_CLOEXEC);
    // The kernel takes an id map in a single write, so a short write counts as failure and is not
    // continued.
    const bool written =
        descriptor >= 0
        && ::write(descriptor, content.constData(), content.size()) == content.size();
    if (descriptor >= 0)
        ::close(descriptor);
    return written;
}

} // namespace

// Mount events must not reach the mounts that this namespace was copied from.
bool enterPrivateMounts()
{
    // The ids are read first, because after unshare() they are unmapped until the maps are
    // written. For user 1000 the line becomes "0 1000 1": root inside is 1000 outside, for one id.
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray gid = QByteArray::number(::getegid());
    // The order matters: without privileges, gid_map can be written only after setgroups is
    // denied.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0
           && writeProcFile("/proc/self/setgroups", "deny")
           && writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
           && writeProcFile("/proc/self/gid_map", "0 " + gid + " 1")
           && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool privateMountsAllowed()
{
    // Tried once, in a forked copy, so that this process keeps its own namespaces; later calls
    // reuse the answer.
    static const bool allowed = runForked([] {
        if (!enterPrivateMounts())
            std::exit(EXIT_FAILURE);
    });
    return allowed;
}

void obeyPermissionBits()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        qFatal("Cannot read the capabilities");
    // Both capabilities have numbers below 32, so they are in the first element. Only the
    // effective set loses them.
    data[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    if (::syscall(SYS_capset, &header, data) != 0)
        qFatal("Cannot drop the capabilities");
}

void runConcurrently(int threadCount, const std::function<void(int)>& body)
{
    std::atomic<int> missing{threadCount};
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (int index = 0; index < threadCount; ++index) {
        threads.emplace_back([&, index] {
            --missing;
            // Each thread counts itself in and waits for the rest: with two, `missing` goes from 2
            // to 1 to 0, and only then does either call `body`.
            while (missing > 0)
                std::this_thread::yield();
            body(index);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// The handler belongs to the whole process and one list serves every log, so a log should end
// before the next begins.
WarningLog::WarningLog() : m_previous(qInstallMessageHandler(collectWarning)) {}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(m_previous);
    s_warnings.clear();
}

QStringList WarningLog::messages() const
{
    const std::lock_guard lock(s_warningsMutex);
    return s_warnings;
}

} // namespace crux::test
