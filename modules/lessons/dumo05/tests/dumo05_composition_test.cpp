// The kanji composition lesson on its real form: two display modes, the grid of the current list,
// the commit check on the usage's brackets, and saved lines that read back whole.
#include "Dumo05_main.h"
#include "testing/LessonFixture.h"

namespace velmora::lessons::testing {
namespace {

class Dumo05Test : public LessonFixture<TDumo05, Dumo05> {
protected:
    std::string LessonFolderName() const override { return "dumo05"; }

    // The leftmost and rightmost ink columns of the task area's rows between two fractions.
    static std::pair<int, int> InkSpan(double from, double to) {
        const QImage& image = Dumo05->PB->Image();
        int left = image.width(), right = -1;
        for (int y = static_cast<int>(image.height() * from); y < static_cast<int>(image.height() * to); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return {left, right};
    }
};

TEST_F(Dumo05Test, TheModesShowTheKanjiOrItsCompositionWithTheirFrames) {
    WriteIndex({"a", "b"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    WriteList("b", {"林,「林」の林,木が二つ"});
    TDumo05& form = Open();
    EXPECT_EQ(form.Caption(), QStringLiteral("コンピュータによる個別指導＿(f)漢字単語の書字課題"));
    // The grid holds the current list only, under its header.
    EXPECT_EQ(form.SG->RowCount(), 2);
    EXPECT_EQ(form.SG->RowTexts(0),
              (QStringList{QStringLiteral("漢字"), QStringLiteral("使い方"), QStringLiteral("漢字の組み立て")}));
    EXPECT_EQ(form.SG->Cell(2, 1), QStringLiteral("木が三つ"));
    EXPECT_EQ(form.steps.questions.size(), 2u);
    Run([&] {
        ClickOn(Dumo05->btAdv);
        const int W = Dumo05->PB->Width();
        // The answer frame spans W/5 … 4W/5 in the first mode, W/3 … 2W/3 in the second.
        const auto wide = InkSpan(0.70, 0.78);
        EXPECT_NEAR(wide.first, W / 5, 2);
        EXPECT_NEAR(wide.second, 4 * W / 5 - 1, 2);
        // The usage stands right of the large kanji in the middle.
        EXPECT_GT(InkSpan(0.31, 0.36).second, W / 2 + W / 10);
        ClickOn(Dumo05->rbt2);
        const auto narrow = InkSpan(0.70, 0.78);
        EXPECT_NEAR(narrow.first, W / 3, 2);
        EXPECT_NEAR(narrow.second, 2 * W / 3 - 1, 2);
        // The usage is centred below the composition.
        const auto usage = InkSpan(0.40, 0.43);
        EXPECT_LT(usage.first, W / 2);
        EXPECT_GT(usage.second, W / 2);
        ClickOn(Dumo05->btEnd);
    });
}

TEST_F(Dumo05Test, CommitRefusesAUsageWithoutBracketsAndDropsEmptyRows) {
    WriteIndex({"a"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    Open();
    Run([&] {
        ClickOn(Dumo05->Button1);
        ClickOn(Dumo05->Button5);
        ClickOn(Dumo05->Button5);
        ClickOn(Dumo05->Button5);
        Dumo05->SG->SetCell(0, 3, QStringLiteral("明"));
        Dumo05->SG->SetCell(1, 3, QStringLiteral("明るい"));
        Dumo05->SG->SetCell(2, 3, QStringLiteral("日と月"));
        ClickOn(Dumo05->Button6);
        EXPECT_EQ(Dumo05->steps.questions.size(), 1u);
        // The empty row above the refused one is already gone.
        EXPECT_EQ(Dumo05->SG->RowCount(), 4);
        EXPECT_EQ(Dumo05->SG->Cell(0, 2), QStringLiteral("明"));
        Dumo05->SG->SetCell(1, 2, QStringLiteral("「明るい」の明"));
        ClickOn(Dumo05->Button6);
        ClickOn(Dumo05->btEnd);
    });
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("ふりがなを「」で入力してください→ 明")}));
    EXPECT_EQ(Dumo05->SG->RowCount(), 3);
    ASSERT_EQ(Dumo05->steps.questions.size(), 2u);
    EXPECT_EQ(Dumo05->steps.questions[1][0], QStringLiteral("明"));
}

TEST_F(Dumo05Test, ACompositionWithACommaOrABlankComesBackWholeAfterSaveAndReload) {
    WriteIndex({"a"});
    WriteList("a", {"森,「森林」の森,木が三つ"});
    Open();
    Run([&] {
        ClickOn(Dumo05->Button1);
        ClickOn(Dumo05->Button5);
        Dumo05->SG->SetCell(0, 2, QStringLiteral("休"));
        Dumo05->SG->SetCell(1, 2, QStringLiteral("「休む」の休"));
        Dumo05->SG->SetCell(2, 2, QStringLiteral("にんべん, and 木"));
        ClickOn(Dumo05->Button6);
        ClickOn(Dumo05->btUpdtL);
        ClickOn(Dumo05->btEnd);
    });
    EXPECT_EQ(ReadLines(Lesson("a.txt")),
              (std::vector<std::string>{"森,「森林」の森,木が三つ", "休,「休む」の休,\"にんべん, and 木\""}));
    ASSERT_EQ(Dumo05->steps.questions.size(), 2u);
    EXPECT_EQ(Dumo05->steps.questions[1][2], QStringLiteral("にんべん, and 木"));
    EXPECT_EQ(Dumo05->SG->Cell(2, 2), QStringLiteral("にんべん, and 木"));
}

}  // namespace
}  // namespace velmora::lessons::testing
