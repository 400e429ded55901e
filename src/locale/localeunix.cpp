/*
 * Backs a locale object with one libc handle per category, opened in the constructor and freed
 * with the object. Numbers are read with the "C" handle plus the object's own decimal point and
 * thousands separator, so the installed locales do not influence the result.
 */
#include "locale/localeunix.h"

#include "locale/category.h"
#include "locale/numberreader.h"

#include <algorithm>

namespace crux::locale {
namespace {

// `number` is the constant that setlocale() takes, `mask` the bit set that newlocale() takes for
// the same category.
struct LibcCategory {
    int number;
    int mask;
};

// Indexed by indexOf(), so the rows must stay in the order of KLocaleCategory.
constexpr LibcCategory kLibcCategories[kCategoryCount] = {
    {LC_CTYPE, LC_CTYPE_MASK},
    {LC_NUMERIC, LC_NUMERIC_MASK},
    {LC_TIME, LC_TIME_MASK},
    {LC_COLLATE, LC_COLLATE_MASK},
    {LC_MONETARY, LC_MONETARY_MASK},
    {LC_MESSAGES, LC_MESSAGES_MASK},
    {LC_ALL, LC_ALL_MASK},
    {LC_PAPER, LC_PAPER_MASK},
    {LC_NAME, LC_NAME_MASK},
    {LC_ADDRESS, LC_ADDRESS_MASK},
    {LC_TELEPHONE, LC_TELEPHONE_MASK},
    {LC_MEASUREMENT, LC_MEASUREMENT_MASK},
    {LC_IDENTIFICATION, LC_IDENTIFICATION_MASK},
};

constexpr std::size_t kNumeric = indexOf(KLocaleCategory::Numeric);

// The empty name asks for the environment's locale.
locale_t openLocale(int mask, const char* name)
{
    // "C" comes before the environment's locale, so a name that libc lacks normally ends up as
    // "C". The caller owns the handle.
    for (const char* candidate : {name, "C", ""}) {
        if (const locale_t handle = ::newlocale(mask, candidate, nullptr))
            return handle;
    }
    return nullptr;
}

} // namespace

KLocaleUnix::KLocaleUnix(const QString& name) : KLocale(name)
{
    // This is the table's spelling, not the caller's: "EN_us" finds the row "en_US", if there is
    // one. For an unknown name it is empty, and the handles other than Numeric follow the
    // environment. It must outlive the loop, which points into it.
    const QByteArray rowName = KLocale::getLocale(KLocaleCategory::All).toLatin1();
    for (std::size_t index = 0; index < kCategoryCount; ++index) {
        // How a number is read must not depend on which locales are installed.
        const char* wanted = index == kNumeric ? "C" : rowName.constData();
        m_localeHandles[index].reset(openLocale(kLibcCategories[index].mask, wanted));
    }
}

KLocaleUnix::~KLocaleUnix() = default;

int KLocaleUnix::nativeCategory(KLocaleCategory category)
{
    return isKnown(category) ? kLibcCategories[indexOf(category)].number : LC_ALL;
}

bool KLocaleUnix::isValid()
{
    // Since openLocale() falls back, a locale that is not installed does not by itself make the
    // object invalid.
    return std::find(m_localeHandles.begin(), m_localeHandles.end(), nullptr)
           == m_localeHandles.end();
}

double KLocaleUnix::toDouble(const char* text, char** end)
{
    // The syntax refers to the members without copying them, which suffices as it lives only for
    // this call.
    return readNumber(text, end,
                      {m_decimalPoint, m_thousandsSeparator, m_localeHandles[kNumeric].get()});
}

double KLocaleUnix::toDouble(const ushort* text, ushort** end)
{
    return readNumber(text, end,
                      {m_decimalPoint, m_thousandsSeparator, m_localeHandles[kNumeric].get()});
}

KMeasurementUnit KLocaleUnix::systemMeasurementUnit()
{
    return KMeasurementUnit::Unset;
}

} // namespace crux::locale
