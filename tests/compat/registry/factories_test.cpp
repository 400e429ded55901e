/*
 * Checks which settings file each way of opening a registry leads to, and how long an opened
 * registry lives. The tests go through fixture helpers that open by system root, cached file, tree
 * or stream, then compare the files on disk or a dump of the values. State kept for the whole
 * process matters here: the cache returns the same registry for the same file and remembers
 * failures, so the order of calls within a test is part of what it checks.
 */
#include <crux/compat/registryfactories.h>

#include "compat/compatfixtures.h"

#include <QFile>

#include <vector>

namespace crux::test {
namespace {

TEST(RegistryFactories, ARootAndASubkeyChooseTheSettingsFileAndTheGroup)
{
    const auto signExtended = reinterpret_cast<HKEY>(0xFFFFFFFF80000002);
    const struct {
        HKEY root;
        const WCHAR* subkey;
        const char* file;
        const char* content;
    } cases[] = {
        {HKEY_CURRENT_USER, nullptr, "home/.config/tallowin.conf", "[General]\nv=1\n"},
        {HKEY_LOCAL_MACHINE, u"", "xdg/tallowin.conf", "[General]\nv=1\n"},
        {HKEY_CLASSES_ROOT, u"", "xdg/Classes.conf", "[Tallowin]\nv=1\n"},
        {HKEY_CURRENT_USER, u"A/B/6.0/c/", "home/.config/A/B.conf", "[6.0]\nc\\v=1\n"},
        {HKEY_LOCAL_MACHINE, u"C\\D/E\\F", "xdg/C/D/E.conf", "[F]\nv=1\n"},
        {HKEY_CLASSES_ROOT, u"G/H", "xdg/G/Classes.conf", "[H]\nv=1\n"},
        {signExtended, u"I", "home/.config/I.conf", "[General]\nv=1\n"},
    };
    // In "A/B/6.0/c/", A/B picks the file, 6.0 the section and c a prefix that the INI format
    // joins to the value with a backslash; the last slash adds nothing.
    for (const auto& [root, subkey, file, content] : cases) {
        setAll(openSystem(root, subkey), {"v=1"});
        EXPECT_EQ(readFile(scratchPath(file)), content) << file;
    }
}

TEST(RegistryFactories, OnlyTheTreeCreatesAFileAndOnlyTheCacheRemembersAFailure)
{
    const QString path = homePath("r.xml");
    EXPECT_FALSE(openCached(path, 1));
    EXPECT_FALSE(openTree(path, 0));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(openTree(path, 1));
    // The file exists by now, so this failure is the one remembered from the first call; passing 2
    // instead of 1 gets past it.
    EXPECT_FALSE(openCached(path, 1));
    EXPECT_TRUE(openCached(path, 2));

    EXPECT_FALSE(openTree(homePath()));
    EXPECT_FALSE(openTree(path + "/below"));
    IKRegistry* registry = nullptr;
    EXPECT_EQ(_XCreateRegFileEx(nullptr, &registry, 1, 0), E_FAIL);
    EXPECT_EQ(_XCreateRegFileEx2(nullptr, &registry, 1, 0), E_FAIL);
}

TEST(RegistryFactories, AStreamNeedsATemporaryFile)
{
    // A regular file stands where the temporary directory should be, so nothing can be created
    // below it.
    qputenv("TMPDIR", writeFile(homePath("file"), "").toUtf8());
    EXPECT_FALSE(openStream(nullptr));
}

TEST(RegistryFactories, ConcurrentCallersShareOneRegistryForEachFile)
{
    constexpr int kThreads = 4;
    constexpr int kFiles = 20; // more than Qt has room for formats
    const auto pathOf = [](int file) { return homePath(QString::number(file)); };
    for (int file = 0; file < kFiles; ++file)
        writeFile(pathOf(file), "<registry _a='1'/>");

    std::vector<IKRegistry*> seen[kThreads];
    runConcurrently(kThreads, [&](int thread) {
        for (int file = 0; file < kFiles; ++file)
            seen[thread].push_back(openCached(pathOf(file)).get());
    });
    for (const auto& registries : seen)
        EXPECT_EQ(registries, seen[0]);
    const Registry last = openCached(pathOf(kFiles - 1));
    EXPECT_EQ(dump(last), QStringList("a=1"));
    // The three references are the cache's own, the one in `last` and the one just added.
    EXPECT_EQ(last->AddRef(), 3u);
    last->Release();
}

TEST(RegistryFactories, CachedRegistriesAreSavedAtExitEvenWhenAHostHoldsOn)
{
    const QString released = writeFile(homePath("released"), "");
    const QString held = writeFile(homePath("held"), "");
    ASSERT_TRUE(runForked([&] {
        EXPECT_FALSE(openCached(homePath("missing")));
        setAll(openCached(released), {"a=é"});
        // The pointer is never deleted, so its reference outlasts the exit of the child, and
        // saving cannot depend on the last release.
        static const Registry* const volatile kept = new Registry(openCached(held));
        setAll(*kept, {"b=2"});
        EXPECT_EQ(readFile(released), "");
    }));
    EXPECT_EQ(dump(openCached(released)), QStringList("a=é"));
    EXPECT_EQ(dump(openCached(held)), QStringList("b=2"));
}

} // namespace
} // namespace crux::test
