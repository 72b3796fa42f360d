// Documents under the program folder go to the shell's "open" verb only when they exist.
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <fstream>

#include "OpenDocument.h"
#include "TempFolder.h"
#include "platform/core/Paths.h"
#include "platform/ui/Services.h"

namespace velmora::modules {
namespace {

class OpenedDocuments : public ui::IShell {
public:
    void Open(const QString& path) override { opened << path; }
    QStringList opened;
};

TEST(OpenDocumentTest, OpensAnExistingDocumentAndIgnoresAMissingOne) {
    OpenedDocuments shell;
    ui::SetShell(&shell);
    const velmora::testing::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    std::filesystem::create_directories(folder / "pdfdata");
    std::ofstream(folder / "pdfdata" / "a.pdf") << "%PDF-1.4\n";
    const std::string program = folder.string() + "/";

    OpenDocument(program, "pdfdata\\a.pdf");
    OpenDocument(program, "pdfdata\\b.pdf");
    OpenDocument(program, "pdfdata");  // a folder is no document
    // Without a folder: the running program's, which holds no such document.
    OpenDocument("pdfdata\\a.pdf");
    ui::SetShell(nullptr);

    EXPECT_EQ(shell.opened, (QStringList{QString::fromStdString(program + "pdfdata/a.pdf")}));
}

}  // namespace
}  // namespace velmora::modules
