/*
 * Decodes and encodes JPEG data through libjpeg and wraps the result in a picture class that loads
 * and saves files. DecodeJpeg and EncodeJpeg are the throwing entry points; DecodeInto and
 * EncodeInto do the libjpeg work and return false on failure. A fatal libjpeg error travels by
 * longjmp from JumpOnError to the setjmp in those two, which release the libjpeg object before
 * returning, so exceptions are thrown only after the C library has been left. Pixels pass through
 * as 24-bit RGB in both directions.
 */
#include "platform/ui/Jpeg.h"

#include <QSaveFile>
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "platform/ui/Exception.h"
#include "platform/ui/PictureFile.h"

namespace velmora::ui {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to
// the caller's recovery point and turn the failure into an exception there.
struct JpegErrorManager {
    // Must stay the first member: libjpeg hands back a jpeg_error_mgr pointer, and the handlers
    // cast it to the whole JpegErrorManager to reach recovery and message.
    jpeg_error_mgr base;
    std::jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
};

void JumpOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->recovery, 1);
}

void IgnoreMessage(j_common_ptr) {}

// A progressive picture is read scan by scan, each over the whole picture: a file of a few
// thousand pixels a side with many thousands of empty scans would take minutes. Encoders write
// about ten scans; past kMaxJpegScans the picture is refused.
void StopAfterTooManyScans(j_common_ptr info) {
    // Runs as libjpeg's progress monitor during decoding. With the limit at 100, a picture that
    // reaches scan 100 goes on and one that reaches scan 101 jumps out.
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxJpegScans) return;
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    std::snprintf(errors->message, JMSG_LENGTH_MAX, "more than %d scans", kMaxJpegScans);
    std::longjmp(errors->recovery, 1);
}

// No C++ object with a destructor lives between setjmp and the libjpeg calls.
bool DecodeInto(const QByteArray& data, QImage& out, char* message) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    errors.base.output_message = IgnoreMessage;
    // setjmp returns 0 when first called and 1 after a longjmp, so this block runs only on
    // failure. The text is copied out because errors dies with this function.
    if (setjmp(errors.recovery)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = StopAfterTooManyScans;
    info.progress = &progress;
    // libjpeg reads straight from data without copying it, so the bytes must outlive the whole
    // decode.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // The header alone gives the size, so an oversized picture is refused before memory is taken
    // for its pixels.
    if (!PictureSizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "picture of %ux%u pixels is too large", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Each row of the RGB888 image holds three bytes per pixel; any other count would not match
    // the rows libjpeg writes into.
    if (info.output_components != 3) {
        std::snprintf(message, JMSG_LENGTH_MAX, "unsupported colour layout");
        jpeg_destroy_decompress(&info);
        return false;
    }
    out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (out.isNull()) {
        // Qt gives a null image when the memory cannot be had: a picture that cannot be shown.
        std::snprintf(message, JMSG_LENGTH_MAX, "not enough memory for the picture");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // The row address is asked for each time because QImage pads rows to four bytes: a width
        // of 5 needs 15 bytes but takes 16. jpeg_read_scanlines advances output_scanline, which
        // ends the loop.
        JSAMPROW row = out.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeInto(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    errors.base.output_message = IgnoreMessage;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null buffer and size 0, libjpeg allocates the output itself and grows it as needed;
    // the caller has to free it.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    QImage image;
    char message[JMSG_LENGTH_MAX] = "";
    // Empty data never reaches libjpeg, and the exception then carries no detail after the prefix.
    if (data.isEmpty() || !DecodeInto(data, image, message)) {
        throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(message)));
    }
    return image;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
    if (image.isNull()) throw EInvalidGraphic(QStringLiteral("JPEG error: empty picture"));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Out-of-range qualities are pulled to the nearest limit: 0 becomes 1 and 150 becomes 100.
    const bool ok = EncodeInto(rgb, std::clamp(quality, 1, 100), &buffer, &size);
    QByteArray result;
    if (ok) result = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // The buffer came from libjpeg's malloc, so free releases it, after its bytes were copied into
    // result and before the throw.
    std::free(buffer);
    if (!ok) throw EInvalidGraphic(QStringLiteral("JPEG error: cannot encode"));
    return result;
}

void TJPEGImage::Assign(const TGraphic& source) {
    const QImage drawn = source.DrawingImage();
    image_ = drawn.isNull() ? QImage() : drawn.convertToFormat(QImage::Format_RGB888);
}

// image_ is replaced only once reading and decoding have both succeeded; if either throws, the
// previous picture stays.
void TJPEGImage::LoadFromFile(const QString& path) { image_ = DecodeJpeg(ReadPictureFile(path)); }

void TJPEGImage::SaveToFile(const QString& path) const {
    // Encoding comes before the file is opened, so an empty picture throws EInvalidGraphic without
    // touching the target. QSaveFile replaces the target only in commit.
    const QByteArray encoded = EncodeJpeg(image_, CompressionQuality);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit()) {
        throw EFOpenError(QStringLiteral("Cannot create file \"%1\"").arg(path));
    }
}

}  // namespace velmora::ui
