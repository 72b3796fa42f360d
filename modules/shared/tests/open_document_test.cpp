// Documents under the program folder go to the shell's "open" verb only when they exist; one the
// shell cannot open is reported in a message that names it.
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <fstream>

#include "OpenDocument.h"
#include "TempFolder.h"
#include "platform/core/Paths.h"
#include "platform/ui/Services.h"
#include "platform/ui/testkit/Fakes.h"

namespace velmora::modules {
namespace {

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(std::filesystem::path(temp.Path()) / "pdfdata");
        std::ofstream(temp.File("pdfdata/a.pdf")) << "%PDF-1.4\n";
    }
    const velmora::testing::TempFolder temp;
    const std::string program = temp.Path() + "/";
    ui::testkit::FakeServices services;
};

TEST_F(OpenDocumentTest, OpensAnExistingDocumentAndIgnoresAMissingOne) {
    OpenDocument(program, "pdfdata\\a.pdf");
    OpenDocument(program, "pdfdata\\b.pdf");
    OpenDocument(program, "pdfdata");  // a folder is no document
    // Without a folder: the running program's, which holds no such document.
    OpenDocument("pdfdata\\a.pdf");

    EXPECT_EQ(services.shell.opened, (QStringList{QString::fromStdString(program + "pdfdata/a.pdf")}));
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(OpenDocumentTest, ADocumentTheShellCannotOpenIsNamedInAMessage) {
    services.shell.Fails = true;
    OpenDocument(program, "pdfdata\\a.pdf");
    // A missing document stays silent even with a shell that would fail.
    OpenDocument(program, "pdfdata\\c.pdf");

    ASSERT_EQ(services.messages.messages.size(), 1);
    const QString message = services.messages.messages.front();
    EXPECT_TRUE(message.contains(QStringLiteral("「a.pdf」を開けませんでした"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString(program + "pdfdata/a.pdf"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("c.pdf")));
}

}  // namespace
}  // namespace velmora::modules
