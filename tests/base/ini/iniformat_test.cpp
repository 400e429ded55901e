#include "base/ini/iniformat.h"
#include "base/ini/inisettings.h"

#include "support/testing.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QKeySequence>
#include <QRect>
#include <QUrl>

namespace crux::ini {
namespace {

// Values of every form that Qt's writer gives its own: escapes, quotes, lists, "@" forms.
QVariantMap writtenValues()
{
    const QString high = QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    return {
        {"plain", "value"},
        {"empty", ""},
        {"spaced", "  both ends  "},
        {"punctuation", "a;b,c=d\"e\\f"},
        {"controls", QString("\a\b\f\n\r\t\v") + QChar(0x1f) + QChar(0x7f) + "1"},
        {"nul", QString("a") + QChar(0) + "1b"},
        {"digitsAfterEscape", QString::fromUtf8("\xc3\xa9") + "1a2F9g"},
        {"beyondAscii", high + QChar(0xd800) + "x"},
        {"at", "@at"},
        {"atVariant", "@Variant(no)"},
        {"bytes", QByteArray("a\0b\xff\x80)", 7)},
        {"int", -42},
        {"uint", 42u},
        {"long", Q_INT64_C(-9000000000)},
        {"double", 0.1},
        {"bool", true},
        {"list", QStringList{"a", "b, c", " d ", "@e", ""}},
        {"emptyList", QStringList()},
        {"oneItemList", QStringList{"one"}},
        {"variants", QVariantList{1, "two", QByteArray("3")}},
        {"oneVariant", QVariantList{1}},
        {"map", QVariantMap{{"k", 1}, {"l", QStringList{"x"}}}},
        {"time", QDateTime(QDate(2026, 12, 29), QTime(19, 30), Qt::UTC)},
        {"date", QDate(2026, 1, 2)},
        {"rect", QRect(1, -2, 3, 4)},
        {"size", QSize(5, 6)},
        {"point", QPoint(-7, 8)},
        {"rectF", QRectF(0.5, 1, 2, 3)},
        {"url", QUrl("https://example.invalid/é")},
        {"color", QColor(1, 2, 3)},
        {"font", QFont("Sans", 11)},
        {"keys", QKeySequence("Ctrl+S")},
        {"invalid", QVariant()},
    };
}

// Keys of every form: separators, characters escaped as numbers, the names of [General].
const QStringList kKeys = {"a",
                           "A b/c d",
                           "x/y/z",
                           "%General/1",
                           "General/2",
                           "general/3",
                           QString::fromUtf8("\xc3\x9cn\xc3\xaf/\xe2\x82\xac"),
                           "semi;colon/=",
                           "a.b-c_d",
                           "GENERAL/4"};

void setAll(QSettings& settings)
{
    const QVariantMap values = writtenValues();
    for (auto value = values.begin(); value != values.end(); ++value)
        settings.setValue("values/" + value.key(), value.value());
    for (const QString& key : kKeys)
        settings.setValue(key, key);
}

struct Writer {
    const char* name;
    Flavour flavour;
    QSettings::Format qtFormat;
    const char* codec;
};

constexpr Writer kWriters[] = {
    {"ini", Flavour::Ini, QSettings::IniFormat, nullptr},
    {"native", Flavour::Native, QSettings::NativeFormat, nullptr},
    {"utf8", Flavour::Utf8, QSettings::IniFormat, "UTF-8"},
};

// The same settings, written by plain QSettings and through our format, give the same bytes; and
// so does a change to a file that another program wrote: sections and keys in any order, and keys
// of an empty section name, which Qt writes among those of [General] by their names.
TEST(IniFormat, WritesByteForByteWhatQtsOwnFormatWrites)
{
    // Never destroyed: Qt's offscreen platform leaks its screens when the application goes.
    [[maybe_unused]] static const auto* application = new QGuiApplication(test::argc, test::argv);
    const QByteArray foreignFiles[] = {
        "; theirs\n[Z]\nz = 1\n[K\\sub]\nx=3\n[K]\nk=\"2\"\n\n[General]\ng=1\n",
        "[]\nb=1\n[General]\na=2\n",
        "[ ]\nb=1\n[General]\na=2\n",
        "[]\nb=1\n[General]\nb=2\nc=3\n[]\nc=4\nzz=5\n[%General]\nb=6\n",
    };
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const QString qtPath = test::homePath(QString("qt-%1.ini").arg(writer.name));
        const QString ourPath = test::homePath(QString("our-%1.ini").arg(writer.name));
        {
            QSettings qt(qtPath, writer.qtFormat);
            if (writer.codec)
                qt.setIniCodec(writer.codec);
            setAll(qt);
            QSettings ours(ourPath, format(writer.flavour));
            setAll(ours);
        }
        EXPECT_EQ(test::readFile(ourPath), test::readFile(qtPath));

        for (const QByteArray& foreign : foreignFiles) {
            SCOPED_TRACE(foreign.toStdString());
            // A new name each time: Qt keeps what it read of a file while its size and time stay.
            static int count = 0;
            ++count;
            const QString qtChanged = test::homePath(QString("qt-changed%1.ini").arg(count));
            const QString ourChanged = test::homePath(QString("our-changed%1.ini").arg(count));
            test::writeFile(qtChanged, foreign);
            test::writeFile(ourChanged, foreign);
            {
                QSettings qt(qtChanged, writer.qtFormat);
                if (writer.codec)
                    qt.setIniCodec(writer.codec);
                QSettings ours(ourChanged, format(writer.flavour));
                for (QSettings* settings : {&qt, &ours}) {
                    settings->setValue("K/sub/y", QString::fromUtf8("\xc3\xa9"));
                    settings->remove("Z");
                    settings->setValue("zz", 3);
                }
            }
            EXPECT_EQ(test::readFile(ourChanged), test::readFile(qtChanged));
        }
    }

