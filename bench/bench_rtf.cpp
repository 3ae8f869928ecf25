// The RTF reader on a long memo of one paragraph with many format runs (the shape that a
// citation pasted from a word processor takes): read into a document, and read and laid out
// at the width of a citation field.
#include "ManyRunsMemo.h"
#include "rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

using corvanth::rtf::samples::manyRunsMemo;

void BM_ReadManyRunsMemo(benchmark::State& state) {
    const QByteArray rtf = manyRunsMemo();
    for (auto _ : state) {
        QTextDocument document;
        corvanth::rtf::fillDocument(document, rtf);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadManyRunsMemo)->Unit(benchmark::kMillisecond);

void BM_ReadAndLayOutManyRunsMemo(benchmark::State& state) {
    const QByteArray rtf = manyRunsMemo();
    for (auto _ : state) {
        QTextDocument document;
        document.setTextWidth(480);
        corvanth::rtf::fillDocument(document, rtf);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}
BENCHMARK(BM_ReadAndLayOutManyRunsMemo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
