/*
 * Compiles small translation sources, damages some of the results byte by byte and checks that
 * isSoundTranslation and loadTranslation refuse what would lead a lookup outside the file. Sound
 * files have to pass and translate, and where extra bytes follow the blocks, Qt's own loader
 * decides what is expected. The helpers find a block by its tag and overwrite numbers in it, so
 * the damage depends on the layout of the format. The last test takes the same damage through
 * KTranslator, which has to skip such files.
 */
#include "runtime/translationfile.h"

#include <crux/runtime/translators.h>

#include "support/testing.h"

#include <QCoreApplication>
#include <QtEndian>

#include <functional>

namespace crux {
namespace {

// Two contexts, a comment, a text without a translation and plural forms.
QByteArray source(const QByteArray& language, const QByteArray& head = {})
{
    // The language decides which plural rules are compiled in, and "head" goes in directly after
    // the opening tag, which is where dependencies belong.
    return R"(<TS version="2.1" language=")" + language + R"(">)" + head + R"(
        <context><name>Ctx</name>
            <message><source>Hello</source><translation>Hallo</translation></message>
            <message><source>Hi</source><comment>brief</comment><translation>Servus</translation></message>
            <message><source>Blank</source><translation></translation></message>
            <message numerus="yes"><source>%n files</source><translation>
                <numerusform>%n Datei</numerusform><numerusform>%n Dateien</numerusform>
                <numerusform>%n Dateien!</numerusform></translation></message>
        </context>
        <context><name>Other</name>
            <message><source>Hello</source><translation>Hallo2</translation></message>
        </context></TS>)";
}

QByteArray compiled(const QByteArray& language, const QStringList& options = {})
{
    return test::compileTranslations(test::scratchPath("file.qm"), source(language), options);
}

// Where the content of the block `tag` begins, or -1.
int blockAt(const QByteArray& file, uchar tag)
{
    // After 16 bytes of magic number come the blocks, each with a tag byte, a length of four bytes
    // with the highest first, and the content. The first tag is therefore at 16, its length at 17
    // and its content at 21, and a content of 8 bytes puts the next tag at 29.
    for (int at = 16; at + 5 <= file.size();
         at += 5 + qFromBigEndian<qint32>(file.constData() + at + 1)) {
        if (static_cast<uchar>(file[at]) == tag)
            return at + 5;
    }
    return -1;
}

void put32(QByteArray& file, int at, quint32 value)
{
    // The number replaces the bytes in place, in the byte order of the format. data() first gives
    // the array its own copy if it shares its bytes, so an array it was copied from does not
    // change.
    qToBigEndian(value, file.data() + at);
}

void put16(QByteArray& file, int at, quint16 value)
{
    qToBigEndian(value, file.data() + at);
}

// These are the tag bytes by which blockAt finds the table of contexts, the hashes with their
// message offsets, the messages and the plural rules.
constexpr uchar kContexts = 0x2f, kHashes = 0x42, kMessages = 0x69, kRules = 0x88;

TEST(TranslationFile, FilesThatLreleaseWritesPassAndTranslate)
{
    // Without and with a table of contexts, plural rules of three kinds and none.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"de", {}},
        {"pl", {"-compress"}},
        {"ru", {"-compress"}},
        {"ja", {"-compress"}},
        {"de", {"-nounfinished", "-removeidentical"}},
    };
    for (const auto& [language, options] : cases) {
        SCOPED_TRACE((language + ' ' + options.join(' ').toUtf8()).constData());
        const QByteArray file = compiled(language, options);
        EXPECT_TRUE(isSoundTranslation(file));
        const std::unique_ptr<QTranslator> translator = loadTranslation(file);
        ASSERT_TRUE(translator);
        EXPECT_EQ(translator->translate("Ctx", "Hello"), "Hallo");
        EXPECT_EQ(translator->translate("Ctx", "Hi", "brief"), "Servus");
        EXPECT_EQ(translator->translate("Other", "Hello"), "Hallo2");
        // A message with an empty translation has to read as not translated, so that the source
        // text can be shown instead.
        EXPECT_TRUE(translator->translate("Ctx", "Blank").isNull());
        // Which form belongs to the number 0 depends on the language, and Japanese has a single
        // one, so the test checks just the beginning that the forms share. The translator itself
        // leaves %n in place.
        EXPECT_TRUE(translator->translate("Ctx", "%n files", nullptr, 0).startsWith("%n Datei"))
            << translator->translate("Ctx", "%n files", nullptr, 0);
        // Each of these lands in some bucket of the table, and reads on past its names.
        for (const char* context : {"Ct", "Cty", "Othe", "Others", "", "x"})
            EXPECT_TRUE(translator->translate(context, "Hello").isNull()) << context;
    }
    // A file without any message is sound too, although it has nothing to look up.
    EXPECT_TRUE(isSoundTranslation(
        test::compileTranslations(test::scratchPath("none.qm"), R"(<TS version="2.1"></TS>)")));
}

