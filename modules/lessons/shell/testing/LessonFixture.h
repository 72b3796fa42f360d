#pragma once
// A lesson form opened as its entry opens it, on a throw-away program folder with its own
// "_Dumohub/" and the test kit's fake services; scripts run inside the modal loop.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Random.h"
#include "platform/core/StringList.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

// Readable failures for the modules' texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::lessons::testing {

// `Form` is the lesson's form class and `formPointer` its exported form pointer.
template <class Form, Form*& formPointer>
class LessonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        ui::testkit::ParkPointer();
        std::srand(7);
        seeds = 0;
        seed = 7;
        platform::SetSeedSource([] {
            ++seeds;
            return seed;
        });
    }

    void TearDown() override {
        platform::SetSeedSource(nullptr);
        ui::testkit::DropPendingWaits();
        if (formPointer != nullptr) formPointer->Free();
        formPointer = nullptr;
    }

    virtual std::string LessonFolderName() const = 0;
    std::string Lesson(const std::string& relative) const {
        return program_ + "_Dumohub/" + LessonFolderName() + "/" + relative;
    }
    std::string Hub(const std::string& relative) const { return program_ + "_Dumohub/" + relative; }

    static void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        platform::StringList list;
        for (const std::string& line : lines) list.Add(line);
        list.SaveToFile(path);
    }
    static std::vector<std::string> ReadLines(const std::string& path) {
        platform::StringList list;
        list.LoadFromFile(path);
        return list.Lines();
    }
    void WriteIndex(const std::vector<std::string>& names) const { WriteLines(Lesson("qlist.txt"), names); }
    void WriteList(const std::string& name, const std::vector<std::string>& lines) const {
        WriteLines(Lesson(name + ".txt"), lines);
    }

    Form& Open() {
        formPointer = new Form();
        formPointer->shell.programFolder = program_;
        formPointer->DoCreate();
        return *formPointer;
    }
    // Opened as Open() does, but to be shown in a window of this client size rather than
    // maximised on the test screen: on a window this wide for its height, a layout's unit follows
    // the client height as on a wide screen.
    Form& OpenOn(int clientWidth, int clientHeight) {
        Form& form = Open();
        form.SetWindowState(ui::wsNormal);
        form.SetClientSize(clientWidth, clientHeight);
        return form;
    }
    // Closes and destroys the open form, so that a test can open the lesson again.
    void Discard() {
        if (formPointer == nullptr) return;
        formPointer->close();
        formPointer->Free();
        formPointer = nullptr;
    }

    ui::TModalResult Run(const std::function<void()>& script) { return ui::testkit::RunModal(*formPointer, script); }

    static void ClickOn(ui::TControl* control) { ui::testkit::Click(control->Widget()); }
    static void Choose(ui::TRadioGroup* group, int item) { ui::testkit::Click(group->Button(item)); }
    static void ClickItem(ui::TListBox* box, int item) {
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                          box->visualItemRect(box->item(item)).center());
    }

    // True when the picture holds a pixel that is not white.
    static bool AnyInk(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
            }
        }
        return false;
    }

    // The colour of one pixel of a picture, as the class library gives colours.
    static ui::TColor ColorAt(const QImage& image, int x, int y) { return ui::FromQColor(image.pixel(x, y)); }

    // The seed a lesson's SeedRandom takes, and how often it was taken.
    static inline unsigned seed = 7;
    static inline int seeds = 0;

    velmora::testing::TempFolder folder_;
    std::string program_ = folder_.Path() + "/";
    ui::testkit::FakeServices services;
};

}  // namespace velmora::lessons::testing
