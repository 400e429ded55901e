#include "base/ini/filerecord.h"

#include "base/bounds.h"
#include "base/ini/settingsfile.h"

#include "support/testing.h"

#include <QFileInfo>

namespace crux::ini {
namespace {

qint64 s_measured = -1;

bool recordSize(const QString&, qint64 size, DiskRoom&)
{
    s_measured = size;
    return true;
}

// Notes a change that makes the file grow, and says what the file was measured at with it.
qint64 measuredWithOneMoreKey(QSettings& settings)
{
    s_measured = -1;
    const QString key = "zz/last";
    const QVariant value = QString(64, 'z');
    EXPECT_TRUE(noteChange(settings, key, value, recordSize));
    settings.setValue(key, value);
    return s_measured;
}

using Step = void (*)(QSettings&);

// Changes of every kind that the measure of a file keeps track of: lines replaced, new keys and
// sections, escapes, values whose bytes depend on the encoding, removals of keys and groups.
const Step kSteps[] = {
    [](QSettings& settings) { writeSetting(settings, "S/plain", "other value"); },
    [](QSettings& settings) { writeSetting(settings, "S/plain", "v"); },
    [](QSettings& settings) { writeSetting(settings, QString::fromUtf8("S/\xc3\xa9"), "1"); },
    [](QSettings& settings) {
        writeSetting(settings, "S/text", QString::fromUtf8("\xc3\xa9") + "12 \"quoted\"; =");
    },
    [](QSettings& settings) { writeSetting(settings, "T/new/deep", 42); },
    [](QSettings& settings) {
        writeSetting(settings, "first", QStringList{"a", "b, c"});
    },
    [](QSettings& settings) {
        writeChanges(settings, {{"S", std::nullopt}});
    },
    [](QSettings& settings) { writeSetting(settings, "S/again", QByteArray("\0\xff", 2)); },
    [](QSettings& settings) { writeSetting(settings, "U/x", QVariant()); },
    [](QSettings& settings) {
        writeChanges(settings, {{"Deep/refused", std::nullopt}});
    },
    [](QSettings& settings) { writeSetting(settings, "S/text", QString(500, u'\x1f')); },
};

// Whatever was changed since the last save, the size that a change is measured at is the size
// of the file that the save then writes.
TEST(IniSettings, AChangeIsMeasuredAtTheBytesThatTheSaveWrites)
{
    const QByteArray file = "[Deep]\nrefused=" + test::nestedIniValue(kMaxNestingDepth + 1)
                            + "\n\n[S]\nplain=value\ntext=\\xe9\\x31\n\n[T]\nt=1\n";
    for (const Flavour flavour : {Flavour::Ini, Flavour::Utf8}) {
        for (std::size_t steps = 0; steps <= std::size(kSteps); ++steps) {
            SCOPED_TRACE(testing::Message() << int(flavour) << " after " << steps << " steps");
            const QString path = test::writeFile(
                test::homePath(QString("measured-%1-%2.ini").arg(int(flavour)).arg(steps)), file);
            QSettings settings(path, format(flavour));
            for (std::size_t step = 0; step < steps; ++step)
                kSteps[step](settings);
            const qint64 measured = measuredWithOneMoreKey(settings);
            ASSERT_TRUE(saveSettings(settings));
            EXPECT_EQ(measured, QFileInfo(path).size());
        }
    }
}

// A value whose bytes depend on the encoding is measured again when a file that another program
// wrote in UTF-8 comes in before its save.
TEST(IniSettings, AChangeIsMeasuredAgainInTheEncodingOfAFileThatCameInMeanwhile)
{
    const QString path = test::writeFile(test::homePath("turned.ini"), "[S]\na=1\n");
    EXPECT_TRUE(test::runForked([&] {
        QSettings settings(path, format(Flavour::Ini));
        writeSetting(settings, "S/text", QString(300, u'\xe9'));
        test::writeFile(path, "\xef\xbb\xbf; theirs\n[S]\nb=2\n");
        // Room for Qt's lock file, which it takes before it reads the file, but not for the save.
        test::limitFileSize(400);
        EXPECT_FALSE(saveSettings(settings));
        test::limitFileSize(1 << 20);
        const qint64 measured = measuredWithOneMoreKey(settings);
        ASSERT_TRUE(saveSettings(settings));
        EXPECT_EQ(measured, QFileInfo(path).size());
    }));
}

} // namespace
} // namespace crux::ini