// Qt's own load of the file, given the same padding, is the oracle.
bool qtLoads(const QByteArray& file)
{
    // The padding lies behind the length passed to load, so Qt does not count it as part of the
    // file. QTranslator does not copy these bytes, so they have to outlive it, as they do here.
    const QByteArray padded = file + QByteArray(kTranslationPadding, '\0');
    QTranslator translator;
    return translator.load(reinterpret_cast<const uchar*>(padded.constData()), file.size());
}

TEST(TranslationFile, WhatQtIgnoresAfterTheBlocksIsIgnored)
{
    const QByteArray good = compiled("de", {"-compress"});
    // Each tail is read as a further block where it is long enough. In the last one, tag 01
    // announces 2 bytes and only one follows, so the file is refused.
    const std::pair<const char*, bool> tails[] = {
        {"00", true},
        {"0000000000", true},
        {"000000000000", true},
        {"4200000000ffffffffff", true}, // a block of no length, and then anything
        {"00000000050102030405", true}, // a block of no tag
        {"4200000001", true},           // too short to be read as a block
        {"010000000207", false},        // a block longer than what is left
    };
    for (const auto& [tail, loads] : tails) {
        const QByteArray file = good + QByteArray::fromHex(tail);
        // The expected value is first checked against Qt itself, so an error in the table cannot
        // pass for one in our loader.
        ASSERT_EQ(qtLoads(file), loads) << tail;
        const std::unique_ptr<QTranslator> translator = loadTranslation(file);
        ASSERT_EQ(bool(translator), loads) << tail;
        if (translator) {
            EXPECT_EQ(translator->translate("Ctx", "Hello"), "Hallo") << tail;
        }
    }
    EXPECT_TRUE(loadTranslation(good + QByteArray(4096, '\0')));
}

