#pragma once

/// \file
/// A locale as an object: its name and LCID, its separators, and the numbers written with them.
/// Objects come from <crux/locale/state.h>:
///
///     crux::locale::KLocale* german = crux::locale::createLocale("de_DE");
///     german->getLCID(crux::locale::KLocaleCategory::All); // 0x0407
///     german->toDouble("1234,5", nullptr);                 // 1234.5
///
/// Any number of threads may read an object, but a setter must run alone.

#include <crux/export.h>

#include <QString>

#include <array>
#include <locale>
#include <memory>

namespace crux::locale {

struct LocaleRecord;

/// The aspects of a locale, numbered as glibc numbers its `LC_` constants.
enum class KLocaleCategory {
    CType,
    Numeric,
    Time,
    Collate,
    Monetary,
    Messages,
    All,
    Paper,
    Name,
    Address,
    Telephone,
    Measurement,
    Identification,
};

constexpr int kCategoryCount = 13;

/// A unit of length.
enum class KMeasurementUnit { Unset = -1, Inch, Centimetre, Millimetre, Point };

/// What all locale objects share. Hosts call through the virtual table, so its order is fixed.
class CRUX_EXPORT KLocale
{
public:
    /// Stands for the built-in locale `name`, in any ASCII case. An unknown name gives an object
    /// without a name, an LCID or separators.
    explicit KLocale(const QString& name);
    virtual ~KLocale();

    /// The platform's number for `category`; that of `All` for one that it does not have.
    virtual int nativeCategory(KLocaleCategory category) = 0;

    /// Whether the platform supplied all that the object needs.
    virtual bool isValid() = 0;

    /// The locale's name as the library spells it; empty for an unknown locale or category.
    virtual QString getLocale(KLocaleCategory category) const;

    /// The locale's LCID; 0 for an unknown locale or category.
    virtual unsigned int getLCID(KLocaleCategory category) const;

    /// Changes nothing and returns true: an object keeps its locale.
    virtual bool setLocale(KLocaleCategory category, const QString& name);

    /// Reads the number at the start of `text` as `strtod` does, `errno` included, but with this
    /// object's decimal point. Reading stops at a thousands separator.
    ///
    /// `end`, unless null, receives the position in `text` behind the number. A text without a
    /// number, or a null one, gives 0 and its own start.
    ///@{
    virtual double toDouble(const char* text, char** end) = 0;
    virtual double toDouble(const ushort* text, ushort** end) = 0;
    ///@}

    /// The unit that the platform prefers, or `Unset`.
    virtual KMeasurementUnit systemMeasurementUnit() = 0;

    /// Replace a separator of this object alone. Any text is accepted.
    ///@{
    virtual void setDecimalPoint(const QString& text);
    virtual void setThousandsSeparator(const QString& text);
    virtual void setGrouping(const QString& text);
    ///@}

    /// The separators. Most built-in locales have none, and give empty texts.
    ///@{
    QString decimalPoint() const;
    QString thousandsSeparator() const;
    ///@}

    /// The sizes of the digit groups, a code unit each, from the decimal point leftwards; the last
    /// one repeats. Empty when the locale has none.
    QString grouping() const;

    /// The unit set through this object, else the user's stored choice, else the platform's if the
    /// product has "FollowSystemMeasurementUnit", else the languages' "DEFAULT_MEASUREMENTUNIT",
    /// else `Unset`. All but the first are read anew on every call.
    KMeasurementUnit measurementUnit();

    /// Stores `unit` as the user's choice for this version and application; one that is not valid
    /// withdraws the choice. A write that fails is not reported.
    void setMeasurementUnit(KMeasurementUnit unit);

    /// "in", "cm", "mm" or "pt"; null for a unit that is not valid.
    QString localeMeasurementUnit2String(KMeasurementUnit unit);

    /// The unit with exactly that text, or `Unset`.
    KMeasurementUnit string2LocaleMeasurementUnit(const QString& text);

    /// Whether `unit` is one of the four.
    bool isValidMeasurementUnit(KMeasurementUnit unit);

protected:
    QString m_decimalPoint;
    QString m_thousandsSeparator;
    QString m_grouping;

private:
    Q_DISABLE_COPY_MOVE(KLocale)

    std::array<const LocaleRecord*, kCategoryCount> m_rows;
    KMeasurementUnit m_measurementUnit = KMeasurementUnit::Unset;
};

/// A locale object that asks nothing of the platform. It is always valid and reads no numbers:
/// `toDouble` gives 0 and leaves `end` alone.
class CRUX_EXPORT KLocaleStd : public KLocale
{
public:
    explicit KLocaleStd(const QString& name);
    ~KLocaleStd() override;

    int nativeCategory(KLocaleCategory category) override;
    bool isValid() override;
    double toDouble(const char* text, char** end) override;
    double toDouble(const ushort* text, ushort** end) override;
    KMeasurementUnit systemMeasurementUnit() override;

private:
    // Always null, but part of the layout that hosts are built against.
    std::array<std::unique_ptr<std::locale>, 2> m_standardLocales;
};

} // namespace crux::locale
