#pragma once
// A word's picture in a lesson's picture frame: "_Dumohub/Images/Im/<word>.jpg" stretched over
// the image; without a readable picture the word itself is written in the frame, and the
// presentation goes on.
#include <QString>

#include "LessonShell.h"
#include "platform/ui/ClassLibrary.h"

namespace velmora::lessons {

void ShowWordPicture(const LessonShell& shell, ui::TImage& image, const QString& word, const QString& fontName);

}  // namespace velmora::lessons
