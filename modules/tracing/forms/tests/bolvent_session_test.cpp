// The task screen around its items: the settings form's buttons, an engine that is missing or
// answers nothing, result records and the child dialog, and broken data files.
#include "BolventFixture.h"

namespace velmora::tracing::testing {
namespace {

using ui::TPoint;

class TaskSessionTest : public BolventTest {
protected:
    void SetUp() override {
        BolventTest::SetUp();
        WriteTrace("あ", {{{400, 800}, {3600, 800}}});
        WriteTrace("い", {{{2000, 400}, {2000, 3600}}});
    }

    std::vector<TPoint> InkStroke() const {
        const int w = Bolvent->PB1->Width();
        return {{w / 4, 3 * w / 4}, {w / 3, 3 * w / 4}, {w / 2, 3 * w / 4}};
    }

    // Runs the settings form from the task screen's "設定" and leaves it with `button`.
    void LeaveSettingsWith(ui::TButton* button) {
        ui::testkit::WhenModal(*BolventPar, [button] { ClickOn(button); });
        ClickOn(Bolvent->btPar);
    }
};

TEST_F(TaskSessionTest, SettingsDoneInTheMiddleOfAnItemLeavesNoItemBehind) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        Write(InkStroke(), 200);
        ASSERT_EQ(form.inkStrokes.size(), 1u);
        BolventPar->MM1->SetText(QStringLiteral("いあ"));
        LeaveSettingsWith(BolventPar->btSettings);

        EXPECT_TRUE(form.inkStrokes.empty());
        EXPECT_TRUE(form.inkTimes.empty());
        EXPECT_TRUE(form.modelStrokes.empty());
        EXPECT_EQ(form.taskIndex, -1);
        ASSERT_EQ(form.tasks.size(), 2u);
        EXPECT_EQ(form.tasks[0].character, "い");
        EXPECT_EQ(form.btStart->Caption(), QStringLiteral("スタート"));
        EXPECT_TRUE(form.btStart->Enabled());
        EXPECT_TRUE(form.btPar->Enabled());
        for (ui::TButton* b : {form.btCompl, form.btRepre, form.btDel, form.btCor, form.btInc}) {
            EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
        }
        EXPECT_EQ(form.inkBitmap.Image().pixelColor(InkStroke()[1].X, InkStroke()[1].Y), QColor(Qt::white));
        ui::testkit::Drag(form.PB1->Widget(), InkStroke());
        EXPECT_TRUE(form.inkStrokes.empty());

        // The first click after the change starts the new list at its first item.
        Present(form.btStart);
        EXPECT_EQ(form.tasks[static_cast<std::size_t>(form.taskIndex)].character, "い");
        EXPECT_EQ(form.Caption(), QStringLiteral("ひらがな・漢字のなぞり書き課題 (1/2)"));
        form.btEnd->Click();
    });
}

