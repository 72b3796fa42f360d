// Word pictures are the emoji drawn on white, the same bytes every time, and nothing for a
// character the emoji font does not draw.
#include "WordPicture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/ui/Jpeg.h"

namespace velmora::tools {
namespace {

// Fonts need a QGuiApplication and a process may hold only one, so each test calls this and the
// first call creates it. Qt keeps references to argc and argv, which is why they are static as
// well.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "lesson_pictures_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

TEST(WordPictureTest, AppleIsRedInTheMiddleAndWhiteAtTheCorners) {
    App();
    const QImage picture = DrawEmoji(QString::fromUtf8("\xF0\x9F\x8D\x8E"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(kWordPictureSize, kWordPictureSize));
    // Samples the point (150, 180), a little below the centre.
    const QColor middle = picture.pixelColor(kWordPictureSize / 2, kWordPictureSize * 3 / 5);
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.green(), 100);
    // Both points lie two pixels in from their edges: 2 from the top left, and 297 where the last
    // index is 299.
    for (const QPoint corner : {QPoint(2, 2), QPoint(kWordPictureSize - 3, kWordPictureSize - 3)})
        EXPECT_EQ(picture.pixelColor(corner), QColor(Qt::white));
}

TEST(WordPictureTest, JpegIsTheSameEveryTimeAndDecodes) {
    App();
    const QString dog = QString::fromUtf8("\xF0\x9F\x90\x95");
    const QByteArray first = WordPictureJpeg(DrawEmoji(dog));
    // The dog is drawn afresh for the second call, so drawing and encoding must both be
    // repeatable.
    EXPECT_EQ(first, WordPictureJpeg(DrawEmoji(dog)));
    const QImage decoded = ui::DecodeJpeg(first);
    EXPECT_EQ(decoded.size(), QSize(kWordPictureSize, kWordPictureSize));
}

TEST(WordPictureTest, NoPictureWithoutAnEmojiGlyph) {
    App();
    EXPECT_TRUE(DrawEmoji(QString()).isNull());
    // An ordinary kana must be refused here, not drawn with some other font.
    EXPECT_TRUE(DrawEmoji(QStringLiteral("あ")).isNull());
}

}  // namespace
}  // namespace velmora::tools
