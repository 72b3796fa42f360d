/*
 * Checks a picture's dimensions and reads its file within a size limit.
 */
#include "platform/ui/PictureFile.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/Exception.h"

namespace velmora::ui {

bool PictureSizeAllowed(long long width, long long height) {
    // The sides are checked first, so the product stays small. 16384 by 3072 is exactly the pixel
    // limit and passes; 16384 by 3073 does not.
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

QByteArray ReadPictureFile(const QString& path) {
    const platform::FileContents file = platform::ReadRegularFile(path.toStdString(), kMaxPictureFileBytes);
    if (file.fault != platform::FileReadFault::None) {
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(path));
    }
    return QByteArray(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
}

}  // namespace velmora::ui
