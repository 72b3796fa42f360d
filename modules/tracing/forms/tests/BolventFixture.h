#pragma once
// A tracing task opened the way its entry opens it, in a throw-away current folder with its own
// traces, on the fake engine and the test kit's fake services; the script runs inside the task
// screen's modal loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Bolvent_main.h"
#include "Bolvent_setting.h"
#include "Bolvent_sub.h"
#include "FakeEngineProbe.h"
#include "TraceFolder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::tracing::testing {
using modules::testing::EngineCall;
using modules::testing::FakeEngineProbe;
using modules::testing::TraceFolder;

using Stroke4000 = std::vector<std::pair<int, int>>;

class BolventTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
        folder.WriteLines("traces/KJBlock.txt", {"あ", "x,1", "い", "x,1", "う", "x,2"});
        // The clock moves one millisecond per reading, as a real one does between two calls.
        services.clock.AutoAdvance = 1;
    }

    void TearDown() override {
        FreeForms();
        (void)::chdir(previousFolder_.c_str());
    }

    // Destroys the three forms as the entry does after the task screen closed.
    static void FreeForms() {
        if (BolventSub != nullptr) BolventSub->Free();
        if (Bolvent != nullptr) Bolvent->Free();
        if (BolventPar != nullptr) BolventPar->Free();
        BolventSub = nullptr;
        Bolvent = nullptr;
        BolventPar = nullptr;
    }

    void WriteTrace(const std::string& character, const std::vector<Stroke4000>& strokes) {
        folder.WriteTrace("traces/" + character + ".txt", strokes);
    }

    // The three forms as the entry makes them, with `chars` as the selected characters.
    TBolvent& Open(const QString& chars, const std::string& enginePath = VELMORA_FAKE_ENGINE_PATH) {
        BolventPar = new TBolventPar();
        BolventPar->FormCreate(BolventPar);
        BolventPar->MM1->SetText(chars);
        return OpenTaskScreen(SETTING{}, enginePath);
    }

    // The task screen and the child dialog as the entry makes them; while there is no settings
    // form the task works on `setting`.
    TBolvent& OpenTaskScreen(const SETTING& setting, const std::string& enginePath = VELMORA_FAKE_ENGINE_PATH) {
        Bolvent = new TBolvent();
        Bolvent->setting = setting;
        Bolvent->recognizerPath = enginePath;
        Bolvent->programFolder = folder.Path();
        Bolvent->DoCreate();
        BolventSub = new TBolventSub();
        BolventSub->FormCreate(BolventSub);
        return *Bolvent;
    }

    ui::TModalResult Run(const std::function<void()>& script) { return ui::testkit::RunModal(*Bolvent, script); }

    // Opens "設定" on the task screen, changes the settings form's controls while it is shown and
    // leaves it with `leave` ("設定完了" when none is given).
    static void ChangeSettings(const std::function<void(TBolventPar&)>& change, ui::TButton* leave = nullptr) {
        ui::testkit::WhenModal(*BolventPar, [change, leave] {
            change(*BolventPar);
            ClickOn(leave != nullptr ? leave : BolventPar->btSettings);
        });
        ClickOn(Bolvent->btPar);
    }
    // Runs the settings form from "設定" and leaves it with `button` at once.
    static void LeaveSettingsWith(ui::TButton* button) {
        ChangeSettings([](TBolventPar&) {}, button);
    }

    // Clicks a control where the user would: at its centre, through the window's hit testing.
    static void ClickOn(ui::TControl* control) { ui::testkit::Click(control->Widget()); }

    // Clicks "スタート"/"つぎのもんだい" or "もういちど" and lets the presentation of the item run
    // its course on the fake clock, as the child waits for it.
    void Present(ui::TControl* button) {
        ClickOn(button);
        services.clock.RunTimers();
    }

    // A stroke written at the fake clock's current time plus `startMs` after the item began,
    // one millisecond per further point.
    void Write(const std::vector<ui::TPoint>& points, std::uint32_t startMs) {
        services.clock.AutoAdvance = 0;
        services.clock.now = Bolvent->itemStartTime + startMs;
        ui::testkit::Press(Bolvent->PB1->Widget(), points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            services.clock.Advance(1);
            ui::testkit::MoveTo(Bolvent->PB1->Widget(), points[i]);
        }
        ui::testkit::Release(Bolvent->PB1->Widget(), points.back());
        services.clock.AutoAdvance = 1;
    }

    static QColor At(const QImage& image, ui::TPoint p) { return image.pixelColor(p.X, p.Y); }
    static QColor Color(ui::TColor c) { return ui::ToQColor(c); }

    // The record files in creation order (the names sort by stamp, then by their number).
    std::vector<std::string> RecordFiles(const std::string& extension) const {
        std::vector<std::string> files;
        const std::filesystem::path records = std::filesystem::path(folder.Path()) / "_Bolvent/record";
        if (!std::filesystem::exists(records)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(records)) {
            if (entry.path().extension() == extension) files.push_back(entry.path().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::vector<std::string> Cp932Lines(const std::string& path) {
        const std::string bytes = platform::ReadFileBytes(path).value_or("");
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(platform::Cp932ToUtf8(bytes.substr(start, end - start)));
        }
        EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
        return lines;
    }

    TraceFolder folder;
    FakeEngineProbe engine{VELMORA_FAKE_ENGINE_PATH};
    ui::testkit::FakeServices services;

private:
    std::string previousFolder_;
};

}  // namespace velmora::tracing::testing
