#include "compat/registry/registrybase.h"

#include "base/comobject.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>

namespace crux {
namespace {

// Beyond this, the Base64 text would come near the size limit of Qt's containers.
constexpr DWORD kMaxBinaryLength = 512 << 20;

// Base64 characters are packed two to a unit by taking their bytes for a text.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

bool isBase64Digit(char digit)
{
    return (digit >= 'A' && digit <= 'Z') || (digit >= 'a' && digit <= 'z')
           || (digit >= '0' && digit <= '9') || digit == '+' || digit == '/';
}

} // namespace

HRESULT KRegistryBase::QueryInterface(const GUID&, void**)
{
    return E_NOTIMPL;
}

HRESULT KRegistryBase::SetInt(HKEY key, const WCHAR* name, int value)
{
    return SetString(key, name, QString::number(value).toStdU16String().c_str());
}

int KRegistryBase::GetInt(HKEY key, const WCHAR* name, HRESULT* status)
{
    HRESULT found = E_FAIL;
    const QStringView text = GetString(key, name, &found);
    setOptional(status, found);
    return SUCCEEDED(found) ? text.toString().toInt() : 0;
}

HRESULT KRegistryBase::SetBinary(HKEY key, const WCHAR* name, const std::uint8_t* bytes,
                                 const DWORD* length)
{
    if (!bytes || !length || *length > kMaxBinaryLength)
        throw MbxException{"mbx - encode error", E_INVALIDARG};
    const QByteArray digits =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<int>(*length))
            .toBase64();
    mbx::lw_wstring text(digits.size() / sizeof(WCHAR), u'\0');
    std::memcpy(text.data(), digits.data(), digits.size());
    return SetString(key, name, text.c_str());
}

void KRegistryBase::decodeBinary(QStringView text, std::uint8_t* buffer, DWORD* length)
{
    if (text.size() % 2 != 0)
        throw MbxException{"mbx - decode error", E_INVALIDARG};
    QByteArray digits(reinterpret_cast<const char*>(text.data()), 2 * text.length());
    // Padding, and whatever else is no digit, stands for six zero bits.
    std::replace_if(digits.begin(), digits.end(), std::not_fn(isBase64Digit), 'A');
    const QByteArray bytes = QByteArray::fromBase64(digits);
    if (buffer)
        std::copy(bytes.begin(), bytes.end(), buffer);
    setOptional(length, bytes.size());
}

} // namespace crux
