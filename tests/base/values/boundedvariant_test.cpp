#include "base/values/boundedvariant.h"

#include "base/bounds.h"

#include "support/testing.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QUrl>

#include <new>

namespace crux {
namespace {

constexpr auto kVersion = QDataStream::Qt_5_12;
// Qt 4's form has no null flags, and numbers some types differently.
constexpr auto kQt4 = QDataStream::Qt_4_0;

using test::streamed;
using test::streamedIn;

// `levels` copies of `opening` around the number 7.
QByteArray nested(const QByteArray& opening, int levels, QDataStream::Version version = kVersion)
{
    return opening.repeated(levels) + streamedIn(version, QVariant(7));
}

void expectBoundAt(const QByteArray& opening, QDataStream::Version version)
{
    SCOPED_TRACE(opening.toHex().constData());
    const std::optional<QVariant> deepest =
        readBoundedVariant(nested(opening, kMaxNestingDepth, version), version);
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest->isValid());
    EXPECT_FALSE(readBoundedVariant(nested(opening, kMaxNestingDepth + 1, version), version));
}

struct Host {
    qint32 number = 0;
};

QDataStream& operator<<(QDataStream& stream, const Host& host)
{
    return stream << host.number;
}

QDataStream& operator>>(QDataStream& stream, Host& host)
{
    return stream >> host.number;
}

struct Unstreamable {
    qint32 number = 0;
};

// A value whose reading finds the memory short at the given read of it, as the whole of a large
// value may not fit where each of its pieces did.
struct Hungry {
    static inline int readsLeft = 0;
};

QDataStream& operator<<(QDataStream& stream, const Hungry&)
{
    return stream << qint32{0};
}

QDataStream& operator>>(QDataStream& stream, Hungry&)
{
    if (--Hungry::readsLeft < 0)
        throw std::bad_alloc();
    qint32 number = 0;
    return stream >> number;
}

} // namespace
} // namespace crux

Q_DECLARE_METATYPE(crux::Host)
Q_DECLARE_METATYPE(crux::Unstreamable)
Q_DECLARE_METATYPE(crux::Hungry)

