// What holds for every kind of registry, and where the tree and the settings differ.

#include "compat/compatfixtures.h"

#include "compat/registry/registrybase.h"

#include <climits>
#include <functional>

namespace crux::test {
namespace {

enum class Format { Tree, Cfg, Ini };

// Where the two kinds of registry are meant to differ, one column each.
struct Differences {
    bool ignoresCase;          // names match in any case, and are listed in the order of making
    bool slashSeparatesKeys;   // '/' separates keys like '\'
    bool skipsOneBackslash;    // a path may start with one backslash
    bool emptyKeysExist;       // a key exists without a value below it
    bool emptyPathIsTheParent; // CreateKey with an empty path names the parent
    bool failedOpenClearsOut;  // OpenKey stores null when it fails
    bool missingTextIsNull;    // a missing value's text, and a name past the end, are null
    bool textsShareOneBuffer;  // each text that is read overwrites the last one
    HRESULT pastTheEnd;        // an enumeration's status after its last item
    HRESULT intOfNullKey;      // GetInt's status for a null key
    HRESULT deleteMissing;     // DeleteKey and DeleteValue where nothing is
    HRESULT deleteRootValue;   // DeleteValue on the root's handle
    HRESULT renameOntoTaken;   // RenameKey onto a sibling, RenameValue onto a value, on the root
    bool emptyBytesHaveLength; // GetBinary of an empty value reports a length of 0
    HRESULT unchangedSave;     // Save without changes
};

// clang-format off
//                                case   '/'    '\A'   empty  ""     out    null   buffer  end                  GetInt        delete        root       taken         bytes  unchanged
constexpr Differences kTree     = {true,  false, true,  true,  false, true,  true,  false,  ERROR_NO_MORE_ITEMS, E_FAIL,       E_INVALIDARG, S_OK,      E_INVALIDARG, true,  S_FALSE};
constexpr Differences kSettings = {false, true,  false, false, true,  false, false, true,   E_INVALIDARG,        E_INVALIDARG, S_OK,         E_NOTIMPL, S_OK,         false, S_OK};
// clang-format on

struct Kind {
    const char* name;
    Format format;
    const Differences& differs;
    Registry (*open)(const QString& path, IStream* stream);
    const char* file; // below the home; none for the stream
};

constexpr Kind kKinds[] = {
    {"Tree", Format::Tree, kTree, [](const QString& path, IStream*) { return openTree(path); },
     "r.xml"},
    {"CfgFile", Format::Cfg, kSettings,
     [](const QString& path, IStream*) { return openCached(path); }, "r.cfg"},
    {"CfgStream", Format::Cfg, kSettings,
     [](const QString&, IStream* stream) { return openStream(stream); }, nullptr},
    {"Ini", Format::Ini, kSettings, [](const QString& path, IStream*) { return openIni(path); },
     "r.ini"},
    {"System", Format::Ini, kSettings,
     [](const QString&, IStream*) { return openSystem(HKEY_CURRENT_USER, u"Maker/App"); },
     ".config/Maker/App.conf"},
};

class RegistryContract : public testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        m_stream = streamOf("");
        if (GetParam().file)
            m_path = writeFile(homePath(GetParam().file), "");
        registry = GetParam().open(m_path, m_stream.get());
        ASSERT_TRUE(registry);
        root = registry->GetRootKey();
    }

    // Through a copy, because Qt would answer for the file itself from its memory.
    Registry savedCopy()
    {
        EXPECT_TRUE(SUCCEEDED(registry->Save()));
        const QString copy =
            writeFile(homePath("copy"), GetParam().file ? readFile(m_path) : contentOf(*m_stream));
        return is(Format::Tree)  ? openTree(copy)
               : is(Format::Cfg) ? openCached(copy)
                                 : openIni(copy);
    }

    static bool is(Format format) { return GetParam().format == format; }
    static const Differences& differs() { return GetParam().differs; }

    QString m_path;
    ComPtr<IStream> m_stream;
    Registry registry;
    HKEY root = nullptr;
    HRESULT status = S_FALSE;
};

INSTANTIATE_TEST_SUITE_P(Each, RegistryContract, testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });

