// The task screen around its items: the settings form's buttons, an engine that is missing or
// answers nothing, result records and the child dialog, and broken data files.
#include "BolventFixture.h"
#include "TempFolder.h"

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

// The settings form hands the task one value when "設定完了" closes it; while the form is shown
// the task keeps the value it had, and "キャンセル" puts the form back and leaves the task as it was.
// "設定完了" also applies the colour and the characters.
TEST_F(TaskSessionTest, TheTaskTakesWhatTheSettingsFormShowsWhenItCloses) {
    struct Case {
        const char* leave;
        bool done;
    };
    const Case cases[] = {{"btSettings", true}, {"btCancel", false}};
    constexpr ui::TColor kSeedColour = 0xE0E0E0;
    constexpr ui::TColor kChosenColour = 0x203040;  // red 0x40, green 0x30, blue 0x20
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        // Each case starts from the seeded settings, not from what the one before saved.
        std::filesystem::remove(folder.Path() + "/_Bolvent/ParList.txt");
        services.dialogs.Colors = {kChosenColour};
        TBolvent& form = Open(QStringLiteral("あ"));
        const SETTING before = form.setting;
        Run([&] {
            ChangeSettings(
                [&](TBolventPar& settings) {
                    ClickOn(settings.sbC2);
                    settings.cmB1->SetItemIndex(3);
                    ClickOn(settings.sbS3);
                    settings.cbSEP->SetChecked(false);
                    settings.cbCrs->SetChecked(false);
                    ClickOn(settings.btCol);
                    settings.MM1->SetText(QStringLiteral("いあ"));
                    EXPECT_EQ(form.setting.condition, 1);
                    EXPECT_EQ(form.setting.lineStyle, 1);
                    EXPECT_EQ(form.setting.chars, "あ");
                },
                ui::testkit::Find<ui::TButton>(BolventPar, QString::fromUtf8(c.leave)));

            const SETTING& taken = form.setting;
            if (c.done) {
                EXPECT_EQ(taken.chars, "いあ");
                EXPECT_EQ(taken.condition, 2);
                EXPECT_EQ(taken.lineStyle, 3);
                EXPECT_FALSE(taken.startEnd);
                EXPECT_FALSE(taken.cross);
                EXPECT_TRUE(taken.leftArea);
                EXPECT_EQ((std::vector<int>{taken.R, taken.G, taken.B}), (std::vector<int>{0x40, 0x30, 0x20}));
                EXPECT_EQ(taken.duration, 3);
            } else {
                EXPECT_EQ(taken, before);
                // The form shows again what it showed when it opened.
                EXPECT_EQ(BolventPar->CurrentSetting(), before);
                EXPECT_TRUE(BolventPar->sbC1->Down());
                EXPECT_FALSE(BolventPar->cmB1->Enabled());
            }

            // The writing area's colour and the task list change only when the settings are done.
            const int w = form.backgroundBitmap.Width();
            EXPECT_EQ(form.areaColor, c.done ? kChosenColour : kSeedColour);
            EXPECT_EQ(form.backgroundBitmap.Canvas().Pixel(w / 4, w / 3), c.done ? kChosenColour : kSeedColour);
            EXPECT_EQ(form.tasks.size(), c.done ? 2u : 1u);

            // The next item is presented the way the task now holds, and its record names it.
            services.clock.timers.clear();
            Present(form.btStart);
            EXPECT_EQ(services.clock.timers,
                      c.done ? (std::vector<std::uint32_t>{500, 50, 50, 50, 50, 4000, 50, 50, 50, 50, 0})
                             : (std::vector<std::uint32_t>{500, 50, 50, 50, 50, 0}));
            Write(InkStroke(), 10);
            ClickOn(form.btCompl);
            form.btEnd->Click();
        });
        EXPECT_EQ(Cp932Lines(RecordFiles(".txt").back())[2],
                  c.done ? "見本刺激の条件,見て覚えて書く_細線" : "見本刺激の条件,なぞり書き_太線_始終点あり");
        FreeForms();
    }
}

