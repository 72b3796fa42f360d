// make-lesson-tiles <folder>: writes the sound-symbol tiles "0.bmp" … "4.bmp" into the folder.
#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "SymbolTiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-lesson-tiles <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make-lesson-tiles: cannot create %s\n", argv[1]);
        return 1;
    }
    // The digit is both the argument for the drawing and the file name, so names and symbols stay
    // in step.
    for (int digit = 0; digit < velmora::tools::kSymbolKinds; ++digit) {
        QSaveFile file(QDir(folder).filePath(QString::number(digit) + QStringLiteral(".bmp")));
        // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
        // open or save leaves an existing tile as it was. The conditions must keep this order, as
        // each needs the one before.
        if (!file.open(QIODevice::WriteOnly) || !velmora::tools::SymbolTile(digit).save(&file, "BMP") ||
            !file.commit()) {
            std::fprintf(stderr, "make-lesson-tiles: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
