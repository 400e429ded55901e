#pragma once

// An image in a serialised value is a PNG file, which Qt decodes whole: a few kilobytes of it may
// stand for gigabytes of pixels. So the walk over a value reads each image's header first, and
// the value's ImageBudget says whether Qt may decode it.

#include <QtGlobal>

class QDataStream;

namespace crux {

/// What the images of one serialised value may cost once decoded, and what each of them may.
///
/// Each value may decode kImageFloor bytes of pixels in all, which holds a screenshot of an 8K
/// display at four bytes a pixel (127 MiB), or hundreds of icons of every size. Beyond that, each
/// byte that the value stores buys kDecodedPerStoredByte decoded bytes: a photograph or a busy
/// screen shrinks to a fifth of its pixels or less, so honest images far larger than the floor
/// still fit, while one that compresses better than that and is over the floor does not. An image
/// must also fit the same rule on its own bytes, so that what the rest of the value stores buys
/// no room for a small image of huge size.
///
/// A pixel costs four bytes, or eight at 16 bits a sample, as Qt decodes it; a compressed text or
/// colour profile inside the file costs as much as inflating its bytes could give.
class ImageBudget
{
public:
    static constexpr qint64 kImageFloor = qint64{128} << 20;
    static constexpr qint64 kDecodedPerStoredByte = 64;

    explicit ImageBudget(qint64 valueSize);

    /// Reads the PNG file at the stream's position, without decoding it, and takes its cost from
    /// the budget. False when the file is cut short or not a PNG, or its cost is over budget.
    /// The stream is then past the file, as Qt's reader leaves it.
    bool takePng(QDataStream& stream);

private:
    bool spend(qint64 decoded, qint64 stored);

    qint64 m_left;
};

} // namespace crux
