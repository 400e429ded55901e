/*
 * Judges ini contents twice, once with iniValuesAreBounded and once by letting QSettings read the
 * same bytes in a forked child, and demands that both verdicts agree. Two smaller tests fix the
 * exact depth at which the check turns and show that values stored by QSettings come back equal
 * when reopened through settingsFileName.
 */
#include "base/inivalues.h"

#include "base/bounds.h"
#include "base/regularfile.h"

#include "support/testing.h"

#include <QDateTime>
#include <QRect>
#include <QSettings>

namespace crux {
namespace {

// Reads every value of the file as a host would.
void readAll(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    // The codec goes in before the first key is asked for, as Qt requires of setIniCodec.
    settings.setIniCodec("UTF-8");
    for (const QString& key : settings.allKeys())
        settings.value(key);
}

// Each case is also read by Qt in a child process, which a deep value kills: so the table shows
// that the check refuses exactly the spellings that Qt decodes.
TEST(IniValues, EverySpellingThatQtDecodesIsCheckedAndNoOther)
{
    const QByteArray deep = test::nestedIniValue(100'000);
    // The same value without its opening "@Variant(", so that the cases below can spell that
    // opening with escapes, a line continuation or empty quotes.
    const QByteArray inner = deep.mid(int(qstrlen("@Variant(")));
    const struct {
        QByteArray content;
        // True where Qt takes the text for a serialized value, so the check must refuse it and the
        // child must die; false where it stays a comment or plain text, which both must let
        // through at whatever depth.
        bool decoded;
    } cases[] = {
        {"k=" + deep + "\n", true},
        {"[a]\nx=1\n[b]\nk = " + deep + "  ;comment\n", true},
        {"k=\"" + deep + "\"", true},
        {"k=a, " + deep + ", b", true},
        {"k=\\x40Variant(" + inner, true},
        {"k=\\100Variant(" + inner, true},
        {"k=@Var\\\r\niant(" + inner, true},
        {"k=@Var\"\"iant(" + inner, true},
        {"\xef\xbb\xbfk=" + deep, true},
        {"k=" + test::nestedIniValue(100'000, "@DateTime("), true},
        {";k=" + deep + "\n", false},
        {"k=@" + deep, false},
        {"k=\\" + deep, false},
        {"k=" + deep + "x", false},
        {"k=" + deep.chopped(1) + ", x)", false},
    };
    for (const auto& [content, decoded] : cases) {
        SCOPED_TRACE(content.left(40).constData());
        EXPECT_EQ(iniValuesAreBounded(content), !decoded);
        const QString path = test::writeFile(test::homePath("test.ini"), content);
        EXPECT_EQ(test::runForked([&] { readAll(path); }), !decoded);
    }
}

TEST(IniValues, TheNestingBoundIsThatOfEveryStreamedValue)
{
    // The bound is inclusive: a depth of kMaxNestingDepth passes and one more level is refused.
    EXPECT_TRUE(iniValuesAreBounded("k=" + test::nestedIniValue(kMaxNestingDepth)));
    EXPECT_FALSE(iniValuesAreBounded("k=" + test::nestedIniValue(kMaxNestingDepth + 1)));
}

TEST(IniValues, FilesThatQtWroteAreReadBackWhole)
{
    // The texts hold quotes, commas, semicolons and "@Variant(" itself, which must come back as
    // text and not be decoded. The length of the bytes is given because they begin with a NUL; 9
    // takes in the eight characters written and the terminating NUL.
    const QVariantMap values{
        {"nested", QVariantList{1, QVariantList{"two", QVariantMap{{"three", QVariantList{3}}}}}},
        {"map", QVariantMap{{"a", 1.5}, {"b", QStringList{"x", "y, z"}}}},
        {"rect", QRect(1, 2, 3, 4)},
        {"bytes", QByteArray("\0\1\2\"\\;,=", 9)},
        {"text", QString::fromUtf8(" ünï ©ode ,; \"@Variant(\" ")},
        {"time", QDateTime(QDate(2020, 2, 29), QTime(12, 0), Qt::UTC)},
        {"list", QStringList{"@Variant(", "b"}},
    };
    // Without a codec Qt escapes characters outside ASCII, with UTF-8 it writes them as they are;
    // both forms have to be read back.
    for (const bool inUtf8 : {false, true}) {
        const QString path = test::homePath(inUtf8 ? "utf8.ini" : "plain.ini");
        {
            // The inner scope ends this object before the file is opened again, and its destructor
            // writes out what is still pending.
            QSettings settings(path, QSettings::IniFormat);
            if (inUtf8)
                settings.setIniCodec("UTF-8");
            for (auto value = values.cbegin(); value != values.cend(); ++value)
                settings.setValue("group/" + value.key(), value.value());
        }
        ASSERT_EQ(settingsFileName(path), path);
        QSettings settings(settingsFileName(path), QSettings::IniFormat);
        if (inUtf8)
            settings.setIniCodec("UTF-8");
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            EXPECT_EQ(settings.value("group/" + value.key()), value.value()) << value.key();
    }
}

} // namespace
} // namespace crux
