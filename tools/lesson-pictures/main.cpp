// make-lesson-pictures <pictures.txt> <picture folder>: draws "<word>.jpg" for every
// "word,emoji" line of the list (UTF-8) from the colour emoji font. Fails, naming the word, when
// the font has no picture for a word's emoji.
#include <QGuiApplication>
#include <cstdio>

#include "WordPicture.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/StringList.h"

// Returns 2 for wrong usage and 1 at the first failure; pictures written before that stay in the
// folder.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-lesson-pictures <pictures.txt> <picture folder>\n");
        return 2;
    }
    // Qt reads this variable while the application object is constructed, so it must be set first.
    // The offscreen platform lets the tool run without a display, and the application must exist
    // before fonts are used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    using namespace velmora;
    const std::optional<std::string> manifest = platform::ReadFileBytes(argv[1]);
    // The folder is created only once the list has been read.
    if (!manifest || !platform::ForceDirectories(argv[2])) {
        std::fprintf(stderr, "make-lesson-pictures: cannot read %s or create %s\n", argv[1], argv[2]);
        return 1;
    }
    platform::StringList lines;
    lines.SetText(*manifest);
    for (const std::string& line : lines.Lines()) {
        const std::vector<std::string> fields = platform::SplitDelimited(line);
        // A line without exactly two fields, such as a blank one, is passed over without a
        // message.
        if (fields.size() != 2) continue;
        const QImage picture = tools::DrawEmoji(QString::fromStdString(fields[1]));
        if (picture.isNull()) {
            std::fprintf(stderr, "make-lesson-pictures: no emoji picture for %s\n", fields[0].c_str());
            return 1;
        }
        const QByteArray jpeg = tools::WordPictureJpeg(picture);
        const std::string path = platform::JoinPath(argv[2], fields[0] + ".jpg");
        // The size is given explicitly because JPEG data can contain zero bytes, which would cut
        // short a view made from the pointer alone.
        if (!platform::WriteFileReplacing(path,
                                          std::string_view(jpeg.constData(), static_cast<std::size_t>(jpeg.size())))) {
            std::fprintf(stderr, "make-lesson-pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