    // Settings named by organisation and application land in the files that Qt names.
    {
        QSettings qt(QSettings::NativeFormat, QSettings::UserScope, "Peer", "App");
        setAll(qt);
        QSettings ours(format(Flavour::Native), QSettings::UserScope, "Ours", "App");
        setAll(ours);
        EXPECT_EQ(ours.fileName(), test::homePath(".config/Ours/App.conf"));
    }
    EXPECT_EQ(test::readFile(test::homePath(".config/Ours/App.conf")),
              test::readFile(test::homePath(".config/Peer/App.conf")));
}

QSettings::SettingsMap readAll(QSettings& settings)
{
    QSettings::SettingsMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Files that other programs wrote read as Qt's own reader reads them, in either encoding.
TEST(IniFormat, ReadsForeignFilesAsQtsOwnFormatReadsThem)
{
    const QByteArray files[] = {
        "; comment\n# hash\n  key = value  \n\tindented=\t x \t\n",
        "[K]\nx=1\n[K\\sub]\nx=3\n[K\\sub\\deep]\ny=4\n",
        "[K\\sub\\deep]\ny=4\n[K]\nsub\\x=2\n[K\\sub]\nx=3\n",
        "[K\\sub]\nx=3\n[K]\nsub\\x=2\n",
        "a=\"  spaced , quoted \"\nb= x , y ,z\nc=\"a;b\"\nd=a;comment\ne=\"open\nf=1\n",
        "long=first \\\n  second\nlist=a,\\\r\nb\nend=x\\",
        "e=\\x41\\101\\n\\t\\\"\\\\\\q\\x\nk%20y=1\nu%U20AC=2\nbad%zz%U12=3\nwrap=\\x123456789\n",
        "l=\xe9t\xe9\n[S\xe9]\nk=\xff, \xc3\xa9\n",
        "\xef\xbb\xbfk=\xc3\xa9\n[S]\nv=\xe2\x82\xac, \xef\xbb\xbfx\nbad=\xe9\xff\xc3\n",
        "a=1\r\nb=2\rc=3\n\n\n",
        "[A]\nx=1\n[B]\ny=2\n[A]\nx=3\nx=4\n",
        "[Broken\nx=1\n[General]\ny=2\n[%General]\nz=3\n[ general ]\nw=4\n[]\nv=5\n",
        "b=@ByteArray(ab\\0c)\nr=@Rect(1 2 3 4)\ns=@Size(5 6)\np=@Point(7 8)\ni=@Invalid()\n"
        "at=@@at\nst=@String(x\\0)\nl=@Invalid(), @Point(1 2)\nm=@@a, b\nbadRect=@Rect(1 2)\n"
        "odd=@Rect(1)2 3 4)\n",
        "=novalue\nnokey\n[K]\n=x\n  = y\n",
        "b=\xef\xbb\xbf\xef\xbb\xbf\nc=x,\xef\xbb\xbfy\nr=\xef\xbb\xbf@Rect(1 2 3 4)\n",
        "comma=a,\nquoted=a, \"\"\ndropped=a,\\q\nspaces=a,  \nfirst=\"\"\nnone=\n",
        QByteArray("[General\0\nx=1\n[%general\0]\ny=2\n", 27),
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        const QByteArray before(bytes.constData(), bytes.size());
        for (const Encoding encoding : {Encoding::Latin1, Encoding::Utf8}) {
            // One key read alone reads as it does in the whole file, and so does one not there.
            const QSettings::SettingsMap whole = parse(bytes, encoding).values;
            QStringList keys = whole.keys();
            keys << "K/sub/none"
                 << "none"
                 << "/v"
                 << "v";
            for (const QString& key : keys) {
                EXPECT_EQ(test::streamed(valueOf(bytes, encoding, key)),
                          test::streamed(whole.value(key)))
                    << key.toStdString();
            }
        }
        EXPECT_EQ(bytes, before) << "the bytes read are left as they were";
        for (const Writer& writer : kWriters) {
            static int count = 0;
            const QString qtPath =
                test::writeFile(test::homePath(QString("qt%1.ini").arg(++count)), bytes);
            const QString ourPath =
                test::writeFile(test::homePath(QString("our%1.ini").arg(count)), bytes);
            QSettings qt(qtPath, writer.qtFormat);
            if (writer.codec)
                qt.setIniCodec(writer.codec);
            QSettings ours(ourPath, format(writer.flavour));
            const QSettings::SettingsMap expected = readAll(qt);
            const QSettings::SettingsMap read = readAll(ours);
            EXPECT_EQ(read, expected) << writer.name;
            // Streamed, a null text differs from an empty one.
            for (auto value = read.begin(); value != read.end(); ++value)
                EXPECT_EQ(test::streamed(*value), test::streamed(expected.value(value.key())))
                    << value.key();
        }
    }
}

TEST(IniFormat, WhatItWritesReadsBackAsItWas)
{
    QVariantMap values = writtenValues();
    values.remove("font"); // streamed in a form that its reader does not follow yet
    values.remove("keys");
    values.remove("invalid");
    values.insert("emptyList", QVariant()); // which Qt writes as "@Invalid()"
    Content content;
    for (auto value = values.begin(); value != values.end(); ++value)
        content.values.insert("S/" + value.key(), value.value());
    for (const Encoding encoding : {Encoding::Latin1, Encoding::Utf8}) {
        const Content read = parse(write(content, encoding), encoding);
        for (auto value = content.values.begin(); value != content.values.end(); ++value) {
            const QString& key = value.key();
            if (key == "S/oneItemList" || key == "S/beyondAscii" || key == "S/keys")
                continue; // read back as a text; the lone half of a pair is lost in UTF-8
            EXPECT_EQ(read.values.value(key), value.value()) << key;
        }
        EXPECT_EQ(read.values.value("S/oneItemList"), "one");
    }
}

// A change is refused or let through by the size of its line, so each form of value and key is
// counted as exactly the bytes that its line gets in the file.
TEST(IniFormat, CountsEachLineAsTheBytesThatItWrites)
{
    [[maybe_unused]] static const auto* application = new QGuiApplication(test::argc, test::argv);
    QVariantMap values = writtenValues();
    values.insert("plainList", QStringList{"a", "b c", "d-e"});
    values.insert("quotedList", QStringList{"a", " b", "c;"});
    const QStringList names = {"a", "recent/entry0", "A b", "x\\y", QString::fromUtf8("\xc3\x9c")};
    for (const Encoding encoding : {Encoding::Latin1, Encoding::Utf8}) {
        for (auto value = values.begin(); value != values.end(); ++value) {
            for (const QString& name : names) {
                Content content;
                content.values.insert("S/" + name, value.value());
                const qint64 written = write(content, encoding).size() - headerSize("S");
                EXPECT_EQ(lineSize(name, value.value(), {}, encoding), written)
                    << value.key().toStdString() << " under " << name.toStdString();
            }
        }
    }
}

// Texts and names are looked at many characters at once, so a character that needs an escape or
// quotes is counted wherever it stands, in texts shorter and longer than a block of them.
TEST(IniFormat, CountsACharacterThatChangesTheLineWhereverItStands)
{
    const QString odd = QString::fromUtf8("\"\\\x7f\x1f;,= %/\xc3\xa9\xe2\x82\xac") + QChar(0);
    for (int size = 1; size <= 25; ++size) {
        for (int at = 0; at < size; ++at) {
            for (const QChar unit : odd) {
                QString text(size, u'a');
                text[at] = unit;
                for (const Encoding encoding : {Encoding::Latin1, Encoding::Utf8}) {
                    Content content;
                    content.values.insert("S/" + text, text);
                    const qint64 written = write(content, encoding).size() - headerSize("S");
                    ASSERT_EQ(lineSize(text, text, {}, encoding), written)
                        << text.toStdString() << " of " << size;
                }
            }
        }
    }
}

// A change far from the file's room counts a short text at its most, which must hold for the
// texts that take the most: number escapes of every length, each digit after an escape escaped,
// a null character that marks the text, a leading "@", and quotes.
TEST(IniFormat, NoTextTakesMoreThanItsMost)
{
    const QString worst[] = {
        QString(40, QChar(0x1234)),
        QString(QChar(0)) + "1a2b3c",
        QString(QChar(0x7f)) + QString(QChar(0)) + QString(20, u'9'),
        "@" + QString(QChar(0xffff)) + ";",
        " " + QString(10, QChar(0xd800)) + " ",
        QString::fromUtf8("â¬") + QString(QChar(0)) + "=",
        QString(),
        "@",
    };
    for (const QString& text : worst) {
        for (const Encoding encoding : {Encoding::Latin1, Encoding::Utf8}) {
            EXPECT_LE(valueSize(text, encoding), maxTextSize(text.size()))
                << text.toStdString() << " in " << int(encoding);
        }
    }
    // Nearly every unit of a text of high characters takes six bytes without UTF-8.
    EXPECT_GE(valueSize(worst[0], Encoding::Latin1), maxTextSize(worst[0].size()) - 11);
}

// A value that reads as absent keeps its bytes, whether it cannot be vouched for (nested too
// deep), is of a type that only its own program registers, or is a stream cut short; a list with
// one such item costs that list alone. A save through our format writes them back as they were.
TEST(IniFormat, AValueThatReadsAsAbsentKeepsItsBytesAndCostsNothingElse)
{
    const QByteArray deep = test::nestedIniValue(100'000);
    const QByteArray absent[] = {
        deep,
        "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5Mine\\0\\x1\\x2)",
        "@Variant(\\0\\0\\0\\x2\\0\\0)",
        "x, @Variant(\\0\\0\\0\\x2\\0\\0)",
        "x, " + deep,
    };
    QByteArray bytes = "[S]\na=1\n";
    for (int index = 0; index < int(std::size(absent)); ++index)
        bytes += "absent" + QByteArray::number(index) + '=' + absent[index] + '\n';
    bytes += "gone=@Invalid()\nz=2\n";

    const Content content = parse(bytes, Encoding::Latin1);
    EXPECT_EQ(content.values.value("S/a"), "1");
    EXPECT_EQ(content.values.value("S/z"), "2");
    for (int index = 0; index < int(std::size(absent)); ++index) {
        const QString key = "S/absent" + QString::number(index);
        EXPECT_TRUE(content.values.contains(key)) << index;
        EXPECT_FALSE(content.values.value(key).isValid()) << index;
        EXPECT_EQ(content.verbatim.value(key), absent[index]) << index;
    }
    EXPECT_FALSE(content.verbatim.contains("S/gone"));
    EXPECT_EQ(write(content, Encoding::Latin1), bytes);

    const QString path = test::writeFile(test::homePath("absent.conf"), bytes);
    {
        QSettings settings(path, format(Flavour::Native));
        EXPECT_FALSE(settings.value("S/absent2").isValid());
        settings.setValue("S/b", 3);
    }
    EXPECT_EQ(test::readFile(path), QByteArray(bytes).replace("gone=", "b=3\ngone="));
}

} // namespace
} // namespace crux::ini
