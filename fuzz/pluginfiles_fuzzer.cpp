// The input is taken once as the XML inside a signed list and an attribute file, and once as the
// bytes of those files.

#include "fuzzing.h"

#include "product/plugins/pluginfiles.h"

#include "product/plugins/publisher.h"

namespace crux::fuzz {
namespace {

const KPluginEnv kEnv{"1001", "1.5.0.0", "zil"};

// The file list is left out: it may name any directory of this machine.
void applyRules(const KPluginInfo& record)
{
    record.isUsable(kEnv);
    kEnv.matchHost(record.host);
    parsePluginTime(record.time);
}

void readAsAttributeFile(const QByteArray& content)
{
    test::writeFile(test::poolPath("p_1/__attr.plg"), content);
    if (const auto record = readPluginAttr(test::poolPath("p_1")))
        applyRules(*record);
}

std::optional<QByteArray> verifyAsList(const QByteArray& content)
{
    return verifySignedFile(test::writeFile(test::listPath(), content));
}

} // namespace

void fuzzOne(const QByteArray& input)
{
    const QByteArray body = test::enciphered(input);
    require(verifyAsList(test::withSignature(body)) == body, "a signed list gives its body");
    for (const KPluginInfo& entry : parsePluginList(body, kEnv).value_or(QList<KPluginInfo>()))
        applyRules(entry);
    readAsAttributeFile(body);

    require(!verifyAsList(input), "nobody signs without the key");
    readAsAttributeFile(input);
}

} // namespace crux::fuzz
