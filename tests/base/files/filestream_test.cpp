/*
 * Checks streams on files from opening to commit. Writes and emptying stay within the stream until
 * Commit() carries them to the file. The tests therefore compare the file's content before and
 * after a commit, and also move the working directory or replace the file in between.
 */
#include "base/files/filestream.h"

#include "base/comobject.h"
#include "support/testing.h"

#include <QDir>

namespace crux {
namespace {

constexpr DWORD kWritable = STGM_READWRITE | STGM_SHARE_DENY_WRITE;

ComPtr<IStream> open(const QString& path, DWORD mode)
{
    IStream* stream = nullptr;
    const HRESULT status = _XCreateStreamOnFile(path.toStdU16String().c_str(), mode, &stream);
    // Checked at every opening: a stream comes with S_OK, and no stream with E_FAIL.
    EXPECT_EQ(status, stream ? S_OK : E_FAIL);
    return ComPtr<IStream>(stream);
}

TEST(FileStream, OnlyTheCreatingModeMakesAFileOrStartsEmpty)
{
    const QString path = test::homePath("file");
    EXPECT_FALSE(open(path, STGM_READ));
    EXPECT_FALSE(open(path, kWritable));
    EXPECT_FALSE(QFile::exists(path));

    test::writeFile(path, "old");
    const ComPtr<IStream> reader = open(path, STGM_READ);
    EXPECT_EQ(reader->Write("x", 1, nullptr), E_ACCESSDENIED);
    EXPECT_EQ(reader->Commit(STGC_OVERWRITE), E_ACCESSDENIED);
    // Opened for writing and released without a commit, which leaves the content alone.
    EXPECT_TRUE(open(path, kWritable));
    EXPECT_EQ(test::readFile(path), "old");

    const ComPtr<IStream> emptied = open(path, STGM_CREATE | kWritable);
    STATSTG record{};
    emptied->Stat(&record, STATFLAG_NONAME);
    EXPECT_EQ(record.cbSize.LowPart, 0u);
    // STGM_CREATE has emptied only the stream so far; the file follows at the commit.
    EXPECT_EQ(test::readFile(path), "old");
    EXPECT_EQ(emptied->Commit(STGC_OVERWRITE), S_OK);
    EXPECT_EQ(test::readFile(path), "");

    const QString created = test::homePath("created");
    // A missing file, in contrast, appears on opening, without a commit.
    EXPECT_TRUE(open(created, STGM_CREATE | kWritable));
    EXPECT_TRUE(QFile::exists(created));
    EXPECT_FALSE(open("/dev/null", kWritable));
}

TEST(FileStream, ACommitReachesTheFileThatWasOpened)
{
    const QString path = test::writeFile(test::homePath("file"), "abcd");
    QFile::link(path, test::homePath("link"));
    QDir::setCurrent(test::homePath());
    const ComPtr<IStream> stream = open("link", kWritable);
    // From here on the relative name would be looked up in another directory, so the commit must
    // not depend on it.
    QDir::setCurrent(test::exePath());

    stream->Write("X", 1, nullptr);
    // One past the end of four bytes is position 5. The Y lands there, and the gap at position 4
    // is filled with a zero byte, which makes six bytes.
    stream->Seek({1, 0}, STREAM_SEEK_END, nullptr);
    stream->Write("Y", 1, nullptr);
    EXPECT_EQ(test::readFile(path), "abcd");
    EXPECT_EQ(stream->Commit(STGC_OVERWRITE), S_OK);
    EXPECT_EQ(test::readFile(path), QByteArray("Xbcd\0Y", 6));
}

TEST(FileStream, ACommitFailsWhenSomethingElseHasTakenTheFilesPlace)
{
    const QString path = test::homePath("file");
    for (const QString& kind : test::kNonRegularFiles) {
        test::writeFile(path, "old");
        const ComPtr<IStream> stream = open(path, kWritable);
        test::putNonRegularFile(path, kind);
        // Opening something like a pipe can block for good, so the calls run in a child process.
        EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
            // The write succeeds because it does not touch the file yet; only the commit meets
            // what now stands at the path.
            EXPECT_EQ(stream->Write("new", 3, nullptr), S_OK);
            EXPECT_EQ(stream->Commit(STGC_OVERWRITE), E_FAIL);
        })) << kind;
        EXPECT_FALSE(QFileInfo(path).isFile()) << kind;
        test::removeNonRegularFile(path);
    }
}

} // namespace
} // namespace crux
