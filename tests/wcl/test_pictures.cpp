// The program's pictures read ahead on a thread of their own (wcl/Pictures.h): each is handed
// over as the file holds it, once, and everything else is read the usual way.
#include "wcl/Pictures.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <optional>

using namespace corvanth::wcl;

namespace {

QImage asRead(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST(Pictures, ThoseReadAheadAreHandedOverOnceAsTheFilesHoldThem) {
    const QString icon = QStringLiteral(":/images/VELKICON.png");
    const QString tool = QStringLiteral(":/images/toolbar/1.png");
    const QString other = QStringLiteral(":/images/DARKBLUE.png");
    const QString missing = QStringLiteral(":/images/no such picture.png");
    ASSERT_FALSE(asRead(icon).isNull());
    ASSERT_FALSE(asRead(tool).isNull());
    ASSERT_NE(asRead(icon), asRead(other));
    std::optional<PicturesReadAhead> ahead;
    ahead.emplace(QStringList{icon, tool, missing});
    struct Ask {
        const QString& path;
        const char* what;
    };
    // Asked for twice each: the second time is read anew, the same picture.
    for (const Ask& ask : {Ask{tool, "read ahead"}, Ask{other, "not among them"},
                           Ask{icon, "read ahead, asked for later"}, Ask{tool, "asked again"},
                           Ask{icon, "asked again"}}) {
        SCOPED_TRACE(ask.what);
        const QPixmap got = picture(ask.path);
        ASSERT_FALSE(got.isNull());
        EXPECT_EQ(got.toImage().convertToFormat(QImage::Format_ARGB32), asRead(ask.path));
    }
    EXPECT_TRUE(picture(missing).isNull());
    // Ended with pictures nobody asked for: those are read the usual way afterwards.
    ahead.emplace(QStringList{other});
    ahead.reset();
    EXPECT_EQ(picture(other).toImage().convertToFormat(QImage::Format_ARGB32), asRead(other));
}

} // namespace
