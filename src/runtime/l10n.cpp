/*
 * Answers requests for localised values from two tables per language, the application's own and a
 * common one that is asked when the first has no answer. It also translates hot-key letters
 * through a map file. Tables and map are created on first request, live in one cache and are used
 * only under `s_mutex`. Callers get copies, so `clearCache` can drop everything between two
 * requests.
 */
#include <crux/runtime/l10n.h>

#include <crux/runtime/configsreader.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/muisettings.h>

#include "base/once.h"
#include "runtime/l10n_p.h"
#include "runtime/tracescope.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace crux::l10n {
namespace {

using TablesByLanguage = std::map<QString, KMuiSettings>;

struct Cache {
    TablesByLanguage applicationTables;
    TablesByLanguage commonTables;
    std::optional<KConfigsReader> hotKeyMap;
};

std::mutex s_mutex; // held while the cache, or anything in it, is used
Once<Cache> s_cache;

const KMuiSettings& table(TablesByLanguage& tables, const QString& name, const QString& lang)
{
    const QString file = QLatin1String("l10n/") + name + QLatin1String(".cfg");
    // try_emplace() builds the settings only when `lang` has no entry yet. A std::map does not
    // move its entries, so the reference outlives later insertions, but not `clearCache`. That is
    // why callers hold the mutex until they have read their value.
    return tables.try_emplace(lang, file, QStringLiteral("L10N"), nullptr, lang).first->second;
}

const KMuiSettings& appConfig(const QString& lang)
{
    return table(s_cache.get().applicationTables, appName(), lang);
}

const KMuiSettings& commonConfig(const QString& lang)
{
    return table(s_cache.get().commonTables, QStringLiteral("common"), lang);
}

QString hotKeyMapPath()
{
    static Once<QString> kept;
    return kept.get(
        [] { return i18n::getFilePath(QStringLiteral("config/hotkeylettermap.cfg"), {}); });
}

KConfigsReader& hotKeyMap()
{
    std::optional<KConfigsReader>& map = s_cache.get().hotKeyMap;
    return map ? *map : map.emplace(hotKeyMapPath(), QStringLiteral("HotKeyLetterMap"));
}

} // namespace

QVariant getValue(const QString& key, const QString& lang)
{
    const std::lock_guard lock(s_mutex);
    // Only a null value sends the request on to the common table. An entry that holds 0 or false
    // counts as an answer.
    const QVariant own = appConfig(lang).value(key, {});
    return own.isNull() ? commonConfig(lang).value(key, {}) : own;
}

QVariantList getArray(const QString& key, const QString& lang)
{
    const std::lock_guard lock(s_mutex);
    const QVariantList own = appConfig(lang).values(key);
    return own.isEmpty() ? commonConfig(lang).values(key) : own;
}

QString getString(const QString& key, const QString& lang)
{
    return getValue(key, lang).toString();
}

int getInt(const QString& key, const QString& lang)
{
    return getValue(key, lang).toInt();
}

unsigned int getUInt(const QString& key, const QString& lang)
{
    return getValue(key, lang).toUInt();
}

bool getBool(const QString& key, const QString& lang)
{
    // One true word among those between the bars is enough: `off | On` gives true. Other
    // spellings, such as `1` or `yes`, give false, and so does a missing entry.
    const QStringList words = getString(key, lang).toUpper().split(u'|');
    return std::any_of(words.cbegin(), words.cend(), [](const QString& word) {
        return word.trimmed() == QLatin1String("TRUE") || word.trimmed() == QLatin1String("ON");
    });
}

QString translateHotKey(const QString& text)
{
    static const PerfProxy::KEnvState traceIds("translateHotKey", "");
    const TraceScope trace(traceIds);
    // Without a map file the text comes back unchanged, and the mutex is not taken.
    if (hotKeyMapPath().isEmpty())
        return text;

    const std::lock_guard lock(s_mutex);
    QString translated;
    for (const QChar letter : text) {
        const QVariant mapped = hotKeyMap().value(letter, {});
        // A letter without an entry stays as it is, while an entry may put several characters in
        // its place.
        translated += mapped.isValid() ? mapped.toString() : letter;
    }
    return translated;
}

QString translateShortcut(const QString& shortcut)
{
    QStringList keys = shortcut.split(u'+');
    for (QString& key : keys) {
        // Only parts of one character are translated: in `Ctrl+Shift+A` that is the `A`. `Ctrl++`
        // splits into `Ctrl` and two empty parts, and joining gives `Ctrl++` again.
        // `translateHotKey` locks the mutex itself, so it must not be held here.
        if (key.size() == 1)
            key = translateHotKey(key);
    }
    return keys.join(u'+');
}

void clearCache()
{
    const std::lock_guard lock(s_mutex);
    Cache& cache = s_cache.get();
    cache.applicationTables.clear();
    cache.commonTables.clear();
    cache.hotKeyMap.reset();
}

} // namespace crux::l10n
