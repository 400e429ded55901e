#include <crux/locale/state.h>

#include <crux/locale/names.h>

#include "base/once.h"
#include "locale/category.h"
#include "locale/localeunix.h"
#include "locale/sortdictionary_p.h"
#include "locale/state_p.h"

#include <array>
#include <atomic>
#include <clocale>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace crux::locale {
namespace {

// Lets the cache be searched with a caller's text as it is. Any order will do, so the cheapest.
struct NameOrder {
    using is_transparent = void;

    template <typename Left, typename Right>
    bool operator()(const Left& left, const Right& right) const
    {
        if (left.size() != right.size())
            return left.size() < right.size();
        for (int index = 0; index < left.size(); ++index) {
            if (left[index] != right[index])
                return left[index] < right[index];
        }
        return false;
    }
};

using NameList = std::array<QString, kCategoryCount>;

// The first build writes the names while any thread may be reading them, even one that looked
// before the build began; so they are only ever touched under the lock.
class CategoryNames
{
public:
    QString get(KLocaleCategory category) const
    {
        const std::lock_guard lock(m_mutex);
        return m_names[indexOf(category)];
    }

    void replaceAll(const NameList& names)
    {
        const std::lock_guard lock(m_mutex);
        m_names = names;
    }

    void setUnlessEqualIgnoringCase(KLocaleCategory category, const QString& name)
    {
        const std::lock_guard lock(m_mutex);
        QString& stored = m_names[indexOf(category)];
        if (stored.compare(name, Qt::CaseInsensitive) != 0)
            stored = name;
    }

private:
    mutable std::mutex m_mutex;
    NameList m_names;
};

struct State {
    CategoryNames categoryNames;
    std::vector<std::unique_ptr<KLocale>> createdLocales;
    std::map<QString, KLocale*, NameOrder> localeCache;
    // Both are set last by init(), once everything else is in place.
    std::atomic<KLocale*> currentLocaleObject{nullptr};
    std::atomic<KLocale*> cLocaleObject{nullptr};
    // The state itself once init() has run, and absent again after clear().
    CreateOnceSlot<State> started{nullptr};
};

State& state()
{
    static Once<State> kept;
    return kept.get();
}

KLocale* createSystemLocale()
{
    KLocale* locale = createLocale(system());
    return locale->isValid() ? locale : createLocale(defaultLocale());
}

// The name that libc took, without its codeset; empty when that locale is not installed.
QString setLibcLocaleFromEnvironment(int category)
{
    // Copied at once: Qt may call setlocale() itself to find the local codec.
    const QByteArray name = std::setlocale(category, "");
    return QString::fromLocal8Bit(name).section(u'.', 0, 0);
}

NameList categoryNamesFromEnvironment(const KLocale& fallback)
{
    NameList names;
    for (int category = 0; category < kCategoryCount; ++category) {
        const QString name = setLibcLocaleFromEnvironment(category);
        names[category] =
            isValidLocale(name) ? name : fallback.getLocale(static_cast<KLocaleCategory>(category));
    }
    return names;
}

bool isChinese(const NameList& names)
{
    return isChineseLocaleName(names[indexOf(KLocaleCategory::Collate)])
           || isChineseLocaleName(names[indexOf(KLocaleCategory::All)]);
}

// What the readers that never build see: the state as it was, or once a build under way is done.
// A build must not come here, for it would wait for itself.
const State& settledState()
{
    State& all = state();
    awaitInstance(all.started);
    return all;
}

template <typename Name>
KLocale* findOrCreate(Name name)
{
    auto& cache = state().localeCache;
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;
    const QString key = QString().append(name);
    return cache.emplace(key, createLocale(key)).first->second;
}

State* start(State& all)
{
    const QString c = QStringLiteral("C");
    KLocale* const systemLocale = createSystemLocale();
    KLocale* const cLocale = createLocale(c);
    all.localeCache[c] = cLocale;
    const NameList names = categoryNamesFromEnvironment(*systemLocale);
    all.categoryNames.replaceAll(names);
    if (isChinese(names))
        loadCustomizeDict();
    all.cLocaleObject.store(cLocale, std::memory_order_release);
    all.currentLocaleObject.store(systemLocale, std::memory_order_release);
    return &all;
}

} // namespace

bool init()
{
    State& all = state();
    lazyInstance(all.started, [&all] { return start(all); });
    return true;
}

void clear()
{
    State& all = state();
    if (!all.started.load(std::memory_order_acquire))
        return;
    all.currentLocaleObject = nullptr;
    all.cLocaleObject = nullptr;
    all.localeCache.clear();
    all.createdLocales.clear();
    all.started = nullptr;
}

KLocale* current()
{
    const State& all = state();
    if (KLocale* const locale = all.currentLocaleObject.load(std::memory_order_acquire))
        return locale;
    init();
    return all.currentLocaleObject.load(std::memory_order_acquire);
}

QString currentLocale()
{
    const KLocale* locale = current();
    return locale ? locale->getLocale(KLocaleCategory::All) : QString();
}

bool setCurrent(KLocale* locale)
{
    state().currentLocaleObject.store(locale, std::memory_order_release);
    return true;
}

KLocale* C()
{
    return settledState().cLocaleObject.load(std::memory_order_acquire);
}

KLocale* IO()
{
    return C();
}

KLocale* createLocale(const QString& name)
{
    return state().createdLocales.emplace_back(std::make_unique<KLocaleUnix>(name)).get();
}

KLocale* cachedLocale(QLatin1String name)
{
    return findOrCreate(name);
}

KLocale* cachedLocale(QStringView name)
{
    return findOrCreate(name);
}

QString getLocale(KLocaleCategory category)
{
    return isKnown(category) ? settledState().categoryNames.get(category) : QString();
}

bool setLocale(KLocaleCategory category, const QString& name)
{
    if (!isKnown(category) || !isValidLocale(name))
        return false;
    state().categoryNames.setUnlessEqualIgnoringCase(category, name);
    return true;
}

} // namespace crux::locale
