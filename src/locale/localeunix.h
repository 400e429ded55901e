#pragma once

#include <crux/locale/localeobject.h>

#include <array>
#include <clocale>
#include <memory>
#include <type_traits>

namespace crux::locale {

/// The locale object that the library makes. It holds a libc locale for each category, and never
/// depends on the process's own. Hosts see its virtual table but cannot construct one.
class CRUX_EXPORT KLocaleUnix : public KLocale
{
public:
    Q_DECL_HIDDEN explicit KLocaleUnix(const QString& name);
    ~KLocaleUnix() override;

    int nativeCategory(KLocaleCategory category) override;
    bool isValid() override;
    double toDouble(const char* text, char** end) override;
    double toDouble(const ushort* text, ushort** end) override;
    KMeasurementUnit systemMeasurementUnit() override;

private:
    struct FreeLocale {
        void operator()(locale_t handle) const { ::freelocale(handle); }
    };

    std::array<std::unique_ptr<std::remove_pointer_t<locale_t>, FreeLocale>, kCategoryCount>
        m_localeHandles;
};

} // namespace crux::locale