TEST(RegistryInterface, TheVirtualTableKeepsItsOrder)
{
    using R = IKRegistry2;
    EXPECT_TRUE(fillSlotsInOrder(&R::QueryInterface, &R::AddRef, &R::Release, &R::GetRootKey,
                                 &R::CreateKey, &R::OpenKey, &R::CloseKey, &R::DeleteKey,
                                 &R::SetString, &R::DeleteValue, &R::EnumKey, &R::GetString,
                                 &R::EnumValue, &R::Save, &R::RenameKey, &R::RenameValue,
                                 &R::SetInt, &R::GetInt, &R::SetBinary, &R::GetBinary));
}

TEST_P(RegistryContract, AwkwardNamesAndTextsSurviveTheFile)
{
    const QStringList values = {
        "a=",
        "b=<>&amp;&#65;\"'",
        "c= a, b;\\x41\t\r\n ",
        "d=@Variant(x)",
        "e_f=" + QString(QChar(0xFEFF)) + "é中😀\u0085\u2028",
        "id=1",
        "中=2",
        "K \"<&amp;'>%😀\\Sub:v=3",
    };
    setAll(registry, values);
    QStringList found = dump(savedCopy());
    found.sort();
    QStringList expected = values;
    expected.sort();
    EXPECT_EQ(found, expected);
}

TEST_P(RegistryContract, WhatTheFormatCannotHoldIsRefusedAndTheRestReadsBack)
{
    const struct {
        const WCHAR* name;
        const WCHAR* text;
        bool tree, cfg, ini;
    } cases[] = {
        {u"", u"default", true, true, false},     {u"a b=\"", u"1", false, false, true},
        {u"é", u"2", false, true, true},          {u"1_a", u"3", true, false, true},
        {u"s/id", u"4", false, false, true},      {u"t/u", u"5", false, true, true},
        {u"w/", u"6", false, false, false},       {u"x\\y", u"7", false, false, true},
        {u"control", u"\x01", true, false, true}, {u"half", u"\xD800", true, false, true},
        {u"none", u"\xFFFE", true, false, true},
    };
    const auto holds = [](const auto& each) {
        return is(Format::Tree) ? each.tree : is(Format::Cfg) ? each.cfg : each.ini;
    };
    const Key key(registry, "K");
    for (const auto& each : cases) {
        EXPECT_EQ(registry->SetString(key, each.name, each.text), holds(each) ? S_OK : E_INVALIDARG)
            << QStringView(each.name).toString();
    }
    EXPECT_EQ(registry->RenameValue(key, u"", u"w/"), E_INVALIDARG);

    const Registry copy = savedCopy();
    for (const auto& each : cases) {
        EXPECT_TRUE(QStringView(copy->GetString(Key(copy, "K"), each.name, nullptr))
                    == QStringView(holds(each) ? each.text : u""))
            << QStringView(each.name).toString();
    }
}

TEST_P(RegistryContract, OnlyTheTreeIgnoresCaseAndKeepsTheOrderOfMaking)
{
    setAll(registry, {"b=1", "a=2", "B=3", "Z:v=4", "Y:v=5", "z:w=6"});
    EXPECT_EQ(dump(registry), differs().ignoresCase
                                  ? QStringList({"b=3", "a=2", "Z:v=4", "Z:w=6", "Y:v=5"})
                                  : QStringList({"B=3", "a=2", "b=1", "Y:v=5", "Z:v=4", "z:w=6"}));
}

TEST_P(RegistryContract, OnlyAnExistingKeyOpens)
{
    setAll(registry, {"A\\B:v=1"});
    const Key empty(registry, "Empty");
    constexpr bool Differences::*kAlways = nullptr;
    const struct {
        const WCHAR* path;
        bool opens;
        bool Differences::*onlyWhere;
    } cases[] = {
        {u"A\\B", true, kAlways},
        {u"A", true, kAlways},
        {u"a\\b", true, &Differences::ignoresCase},
        {u"\\A", true, &Differences::skipsOneBackslash},
        {u"A/B", true, &Differences::slashSeparatesKeys},
        {u"Empty", true, &Differences::emptyKeysExist},
        {u"A\\\\B", false, kAlways},
        {u"A\\", false, kAlways},
        {u"", false, kAlways},
        {u"A\\B\\v", false, kAlways},
        {nullptr, false, kAlways},
    };
    for (const auto& [path, mayOpen, onlyWhere] : cases) {
        SCOPED_TRACE(QStringView(path).toString());
        HKEY key = root;
        const bool opens = mayOpen && (!onlyWhere || differs().*onlyWhere);
        EXPECT_EQ(registry->OpenKey(root, path, &key), opens ? S_OK : E_FAIL);
        EXPECT_EQ(key == (differs().failedOpenClearsOut ? nullptr : root), !opens);
        EXPECT_EQ(registry->CloseKey(key), S_OK);
    }

    HKEY parent = nullptr;
    EXPECT_EQ(registry->CreateKey(root, u"", &parent),
              differs().emptyPathIsTheParent ? S_OK : E_FAIL);
    EXPECT_EQ(registry->SetString(parent, u"w", u"2"), parent ? S_OK : E_INVALIDARG);
    EXPECT_EQ(registry->GetInt(root, u"w", nullptr), parent ? 2 : 0);
    registry->CloseKey(parent);
}

