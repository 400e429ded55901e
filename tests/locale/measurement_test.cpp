/*
 * Pins the order in which a measurement unit is chosen: the user's setting, then the configured
 * default, with the system's unit ahead of that default only when the product asks for it. Where
 * configuration is needed, it is written before crux::init(); the user's file may change
 * afterwards and still counts.
 */
#include <crux/locale/measurement.h>

#include <crux/locale/state.h>
#include <crux/runtime/identity.h>

#include "support/testing.h"

#include <QFile>

namespace crux::locale {
namespace {

using Unit = KMeasurementUnit;

// One test compares the stored file with this text byte for byte. "%20" is how Qt's INI format
// writes a space in a key.
QByteArray userFileWith(const QByteArray& text)
{
    return "[11.1]\nwriter\\Custom%20Application%20Settings\\MeasurementUnit=" + text + '\n';
}

// Neither InchSystem nor a valid choice in these tests gives centimetres, so that unit shows that
// the default was used.
void startWithCentimetresByDefault()
{
    test::writeFile(test::exePath("mui/default/l10n/common.cfg"),
                    "[L10N]\nDEFAULT_MEASUREMENTUNIT=cm\n");
    crux::init("Another", "Product", "11.1", "writer");
}

class InchSystem : public KLocaleStd
{
public:
    InchSystem() : KLocaleStd("C") {}
    Unit systemMeasurementUnit() override { return Unit::Inch; }
};

TEST(MeasurementUnit, TheUsersChoiceIsReadAfreshAndComesBeforeTheDefault)
{
    startWithCentimetresByDefault();
    EXPECT_EQ(InchSystem().measurementUnit(), Unit::Centimetre);

    // Neighbours differ in length, by which Qt notices a file that changes within a millisecond.
    const std::pair<const char*, Unit> cases[] = {{"in", Unit::Inch},
                                                  {"3", Unit::Centimetre},
                                                  {"pt", Unit::Point},
                                                  {"", Unit::Centimetre},
                                                  {"MM", Unit::Centimetre}};
    // "3" and "MM" are not accepted and fall back to the default like the empty text: the names
    // are matched in lower case.
    for (const auto& [text, unit] : cases) {
        test::writeFile(test::userSettingsPath(), userFileWith(text));
        EXPECT_EQ(measurementUnit(), unit) << text;
    }
}

TEST(MeasurementUnit, TheProductCanPutTheSystemsUnitBeforeTheDefault)
{
    test::writeFile(test::exePath("cfgs/oem.ini"), "[Product]\nFollowSystemMeasurementUnit=true\n");
    startWithCentimetresByDefault();
    EXPECT_EQ(InchSystem().measurementUnit(), Unit::Inch);
    EXPECT_EQ(measurementUnit(), Unit::Centimetre) << "libc reports no unit";
    test::writeFile(test::userSettingsPath(), userFileWith("pt"));
    EXPECT_EQ(InchSystem().measurementUnit(), Unit::Point);
}

TEST(MeasurementUnit, AChoiceIsStoredAndRememberedUntilAnInvalidOneWithdrawsIt)
{
    startWithCentimetresByDefault();
    for (const Unit invalid : {Unit::Unset, static_cast<Unit>(4)}) {
        setMeasurementUnit(Unit::Millimetre);
        EXPECT_EQ(test::readFile(test::userSettingsPath()), userFileWith("mm"));
        // With the file emptied, only the remembered choice can still give millimetres.
        test::writeFile(test::userSettingsPath(), "");
        EXPECT_EQ(measurementUnit(), Unit::Millimetre);

        setMeasurementUnit(invalid);
        // Withdrawing empties the stored value and also forgets the remembered one, so the default
        // shows again.
        EXPECT_EQ(test::readFile(test::userSettingsPath()), userFileWith(""));
        EXPECT_EQ(measurementUnit(), Unit::Centimetre);
    }
}

TEST(MeasurementUnit, WithoutASourceOrACurrentObjectThereIsNone)
{
    EXPECT_EQ(measurementUnit(), Unit::Unset);
    setCurrent(nullptr);
    // Without a current object the choice is dropped, and no file is created for it.
    setMeasurementUnit(Unit::Point);
    EXPECT_EQ(measurementUnit(), Unit::Unset);
    EXPECT_FALSE(QFile::exists(test::userSettingsPath()));
}

} // namespace
} // namespace crux::locale
