#include <crux/runtime/cachedtr.h>

#include <crux/runtime/configsreader.h>
#include <crux/runtime/i18n.h>

#include "base/lockedmap.h"
#include "base/once.h"

#include <QCoreApplication>

#include <deque>
#include <iterator>
#include <mutex>

namespace crux {
namespace {

class IdStrings
{
public:
    IdStrings()
    {
        for (const QString& path : i18n::getFilePaths(QStringLiteral("config/idstr.cfg"), {}))
            m_files.emplace_back(path, QString());
    }

    QString lookUp(const QString& id)
    {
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
    return ::qHash(bits(key.context) ^ bits(key.sourceText) ^ bits(key.disambiguation), seed);
}

Once<KLockedMap<TextAddresses, QString>> s_cachedTexts;

template <typename Compute>
const char16_t* cachedText(const TextAddresses& key, Compute&& compute)
{
    const QString kept = s_cachedTexts.get().keep(key, [&] {
        // A deep copy, in case the text only refers to memory of the translator that gave it.
        const QString text = compute();
        return QString(text.constData(), text.size());
    });
    // The map shares these characters, and never lets go of them.
    return reinterpret_cast<const char16_t*>(kept.constData());
}

} // namespace

const char16_t* kCachedTr(const char* context, const char* sourceText, const char* disambiguation,
                          int n)
{
    return cachedText({context, sourceText, disambiguation}, [&] {
        constexpr QChar kLengthVariantSeparator(0x9c);
        const QString text = QCoreApplication::translate(context, sourceText, disambiguation, n);
        return text.left(text.indexOf(kLengthVariantSeparator));
    });
}

const char16_t* kCachedTrUtf8(const char* context, const char* sourceText,
                              const char* disambiguation, int n)
{
    return kCachedTr(context, sourceText, disambiguation, n);
}

const char16_t* kCachedTrId(const char* id)
{
    return cachedText({nullptr, id, nullptr}, [&] { return i18n::trId(id); });
}

QString i18n::trId(const char* id)
{
    static Once<IdStrings> kept;
    return kept.get().lookUp(QString::fromUtf8(id));
}

QString i18n::getDateTimeString(const QDateTime& dateTime, DateTimeFormat format)
{
    static constexpr QStringView kPatterns[] = {
        u"M/d/yyyy hh:mm", u"dddd, MMMM d, yyyy", u"M/d/yyyy", u"hh:mm", u"hh:mm:ss", u"MMMM yyyy",
    };
    const auto index = static_cast<std::size_t>(format);
    return index < std::size(kPatterns) ? dateTime.toString(kPatterns[index]) : QString();
}

QString i18n::getDateTimeString(unsigned int seconds, DateTimeFormat format)
{
    return getDateTimeString(QDateTime::fromSecsSinceEpoch(seconds), format);
}

} // namespace crux
