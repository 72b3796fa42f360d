#pragma once
// A program folder with the three guide documents, the fake services and a clean entry log.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>

#include "RecordingEntries.h"
#include "TempFolderQt.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace launcher_test {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::ui::testkit::EnsureApplication();
        Entries() = EntryLog{};
        ASSERT_TRUE(QDir(velmora::testing::QtPath(folder_)).mkpath(QStringLiteral("pdfdata")));
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            QFile file(DocumentPath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
    }
    std::string Folder() const { return folder_.Path() + "/"; }
    QString DocumentPath(const char* name) const {
        return velmora::testing::QtPath(folder_) + QStringLiteral("/pdfdata/") + QString::fromLatin1(name);
    }
    const std::vector<std::string>& Calls() const { return Entries().calls; }
    QStringList& Opened() { return services.shell.opened; }

    velmora::ui::testkit::FakeServices services;
    velmora::testing::TempFolder folder_;
};

// The menu's form created as the start-up creates it, looking for its documents in the fixture's
// folder, and shown.
template <class Form>
class MenuFormFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        form = new Form();
        form->DoCreate();
        form->ProgramFolder = Folder();
        form->Show();
        velmora::ui::testkit::ProcessEvents();
    }
    void TearDown() override { form->Free(); }

    Form* form = nullptr;
};

}  // namespace launcher_test
