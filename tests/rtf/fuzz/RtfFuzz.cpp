// The libFuzzer target for the RTF reader. Run with -max_len=1048576 and a -timeout: an input
// that takes longer than the timeout counts as a hang.
#include "RtfFuzzHarness.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Documents need a GUI application for their fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(corvanth::rtf::fuzz::kMaxInput))
        return -1;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString fault = corvanth::rtf::fuzz::readAndCheck(input);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "unsound document: %s\n", fault.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
