#include "product/plugins/pluginfiles.h"

#include <crux/product/des.h>

#include "base/buildkeys.h"
#include "base/files/wholefile.h"
#include "base/rsaverify.h"
#include "base/xml/boundeddom.h"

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

std::optional<QDomDocument> loadEncryptedXml(QByteArray bytes)
{
    if (!KDES().decrypt(QString::fromStdString(std::string(buildkeys::kPluginKey)), bytes))
        return std::nullopt;
    return parseBoundedDom(bytes);
}

bool isListFor(const KPluginEnv& env, const QDomElement& root)
{
    return root.tagName().compare(QLatin1String("plugins"), Qt::CaseInsensitive) == 0
           && env.matchDistribNumber(root.attribute(QStringLiteral("include_dictnum")).trimmed(),
                                     root.attribute(QStringLiteral("exclude_dictnum")).trimmed());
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
    const std::optional<QDomDocument> document = loadEncryptedXml(body);
    if (!document || !isListFor(env, document->documentElement()))
        return std::nullopt;
    return _doParseConfig(document->documentElement());
}

std::optional<KPluginInfo> readPluginAttr(const QString& dir)
{
    const std::optional<QDomDocument> document =
        loadEncryptedXml(readPluginFile(dir + u'/' + kAttributeFileName));
    if (!document)
        return std::nullopt;
    KPluginInfo record;
    parsePluginAttr(document->documentElement(), record);
    return record;
}

} // namespace crux
