#include "WordPicture.h"

#include "platform/core/FileSystem.h"

namespace velmora::lessons {

using namespace velmora::ui;

void ShowWordPicture(const LessonShell& shell, TImage& image, const QString& word, const QString& fontName) {
    const std::string path = shell.HubPath(QStringLiteral("Images/Im/") + word + QStringLiteral(".jpg"));
    if (platform::FileExists(path)) {
        try {
            TJPEGImage picture;
            picture.LoadFromFile(QString::fromStdString(path));
            image.Canvas().StretchDraw(Rect(0, 0, image.Width(), image.Height()), picture);
            return;
        } catch (const Exception&) {
            // An unreadable picture is shown as a missing one.
        }
    }
    image.ClearPicture();
    TCanvas& canvas = image.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(0, 0, image.Width(), image.Height()));
    canvas.Font.SetName(fontName);
    canvas.Font.SetSize(16);
    canvas.Font.SetColor(clBlack);
    canvas.TextOut((image.Width() - canvas.TextWidth(word)) / 2, image.Height() / 2, word);
}

}  // namespace velmora::lessons
