#include <crux/product/configs.h>

#include <crux/product/cryptconfigsreader.h>
#include <crux/product/product.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/identity.h>

#include "base/lockedmap.h"

#include <mutex>

namespace crux {
namespace {

using Request = QPair<QString, unsigned int>;
using Names = QList<QPair<QString, QString>>;

bool isAnswer(const QVariant& value)
{
    return !value.isNull();
}

bool isAnswer(const QVariantList& array)
{
    return !array.isEmpty();
}

QStringList applicationGroupFirst(const QString& group)
{
    const int dot = group.indexOf(u'.');
    if (dot > 0)
        return {group, group.left(dot)};
    return {group + u'.' + appName(), group};
}

QStringList languageVariantsFirst(const QString& name)
{
    const int bracket = name.indexOf(u'[');
    if (bracket > 0 && name.indexOf(u']') > 0)
        return {name, name.left(bracket)};
    QStringList names;
    for (const QString& language : i18n::userLanguages(true))
        names << name + u'[' + language + u']';
    return names << name;
}

// Document permissions are offered only with a Chinese interface in China's time zone.
bool isWithheld(const QString& key)
{
    if (key != QStringView(u"Support/DocPermission")
        && key != QStringView(u"support/DocPermission"))
        return false;
    return i18n::language(i18n::StoredNames, true) != QLatin1String("zh_CN")
           || product::isForeignUsers();
}

} // namespace

struct KProductConfigsReader::Private {
    Private(const QString& productPath, const QString& oemPath)
        : oemEnciphered(oemPath, {}), oemPlain(oemPath, {}), productEnciphered(productPath, {})
    {}

    template <typename Result>
    Result search(Result (KConfigsReader::*read)(const QString&, const QString&),
                  const Names& names, unsigned int flags)
    {
        const std::lock_guard lock(readersMutex);
        Result result;
        const auto answers = [&](KConfigsReader& reader, ReadFlags flag, const auto& name) {
            if (flags & flag)
                result = (reader.*read)(name.second, name.first);
            return isAnswer(result);
        };
        for (const auto& name : names) {
            if (answers(oemEnciphered, OemEnciphered, name) || answers(oemPlain, OemPlain, name))
                return result;
        }
        for (const auto& name : names) {
            if (answers(productEnciphered, ProductEnciphered, name))
                break;
        }
        return result;
    }

    std::mutex readersMutex;
    KCryptConfigsReader oemEnciphered;
    KConfigsReader oemPlain;
    KCryptConfigsReader productEnciphered;
    KLockedMap<Request, QVariant> values;
    KLockedMap<Request, QVariantList> arrays;
};

KProductConfigsReader::KProductConfigsReader(const QString& productPath, const QString& oemPath)
    : d(std::make_unique<Private>(productPath, oemPath))
{}

KProductConfigsReader::~KProductConfigsReader() = default;

QVariant KProductConfigsReader::value(const QString& key, unsigned int flags)
{
    if (key.isEmpty() || isWithheld(key))
        return {};
    // A miss is not kept: the application's name, which shapes the search, may be set later.
    const Request request(key, flags);
    QVariant result = d->values.value(request);
    if (isAnswer(result))
        return result;
    result = d->search(&KConfigsReader::value, fallbackKeys(key, flags), flags);
    if (isAnswer(result))
        d->values.setValue(request, result);
    return result;
}

QVariantList KProductConfigsReader::array(const QString& key, unsigned int flags)
{
    if (key.isEmpty())
        return {};
    return d->arrays.keep({key, flags}, [&] {
        return d->search(&KConfigsReader::array, fallbackKeys(key, flags), flags);
    });
}

Names KProductConfigsReader::fallbackKeys(const QString& key, unsigned int flags)
{
    // Without a slash the whole key serves as both the group and the name.
    const int slash = key.indexOf(u'/');
    const QString group = key.left(slash);
    const QString name = key.mid(slash + 1);

    const QStringList groups =
        flags & ApplicationGroupFirst ? applicationGroupFirst(group) : QStringList{group};
    const QStringList names =
        flags & LanguageVariantsFirst ? languageVariantsFirst(name) : QStringList{name};

    Names pairs;
    for (const QString& eachGroup : groups) {
        for (const QString& eachName : names)
            pairs.append({eachGroup, eachName});
    }
    return pairs;
}

} // namespace crux