TEST_P(RegistryContract, WhatIsMissingIsReported)
{
    setAll(registry, {"K:v=1"});
    const Key key(registry, "K");
    EXPECT_EQ(registry->GetString(key, u"other", &status) == nullptr, differs().missingTextIsNull);
    EXPECT_EQ(status, E_INVALIDARG);
    for (const int index : {-1, 1}) {
        const WCHAR* name = nullptr;
        HRESULT valueStatus = S_OK;
        EXPECT_EQ(registry->EnumKey(root, index, &status) == nullptr, differs().missingTextIsNull);
        registry->EnumValue(key, index, &name, &valueStatus);
        EXPECT_EQ(status, differs().pastTheEnd);
        EXPECT_EQ(valueStatus, status);
        EXPECT_EQ(name, nullptr);
    }
    for (const WCHAR* name : {u"other", u"/"})
        EXPECT_EQ(registry->DeleteKey(key, name), differs().deleteMissing);
    for (const WCHAR* name : {u"other", u"/", u""})
        EXPECT_EQ(registry->DeleteValue(key, name), differs().deleteMissing);
    EXPECT_EQ(registry->RenameValue(key, u"other", u"v"), E_INVALIDARG);
    EXPECT_EQ(dump(registry), QStringList{"K:v=1"});
}

TEST_P(RegistryContract, ATextLastsUntilItsValueChangesOrTheNextRead)
{
    setAll(registry, {"a=1", "b=2"});
    const WCHAR* const first = registry->GetString(root, u"a", nullptr);
    registry->GetString(root, u"b", nullptr);
    EXPECT_TRUE(QStringView(first) == QStringView(differs().textsShareOneBuffer ? u"2" : u"1"));
}

TEST_P(RegistryContract, ASaveWithoutChangesWritesNothing)
{
    const auto stored = [&] { return GetParam().file ? readFile(m_path) : contentOf(*m_stream); };
    EXPECT_EQ(registry->Save(), differs().unchangedSave);
    EXPECT_EQ(stored(), "");
    setAll(registry, {"a=1"});
    EXPECT_EQ(registry->Save(), S_OK);
    EXPECT_NE(stored(), "");
}

TEST_P(RegistryContract, ANullKeyAndEveryInterfaceAreRefused)
{
    HKEY out = root;
    for (const HRESULT result :
         {registry->CreateKey(nullptr, u"a", &out), registry->OpenKey(nullptr, u"a", &out),
          registry->DeleteKey(nullptr, u"a"), registry->SetInt(nullptr, u"a", 1),
          registry->DeleteValue(nullptr, u"a"), registry->RenameKey(nullptr, u"a"),
          registry->RenameValue(nullptr, u"a", u"b")})
        EXPECT_EQ(result, E_INVALIDARG);
    EXPECT_EQ(out, root);
    registry->EnumKey(nullptr, 0, &status);
    EXPECT_EQ(std::exchange(status, S_OK), E_INVALIDARG);
    registry->EnumValue(nullptr, 0, nullptr, &status);
    EXPECT_EQ(status, E_INVALIDARG);
    EXPECT_EQ(registry->GetInt(nullptr, u"a", &status), 0);
    EXPECT_EQ(status, differs().intOfNullKey);

    void* untouched = this;
    EXPECT_EQ(registry->QueryInterface(IID_IUnknown, &untouched), E_NOTIMPL);
    EXPECT_EQ(untouched, this);
}