namespace crux {
namespace {

TEST(BoundedVariant, ValuesOfEveryKindAreReadAsQtWroteThem)
{
    QImage image(2, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QVariantMap value{
        {"list", QVariantList{1, "two", QByteArray("\0three", 6), QVariant(), QDate(2020, 2, 29)}},
        {"hash", QVariantHash{{"strings", QStringList{"a", "b"}}, {"url", QUrl("https://x.y/")}}},
        {"empty", QVariantList()},
        {"double", 0.5},
        {"image", image},
        {"color", QColor(1, 2, 3)},
    };
    for (const QDataStream::Version version : {kQt4, kVersion}) {
        const std::optional<QVariant> read =
            readBoundedVariant(streamedIn(version, QVariant(value)), version);
        ASSERT_TRUE(read) << version;
        EXPECT_EQ(*read, value) << version;
    }
}

TEST(BoundedVariant, ListsAndMapsNestedBeyondTheBoundAreRefused)
{
    const quint32 one = 1;
    const quint8 notNull = 0;
    const QByteArray named = "QVariantMap";
    const QByteArray openings[] = {
        streamed(quint32{QMetaType::QVariantList}, notNull, one),
        streamed(quint32{QMetaType::QVariantMap}, notNull, one, QString("key")),
        streamed(quint32{QMetaType::QVariantHash}, notNull, one, QString()),
        streamed(quint32{QMetaType::User}, notNull, named, one, QString("key")),
        streamed(quint32{QMetaType::QVariant}, notNull),
        // A text format, whose properties are values by number.
        streamed(quint32{QMetaType::QTextFormat}, notNull, qint32{1}, one, qint32{0x2000}),
    };
    for (const QByteArray& opening : openings)
        expectBoundAt(opening, kVersion);

    constexpr quint32 kQt4User = 127;
    constexpr quint32 kQt4Variant = 138;
    const QByteArray qt4Openings[] = {
        streamedIn(kQt4, quint32{QMetaType::QVariantList}, one),
        streamedIn(kQt4, quint32{QMetaType::QVariantMap}, one, QString("key")),
        streamedIn(kQt4, kQt4User, named, one, QString("key")),
        streamedIn(kQt4, kQt4Variant),
        // No value, for which Qt 4 wrote an empty text, then a list.
        streamedIn(kQt4, quint32{QMetaType::QVariantList}, quint32{2}, quint32{0}, QString()),
    };
    for (const QByteArray& opening : qt4Openings)
        expectBoundAt(opening, kQt4);
}

TEST(BoundedVariant, WhatTheCheckDoesNotFollowIsRefused)
{
    const quint8 notNull = 0;
    const QByteArray cases[] = {
        streamed(quint32{QMetaType::User - 1}, notNull, qint32{7}),
        // A host's type by number, which Qt never writes: it names them.
        streamed(quint32{QMetaType::User + 1}, notNull, qint32{7}),
        // Claims that no bytes could hold, for which Qt would reserve room at once.
        streamed(quint32{QMetaType::QVariantList}, notNull, quint32{0x10000000}, QVariant(7)),
        streamed(quint32{QMetaType::QVariantMap}, notNull, quint32{2}, QString(), QVariant(7)),
        streamed(quint32{QMetaType::QStringList}, notNull, quint32{0x10000000}, QString()),
        streamed(quint32{QMetaType::QTextFormat}, notNull, qint32{1}, quint32{0x10000000}),
        // Qt reads on after a key of half a character, and sets the status aside in a list.
        streamed(quint32{QMetaType::QVariantMap}, notNull, quint32{1}, quint32{3}) + "abc"
            + streamed(quint32{QMetaType::QVariantList}, notNull, quint32{0x10000000}),
        // Qt would guess the format of an image from its bytes, and try every reader it has.
        streamed(quint32{QMetaType::QImage}, notNull, qint32{1}, QByteArray("<svg/>")),
        // A time in a zone that Qt reads as a null one, and then fails on when it writes it.
        streamed(quint32{QMetaType::QDateTime}, notNull, QDate(2020, 1, 1), QTime(), qint8{-33}),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion)) << bytes.toHex().constData();
}

TEST(BoundedVariant, BytesThatQtRejectsPassAsAnInvalidValue)
{
    const quint8 notNull = 0;
    const QByteArray cases[] = {
        streamed(QVariant(QDate(2020, 2, 29))).chopped(1),
        streamed(quint32{QMetaType::User}, notNull, QByteArray("NoSuchType"), qint32{7}),
        streamed(QVariant(QVariantList{1, 2})).chopped(2),
    };
    for (const QByteArray& bytes : cases) {
        const std::optional<QVariant> read = readBoundedVariant(bytes, kVersion);
        ASSERT_TRUE(read) << bytes.toHex().constData();
        EXPECT_FALSE(read->isValid());
    }
}

TEST(BoundedVariant, AHostsOwnTypeIsReadByItsOwnStreamOperator)
{
    qRegisterMetaTypeStreamOperators<Host>("crux::Host");
    qRegisterMetaType<Unstreamable>("crux::Unstreamable");
    const QVariantList value{QVariant::fromValue(Host{7}), QVariantMap{{"k", 8}}};
    for (const QDataStream::Version version : {kQt4, kVersion}) {
        const std::optional<QVariant> read =
            readBoundedVariant(streamedIn(version, QVariant(value)), version);
        ASSERT_TRUE(read) << version;
        ASSERT_EQ(read->toList().size(), 2) << version;
        EXPECT_EQ(read->toList()[0].value<Host>().number, 7) << version;
        EXPECT_EQ(read->toList()[1], value[1]) << version;
    }

    // Known here, but without a stream form: Qt reads nothing of it.
    const std::optional<QVariant> unreadable = readBoundedVariant(
        streamed(quint32{QMetaType::User}, quint8{0}, QByteArray("crux::Unstreamable"), 7),
        kVersion);
    ASSERT_TRUE(unreadable);
    EXPECT_FALSE(unreadable->isValid());
}

// The check reads each piece once, and Qt then the whole value.
TEST(BoundedVariant, RunningOutOfMemoryIsARefusal)
{
    qRegisterMetaTypeStreamOperators<Hungry>("crux::Hungry");
    const QByteArray bytes = streamed(QVariant(QVariantList{7, QVariant::fromValue(Hungry())}));
    for (const int readsLeft : {0, 1}) {
        SCOPED_TRACE(readsLeft);
        Hungry::readsLeft = readsLeft;
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion));
        Hungry::readsLeft = readsLeft;
        EXPECT_EQ(readBoundedVariantWithOutcome(bytes, kVersion).outcome,
                  VariantReading::Outcome::Damaged);
    }
    Hungry::readsLeft = 2;
    EXPECT_TRUE(readBoundedVariant(bytes, kVersion));
}

} // namespace
} // namespace crux
