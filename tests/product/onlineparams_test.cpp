#include <crux/product/onlineparams.h>

#include <crux/runtime/identity.h>

#include "base/suite.h"

#include "support/testing.h"

namespace crux::onlineparams {
namespace {

const QByteArray kParams = R"({"params": [
    7,
    {"funcName": "twice", "note": "größer", "extras": [{"key": "a", "value": 1}, {"key": "a"}]},
    {"funcName": "twice", "extras": [{"key": "a", "value": 3}, {"key": "b", "value": [4]}],
     "abTestInfo": {"abList": [{"name": "other"}, {"name": "toolbar", "type": "B"}]}},
    {"funcName": 12, "extras": [{"key": 34}]},
    {"funcName": "shapes", "extras": {"key": "a"}, "abTestInfo": [{"abList": [{"name": "a"}]}]},
    {"funcName": "online_support",
     "extras": [{"key": "on", "value": true}, {"key": "off", "value": "false"}]},
    {"funcName": "online_patent", "extras": [{"key": "codec", "value": 1}]}
]})";

QString configPath(const char* name)
{
    return test::homePath(".local/share/Tallowin/daruvi6/cfg/") + name;
}

QString counter(const char* name)
{
    return QString("6.0/zilcloudsvr/OnlineConfig/%1_config_fail_count").arg(name);
}

// What a new process, which asks twice, makes of the files.
void expectInNewProcess(bool found)
{
    EXPECT_TRUE(test::runForked([&] {
        init("Tallowin", "Rudezo", "6.0", "writer");
        QString json;
        EXPECT_EQ(getParam("twice", json), found);
        EXPECT_EQ(getParam("twice", json), found);
    }));
}

TEST(OnlineParams, LookupsTakeTheFirstMatchAmongParametersOfOneName)
{
    test::writeFile(configPath("onlineconfig.data"), kParams);

    QString json;
    EXPECT_TRUE(getParam("twice", json));
    EXPECT_EQ(json, R"({"extras":[{"key":"a","value":1},{"key":"a"}],)"
                    R"("funcName":"twice","note":"größer"})");

    QVariant value;
    EXPECT_TRUE(getParam_extra("twice", "a", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(getParam_extra("twice", "b", value));
    EXPECT_EQ(value, QVariant(QVariantList{4}));
    EXPECT_TRUE(getParam_abtest("twice", "toolbar", value));
    EXPECT_EQ(value, "B");
    EXPECT_TRUE(getParam_extra("12", "34", value));
    EXPECT_FALSE(value.isValid());

    bool isOn = false;
    EXPECT_TRUE(onlineSupport("on", isOn) && isOn);
    EXPECT_TRUE(onlineSupport("off", isOn) && !isOn);
    EXPECT_TRUE(onlinePatent("codec", isOn) && isOn);
}

TEST(OnlineParams, AFailedLookupLeavesItsResultAlone)
{
    test::writeFile(configPath("onlineconfig.data"), kParams);

    QString json = "untouched";
    QVariant value = "untouched";
    bool isOn = true;
    EXPECT_FALSE(getParam("Twice", json));
    EXPECT_FALSE(getParam("", json));
    EXPECT_FALSE(getParam_extra("twice", "A", value));
    EXPECT_FALSE(getParam_extra("shapes", "a", value));
    EXPECT_FALSE(getParam_abtest("shapes", "a", value));
    EXPECT_FALSE(onlineSupport("codec", isOn));
    EXPECT_FALSE(onlinePatent("on", isOn));
    EXPECT_EQ(json, "untouched");
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(isOn);
}

TEST(OnlineParams, AnyTextInTheLocalFileHidesTheOnlineOne)
{
    const struct {
        QByteArray local;
        bool found;
    } cases[] = {
        {"", true},
        {QByteArray("\0{", 2), true},
        {"\xEF\xBB\xBF" + kParams + '\0' + "ignored", true},
        {kParams.chopped(1), false},
        {'[' + kParams + ']', false},
        {R"({"params": []})", false},
        {R"({"params": {"funcName": "twice"}})", false},
        {R"({"params": )" + QByteArray(200'000, '['), false},
    };
    test::writeFile(configPath("onlineconfig.data"), kParams);
    int failures = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.local.left(40).toStdString());
        test::writeFile(configPath("localconfig.data"), each.local);
        expectInNewProcess(each.found);
        failures += !each.found;
        EXPECT_EQ(suite::settings().value(counter("parse")).toInt(), failures);
    }
    EXPECT_FALSE(suite::settings().contains(counter("read")));
}

TEST(OnlineParams, EachProcessWithoutAFileCountsOneFailure)
{
    suite::settings().setValue(counter("read"), "no number");
    for (const char* count : {"1", "2"}) {
        expectInNewProcess(false);
        EXPECT_EQ(suite::settings().value(counter("read")).toString(), count);
    }
    EXPECT_FALSE(suite::settings().contains(counter("parse")));
}

TEST(OnlineParams, ConcurrentFirstLookupsShareOneReadingForGood)
{
    test::writeFile(localParamPath(), kParams);
    const auto expectFound = [](int) {
        bool isOn = false;
        EXPECT_TRUE(onlineSupport("on", isOn) && isOn);
    };
    test::runConcurrently(8, expectFound);
    test::writeFile(localParamPath(), "{}");
    expectFound(0);
}

TEST(OnlineParams, AnythingButARegularFileReadsAsAMissingOne)
{
    test::writeFile(configPath("onlineconfig.data"), kParams);
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile(configPath("localconfig.data"), kind);
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            QString json;
            EXPECT_TRUE(getParam("twice", json));
        })) << kind;
    }
}

} // namespace
} // namespace crux::onlineparams
