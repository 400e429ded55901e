// The input is one serialised value, read in a process with a GUI, where images, pens, brushes,
// palettes, icons, cursors, regions and curves are all made. Its first byte picks the stream form:
// 0 the value cache's, 1 that of a time in a settings file, 2 that of any other value there, and
// the others each version that Qt 4 and 5 write.

#include "fuzzing.h"

#include "base/values/boundedvariant.h"

#include <QGuiApplication>

#include <iterator>

namespace {

constexpr QDataStream::Version kVersions[] = {
    QDataStream::Qt_5_12, QDataStream::Qt_5_6,  QDataStream::Qt_4_0,  QDataStream::Qt_4_2,
    QDataStream::Qt_4_3,  QDataStream::Qt_4_4,  QDataStream::Qt_4_5,  QDataStream::Qt_4_6,
    QDataStream::Qt_5_0,  QDataStream::Qt_5_1,  QDataStream::Qt_5_2,  QDataStream::Qt_5_4,
    QDataStream::Qt_5_5,  QDataStream::Qt_5_7,  QDataStream::Qt_5_10, QDataStream::Qt_5_11,
    QDataStream::Qt_5_13, QDataStream::Qt_5_15,
};

QByteArray written(const QVariant& value, QDataStream::Version version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << value;
    return bytes;
}

} // namespace

// What the font configuration and the offscreen platform keep for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libqoffscreen.so\n";
}

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    // Never destroyed: the offscreen platform leaves its screens behind when it goes.
    static int argc = 1;
    static char name[] = "values_fuzzer";
    static char* argv[] = {name, nullptr};
    [[maybe_unused]] static const auto* const app = new QGuiApplication(argc, argv);

    if (input.isEmpty())
        return;
    const QDataStream::Version version = kVersions[quint8(input[0]) % std::size(kVersions)];
    const std::optional<QVariant> read = readBoundedVariant(input.mid(1), version);
    if (!read || !read->isValid())
        return;
    // What was read is written in the same form, so it passes the check again.
    const std::optional<QVariant> again = readBoundedVariant(written(*read, version), version);
    require(again && again->isValid(), "a value that was read reads again after it is written");
}
