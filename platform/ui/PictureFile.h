#pragma once
// What a picture file must keep to before it is decoded: a regular file of a bounded size whose
// header claims a bounded picture. The lessons' pictures are a few hundred pixels a side and a
// camera's photo a few thousand; a header claiming more is a broken file, refused before the
// decoder allocates for it.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace velmora::ui {

inline constexpr long long kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 48LL * 1024 * 1024;
inline constexpr std::size_t kMaxPictureFileBytes = 256 * 1024 * 1024;

// True when a picture of width × height may be decoded (both at least 1).
bool PictureSizeAllowed(long long width, long long height);

// The file's bytes; EFOpenError ("Cannot open file ...") when it is no regular file, cannot be
// read or is larger than kMaxPictureFileBytes.
QByteArray ReadPictureFile(const QString& path);

}  // namespace velmora::ui
