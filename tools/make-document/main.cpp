// make-document <input.txt> <output.pdf> [font family]: typesets a guide document written in
// the plain-text form of DocumentText.h onto A4 pages. The default font maps every glyph back to
// its ideograph, so the text can be searched and copied (some CJK fonts share glyphs with the
// Kangxi radicals, and the copied text then holds radicals). The output is written to a temporary
// file and renamed, so a failed run leaves no half-written document.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "DocumentPdf.h"
#include "DocumentText.h"

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "make-document: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The PDF writer walks hash tables when it writes its font objects; a fixed seed keeps their
    // order, and so the bytes, the same from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    // A build step has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        return Fail(QStringLiteral("usage: make-document <input.txt> <output.pdf> [font family]"));
    }
    const QString family = args.size() == 4 ? args[3] : QStringLiteral("BIZ UDPGothic");
    if (!QFontDatabase::families().contains(family)) {
        return Fail(QStringLiteral("the font \"%1\" is not installed (tools/install-debian-packages.sh installs it)")
                        .arg(family));
    }

    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read %1").arg(args[1]));
    const QByteArray raw = input.readAll();
    QString text = QString::fromUtf8(raw);
    if (text.toUtf8() != raw) return Fail(QStringLiteral("%1 is not UTF-8 text").arg(args[1]));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    std::vector<velmora::tools::DocumentBlock> blocks;
    QString error;
    if (!velmora::tools::ParseDocumentText(text, blocks, error)) return Fail(args[1] + QStringLiteral(": ") + error);

    const QByteArray pdf = velmora::tools::RenderDocumentPdf(blocks, family);
    QSaveFile output(args[2]);
    if (!output.open(QIODevice::WriteOnly) || output.write(pdf) != pdf.size() || !output.commit()) {
        return Fail(QStringLiteral("cannot write %1").arg(args[2]));
    }
    return 0;
}
