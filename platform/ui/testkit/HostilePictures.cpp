/*
 * Builds a JPEG in memory and repeats its first scan without encoding it again. ProgressiveGrey
 * has libjpeg write a small patterned picture in several scans; ManyScanJpeg then finds the byte
 * range of the first scan and splices copies of it in directly behind the original.
 */
#include "platform/ui/testkit/HostilePictures.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace velmora::ui::testkit {
namespace {

QByteArray ProgressiveGrey(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<unsigned char>((x * 7 + info.next_scanline * 3) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest allocated this buffer with malloc, as it was given a null one, so it is
    // released with free once the bytes are copied.
    std::free(buffer);
    return bytes;
}

}  // namespace

QByteArray ManyScanJpeg(int width, int height, int scans) {
    const QByteArray picture = ProgressiveGrey(width, height);
    const qsizetype start = picture.indexOf("\xFF\xDA");
    if (start < 0) throw std::runtime_error("no scan in the progressive JPEG");
    const auto byte = [&picture](qsizetype at) { return static_cast<unsigned char>(picture[at]); };
    // The scan's header, then its data up to the next marker: 0xFF followed by neither a
    // stuffed 0x00 nor a restart marker.
    qsizetype end = start + 2 + ((byte(start + 2) << 8) | byte(start + 3));
    // `end` starts behind the scan's header: two marker bytes plus a length that counts its own
    // two bytes, so a length of 8 gives start + 10.
    while (end + 1 < picture.size()) {
        const unsigned char next = byte(end + 1);
        if (byte(end) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7)) break;
        ++end;
    }
    const QByteArray scan = picture.mid(start, end - start);
    QByteArray many = picture.left(end);
    // The first scan is already in `many`, so 3 scans add two copies, and 1 or less returns the
    // picture unchanged.
    for (int i = 1; i < scans; ++i) many += scan;
    many += picture.mid(end);
    return many;
}

}  // namespace velmora::ui::testkit
