/*
 * Looks a key up in the copies of one settings file, in the order that getFilePaths gives them,
 * and remembers the results. Readers are made one by one as a search gets that far, so a key found
 * in the first file needs no reader for the second.
 */
#include <crux/runtime/muisettings.h>

#include <crux/runtime/configsreader.h>
#include <crux/runtime/i18n.h>

#include <QHash>

#include <deque>

namespace crux {

struct KMuiSettings::Private {
    KConfigsReader& reader(int index)
    {
        while (static_cast<int>(readers.size()) <= index)
            readers.emplace_back(files.at(static_cast<int>(readers.size())), group);
        return readers[index];
    }

    QString group;
    QStringList files;
    std::deque<KConfigsReader> readers; // of the first files, as far as lookups have come
    QHash<QString, QVariant> values;    // with the misses
    QHash<QString, QVariantList> arrays;
};

KMuiSettings::KMuiSettings(const QString& file, const QString& group, QObject* parent,
                           const QString& lang)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->group = group;
    d->files = i18n::getFilePaths(file, lang);
}

KMuiSettings::~KMuiSettings() = default;

QVariant KMuiSettings::value(const QString& key, const QVariant& def) const
{
    // Asked before operator[] adds a null entry, which from then on marks a key without a value as
    // searched.
    const bool isKnown = d->values.contains(key);
    QVariant& found = d->values[key];
    for (int index = 0; !isKnown && found.isNull() && index < d->files.size(); ++index)
        found = d->reader(index).value(key, {});
    // The default is not stored, so each call gets its own.
    return found.isNull() ? def : found;
}

QVariantList KMuiSettings::values(const QString& key) const
{
    // An empty array does not end the search, and the next call searches again.
    QVariantList& found = d->arrays[key];
    for (int index = 0; found.isEmpty() && index < d->files.size(); ++index)
        found = d->reader(index).array(key, {});
    return found;
}

} // namespace crux
