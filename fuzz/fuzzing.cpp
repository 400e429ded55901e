/*
 * Gives libFuzzer its two entry points: the first prepares the process once, the second passes
 * each input to the target's fuzzOne(), and a property that does not hold aborts, which libFuzzer
 * records as a crash.
 */
#include "fuzzing.h"

#include <crux/runtime/identity.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

void crux::fuzz::require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "Violated: %s\n", property);
        std::abort();
    }
}

extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv)
{
    crux::test::enterScratchInstallation(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    crux::init("Tallowin", "Rudezo", "6.0", "fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    crux::fuzz::fuzzOne(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    return 0;
}
