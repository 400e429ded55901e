#include "product/plugins/publisher.h"

#include <crux/product/des.h>

#include "base/buildkeys.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

namespace crux::test {
namespace {

QByteArray sign(const QByteArray& message)
{
    // The Base64 stands between the second and the third row of dashes.
    const QString base64 = QString(readFile(TEST_PRIVATE_KEY)).section("-----", 2, 2);
    const std::string der = QByteArray::fromBase64(base64.toLatin1()).toStdString();
    CryptoPP::StringStore key(der);
    const CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA256>::Signer signer(key);

    CryptoPP::AutoSeededRandomPool random;
    QByteArray signature(static_cast<int>(signer.SignatureLength()), '\0');
    signer.SignMessage(random, reinterpret_cast<const CryptoPP::byte*>(message.data()),
                       message.size(), reinterpret_cast<CryptoPP::byte*>(signature.data()));
    return signature;
}

QString addonPath(const QString& relative)
{
    return homePath(".local/share/Tallowin/zil/addons/" + relative);
}

} // namespace

QByteArray enciphered(QByteArray xml)
{
    KDES().encrypt(QString::fromStdString(std::string(buildkeys::kPluginKey)), xml);
    return xml;
}

QByteArray withSignature(const QByteArray& body)
{
    return body + sign(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex()).toHex();
}

void becomePluginHost()
{
    writeFile(exePath("cfgs/setup.cfg"),
              "[Version]\nMajorVersion=1\nFirstVersion=5\nSecondVersion=0\nVersion=0\n");
    writeFile(exePath("cfgs/oem.ini"), "[Setup]\nPipeNumber=1001\n");
    QCoreApplication::setApplicationName("zil");
}

QString listPath(const QString& application, const QString& version)
{
    return addonPath(QString("list/win-i386/%1/%2/plugin.plg").arg(version, application));
}

QString poolPath(const QString& relative)
{
    return addonPath("pool/win-i386/" + relative);
}

QString publishList(const QByteArray& entries, const QString& path)
{
    return writeFile(path, withSignature(enciphered("<plugins>" + entries + "</plugins>")));
}

} // namespace crux::test
