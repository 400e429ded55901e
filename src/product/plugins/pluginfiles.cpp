#include "product/plugins/pluginfiles.h"

#include <crux/product/des.h>

#include "base/buildkeys.h"
#include "base/files/wholefile.h"
#include "base/rsaverify.h"
#include "base/xml/boundedreader.h"
#include "runtime/tracescope.h"

#include <QCryptographicHash>

namespace crux {
namespace {

constexpr int kSignatureLength = 128;
constexpr qint64 kMaxFileSize = qint64{64} * 1024 * 1024;

// Empty unless it is a regular file of a believable size.
QByteArray readPluginFile(const QString& path)
{
    return readWholeFile(path, kMaxFileSize).value_or(QByteArray());
}

// The records that `reader` builds from the enciphered `bytes`, or nothing when they do not
// decipher, are not well-formed or are refused by the reader.
std::optional<QList<KPluginInfo>> readEnciphered(QByteArray bytes, PluginRecordReader reader)
{
    if (!KDES().decrypt(QString::fromStdString(std::string(buildkeys::kPluginKey)), bytes))
        return std::nullopt;
    BoundedXmlReader xml(bytes);
    while (xml.readNext()) {
        if (!reader.take(xml))
            return std::nullopt;
    }
    if (!xml.isComplete())
        return std::nullopt;
    return reader.records();
}

} // namespace

std::optional<QByteArray> verifySignedFile(const QString& path)
{
    QByteArray body = readPluginFile(path);
    if (body.size() < kSignatureLength)
        return std::nullopt;
    // A zero byte ends the signature early.
    const std::string signature = body.right(kSignatureLength).constData();
    body.chop(kSignatureLength);

    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
    if (!Vek_RSAVerifyFile(std::string(buildkeys::kPluginPublicKey), digest.toStdString(),
                           signature)) {
        return std::nullopt;
    }
    return body;
}

std::optional<QList<KPluginInfo>> parsePluginList(const QByteArray& body, const KPluginEnv& env)
{
    static const PerfProxy::KEnvState traceIds("_doParseConfig", "");
    const TraceScope trace(traceIds);
    return readEnciphered(body, PluginRecordReader(env));
}

std::optional<KPluginInfo> readPluginAttr(const QString& dir)
{
    const std::optional<QList<KPluginInfo>> records =
        readEnciphered(readPluginFile(dir + u'/' + kAttributeFileName), PluginRecordReader());
    if (!records)
        return std::nullopt;
    return records->value(0);
}

} // namespace crux
