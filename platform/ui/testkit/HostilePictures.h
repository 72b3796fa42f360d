#pragma once
// Pictures made to stall a decoder, small enough to make in a test.
#include <QByteArray>

namespace velmora::ui::testkit {

// A progressive grey JPEG of width × height whose first scan stands in it `scans` times, before
// its other scans: decoders accept it, and each scan costs a pass over the whole picture.
QByteArray ManyScanJpeg(int width, int height, int scans);

}  // namespace velmora::ui::testkit
