// Picture files as a teacher's folder may hold them: headers claiming sizes no lesson picture has,
// pixel data cut short or pointing past the file, and things that are no file at all. Each is a
// broken picture with the class library's error, never a crash, a hang or a raw exception.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "TempFolder.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/testkit/HostilePictures.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

using velmora::testing::TempFolder;

class PictureFilesTest : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureApplication(); }

    QString Write(const std::string& name, const QByteArray& bytes) const {
        const QString path = QString::fromStdString(folder.File(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    TempFolder folder;
};

void PutBigEndian16(QByteArray& data, qsizetype at, int value) {
    data[at] = static_cast<char>((value >> 8) & 0xFF);
    data[at + 1] = static_cast<char>(value & 0xFF);
}

void PutLittleEndian32(QByteArray& data, qsizetype at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) data[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A real 16 × 8 JPEG whose frame header claims width × height.
QByteArray JpegClaiming(int width, int height) {
    QImage picture(16, 8, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    QByteArray data = EncodeJpeg(picture, 90);
    const qsizetype frame = data.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    PutBigEndian16(data, frame + 5, height);
    PutBigEndian16(data, frame + 7, width);
    return data;
}

TEST_F(PictureFilesTest, JpegHeadersClaimingHugePicturesAreRefusedBeforeDecoding) {
    const struct {
        int width, height;
        bool decodes;
    } cases[] = {
        {16, 8, true},
        {2000, 1500, true},  // inside the limits: the missing rows come out grey, but it decodes
        {30000, 30000, false},
        {65535, 65535, false},
        {16384, 16384, false},  // each side allowed, the pixel count not
        {20000, 10, false},
        {10, 0, false},
    };
    for (const auto& c : cases) {
        const QByteArray data = JpegClaiming(c.width, c.height);
        const QString path = Write("claim.jpg", data);
        TJPEGImage jpeg;
        TForm form;
        auto* image = new TImage(&form, QStringLiteral("Img"));
        if (c.decodes) {
            ASSERT_NO_THROW(jpeg.LoadFromFile(path)) << c.width << "x" << c.height;
            EXPECT_EQ(jpeg.Width(), c.width);
            EXPECT_EQ(jpeg.Height(), c.height);
            ASSERT_NO_THROW(image->LoadFromFile(path));
            EXPECT_EQ(image->Picture().Width(), c.width);
        } else {
            EXPECT_THROW(jpeg.LoadFromFile(path), EInvalidGraphic) << c.width << "x" << c.height;
            EXPECT_THROW(DecodeJpeg(data), EInvalidGraphic);
            EXPECT_THROW(image->LoadFromFile(path), EInvalidGraphic);
            EXPECT_TRUE(image->Picture().Empty());
        }
    }
}

TEST_F(PictureFilesTest, CutOrRandomJpegDataIsABrokenPicture) {
    const QByteArray whole = JpegClaiming(16, 8);
    std::mt19937 random(35);
    QByteArray noise("\xFF\xD8", 2);
    for (int k = 0; k < 4000; ++k) noise.append(static_cast<char>(random() & 0xFF));
    const QByteArray cases[] = {whole.left(2), whole.left(20), whole.left(whole.indexOf(QByteArray("\xFF\xDA", 2))),
                                noise};
    for (const QByteArray& data : cases) {
        TJPEGImage jpeg;
        EXPECT_THROW(jpeg.LoadFromFile(Write("cut.jpg", data)), EInvalidGraphic) << data.size() << " bytes";
    }
}

// A progressive picture of many scans takes a pass over the picture per scan: past the limit it is
// refused as a broken one, by the JPEG class and by an image (a tile file holding a JPEG).
TEST_F(PictureFilesTest, AProgressiveJpegOfTooManyScansIsABrokenPicture) {
    const QByteArray few = testkit::ManyScanJpeg(64, 48, kMaxJpegScans / 2);
    const QByteArray many = testkit::ManyScanJpeg(64, 48, 20 * kMaxJpegScans);
    EXPECT_EQ(DecodeJpeg(few).size(), QSize(64, 48)) << "a picture within the limit decodes";
    EXPECT_THROW(DecodeJpeg(many), EInvalidGraphic);
    TJPEGImage jpeg;
    EXPECT_THROW(jpeg.LoadFromFile(Write("many.jpg", many)), EInvalidGraphic);
    TForm form(QStringLiteral("Form"));
    auto* image = new TImage(&form, QStringLiteral("Img"));
    EXPECT_THROW(image->LoadFromFile(Write("many.bmp", many)), EInvalidGraphic);
}

// A real 8 × 6 bitmap with a red pixel at (1, 1), and the offsets of its header fields.
constexpr qsizetype kOffBits = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28;

QByteArray TileBitmap(const std::string& path) {
    TBitmap tile(8, 6);
    tile.Canvas().SetPixel(1, 1, clRed);
    tile.SaveToFile(QString::fromStdString(path));
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    EXPECT_EQ(data.left(2), QByteArray("BM"));
    return data;
}

TEST_F(PictureFilesTest, BitmapHeadersAreCheckedAgainstTheLimitsAndTheFile) {
    const QByteArray tile = TileBitmap(folder.File("0.bmp"));
    const auto patched = [&](qsizetype at, std::uint32_t value) {
        QByteArray data = tile;
        PutLittleEndian32(data, at, value);
        return data;
    };
    QByteArray badBits = tile;
    badBits[kBitCount] = 7;
    QByteArray huge = patched(kWidth, 30000);
    PutLittleEndian32(huge, kHeight, 30000);
    const struct {
        const char* name;
        QByteArray data;
        int redRow;  // the row of the red pixel; -1: a broken picture
    } cases[] = {
        {"as written", tile, 1},
        {"top-down rows", patched(kHeight, static_cast<std::uint32_t>(-6)), 4},
        {"30000 x 30000", huge, -1},
        {"width 100000", patched(kWidth, 100000), -1},
        {"negative width", patched(kWidth, static_cast<std::uint32_t>(-8)), -1},
        {"height of INT_MIN", patched(kHeight, 0x80000000u), -1},
        {"zero height", patched(kHeight, 0), -1},
        {"pixels past the end", patched(kOffBits, 0x00FFFFFFu), -1},
        {"pixels inside the header", patched(kOffBits, 20), -1},
        {"unknown header size", patched(kInfoSize, 9999), -1},
        {"7 bits a pixel", badBits, -1},
        {"cut in the pixels", tile.left(tile.size() - 30), -1},
        {"cut in the header", tile.left(30), -1},
    };
    for (const auto& c : cases) {
        const QString path = Write("tile.bmp", c.data);
        TBitmap bitmap;
        TForm form;
        auto* image = new TImage(&form, QStringLiteral("tile0"));
        if (c.redRow < 0) {
            EXPECT_THROW(bitmap.LoadFromFile(path), EInvalidGraphic) << c.name;
            EXPECT_THROW(image->LoadFromFile(path), EInvalidGraphic) << c.name;
            continue;
        }
        ASSERT_NO_THROW(bitmap.LoadFromFile(path)) << c.name;
        EXPECT_EQ(bitmap.Width(), 8) << c.name;
        EXPECT_EQ(bitmap.Height(), 6) << c.name;
        EXPECT_EQ(bitmap.Canvas().Pixel(1, c.redRow), clRed) << c.name;
        ASSERT_NO_THROW(image->LoadFromFile(path)) << c.name;
        EXPECT_EQ(image->Picture().Canvas().Pixel(1, c.redRow), clRed) << c.name;
    }
}

// What may stand where a picture file is expected. Every picture reader refuses it with the error
// of a file that cannot be opened, at once: a FIFO without a writer, a device that never ends,
// a file whose reads fail, a folder, a file larger than any picture.
TEST_F(PictureFilesTest, OnlyRegularFilesOfAPictureSizeAreOpened) {
    ASSERT_EQ(::mkfifo(folder.File("fifo.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.File("folder.jpg").c_str(), 0700), 0);
    std::filesystem::create_symlink("/dev/urandom", folder.File("urandom.bmp"));
    std::filesystem::create_symlink("/proc/self/mem", folder.File("io-error.jpg"));
    ASSERT_EQ(::truncate(Write("sparse.jpg", QByteArray("\xFF\xD8", 2)).toLocal8Bit().constData(),
                         static_cast<off_t>(kMaxPictureFileBytes) + 1),
              0);
    const std::function<void(const QString&)> readers[] = {
        [](const QString& path) { TJPEGImage().LoadFromFile(path); },
        [](const QString& path) { TBitmap().LoadFromFile(path); },
        [](const QString& path) {
            TForm form;
            (new TImage(&form, QStringLiteral("Img")))->LoadFromFile(path);
        },
    };
    for (const char* name : {"fifo.bmp", "folder.jpg", "urandom.bmp", "io-error.jpg", "sparse.jpg", "missing.bmp"}) {
        for (const auto& read : readers) {
            EXPECT_THROW(read(QString::fromStdString(folder.File(name))), EFOpenError) << name;
        }
    }
}

}  // namespace
}  // namespace velmora::ui
