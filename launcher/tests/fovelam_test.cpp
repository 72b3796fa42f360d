/*
 * Drives the tile menu form inside the test process: a test docks it to a chosen client height,
 * then compares bounds, clicks, hovers or reads pixels. Clicks are judged by what they leave
 * behind, as module calls show up in Calls() and opened documents in Opened(). Both lists are
 * cleared between rounds within a test, so that a check sees only its own clicks. Tile positions
 * depend on the client height, which is why the tests that aim at tiles dock first.
 */
#include <gtest/gtest.h>

#include "FovelaM_main.h"
#include "MenuFixture.h"

namespace launcher_test {
namespace {

namespace tk = velmora::ui::testkit;
using velmora::launcher::TForm1;
using velmora::ui::TRect;

class TileMenu : public MenuFormFixture<TForm1> {
protected:
    // Docks to a work area that leaves the form this client height inside its frame.
    void DockTo(int clientHeight) {
        // The docked height includes the frame, so the frame's share, Height() - ClientHeight(),
        // is added on top. With a 30 pixel frame, 1000 gives a work area of 1030 and leaves a
        // client height of 1000.
        form->DockToWorkArea({0, 0, 1280, clientHeight + form->Height() - form->ClientHeight()});
        // Lets the resize reach the tiles before the caller reads their bounds.
        tk::ProcessEvents();
    }
    // x and y count from the corner of the paint box, not of its panel, so the bevel is outside
    // the picture.
    QColor PixelOf(int tile, int x, int y) {
        const QImage image = tk::Grab(form->PaintBoxes[tile]);
        return image.pixelColor(x, y);
    }
};

TEST_F(TileMenu, OpensDockedAtTheLeftOfTheWorkAreaAtFullHeight) {
    const TRect workArea = velmora::ui::Screen().WorkAreaRect();
    EXPECT_EQ(form->Left(), workArea.Left);
    EXPECT_EQ(form->Top(), workArea.Top);
    EXPECT_EQ(form->Height(), workArea.Height());
    EXPECT_EQ(form->Caption(), QStringLiteral("学習支援ソフト"));
    EXPECT_FALSE(form->Button3->Visible());
}

// Values worked out by hand from S(v) = v × ClientHeight / 1024, truncated.
TEST_F(TileMenu, EveryResizeLaysTheTilesOutAgainForTheNewHeight) {
    struct Layout {
        int height;
        int width;  // S(600)
        TRect documentTiles[3];
        TRect firstTask, lastTask;  // tiles 3 and 7
        TRect close;
        int closeFontHeight;  // S(-28)
    };
    // At height 1000, S(600) = 600000 / 1024 = 585 and S(-28) = -27, cut towards zero. Each S is
    // truncated before the sum: tile 7 starts at S(150) + 4 × (S(5) + S(120)) = 146 + 4 × (4 +
    // 117) = 630.
    const Layout layouts[] = {
        {1000,
         585,
         {{48, 39, 204, 136}, {213, 39, 369, 136}, {378, 39, 534, 136}},
         {48, 146, 536, 263},
         {48, 630, 536, 747},
         {146, 786, 438, 883},
         -27},
        {768,
         450,
         {{37, 30, 157, 105}, {164, 30, 284, 105}, {291, 30, 411, 105}},
         {37, 112, 412, 202},
         {37, 484, 412, 574},
         {112, 604, 337, 679},
         -21},
    };
    // The second round resizes a form that is already laid out, so bounds scaled from the previous
    // ones instead of from the design would show up here.
    for (const Layout& expected : layouts) {
        DockTo(expected.height);
        ASSERT_EQ(form->ClientHeight(), expected.height);
        EXPECT_EQ(form->Width(), expected.width) << expected.height;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(form->Panels[i]->BoundsRect(), expected.documentTiles[i]) << i;
        EXPECT_EQ(form->Panels[3]->BoundsRect(), expected.firstTask) << expected.height;
        EXPECT_EQ(form->Panels[7]->BoundsRect(), expected.lastTask) << expected.height;
        EXPECT_EQ(form->btClose->BoundsRect(), expected.close) << expected.height;
        EXPECT_EQ(form->btClose->Font().Height(), expected.closeFontHeight);
    }
}

TEST_F(TileMenu, TheBorderAndTheInsideOfATaskTileStartTheSameModule) {
    DockTo(1000);
    struct Row {
        int tile;
        const char* call;
    };
    const Row rows[] = {{3, "EvokeDumo01()"},
                        {4, "EvokeRistel(\"0\",\"0\",0)"},
                        {5, "EvokeNuvak()"},
                        {6, "EvokeBolvent()"},
                        {7, "EvokeWrite()"}};
    for (const Row& row : rows) {
        Entries().calls.clear();
        velmora::ui::TPanel* panel = form->Panels[row.tile];
        tk::Click(panel, {1, panel->Height() / 2});  // the bevel, outside the paint box
        tk::Click(form->PaintBoxes[row.tile]);
        // Exactly two calls: a click inside that also reached the panel's handler would add a
        // third.
        EXPECT_EQ(Calls(), (std::vector<std::string>{row.call, row.call})) << row.tile;
    }
    EXPECT_TRUE(Opened().isEmpty());
}

TEST_F(TileMenu, TheDocumentTilesOpenTheirFilesAndAMissingOneDoesNothing) {
    DockTo(1000);
    for (int tile = 0; tile < 3; ++tile) tk::Click(form->PaintBoxes[tile]);
    EXPECT_EQ(Opened(), (QStringList{DocumentPath("a.pdf"), DocumentPath("b.pdf"), DocumentPath("c.pdf")}));
    // Cleared so that the emptiness check below covers only the clicks made after the file is
    // gone.
    Opened().clear();
    ASSERT_TRUE(QFile::remove(DocumentPath("a.pdf")));
    tk::Click(form->PaintBoxes[0]);
    tk::Click(form->Panels[0], {1, 1});
    EXPECT_TRUE(Opened().isEmpty());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TileMenu, OnlyTheHiddenPadButtonCallsThePad) {
    // The button is invisible, so its click is raised directly and not through a mouse position.
    form->Button3->Click();
    EXPECT_EQ(Calls(), std::vector<std::string>{"EvokeSorvat()"});
}

TEST_F(TileMenu, TheWiderBevelFollowsTheLastTileEntered) {
    DockTo(1000);
    const auto bevels = [&] {
        std::vector<int> widths;
        for (auto* panel : form->Panels) widths.push_back(panel->BevelWidth());
        return widths;
    };
    EXPECT_EQ(bevels(), std::vector<int>(8, 2)) << "every tile starts with the designed bevel";
    tk::MoveTo(form, {form->Panels[3]->Left() + 40, form->Panels[3]->Top() + 40});
    EXPECT_EQ(bevels(), (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 1}));
    tk::MoveTo(form, {form->Panels[6]->Left() + 40, form->Panels[6]->Top() + 40});
    EXPECT_EQ(bevels(), (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 1}));
    // At height 1000 the task tiles start at x = 48, so x = 5 lies outside them. Leaving a tile
    // changes no bevel; only entering another one does.
    tk::MoveTo(form, {5, form->Panels[6]->Top() + 40});  // off the tiles, on the form
    EXPECT_EQ(bevels(), (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 1}));
}

