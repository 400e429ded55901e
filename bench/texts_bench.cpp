/*
 * Compares cached translation and the loading of a translation file with what Qt does itself. A TS
 * file is generated from texts(), compiled with lrelease and installed in the application once, on
 * the first call of hasTranslator(). The lookups then ask for those same texts, and the loading
 * benchmarks read the compiled file again from the home path.
 */
#include "comparison.h"

#include <crux/runtime/cachedtr.h>
#include <crux/runtime/translators.h>

#include "support/scratch.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTranslator>

namespace crux::bench {
namespace {

constexpr int kTextCount = 256;
// The generated file and the lookups both use this context; a lookup under another name would find
// no translation.
constexpr char kContext[] = "MainWindow";

const QByteArrayList& texts()
{
    static const QByteArrayList all = [] {
        QByteArrayList list;
        for (int index = 0; index < kTextCount; ++index)
            list << (index % 2 ? "Open " : "Save the document as number ")
                        + QByteArray::number(index);
        return list;
    }();
    return all;
}

bool installTranslator()
{
    QByteArray source = QByteArray(R"(<TS language="de"><context><name>)") + kContext + "</name>";
    for (const QByteArray& text : texts()) {
        // The texts hold only letters, digits and spaces, so they need no XML escaping. "Open 1"
        // is translated as "OPEN 1".
        source += "<message><source>" + text + "</source><translation>" + text.toUpper()
                  + "</translation></message>";
    }
    const QString ts = test::writeFile(test::homePath("bench.ts"), source + "</context></TS>");
    QProcess::execute(LRELEASE, {"-silent", ts});
    // Installing a translator does not pass ownership to Qt; the application deletes this one as
    // its child.
    auto* translator = new QTranslator(QCoreApplication::instance());
    return translator->load("bench", test::homePath())
           && QCoreApplication::installTranslator(translator);
}

bool hasTranslator()
{
    // A failure is remembered as well, so the file is compiled at most once in a process.
    static const bool installed = installTranslator();
    return installed;
}

template <auto translate>
void translateEachText(benchmark::State& state)
{
    if (!hasTranslator())
        state.SkipWithError("The translation did not load");
    cycleThrough(state, texts(), [](const QByteArray& text) {
        return translate(kContext, text.constData(), nullptr, -1);
    });
}

// The whole file is read and checked before Qt sees it; Qt maps the file, and reads only its
// block headers.
void ourLoad(benchmark::State& state)
{
    if (!hasTranslator())
        state.SkipWithError("The translation did not load");
    // After SkipWithError this loop runs no iteration, so nothing is timed without the file.
    for ([[maybe_unused]] auto iteration : state) {
        KTranslator translator;
        translator.appendTrans(test::homePath(), {"bench"});
        benchmark::DoNotOptimize(translator.isEmpty());
    }
}

void peerLoad(benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state) {
        QTranslator translator;
        benchmark::DoNotOptimize(translator.load("bench", test::homePath()));
    }
}

const Comparison loading("loading a translation file", ourLoad, "QTranslator::load", peerLoad, 1.0);

const Comparison translation("cached translation", translateEachText<kCachedTr>,
                             "QCoreApplication::translate",
                             translateEachText<QCoreApplication::translate>, 0.3);

} // namespace
} // namespace crux::bench
