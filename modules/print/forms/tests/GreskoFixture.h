#pragma once
// The print window and its editor opened the way EvokePR opens them, with a throw-away program
// folder and the test kit's fake services; scripts run inside the window's modal loop.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <optional>

#include "Gresko_main.h"
#include "Gresko_setting.h"
#include "TempFolderQt.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::print::testing {

namespace kit = ui::testkit;

class GreskoTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::EnsureApplication();
    }

    void TearDown() override {
        if (PrSet != nullptr) PrSet->Free();
        if (TBPR != nullptr) TBPR->Free();
        PrSet = nullptr;
        TBPR = nullptr;
    }

    TTBPR& Open(int adviceCode = 0) {
        TBPR = new TTBPR();
        TBPR->programFolder = Folder();
        if (screen) TBPR->workArea = *screen;
        PrSet = new TPrSet();
        PrSet->FormCreate(PrSet);
        TBPR->adviceCode = adviceCode;
        TBPR->FormCreate(TBPR);
        return *TBPR;
    }

    // The window alone, as the entry makes it but without the editor: the window works on
    // `page`, handed over as the editor would hand it.
    TTBPR& OpenWithoutEditor(const PRINT_DATA& page, int adviceCode = 0) {
        TBPR = new TTBPR();
        TBPR->programFolder = Folder();
        if (screen) TBPR->workArea = *screen;
        TBPR->editedPage = page;
        TBPR->adviceCode = adviceCode;
        TBPR->FormCreate(TBPR);
        return *TBPR;
    }

    std::string Folder() const { return folder.Path() + "/"; }
    QString PathIn(const QString& name) const { return velmora::testing::QtFile(folder, name); }

    // Runs script inside the window's modal loop; the script leaves with "終了して戻る".
    ui::TModalResult Run(const std::function<void()>& script) {
        return kit::RunModal(*TBPR, [&] {
            script();
            TBPR->bt->Click();
        });
    }

    // Opens the editor with "作成・編集" and runs script inside it; the script closes it.
    void Edit(const std::function<void()>& script) {
        kit::WhenModal(*PrSet, script);
        TBPR->btEd->Click();
    }

    velmora::testing::TempFolder folder;
    kit::FakeServices services;
    // The work area of the screen the window opens on (the test platform's own when not set).
    std::optional<ui::TRect> screen;
};

}  // namespace velmora::print::testing
