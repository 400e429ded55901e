/*
 * Checks how a source for a file under mui/ derives its id and notices changes, using copies with
 * set modification times and a hash worked out here independently.
 */
#include <crux/runtime/cache.h>

#include "support/testing.h"

#include <QFile>

namespace {

using namespace crux;

QString writeCopy(const QString& pack, const char* time)
{
    QFile file(test::writeFile(test::exePath("mui/" + pack + "/config/x.cfg"), "x"));
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::fromString(time, Qt::ISODate), QFile::FileModificationTime);
    return file.fileName();
}

uint hashOf(const QString& text)
{
    uint hash = 0;
    // The sum wraps modulo 2^32. For "ab" it is 31 * 97 + 98 = 3105.
    for (const QChar unit : text)
        hash = 31 * hash + unit.unicode();
    return hash;
}

TEST(CacheMuiSource, TheIdFollowsThePathsAndTimesOfTheCopies)
{
    test::writeFile(test::exePath("mui/en_US/lang.conf"), "[Locale]\nDisplayName=English\n");
    KCacheMuiSource none("config/x.cfg");
    // This is the hash of "version-2.0" alone, since no pack has a copy yet.
    EXPECT_EQ(none.id(), 687875839U);

    const QString english = writeCopy("en_US", "2020-01-02T03:04:05");
    const QString fallback = writeCopy("default", "2021-06-07T08:09:10");
    KCacheMuiSource both("config/x.cfg");
    const uint id =
        hashOf("version-2.0" + english + "2020-01-02T03:04:05" + fallback + "2021-06-07T08:09:10");
    EXPECT_EQ(both.id(), id);
    EXPECT_FALSE(both.isChanged());
    EXPECT_FALSE(none.isChanged());

    // One second more is enough for a change, though the content is the same. The existing source
    // keeps its id, and only a new one gets another.
    writeCopy("default", "2021-06-07T08:09:11");
    EXPECT_TRUE(both.isChanged());
    EXPECT_EQ(both.id(), id);
    EXPECT_NE(KCacheMuiSource("config/x.cfg").id(), id);
}

} // namespace
