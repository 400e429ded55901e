// Leaves something unsaved or open in every area, and prints what an earlier run left behind.

#include <crux/crux.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A host's own statics may be destroyed after all of the library's exit handlers have run.
struct LateCaller {
    ~LateCaller()
    {
        // Needs the name given to init() and the configured version name to be still available
        // this late; exit_test.cpp expects "host!" from it.
        std::printf(" %s", qPrintable(crux::appName() + crux::product::versionName()));
    }
} s_lateCaller;

// Each counter returns what the last run left and stores one more, without asking for a save, so
// the next run sees the new count only if the library saves it by the end of the process.
int countInSettings()
{
    const int runs = crux::settings::queryString("runs", "0", false).toInt();
    crux::settings::setValue("runs", QString::number(runs + 1), false);
    return runs;
}

int countInCache()
{
    KCacheMuiSource source("any");
    const int runs = crux::cache::value(&source, "runs", 0).toInt();
    crux::cache::setValue(&source, "runs", runs + 1);
    return runs;
}

int countInRegistry()
{
    IKRegistry* registry = nullptr;
    if (FAILED(_XCreateRegFileEx(u"registry.cfg", &registry, 0, 0)))
        return -1;
    // A missing value counts as 0, so an empty file starts the count.
    const int runs = registry->GetInt(registry->GetRootKey(), u"runs", nullptr);
    registry->SetInt(registry->GetRootKey(), u"runs", runs + 1);
    registry->Release(); // The library holds another reference until exit.
    return runs;
}

// The answers are ignored: the calls only put these areas to use before the process ends.
void askTheRest()
{
    QString text;
    if (QCoreApplication::instance())
        crux::KAppTranslators().setup({});
    crux::kCachedTr("Host", "text", nullptr, -1);
    crux::kCachedTrId("id");
    crux::l10n::translateHotKey(crux::l10n::getString("key", ""));
    crux::product::isClassicUI(false);
    crux::infocollect::setEnabled(true, crux::infocollect::CommonSwitch);
    crux::onlineparams::getParam("name", text);
    crux::hasPlugin("name", text);
    crux::locale::toDouble("1,5", nullptr, "de_DE");
    crux::locale::measurementUnit();
    _XNFInitMultilingualInfo(0);
    _XGetCurrentTime();
}

} // namespace

extern "C" CRUX_EXPORT void hostMain(const char* options)
{
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    // Destroyed when hostMain returns, so before the loader unloads the module or the process
    // exits.
    std::unique_ptr<QCoreApplication> application;
    if (std::strstr(options, "application"))
        application = std::make_unique<QCoreApplication>(argc, argv);

    crux::init("Tallowin", "Rudezo", "6.0", "host");
    // The counters use separate stores, so the order in which the arguments are evaluated does not
    // matter. The fourth run prints "3 3 3", and the late caller adds the rest of the line.
    std::printf("%d %d %d", countInSettings(), countInCache(), countInRegistry());
    askTheRest();
    if (std::strstr(options, "clear"))
        crux::clear();
}