TEST_F(TileMenu, TheTilesShowTheirScriptsInGreenAndOrange) {
    DockTo(1000);
    const QColor green(169, 209, 142), orange(244, 177, 131), face(240, 240, 240);
    auto* box = form->PaintBoxes[4];  // ひらがな over 漢字
    // The sizes also serve for tiles 3 and 5, which are task tiles of the same size. With h = 110
    // the three probes down tile 4 are at y = 47, 55 and 63.
    const int w = box->Width(), h = box->Height();
    // Left part of the first third: top square above the middle gap, bottom square below it.
    EXPECT_EQ(PixelOf(4, w / 30, h / 2 - h / 20 - 3), green);
    EXPECT_EQ(PixelOf(4, w / 30, h / 2), face);
    EXPECT_EQ(PixelOf(4, w / 30, h / 2 + h / 20 + 3), orange);
    EXPECT_EQ(PixelOf(5, w / 30, h / 2), orange);  // 漢字 alone, in the middle
    EXPECT_EQ(PixelOf(3, w / 30, h / 2), green);   // ひらがな alone
    EXPECT_EQ(PixelOf(0, 2, 2), face);             // document tiles have no squares
    EXPECT_EQ(PixelOf(3, w - 2, 2), face);
}

}  // namespace
}  // namespace launcher_test