// "キャンセル" throws away what was changed since the form was shown: the saved list the teacher
// selected keeps its characters, and neither the file written when the task closes nor the next
// session holds what was thrown away. A list saved with its button while the form was shown stays.
TEST_F(TaskSessionTest, CancelledSettingsNeverReachTheFileOrTheNextSession) {
    folder.WriteLines("_Bolvent/ParList.txt",
                      {"settings_for_Fovela_Bolvent(2014zenbi)", "n=,2", "laststate=,-1", "default,あ",
                       "Bolvent,1,1,1,1,1,224,224,224,1", "くみ1,かきく", "Bolvent,1,1,0,0,0,224,224,224,0"});
    const std::vector<std::string> before = Cp932Lines(folder.Path() + "_Bolvent/ParList.txt");
    struct Case {
        const char* what;
        std::function<void(TBolventPar&)> change;
    };
    const Case cases[] = {
        {"a saved list selected and its characters changed",
         [](TBolventPar& settings) {
             settings.LBSet->SetItemIndex(0);
             ClickOn(settings.LBSet);
             ASSERT_EQ(settings.LBSet->ItemIndex(), 0);
             ClickOn(settings.btSlCl);
             settings.MM1->SetText(QStringLiteral("いあう"));
         }},
        {"the model dotted", [](TBolventPar& settings) { ClickOn(settings.sbS2); }},
    };
    // Left by "キャンセル" or by the window's close box, which gives the same result.
    for (const bool closeBox : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(closeBox ? "the close box" : "キャンセル");
            TBolvent& form = Open(QStringLiteral("あ"));
            const SETTING taken = form.setting;
            Run([&] {
                if (closeBox) {
                    ui::testkit::WhenModal(*BolventPar, [&c] {
                        c.change(*BolventPar);
                        BolventPar->close();
                    });
                    ClickOn(form.btPar);
                } else {
                    ChangeSettings(c.change, BolventPar->btCancel);
                }
                EXPECT_EQ(form.setting, taken);
                EXPECT_EQ(BolventPar->LBSet->ItemIndex(), -1);
                EXPECT_EQ(BolventPar->MM1->Text(), QStringLiteral("あ"));
                EXPECT_TRUE(BolventPar->sbS1->Down());
                services.clock.timers.clear();
                Present(form.btStart);
                EXPECT_EQ(form.setting.lineStyle, kLineThick);
                form.btEnd->Click();
            });
            FreeForms();
            EXPECT_EQ(Cp932Lines(folder.Path() + "_Bolvent/ParList.txt"), before);
            // The next session shows what the teacher had chosen before.
            BolventPar = new TBolventPar();
            BolventPar->FormCreate(BolventPar);
            EXPECT_EQ(BolventPar->MM1->Text(), QStringLiteral("あ"));
            EXPECT_TRUE(BolventPar->sbS1->Down());
            EXPECT_EQ(BolventPar->settings[0].chars, "かきく");
            FreeForms();
        }
    }

    // A list added with "課題追加" is saved at once: "キャンセル" goes back to it, not before it.
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        ChangeSettings(
            [](TBolventPar& settings) {
                ClickOn(settings.edName);
                settings.edName->SetText(QStringLiteral("くみ2"));
                ClickOn(settings.btSave);
                ClickOn(settings.sbS3);
            },
            BolventPar->btCancel);
        EXPECT_EQ(BolventPar->LBSet->ItemIndex(), 1);
        EXPECT_TRUE(BolventPar->sbS1->Down());
        form.btEnd->Click();
    });
    FreeForms();
    const std::vector<std::string> after = Cp932Lines(folder.Path() + "_Bolvent/ParList.txt");
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[2], "laststate=,1");
    EXPECT_EQ(after[7], "くみ2,あ");
    EXPECT_EQ(after[8], "Bolvent,1,1,1,1,1,224,224,224,1");
}

