// The compiled-in pictures: every one the windows ask for is there, at its size.
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A failed load is reported but does not end the test: the null picture goes back to the caller,
// where its size of 0 by 0 fails the size check too.
QImage load(const QString& path) {
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    return image;
}

void expectSize(const QString& path, int width, int height) {
    const QImage image = load(path);
    EXPECT_EQ(image.width(), width) << path.toStdString();
    EXPECT_EQ(image.height(), height) << path.toStdString();
}

// The mean colour of the opaque part of a picture.
QColor meanColour(const QImage& image) {
    double r = 0, g = 0, b = 0, n = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            // Pixels less than about half opaque are left out, since their colour is hardly seen
            // but would shift the mean.
            if (c.alpha() < 128)
                continue;
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    // Without an opaque pixel there is nothing to divide by. The invalid colour has zero
    // components, so the blue comparisons fail.
    return n == 0 ? QColor() : QColor(int(r / n), int(g / n), int(b / n));
}

} // namespace

TEST(Resources, IconsAndFaces) {
    expectSize(":/images/VELKICON.png", 32, 32);
    expectSize(":/images/DARKBLUE.png", 32, 32);
    expectSize(":/images/Faces.png", 80, 66);
    const QColor darkBlue = meanColour(load(":/images/DARKBLUE.png"));
    // A mean of red 10, green 20 and blue 100 passes: 100 is above both 50 and 40, and the
    // lightness, (100 + 10) / 2 = 55, is below 110.
    EXPECT_GT(darkBlue.blue(), darkBlue.red() + 40);
    EXPECT_GT(darkBlue.blue(), darkBlue.green() + 20);
    EXPECT_LT(darkBlue.lightness(), 110);
}

TEST(Resources, ToolBarImagesByNumber) {
    const int numbers[] = {1, 2, 5, 6, 34, 35, 63, 70, 82, 90, 98, 100, 120, 121, 126, 127, 128};
    for (int n : numbers)
        expectSize(QString(":/images/toolbar/%1.png").arg(n), 24, 24);
    // With every listed picture loaded above, equal counts mean that the folder holds no others; a
    // new picture has to be added to the list.
    EXPECT_EQ(QDir(":/images/toolbar").entryList(QDir::Files).size(), std::size(numbers));
}

TEST(Resources, DownloadAnimationTurns) {
    QImage previous;
    for (int frame = 1; frame <= 25; ++frame) {
        // Frame numbers are padded to two digits, so frame 1 is 01.png.
        const QString path = QString(":/images/download/%1.png").arg(frame, 2, 10, QChar('0'));
        const QImage image = load(path).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(32, 32)) << path.toStdString();
        // The first frame has none before it. Both pictures are in ARGB32, so a mere difference in
        // storage format cannot pass for movement.
        if (!previous.isNull()) {
            EXPECT_NE(image, previous) << path.toStdString() << " repeats the frame before it";
        }
        previous = image;
    }
    EXPECT_EQ(QDir(":/images/download").entryList(QDir::Files).size(), 25);
}

// The folders carry a README in the source tree; it must stay out of the program.
TEST(Resources, ReadmeFilesAreNotCompiledIn) {
    const QString source = qEnvironmentVariable("CORVANTH_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty()) << "run through CTest";
    for (const char* folder : {"dialogs", "menus", "help"}) {
        // The file must exist in the source tree, or its absence from the resources would prove
        // nothing.
        EXPECT_TRUE(QFile::exists(QString("%1/resources/%2/README.md").arg(source, folder)));
        EXPECT_FALSE(QFile::exists(QString(":/%1/README.md").arg(folder))) << folder;
    }
}
