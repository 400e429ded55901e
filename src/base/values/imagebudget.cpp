/*
 * Walks a PNG file chunk by chunk and adds up what decoding it could cost, without inflating
 * anything. The header gives the pixel cost, and later compressed text or profile chunks add their
 * worst case. The sum is charged once, at the end chunk, to a budget that the images of one value
 * share, so a refused file leaves it unchanged.
 */
#include "base/values/imagebudget.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>

namespace crux {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureSize = sizeof(kPngSignature) - 1;
constexpr qint64 kChecksumSize = 4;
constexpr quint32 kHeaderSize = 13;
constexpr int kWideSamples = 16;
constexpr qint64 kBytesPerPixel = 4;
constexpr qint64 kBytesPerWidePixel = 8;
// Deflate gives at most this many bytes for each byte it reads.
constexpr qint64 kMaxInflation = 1032;

bool isChunk(const char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Chunks that libpng inflates as it reads the header, before the pixels.
bool isCompressedText(const char* type)
{
    return isChunk(type, "zTXt") || isChunk(type, "iTXt") || isChunk(type, "iCCP");
}

// What the pixels of a file with this header cost once decoded; -1 when it is no header.
qint64 pixelCost(QDataStream& stream, quint32 length)
{
    quint32 width = 0;
    quint32 height = 0;
    quint8 sampleBits = 0;
    stream >> width >> height >> sampleBits;
    if (length != kHeaderSize || stream.status() != QDataStream::Ok)
        return -1;
    stream.skipRawData(int(kHeaderSize) - 9);
    const qint64 bytesPerPixel = sampleBits == kWideSamples ? kBytesPerWidePixel : kBytesPerPixel;
    const quint64 pixels = quint64{width} * height;
    // Two 32-bit sides multiply within 64 bits, but the bytes per pixel could overflow them, so
    // the limit is divided instead. The cap leaves qint64 room for inflation costs.
    constexpr quint64 kBeyondAnyBudget = quint64{1} << 60;
    return pixels > kBeyondAnyBudget / bytesPerPixel ? qint64{kBeyondAnyBudget}
                                                     : qint64(pixels) * bytesPerPixel;
}

} // namespace

ImageBudget::ImageBudget(qint64 valueSize) : m_left(kImageFloor + kDecodedPerStoredByte * valueSize)
{}

bool ImageBudget::takePng(QDataStream& stream)
{
    QIODevice& device = *stream.device();
    const qint64 start = device.pos();
    char signature[kSignatureSize];
    if (stream.readRawData(signature, kSignatureSize) != kSignatureSize
        || std::memcmp(signature, kPngSignature, kSignatureSize) != 0) {
        return false;
    }
    qint64 cost = 0;
    for (bool first = true;; first = false) {
        quint32 length = 0;
        char type[4];
        stream >> length;
        // kChecksumSize is 64 bits wide, so a length near 2^32 cannot wrap the sum and pass.
        if (stream.readRawData(type, 4) != 4 || length + kChecksumSize > device.bytesAvailable())
            return false;
        // Refuses a file whose header is not first, and a second header later on.
        if (first != isChunk(type, "IHDR"))
            return false;
        if (first) {
            cost = pixelCost(stream, length);
            if (cost < 0)
                return false;
        } else {
            if (isCompressedText(type))
                cost += kMaxInflation * length;
            stream.skipRawData(int(length));
        }
        stream.skipRawData(kChecksumSize);
        if (isChunk(type, "IEND"))
            return spend(cost, device.pos() - start);
    }
}

bool ImageBudget::spend(qint64 decoded, qint64 stored)
{
    // Two 7680x4320 images at four bytes a pixel cost 265,420,800 bytes, so both fit only if the
    // value stores at least 2,050,048 bytes.
    if (decoded > kImageFloor + kDecodedPerStoredByte * stored || decoded > m_left)
        return false;
    m_left -= decoded;
    return true;
}

} // namespace crux