TEST_P(RegistryContract, AValueAndASubkeyOfTheSameNameLeaveEachOtherAlone)
{
    for (const char* name : {"a_", "b_", "c_", "d_"})
        setAll(registry, {QString("K:%1=value").arg(name), QString("K\\%1\\S:v=deep").arg(name)});
    const Key key(registry, "K");
    EXPECT_EQ(registry->DeleteValue(key, u"a_"), S_OK);
    EXPECT_EQ(registry->RenameValue(key, u"b_", u"b_2"), S_OK);
    EXPECT_EQ(registry->DeleteKey(root, u"K\\c_"), S_OK);
    EXPECT_EQ(registry->RenameKey(Key(registry, "K\\d_"), u"e_"), S_OK);
    EXPECT_EQ(dump(savedCopy()),
              QStringList({"K:b_2=value", "K:c_=value", "K:d_=value", "K\\a_\\S:v=deep",
                           "K\\b_\\S:v=deep", "K\\e_\\S:v=deep"}));
}

TEST_P(RegistryContract, OnlySettingsRenameOntoATakenName)
{
    const QStringList values = {"r=0", "A:x=1", "A:y=2", "B:x=3", "B:y=4", "B:z=5"};
    setAll(registry, values);
    const Key key(registry, "A");
    EXPECT_EQ(registry->RenameKey(root, u"New"), E_INVALIDARG);
    EXPECT_EQ(registry->RenameKey(key, u"A"), E_INVALIDARG);
    EXPECT_EQ(registry->RenameKey(key, u"A\\Below"), E_INVALIDARG);
    EXPECT_EQ(registry->RenameKey(key, nullptr), E_INVALIDARG);
    EXPECT_EQ(registry->RenameValue(key, u"x", u"x"), E_INVALIDARG);
    EXPECT_EQ(registry->RenameValue(key, u"x", u"a b/"), E_INVALIDARG);

    const HRESULT expected = differs().renameOntoTaken;
    EXPECT_EQ(registry->RenameValue(root, u"r", u"s"), expected);
    EXPECT_EQ(registry->RenameValue(key, u"x", u"y"), expected);
    EXPECT_EQ(registry->RenameKey(key, u"B"), expected);
    EXPECT_EQ(dump(registry),
              SUCCEEDED(expected) ? QStringList({"s=0", "B:x=3", "B:y=1", "B:z=5"}) : values);
    EXPECT_EQ(registry->DeleteValue(root, SUCCEEDED(expected) ? u"s" : u"r"),
              differs().deleteRootValue);
}

TEST_P(RegistryContract, IntegersAreDecimalText)
{
    for (const int value : {INT_MIN, 0, INT_MAX}) {
        EXPECT_EQ(registry->SetInt(root, u"n", value), S_OK);
        EXPECT_EQ(dump(registry), QStringList("n=" + QString::number(value)));
        EXPECT_EQ(registry->GetInt(root, u"n", nullptr), value);
    }
    setAll(registry, {"n=12px"});
    EXPECT_EQ(registry->GetInt(root, u"n", &status), 0);
    EXPECT_EQ(status, S_OK);
    EXPECT_EQ(registry->GetInt(root, u"missing", &status), 0);
    EXPECT_EQ(status, E_INVALIDARG);
}

TEST_P(RegistryContract, BytesArePackedBase64AndComeBackPadded)
{
    std::vector<std::uint8_t> bytes(2002);
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<std::uint8_t>('M' + index * 7);
    DWORD length = 1;
    registry->SetBinary(root, u"one", bytes.data(), &length);
    EXPECT_TRUE(QStringView(registry->GetString(root, u"one", nullptr)) == u"\x5154\x3D3D"); // TQ==
    length = 0;
    registry->SetBinary(root, u"none", bytes.data(), &length);
    length = 2002;
    registry->SetBinary(root, u"many", bytes.data(), &length);

    const Registry copy = savedCopy();
    EXPECT_EQ(copy->GetBinary(copy->GetRootKey(), u"many", nullptr, &length, &status), nullptr);
    std::vector<std::uint8_t> buffer(length, 0xFF);
    copy->GetBinary(copy->GetRootKey(), u"many", buffer.data(), &length, &status);
    bytes.resize(2004);
    EXPECT_EQ(buffer, bytes);

    registry->GetBinary(root, u"missing", nullptr, &length, &status);
    EXPECT_EQ(status, E_INVALIDARG);
    EXPECT_EQ(length, 2004u);
    registry->GetBinary(root, u"none", nullptr, &length, &status);
    EXPECT_EQ(length, differs().emptyBytesHaveLength ? 0u : 2004u);
}

