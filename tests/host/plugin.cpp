// hostMain("STORE..."): a plug-in that changes the store named, "settings" or "cache", under keys
// and values that are literals of its own, as a host's module does before it is unloaded.

#include <crux/crux.h>

#include <cstring>

extern "C" CRUX_EXPORT void hostMain(const char* options)
{
    crux::init(QStringLiteral("Tallowin"), QStringLiteral("Rudezo"), QStringLiteral("6.0"),
               QStringLiteral("plugin"));
    if (std::strstr(options, "settings"))
        crux::settings::setValue(QStringLiteral("literal"), QStringLiteral("kept"), false);
    if (std::strstr(options, "cache")) {
        KCacheMuiSource source(QStringLiteral("any"));
        crux::cache::setValue(&source, QStringLiteral("literal"), QStringLiteral("kept"));
        crux::cache::setValue(&source, QStringLiteral("list"),
                              QStringList{QStringLiteral("kept"), QString()});
    }
}