TEST_F(TaskSessionTest, SettingsCancelChangesNothingAndEndClosesTheTask) {
    TBolvent& form = Open(QStringLiteral("あ"));
    const ui::TModalResult result = Run([&] {
        Present(form.btStart);
        Write(InkStroke(), 200);
        LeaveSettingsWith(BolventPar->btCancel);
        EXPECT_EQ(form.inkStrokes.size(), 1u);
        EXPECT_TRUE(form.btCompl->Enabled());
        Write(InkStroke(), 900);
        EXPECT_EQ(form.inkStrokes.size(), 2u);
        LeaveSettingsWith(BolventPar->btEnd);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(TaskSessionTest, WithoutAUsableEngineChecksGiveNoFeedbackButAreSaved) {
    struct Case {
        const char* what;
        std::string enginePath;
        int initializeResult;
        bool nullResult;
        std::vector<std::string> calls;  // after the switches
    };
    const std::vector<std::string> check{"VelmoraClearBoundingBox", "VelmoraAddBoundingBox",
                                         "VelmoraClearAll",         "VelmoraAddStroke",
                                         "VelmoraRecognize",        "VelmoraGetRecognitionResult"};
    const Case cases[] = {
        {"missing library", "/nonexistent/Recog/libVelmoraRecognizer.so", 1, false, {}},
        {"not an engine", VELMORA_NOT_AN_ENGINE_PATH, 1, false, {}},
        {"model missing", VELMORA_FAKE_ENGINE_PATH, 0, false, {"VelmoraInitialize"}},
        {"no result record", VELMORA_FAKE_ENGINE_PATH, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.Reset();
        engine.ScriptInitialize(c.initializeResult);
        engine.ScriptNullResult(c.nullResult);
        services.sound.played.clear();
        const std::size_t recordsBefore = RecordFiles(".txt").size();
        TBolvent& form = Open(QStringLiteral("あ"), c.enginePath);
        Run([&] {
            Present(form.btStart);
            Write(InkStroke(), 10);
            ClickOn(form.btCompl);
            EXPECT_FALSE(form.lbL->Visible());
            EXPECT_TRUE(services.sound.played.isEmpty());
            EXPECT_EQ(form.btStart->Caption(), QStringLiteral("つぎのもんだい"));
            form.btEnd->Click();
        });
        EXPECT_EQ(RecordFiles(".txt").size(), recordsBefore + 1);
        const bool ready = form.RecognizerReady();
        TearDown();
        std::vector<std::string> expected = c.calls;
        if (c.nullResult) {
            expected = {"VelmoraInitialize", "VelmoraSetAlphabet", "VelmoraSetJis2Kanji",  "VelmoraSetNumeric",
                        "VelmoraSetSymbol",  "VelmoraSetGreek",    "VelmoraSetPunctuation"};
            expected.insert(expected.end(), check.begin(), check.end());
            expected.push_back("VelmoraClose");
        }
        EXPECT_EQ(engine.CallNames(), expected);
        EXPECT_EQ(ready, c.nullResult);
        ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    }
}

TEST_F(TaskSessionTest, RecordsStayInTheirFolderAndNeverReplaceEachOther) {
    TBolvent& form = Open(QStringLiteral("あ"));
    BolventSub->edSub->SetText(QStringLiteral("../../はなこ"));
    BolventSub->Memo1->SetText(QStringLiteral("2年\r\n左利き"));
    Run([&] {
        Present(form.btStart);
        for (int check = 0; check < 3; ++check) {
            Write(InkStroke(), 300);
            ClickOn(form.btCompl);
            Present(form.btRepre);
        }
        form.btEnd->Click();
    });
    const std::vector<std::string> texts = RecordFiles(".txt");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(RecordFiles(".jpg").size(), 3u);
    for (const std::string& text : texts) {
        const std::string name = std::filesystem::path(text).filename().string();
        EXPECT_EQ(name.rfind("はなこ", 0), 0u) << name;
    }
    // Nothing was written where the name's "../.." would have led: the current folder itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_NE(entry.path().filename().string().rfind("はなこ", 0), 0u) << entry.path();
    }
    // The information goes into the first record only: the box "clear after saving" is checked.
    const std::vector<std::string> first = Cp932Lines(texts[0]);
    EXPECT_EQ(first[0], "対象児,../../はなこ");
    EXPECT_EQ(first[1], "情報,2年,左利き");
    EXPECT_EQ(Cp932Lines(texts[1])[1], "情報,");
    EXPECT_EQ(Cp932Lines(texts[2])[1], "情報,");
}

TEST_F(TaskSessionTest, ARecordThatCannotBeSavedIsReportedAndTheTaskGoesOn) {
    // A file where the record folder's parent should be.
    folder.WriteBytes("_Bolvent", "not a folder");
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        Write(InkStroke(), 300);
        ClickOn(form.btCompl);
        EXPECT_EQ(services.messages.exceptions.size(), 1);
        Present(form.btStart);  // in front again
        EXPECT_EQ(form.btStart->Caption(), QStringLiteral("つぎのもんだい"));
        EXPECT_TRUE(form.btCompl->Enabled());
        form.btEnd->Click();
    });
}

TEST_F(TaskSessionTest, ChildDialogKeepsOrRestoresItsEntries) {
    TBolvent& form = Open(QStringLiteral("あ"));
    // Created a quarter of the screen wide.
    EXPECT_EQ(BolventSub->Width(), ui::testkit::kScreenWidth / 4);
    struct Case {
        ui::TButton* TBolventSub::*button;
        QString name;
    };
    const Case cases[] = {{&TBolventSub::btOK, QStringLiteral("たろう")},
                          {&TBolventSub::btCn, QStringLiteral("ろねみ太郎")}};
    Run([&] {
        for (const Case& c : cases) {
            BolventSub->edSub->SetText(QStringLiteral("ろねみ太郎"));
            ui::testkit::WhenModal(*BolventSub, [&] {
                ui::testkit::Click(BolventSub->edSub->Widget());
                EXPECT_TRUE(BolventSub->edSub->Text().isEmpty());
                BolventSub->edSub->SetText(QStringLiteral("たろう"));
                ClickOn(BolventSub->*c.button);
            });
            form.btSub->Click();
            EXPECT_EQ(BolventSub->edSub->Text(), c.name);
        }
        form.btEnd->Click();
    });
    // Laid out on its first showing: at the right edge of the screen, the buttons at the bottom.
    EXPECT_EQ(BolventSub->Left() + BolventSub->Width(), ui::testkit::kScreenWidth);
    EXPECT_EQ(BolventSub->btOK->Top() + BolventSub->btOK->Height(), BolventSub->ClientHeight());
}

TEST_F(TaskSessionTest, BrokenTraceIsReportedAndTheItemCanStillBeChecked) {
    folder.WriteLines("traces/あ.txt", {"\"画数\"", "1", "unused", "2", "100", "oops"});
    engine.ScriptResultText(platform::Utf8ToCp932("あ").c_str());
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("あ.txt")));
        EXPECT_TRUE(form.modelStrokes.empty());
        Write(InkStroke(), 40);
        ClickOn(form.btCompl);
        EXPECT_EQ(services.sound.played, QStringList{"snd1.wav"});
        form.btEnd->Click();
    });
    EXPECT_EQ(RecordFiles(".txt").size(), 1u);
}

TEST_F(TaskSessionTest, MissingGroupingFileIsReportedAndTheTaskStillStarts) {
    std::filesystem::remove(std::filesystem::path(folder.Path()) / "traces/KJBlock.txt");
    TBolvent& form = Open(QStringLiteral("あい"));
    EXPECT_EQ(services.messages.messages.size(), 1);
    EXPECT_EQ(form.tasks.size(), 2u);
    EXPECT_TRUE(form.btStart->Enabled());
}

TEST_F(TaskSessionTest, AListWithoutTracesLeavesStartDisabled) {
    TBolvent& form = Open(QStringLiteral("ぬ\r\n"));
    EXPECT_TRUE(form.tasks.empty());
    EXPECT_FALSE(form.btStart->Enabled());
    EXPECT_TRUE(form.btPar->Enabled());
}

}  // namespace
}  // namespace velmora::tracing::testing