TEST_P(RegistryContract, BytesThatCannotBeConvertedThrow)
{
    const auto messageOf = [](const auto& call) -> QString {
        try {
            call();
        } catch (const MbxException& exception) {
            EXPECT_EQ(exception.code, E_INVALIDARG);
            return exception.message;
        }
        return "no exception";
    };
    DWORD length = 0;
    setAll(registry, {"v=odd"});
    EXPECT_EQ(messageOf([&] { registry->SetBinary(root, u"v", nullptr, &length); }),
              "mbx - encode error");
    EXPECT_EQ(messageOf([&] { registry->GetBinary(root, u"v", nullptr, &length, &status); }),
              "mbx - decode error");
}

TEST_P(RegistryContract, TheDeepestKeyThatCanBeMadeCanBeReadAgain)
{
    const QString path = QString("k\\").repeated(kMaxKeyDepth).chopped(1);
    setAll(registry, {path + ":v=1"});
    const Key deepest(registry, path);
    HKEY deeper = root;
    EXPECT_EQ(registry->CreateKey(deepest, u"k", &deeper), E_FAIL);
    EXPECT_EQ(deeper, nullptr);
    EXPECT_EQ(registry->SetString(deepest, u"k/v", u"2"), E_INVALIDARG);

    const Registry copy = savedCopy();
    EXPECT_EQ(dump(copy), QStringList(path + ":v=1"));
    setAll(copy, {"w=2"});
    EXPECT_EQ(copy->Save(), S_OK);
}

// Another program may give a subkey a section of its own, which Qt reads but never writes.
TEST(ForeignIniRegistry, SubkeysInSectionsOfTheirOwnAreListedMovedAndDeleted)
{
    const QByteArray foreign = "[K]\nv=1\n[K\\sub]\nw=2\n[K\\sub\\deeper]\nx=3\n[Other]\ny=4\n";
    const QStringList all = {"K:v=1", "K\\sub:w=2", "K\\sub\\deeper:x=3", "Other:y=4"};
    const struct {
        const char* name;
        std::function<HRESULT(const Registry&)> change;
        QStringList after;
    } cases[] = {
        {"list",
         [](const Registry& registry) {
             HRESULT status = E_FAIL;
             const WCHAR* name = registry->EnumKey(Key(registry, "K"), 0, &status);
             return QStringView(name) == u"sub" ? status : E_FAIL;
         },
         all},
        {"rename",
         [](const Registry& registry) { return registry->RenameKey(Key(registry, "K"), u"L"); },
         {"L:v=1", "L\\sub:w=2", "L\\sub\\deeper:x=3", "Other:y=4"}},
        {"rename a subkey",
         [](const Registry& registry) {
             return registry->RenameKey(Key(registry, "K\\sub"), u"s");
         },
         {"K:v=1", "K\\s:w=2", "K\\s\\deeper:x=3", "Other:y=4"}},
        {"delete",
         [](const Registry& registry) { return registry->DeleteKey(registry->GetRootKey(), u"K"); },
         {"Other:y=4"}},
    };
    int run = 0;
    for (const auto& row : cases) {
        for (const bool isSystem : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(row.name).arg(isSystem));
            const QString name = QString("F%1").arg(run++);
            const QString path = writeFile(
                homePath(isSystem ? ".config/Maker/" + name + ".conf" : name + ".ini"), foreign);
            const Registry registry =
                isSystem ? openSystem(HKEY_CURRENT_USER, ("Maker/" + name).toStdU16String().c_str())
                         : openIni(path);
            EXPECT_EQ(row.change(registry), S_OK);
            EXPECT_EQ(dump(registry), row.after);
            EXPECT_EQ(registry->Save(), S_OK);
            EXPECT_EQ(dump(openIni(writeFile(homePath(name + ".copy"), readFile(path)))),
                      row.after);
        }
    }
}

} // namespace
} // namespace crux::test
