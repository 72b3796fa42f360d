#pragma once
// The letter assembly lesson opened as its entry opens it, on a throw-away program folder with
// its own "_Dumohub/" and the test kit's fake services; scripts run inside the modal loop.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Dumo01_main.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

// Readable failures for the module's texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::lessons::testing {

class Dumo01Test : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        std::string pattern = (std::filesystem::temp_directory_path() / "dumo01-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        program_ = pattern + "/";
        std::srand(7);
    }

    void TearDown() override {
        if (Dumo01 != nullptr) Dumo01->Free();
        Dumo01 = nullptr;
        std::filesystem::remove_all(program_);
    }

    std::string Lesson(const std::string& relative) const { return program_ + "_Dumohub/dumo01/" + relative; }
    std::string Hub(const std::string& relative) const { return program_ + "_Dumohub/" + relative; }

    static void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        platform::StringList list;
        for (const std::string& line : lines) list.Add(line);
        list.SaveToFile(path);
    }
    void WriteIndex(const std::vector<std::string>& names) const { WriteLines(Lesson("qlist.txt"), names); }
    void WriteList(const std::string& name, const std::vector<std::string>& lines) const {
        WriteLines(Lesson(name + ".txt"), lines);
    }
    // A picture of one colour for the word.
    void WritePicture(const std::string& word, QColor color) const {
        QImage image(60, 40, QImage::Format_RGB888);
        image.fill(color);
        const QByteArray jpeg = ui::EncodeJpeg(image, 95);
        std::filesystem::create_directories(Hub("Images/Im"));
        ASSERT_TRUE(platform::WriteFileReplacing(Hub("Images/Im/" + word + ".jpg"), jpeg.toStdString()));
    }

    TDumo01& Open() {
        Dumo01 = new TDumo01();
        Dumo01->shell.programFolder = program_;
        Dumo01->DoCreate();
        return *Dumo01;
    }

    ui::TModalResult Run(const std::function<void()>& script) { return ui::testkit::RunModal(*Dumo01, script); }

    static void ClickOn(ui::TControl* control) { ui::testkit::Click(control->Widget()); }
    // The layout unit of the open form.
    static int S(int v) { return modules::ScaleToHeight(v, Dumo01->ClientHeight()); }

    // The visible cards' captions, sorted.
    static std::vector<QString> DealtLetters() {
        std::vector<QString> letters;
        for (const ui::TPanel* card : Dumo01->cards) {
            if (card->Visible()) letters.push_back(card->Caption());
        }
        std::sort(letters.begin(), letters.end());
        return letters;
    }

    static ui::TPanel* CardWith(const QString& caption, int skip = 0) {
        for (ui::TPanel* card : Dumo01->cards) {
            if (card->Visible() && card->Caption() == caption && skip-- == 0) return card;
        }
        ADD_FAILURE() << "no card " << caption.toStdString();
        return nullptr;
    }

    // Drags the card by its middle so that its middle ends at `to` (task-panel coordinates).
    static void DragCard(ui::TPanel* card, ui::TPoint to) {
        if (card == nullptr) return;
        const ui::TPoint from{card->Left() + card->Width() / 2, card->Top() + card->Height() / 2};
        const ui::TPoint halfway{(from.X + to.X) / 2, (from.Y + to.Y) / 2};
        ui::testkit::Drag(Dumo01->PNT->Widget(), {from, halfway, to});
    }

    // A point of the answer area's middle row, `fraction` of the way from its left edge.
    static ui::TPoint InAnswer(double fraction) {
        const ui::TRect area = Dumo01->AnswerArea();
        return {area.Left + static_cast<int>((area.Right - area.Left) * fraction), (area.Top + area.Bottom) / 2};
    }

    static std::vector<QString> Sorted(const QStringList& list) {
        std::vector<QString> sorted(list.begin(), list.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    std::string program_;
    ui::testkit::FakeServices services;
};

}  // namespace velmora::lessons::testing
