// The program's icon as the desktop shows it: the pictures drawn from the scalable icon at each
// size of the hicolor theme, and the drawing itself true to the program's own artwork (the
// emblem of resources/images/VELKICON.png, which its windows show).
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

QImage load(const QString& path) {
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The mean difference of two pictures of one size over every channel of every pixel, 0 to 1.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * 255 * a.width() * a.height());
}

QString iconAt(int size) {
    return QStringLiteral(CORVANTH_ICON_DIR "/%1x%1/" CORVANTH_APP_ID ".png").arg(size);
}

TEST(Icons, EachSizeOfTheThemeIsDrawn) {
    for (const int size : {CORVANTH_ICON_SIZES}) {
        const QImage icon = load(iconAt(size));
        ASSERT_FALSE(icon.isNull()) << iconAt(size).toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        // Transparent round the rounded square's corners, opaque in its middle.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
    }
}

TEST(Icons, TheScalableIconIsTheProgramsEmblem) {
    const QString source = QStringLiteral(CORVANTH_SOURCE_DIR "/resources/images/");
    const QImage emblem = load(source + "VELKICON.png");
    const QImage other = load(source + "DARKBLUE.png"); // the same emblem in other colours
    const QImage drawn = load(iconAt(32));
    ASSERT_FALSE(emblem.isNull());
    ASSERT_FALSE(other.isNull());
    ASSERT_EQ(drawn.size(), emblem.size());
    // Two renderers' edges differ a little; a colour or a shape of its own differs much more.
    EXPECT_LT(meanDifference(drawn, emblem), 0.015);
    EXPECT_GT(meanDifference(drawn, other), 0.15);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