// Handed a settings value, the task screen runs on it without a settings form.
TEST_F(TaskSessionTest, TheTaskRunsOnASettingsValueWithoutItsSettingsForm) {
    SETTING setting;
    setting.chars = "いあ";
    setting.condition = 2;
    setting.lineStyle = 2;
    setting.startEnd = false;
    setting.cross = true;
    setting.leftArea = true;
    setting.R = 0x10;
    setting.G = 0x80;
    setting.B = 0xF0;
    setting.duration = 0;
    TBolvent& form = OpenTaskScreen(setting);
    ASSERT_EQ(BolventPar, nullptr);
    Run([&] {
        ASSERT_EQ(form.tasks.size(), 2u);
        EXPECT_EQ(form.tasks[0].character, "い");
        const ui::TCanvas& background = form.backgroundBitmap.Canvas();
        const int w = form.backgroundBitmap.Width();
        EXPECT_EQ(background.Pixel(w / 4, w / 3), ui::TColor{0xF08010});
        EXPECT_EQ(background.Pixel(3 * w / 4, w / 3), ui::clWhite);
        EXPECT_EQ(background.Pixel(3 * w / 4, w / 2), ui::clGray);

        services.clock.timers.clear();
        Present(form.btStart);
        EXPECT_EQ(services.clock.timers, (std::vector<std::uint32_t>{500, 50, 50, 50, 50, 1000, 50, 50, 50, 50, 0}));
        Write(InkStroke(), 10);
        ClickOn(form.btCompl);
        form.btEnd->Click();
    });
    ASSERT_EQ(RecordFiles(".txt").size(), 1u);
    EXPECT_EQ(Cp932Lines(RecordFiles(".txt").front())[2], "見本刺激の条件,見て覚えて書く_点線");
}

// The first half of a library's bytes, as a copy broken off leaves it.
std::string CutShortCopy(const std::string& library) {
    static const velmora::testing::TempFolder folder;
    const std::string path = folder.File("libVelmoraRecognizer.so");
    const std::string bytes = platform::ReadFileBytes(library).value_or(std::string());
    EXPECT_GT(bytes.size(), 4096u);
    EXPECT_TRUE(platform::WriteFileReplacing(path, bytes.substr(0, bytes.size() / 2)));
    return path;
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
        {"a library cut short", CutShortCopy(VELMORA_FAKE_ENGINE_PATH), 1, false, {}},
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
        ASSERT_EQ(services.messages.exceptions.size(), 1);
        // In Japanese: the child's answer is lost, and which folder could not be made.
        EXPECT_EQ(services.messages.exceptions[0],
                  QStringLiteral("記録のフォルダ %1/_Bolvent/record を作れないので、この答えは保存されませんでした。")
                      .arg(QString::fromStdString(std::filesystem::path(folder.Path()).lexically_normal().string())
                               .chopped(1)));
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

TEST_F(TaskSessionTest, HugeTracesAreRefusedAndTheItemCanStillBeChecked) {
    // One stroke of two million points, and a hundred thousand strokes: real traces hold a few
    // dozen strokes of a few hundred points.
    std::string twoMillionPoints = "\"\x89\xe6\x90\x94\"\r\n1\r\n\r\n2000000\r\n";
    for (int point = 0; point < 2000000; ++point) twoMillionPoints += "1234\r\n2345\r\n";
    std::string manyStrokes = "\"\x89\xe6\x90\x94\"\r\n100000\r\n\r\n";
    for (int stroke = 0; stroke < 100000; ++stroke) manyStrokes += "1\r\n1\r\n2\r\n";
    for (const std::string* bytes : {&twoMillionPoints, &manyStrokes}) {
        folder.WriteBytes("traces/あ.txt", *bytes);
        services.messages.messages.clear();
        services.sound.played.clear();
        engine.ScriptResultText(platform::Utf8ToCp932("あ").c_str());
        TBolvent& form = Open(QStringLiteral("あ"));
        Run([&] {
            Present(form.btStart);
            ASSERT_EQ(services.messages.messages.size(), 1);
            EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("あ.txt")));
            EXPECT_TRUE(services.messages.messages[0].startsWith(QStringLiteral("見本の字のファイルが")))
                << services.messages.messages[0].toStdString();
            EXPECT_TRUE(form.modelStrokes.empty());
            Write(InkStroke(), 40);
            ClickOn(form.btCompl);
            EXPECT_EQ(services.sound.played, QStringList{"snd1.wav"});
            form.btEnd->Click();
        });
        FreeForms();
    }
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
