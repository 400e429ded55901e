#pragma once

// Every kind of value that a Qt desktop program stores, for the tests of each way in which the
// library reads and writes values: Core and Gui types, nested lists and maps, a host's registered
// type, and times in zones of every form that Qt gives them.
//
//     registerHostType();
//     for (const ValueKind& kind : valueKinds(QDataStream::Qt_5_12))
//         EXPECT_EQ(comparable(readBack(kind.make())), comparable(kind.make())) << kind.name;
//
// The kinds can be listed anywhere; values of Gui's types need a QGuiApplication to be made.

#include <QColor>
#include <QDataStream>
#include <QPixmap>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace crux::test {

/// A host's own type, which Qt streams through the operators that the host registers.
struct HostPoint {
    qint32 x = 0;
    qint32 y = 0;
};

QDataStream& operator<<(QDataStream& stream, const HostPoint& point);
QDataStream& operator>>(QDataStream& stream, HostPoint& point);

/// Registers HostPoint with its stream operators, as a host would, under the name "HostPoint".
void registerHostType();

struct ValueKind {
    QString name; ///< of letters, digits and "_" alone
    std::function<QVariant()> make;
};

/// Every kind whose value Qt reads back as it wrote it in the stream form of `version`: Qt reads
/// a zone of a fixed offset from 5.6 on, and a spline's points from 5.13 on. Zones that this
/// system lacks are left out; `zoneIdsOfEveryForm` names them all.
std::vector<ValueKind> valueKinds(QDataStream::Version version = QDataStream::Qt_5_12);

/// The zone ids of every form that a stored time may name: the system's own "Etc/UTC", backward
/// links, the "Etc/" zones, POSIX-style names and renamed zones, which Qt does not list as
/// available, and ordinary ones.
const QStringList& zoneIdsOfEveryForm();

/// A pixmap of `width` by `height` in `color`, with a line across it.
QPixmap pixmapOf(int width, int height, QColor color);

/// Whether the address of a curve's function is compared. Plain Qt reads a curve with the address
/// that it had in the process that wrote it, which means nothing in any other.
enum class CurveFunctions { Compared, Ignored };

/// What Qt writes for `value` in the form of `version`, by which values that Qt cannot compare
/// are compared. A bitmap, which Qt packs anew when it reads one, compares by its pixels.
QByteArray comparable(const QVariant& value,
                      QDataStream::Version version = QDataStream::Qt_DefaultCompiledVersion,
                      CurveFunctions functions = CurveFunctions::Compared);

} // namespace crux::test

Q_DECLARE_METATYPE(crux::test::HostPoint)