TEST(TranslationFile, AFileWhoseTablesPointOutsideIsRefused)
{
    // Polish has several plural forms, so its rules contain the joins and ranges that the damages
    // below change, and -compress adds the table of contexts.
    const QByteArray good = compiled("pl", {"-compress"});
    const int contexts = blockAt(good, kContexts);
    const int hashes = blockAt(good, kHashes);
    const int messages = blockAt(good, kMessages);
    const int rules = blockAt(good, kRules);
    // A missing block would give -1, and the damages would then hit other bytes than the ones they
    // name.
    ASSERT_TRUE(contexts > 0 && hashes > 0 && messages > 0 && rules > 0);
    // The search starts behind the two bytes that hold the number of buckets. A bucket of 0 is
    // empty, so the value 1 is the first that points to a name.
    const int usedBucket = good.indexOf(QByteArray::fromHex("0001"), contexts + 2);

    // The offsets follow the layout: an entry in the hashes is 4 bytes of hash and 4 of message
    // offset, hence hashes + 4, and an item in a message is a tag byte and a length, hence
    // messages + 1.
    const std::pair<const char*, std::function<void(QByteArray&)>> damages[] = {
        {"a bucket past the table", [&](QByteArray& f) { put16(f, usedBucket, 0xffff); }},
        {"a table of no buckets", [&](QByteArray& f) { put16(f, contexts, 0); }},
        {"a table longer than its block", [&](QByteArray& f) { put16(f, contexts, 0xfff0); }},
        {"a message past its block", [&](QByteArray& f) { put32(f, hashes + 4, 0x10000); }},
        {"an item longer than its message", [&](QByteArray& f) { put32(f, messages + 1, 1000); }},
        {"a translation that steps back",
         [&](QByteArray& f) { put32(f, messages + 1, quint32(-5)); }},
        {"an item of an unknown kind", [&](QByteArray& f) { f[messages] = 0x09; }},
        {"a rule of no operator", [&](QByteArray& f) { f[rules] = 0x10; }},
        {"a rule of an unknown operator", [&](QByteArray& f) { f[rules] = 0x85; }},
        {"a rule that ends in a join",
         [&](QByteArray& f) {
             f[rules + 7] = 0x22; // "n % 100 < 10", of one operand, where a range was
             // The last byte of the file is also the last of the rules, so the join placed there
             // has no condition after it.
             f[f.size() - 1] = char(0xfe);
         }},
        {"a join of an unknown kind", [&](QByteArray& f) { f[rules + 2] = 0x13; }},
        {"a block past the file", [&](QByteArray& f) { put32(f, 17, 0x10000); }},
        {"another magic number", [&](QByteArray& f) { f[3] = 0; }},
        {"a block cut short", [&](QByteArray& f) { f.chop(3); }},
        {"a second table of hashes",
         [&](QByteArray& f) { f += QByteArray::fromHex("4200000008") + f.mid(hashes, 8); }},
    };
    for (const auto& [damage, apply] : damages) {
        // Each damage gets its own copy, so a refusal is due to that damage alone.
        QByteArray file = good;
        apply(file);
        // The check and the loader are asked separately, since both have to refuse the file.
        EXPECT_FALSE(isSoundTranslation(file)) << damage;
        EXPECT_FALSE(loadTranslation(file)) << damage;
    }

    // Qt would load the named file by itself, relative to the working directory.
    const QByteArray naming = test::compileTranslations(
        test::scratchPath("naming.qm"),
        source("de", R"(<dependencies><dependency catalog="file"/></dependencies>)"));
    EXPECT_FALSE(isSoundTranslation(naming));
}

TEST(TranslationFile, ATranslatorSkipsAFileThatWouldTakeItsLookupsOutside)
{
    QCoreApplication application(test::argc, test::argv);
    QByteArray divides = compiled("de", {"-compress"});
    // A lookup takes the hash of the context modulo the number of buckets, so a table of 0 buckets
    // would make it divide by zero.
    put16(divides, blockAt(divides, kContexts), 0);
    test::writeFile("dir/divides.qm", divides);
    QByteArray loops = compiled("de");
    // A reader steps over an item by 5 bytes for tag and length plus the length itself. With -5
    // that makes 0, so it would stay at the same item for ever.
    put32(loops, blockAt(loops, kMessages) + 1, quint32(-5)); // the first message
    test::writeFile("dir/loops.qm", loops);
    test::compileTranslations("dir/good.qm", source("de"));

    KTranslator translator;
    translator.appendTrans("dir", {"divides", "loops"});
    // Both files are refused while loading, so the lookups below never reach their tables and
    // return at once.
    EXPECT_TRUE(translator.isEmpty());
    for (const char* text : {"Hello", "Hi", "Blank", "%n files"})
        EXPECT_TRUE(translator.translate("Ctx", text).isNull()) << text;
    // The refused file does not keep the good one after it from being loaded from the same
    // directory.
    translator.appendTrans("dir", {"divides", "good"});
    EXPECT_EQ(translator.translate("Ctx", "Hello"), "Hallo");
}

} // namespace
} // namespace crux
