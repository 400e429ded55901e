#pragma once

// The forms of the values that hold no further values, as readBoundedVariant's walk meets them.
// Qt reads most of them within the bytes they take; some it reads as they claim, and those the
// walk looks over first: claims of more elements than the bytes could hold, for which Qt would
// reserve room at once; images, which decode to many times their size; and anything that would
// make Qt open a file or call an address that the bytes name.

#include "base/values/imagebudget.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <optional>

namespace crux {

/// Looks over the forms of the values in one serialised value. One walk, one thread.
class ValueForms
{
public:
    /// Of the value in `bytes`, which must outlive the object, in the stream form of `version`.
    ValueForms(const QByteArray& bytes, QDataStream::Version version);

    /// Whether Qt may read a value of `type` whose form starts at `offset` of the bytes: a type
    /// that it reads within bounds, a type of the host's own that is registered in this process,
    /// or one whose form was looked over here and passed. Types that Qt never writes do not pass.
    bool allows(int type, qint64 offset);

    /// Whether `allows` refused a form only because this is not the thread of a QGuiApplication,
    /// where alone Qt makes pixmaps, bitmaps, icons and cursors: the form itself passed.
    bool refusedForWantOfAGui() const { return m_wantedAGui; }

    /// The bytes for Qt to read once every form has passed: those given, except where a form
    /// holds what is true only in the process that wrote it, such as a curve's function, which
    /// is rebuilt for this process.
    const QByteArray& bytesToRead() const { return m_rebuilt; }

private:
    Q_DISABLE_COPY_MOVE(ValueForms)

    bool since(QDataStream::Version version) const { return m_version >= version; }

    bool allowsTime(QDataStream& form);
    bool allowsCurve(QDataStream& form);
    bool allowsCbor(QDataStream& form);
    bool allowsPaintForm(int type, QDataStream& form);

    bool takeImage(QDataStream& form, bool* isNull = nullptr);
    bool takeInnerImage(QDataStream& form, bool* isNull = nullptr);
    bool takeBrush(QDataStream& form);
    bool takeGradient(QDataStream& form);
    bool takePen(QDataStream& form);
    bool takePalette(QDataStream& form);
    bool takeFont(QDataStream& form);
    bool takeIcon(QDataStream& form);
    bool takeIconEntries(QDataStream& form);
    bool takeCursor(QDataStream& form);
    bool takeRegion(QDataStream& form);
    bool mayMakePixmaps();

    QIODevice& deviceAt(qint64 offset);
    void replace(qint64 offset, const QByteArray& piece);

    const QByteArray& m_bytes;
    QByteArray m_rebuilt;
    std::optional<QBuffer> m_device; // made when a form is first looked over
    const QDataStream::Version m_version;
    ImageBudget m_images;
    bool m_wantedAGui = false;
};

/// Whether Qt, reading as many elements as the stream claims next, could find them in its bytes
/// when each takes at least `leastElementSize`. Reads nothing.
bool claimFits(QDataStream& form, qint64 leastElementSize);

} // namespace crux
