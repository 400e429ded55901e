#include <crux/product/cryptconfigsreader.h>

#include "base/buildkeys.h"
#include "base/ecb.h"

#include <QStringList>

#include <cryptopp/aes.h>

#include <algorithm>

namespace crux {
namespace {

using CryptoPP::AES;

constexpr int kBlockSize = AES::BLOCKSIZE;

QByteArray upToFirstZero(const QByteArray& bytes)
{
    return QByteArray(bytes.constData());
}

QString encryptName(const QString& name)
{
    QByteArray blocks = upToFirstZero(name.toUtf8());
    if (blocks.isEmpty())
        return {};
    const int padding = kBlockSize - blocks.size() % kBlockSize;
    blocks.append(padding, static_cast<char>(padding));
    processBlocks<AES::Encryption>(buildkeys::kConfigKey, blocks);
    QByteArray text = blocks.toBase64();
    return QString::fromLatin1(text.replace('+', '_').replace('/', '-').replace('=', '.'));
}

// Empty unless `text` is whole groups of Base64. A '=' that is not padding counts as zero bits.
QByteArray decodeBase64(QByteArray text)
{
    const auto isPadding = [](char character) { return character == '='; };
    const auto padding = std::find_if_not(text.crbegin(), text.crend(), isPadding) - text.crbegin();
    if (text.size() % 4 != 0 || padding > 2)
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(text.replace('=', 'A'),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? bytes.decoded.chopped(static_cast<int>(padding)) : QByteArray();
}

// Never null, so that an entry which cannot be deciphered still counts as present.
QString decryptText(const QString& stored)
{
    QByteArray text = upToFirstZero(stored.toUtf8());
    QByteArray blocks = decodeBase64(text.replace('_', '+').replace('-', '/').replace('.', '='));
    if (blocks.isEmpty() || blocks.size() % kBlockSize != 0)
        return QStringLiteral("");

    processBlocks<AES::Decryption>(buildkeys::kConfigKey, blocks);
    blocks.chop(static_cast<unsigned char>(blocks.back()));
    const QString result = QString::fromUtf8(blocks.constData());
    return result.isNull() ? QStringLiteral("") : result;
}

QVariant decryptValue(const QVariant& stored)
{
    QStringList texts = stored.toStringList();
    std::transform(texts.begin(), texts.end(), texts.begin(), decryptText);
    if (texts.isEmpty())
        return {};
    return texts.size() == 1 ? QVariant(texts.first()) : QVariant(texts);
}

} // namespace

KCryptConfigsReader::KCryptConfigsReader(const QString& file, const QString& group)
    : KConfigsReader(file, group)
{}

KCryptConfigsReader::~KCryptConfigsReader() = default;

QVariant KCryptConfigsReader::value(const QString& key, const QString& section)
{
    return decryptValue(KConfigsReader::value(encryptName(key), section));
}

QVariantList KCryptConfigsReader::array(const QString& key, const QString& section)
{
    QVariantList elements = storedArray(key, section, encryptName);
    std::transform(elements.begin(), elements.end(), elements.begin(), decryptValue);
    return elements;
}

} // namespace crux
