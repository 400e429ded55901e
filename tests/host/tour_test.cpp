#include "support/testing.h"

namespace crux {
namespace {

// The answer that the tour prints after `label`, as it runs in the sample installation.
QString tourAnswer(const QByteArray& out, const QString& label)
{
    for (const QString& line : QString::fromUtf8(out).split('\n')) {
        if (line.trimmed().startsWith(label + "  "))
            return line.trimmed().mid(label.size()).trimmed();
    }
    return {};
}

TEST(Tour, GreetsInTheLanguageThatTheSamplesPacksOffer)
{
    const struct {
        const char *language, *order, *greeting;
    } cases[] = {
        {"de_DE", "de_DE, de, default", "Willkommen bei Crux"},
        {"fr_FR:de_DE", "de_DE, de, default", "Willkommen bei Crux"},
        {"fr_FR", "en_US, en, default", "Welcome to Crux!"},
        {"", "en_US, en, default", "Welcome to Crux!"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.language);
        qputenv("LANGUAGE", each.language);
        const test::ProcessResult result = test::run(TOUR);
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(tourAnswer(result.out, "lookup order"), each.order);
        EXPECT_EQ(tourAnswer(result.out, "greeting"), each.greeting);
    }
}

} // namespace
} // namespace crux
