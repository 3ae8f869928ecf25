// Replays the inputs the RTF fuzz target found (tests/rtf/fuzz/regressions/) and the seeds it
// started from: each one is read to its end, soon, into a sound document.
#include "fuzz/RtfFuzzHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(RtfFuzzRegressions, FoundInputsAndSeedsReadSoundly) {
    const QString source = qEnvironmentVariable("CORVANTH_SOURCE_DIR", QStringLiteral("."));
    int inputs = 0;
    for (const char* sub : {"tests/rtf/fuzz/regressions", "tests/rtf/fuzz/seeds"}) {
        const QDir folder(source + QLatin1Char('/') + QLatin1String(sub));
        if (!folder.exists())
            continue; // no finding kept yet
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files)) {
            SCOPED_TRACE(entry.fileName().toStdString());
            QFile file(entry.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray input = file.readAll();
            ASSERT_LE(input.size(), corvanth::rtf::fuzz::kMaxInput);
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(corvanth::rtf::fuzz::readAndCheck(input).toStdString(), "");
            EXPECT_LT(timer.elapsed(), 2000) << "ms";
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 4);
}

} // namespace
