/*
 * Gives out translated texts as plain UTF-16 pointers that stay valid, and formats dates. The
 * kCachedTr functions look in one map, keyed by the addresses of their arguments, and on a miss
 * translate the text and store it through lastingCopy. Texts with an id come from the
 * "config/idstr.cfg" files instead, where the first language that has the id wins.
 */
#include <crux/runtime/cachedtr.h>

#include <crux/runtime/configsreader.h>
#include <crux/runtime/i18n.h>

#include "base/lockedmap.h"
#include "base/once.h"

#include <QCoreApplication>

#include <deque>
#include <iterator>
#include <mutex>
#include <string>

namespace crux {
namespace i18n {
namespace {

// Every "config/idstr.cfg" over the process's languages, as they were at the first request.
class IdStringFiles
{
public:
    IdStringFiles()
    {
        for (const QString& path : getFilePaths(QStringLiteral("config/idstr.cfg"), {}))
            m_files.emplace_back(path, QString());
    }

    // An empty value ends the search as well as any other.
    QString lookUp(const QString& id)
    {
        // One object serves all threads, so the lock covers the whole search through the shared
        // readers.
        const std::lock_guard lock(m_mutex);
        for (KConfigsReader& file : m_files) {
            if (QString text = file.value(id, {}).toString(); !text.isNull())
                return text;
        }
        return {};
    }

private:
    std::mutex m_mutex;
    std::deque<KConfigsReader> m_files;
};

} // namespace
} // namespace i18n

namespace {

// Addresses are compared, not characters. The arguments must therefore be literals or last as
// long: another text at the same address would count as the same key.
struct TextAddresses {
    const char* context;
    const char* sourceText;
    const char* disambiguation;
};

bool operator==(const TextAddresses& a, const TextAddresses& b)
{
    return a.context == b.context && a.sourceText == b.sourceText
           && a.disambiguation == b.disambiguation;
}

uint qHash(const TextAddresses& key, uint seed)
{
    const auto bits = [](const char* text) { return reinterpret_cast<quintptr>(text); };
    // Equal addresses cancel out in the XOR, which only costs a collision, since operator==
    // compares all three.
    return ::qHash(bits(key.context) ^ bits(key.sourceText) ^ bits(key.disambiguation), seed);
}

const char16_t* lastingCopy(const QString& text)
{
    static std::mutex mutex;
    static Once<std::deque<std::u16string>> copies;
    const std::lock_guard lock(mutex);
    // A deque does not move its elements when it grows at the end. That matters for short texts,
    // which a string may hold inside itself, so that moving it would leave the pointer dangling.
    // Nothing is ever removed.
    return copies.get().emplace_back(text.toStdU16String()).c_str();
}

Once<KLockedMap<TextAddresses, const char16_t*>> s_cachedTexts;

} // namespace

const char16_t* kCachedTr(const char* context, const char* sourceText, const char* disambiguation,
                          int n)
{
    return s_cachedTexts.get().keep({context, sourceText, disambiguation}, [&] {
        constexpr QChar kLengthVariantSeparator(0x9c);
        const QString text = QCoreApplication::translate(context, sourceText, disambiguation, n);
        // Only the first length variant is kept: "Settings\x9cSet" gives "Settings". Without a
        // separator indexOf gives -1, for which left() returns the whole text.
        return lastingCopy(text.left(text.indexOf(kLengthVariantSeparator)));
    });
}

const char16_t* kCachedTrUtf8(const char* context, const char* sourceText,
                              const char* disambiguation, int n)
{
    return kCachedTr(context, sourceText, disambiguation, n);
}

const char16_t* kCachedTrId(const char* id)
{
    // The null context keeps ids apart from texts that have one. An unknown id gives a pointer to
    // an empty text, not a null pointer.
    return s_cachedTexts.get().keep({nullptr, id, nullptr},
                                    [&] { return lastingCopy(i18n::trId(id)); });
}

QString i18n::trId(const char* id)
{
    static Once<IdStringFiles> kept;
    return kept.get().lookUp(QString::fromUtf8(id));
}

QString i18n::getDateTimeString(const QDateTime& dateTime, DateTimeFormat format)
{
    // Indexed by the value of DateTimeFormat, so the order must follow that enum: 2 gives
    // "1/31/2024". A value past the end gives a null string.
    static constexpr QStringView kPatterns[] = {
        u"M/d/yyyy hh:mm", u"dddd, MMMM d, yyyy", u"M/d/yyyy", u"hh:mm", u"hh:mm:ss", u"MMMM yyyy",
    };
    const auto index = static_cast<std::size_t>(format);
    return index < std::size(kPatterns) ? dateTime.toString(kPatterns[index]) : QString();
}

QString i18n::getDateTimeString(unsigned int seconds, DateTimeFormat format)
{
    // The seconds count from 1970 in UTC, and the result is in local time.
    return getDateTimeString(QDateTime::fromSecsSinceEpoch(seconds), format);
}

} // namespace crux
