// The print window and the page editor driven as a teacher uses them.
#include <QDir>
#include <QRegularExpression>
#include <set>

#include "GreskoFixture.h"
#include "WordSearch.h"
#include "modules/print/collection/CollectionFile.h"
#include "modules/print/collection/Cryptio.h"
#include "modules/print/sheets/SheetRenderer.h"
#include "modules/print/sheets/tests/InkRuns.h"
#include "platform/ui/testkit/LayoutCheck.h"

namespace velmora::print::testing {
namespace {

using ui::clBlack;
using ui::clRed;

// What the editor's fields hold before anyone types; tests compare pages with these lists, so they
// must match the editor's defaults item by item.
const QStringList kDefaultHiragana{"げつようび", "かようび", "すいようび", "もくようび", "きんようび"};
const QStringList kDefaultKanjiWords{"月曜日", "火曜び", "水曜び", "もく曜び", "きん曜日"};
const QStringList kDefaultKanji{"月", "火", "水", "曜", "日"};

// The codes add up by decimal place: 111 is 1 + 10 + 100 and reddens the union of their labels,
// with 漢字書字(3) in both the tens and the hundreds.
TEST_F(GreskoTest, AdviceCodeColoursTheRecommendedLabels) {
    struct Case {
        int advice;
        std::set<QString> red;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"漢字書字(1)"}},
        {10, {"漢字読み", "漢字書字(2)", "漢字書字(3)", "漢字の保持"}},
        {100, {"漢字書字(3)"}},
        {111, {"漢字読み", "漢字書字(1)", "漢字書字(2)", "漢字書字(3)", "漢字の保持"}},
    };
    for (const Case& c : cases) {
        TTBPR& window = Open(c.advice);
        for (ui::TLabel* label : window.LB) {
            const bool red = c.red.count(label->Caption()) > 0;
            EXPECT_EQ(label->Font().Color(), red ? clRed : clBlack)
                << c.advice << " " << label->Caption().toStdString();
        }
        TearDown();
    }
}

// The fixture runs the editor's FormCreate before the window's, so the window's first page comes
// from the editor's filled fields.
TEST_F(GreskoTest, OpensWithTheEditorsDefaultPage) {
    TTBPR& window = Open();
    ASSERT_EQ(window.pages.size(), 1u);
    const PRINT_DATA& page = window.pages[0];
    EXPECT_EQ(page.rh.wd, kDefaultHiragana);
    EXPECT_EQ(page.rk.wd, kDefaultKanjiWords);
    EXPECT_EQ(page.wk1.kj, kDefaultKanji);
    EXPECT_EQ(page.wk4.kj, kDefaultKanji);
    EXPECT_EQ(page.wk3.ex.size(), 5);
    ASSERT_EQ(page.rh.sr.size(), 5);
    // The five words have 4 or 5 characters, so three of them take 14 or 15, and 21 or 20 kana
    // fill the row up to 35.
    for (const QString& row : page.rh.sr) EXPECT_EQ(row.size(), 35) << row.toStdString();
    // Order 0 is fixed and compared as a sequence; the loop below compares the orders as sets,
    // which proves that each index occurs without fixing where.
    EXPECT_EQ(page.rk.idx[0], (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    for (const auto& order : page.rk.idx) {
        EXPECT_EQ(std::set<std::int32_t>(order.begin(), order.end()), (std::set<std::int32_t>{0, 1, 2, 3, 4}));
    }
    EXPECT_EQ(window.Label3->Caption(), QStringLiteral("0/0"));
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("プリント集：未登録"));
    EXPECT_FALSE(window.Scrl->Enabled());
    EXPECT_EQ(window.Scrl->Max(), 0);
    EXPECT_TRUE(QDir(PathIn("_Gresko/user")).exists());
    EXPECT_TRUE(QFile::exists(PathIn("_Gresko/Settings.txt")));
    EXPECT_EQ(window.OpenDialog1.InitialDir, PathIn("_Gresko/user/"));
    EXPECT_EQ(window.Caption(), QStringLiteral("プリント課題の出力・編集"));
}

TEST_F(GreskoTest, ResizeKeepsTheA4RatioAndAMinimumHeight) {
    TTBPR& window = Open();
    Run([&] {
        // The height decides and the asked width is ignored: 599 is raised to 600 and gives 600 *
        // 4 / 3 = 800, then 768 gives 1024 instead of 1000.
        window.SetBounds(0, 0, 700, 599);
        EXPECT_EQ(window.Height(), 600);
        EXPECT_EQ(window.Width(), 800);
        window.SetBounds(0, 0, 1000, 768);
        EXPECT_EQ(window.Height(), 768);
        EXPECT_EQ(window.Width(), 1024);
        // Panels: height H × 283 / 1024, width × √2, columns at 32, 448 and 864 of 1280 units.
        EXPECT_EQ(window.PN[0]->Height(), 212);
        // The height of 212.25 is cut to 212 before the width is taken from it: 212 × √2 = 299.8
        // gives 299, while the uncut height would give 300.
        EXPECT_EQ(window.PN[0]->Width(), 299);
        EXPECT_EQ(window.PN[3]->Left(), 1024 * 448 / 1280);
        EXPECT_EQ(window.PN[3]->Top(), 468 * 768 / 1024);
        EXPECT_EQ(window.bt1->Top(), 768 * 820 / 1024);
        EXPECT_EQ(window.btEd->Width(), 1024 * 241 / 1280);
        EXPECT_EQ(window.Label3->Left(), window.Scrl->Left() + window.Scrl->Width() + 10);
        EXPECT_EQ(window.Label2->Left() + window.Label2->Width(), window.PN[4]->Left() + window.PN[4]->Width());
        // Every paint box fills its panel, and the picture kept for it has that size.
        EXPECT_EQ(window.previews[5].Width(), window.PB[5]->Width());
    });
}

TEST_F(GreskoTest, OpensWholeOnEveryClassroomScreen) {
    for (const kit::ScreenSize size : kit::kClassroomScreens) {
        // Set before Open, which hands it to the window as the work area before FormCreate runs.
        screen = ui::Rect(0, 0, size.width, size.height);
        TTBPR& window = Open();
        const auto label = [&] { return ::testing::Message() << size.width << "x" << size.height; };
        // The helper returns its findings as lines of text; comparing the joined text with an
        // empty string prints the findings when the test fails.
        EXPECT_EQ(kit::ShowOnScreen(window, size).join(QLatin1Char('\n')).toStdString(), "") << label();
        // Placed after its own resize to 4:3: across the middle of the screen, at its top, the
        // frame the platform gives it on the screen.
        EXPECT_EQ(window.Width(), window.Height() * 4 / 3) << label();
        EXPECT_GE(window.Left(), 0) << label();
        EXPECT_LE(window.Left() + window.Width(), size.width) << label();
        // Halving whole numbers loses up to half a pixel each time, so the centre may be off by 2.
        EXPECT_NEAR(window.Left() + window.Width() / 2, size.width / 2, 2) << label();
        EXPECT_GE(window.Top(), 0) << label();
        EXPECT_LE(window.Top() + window.Height(), size.height) << label();
        EXPECT_EQ(kit::LayoutFaults(window).join(QLatin1Char('\n')).toStdString(), "") << label();
        // Every button whole, the last one too.
        for (const ui::TButton* button : {window.bt, window.btLd, window.btSv, window.bt1, window.bt2, window.btEd})
            EXPECT_LE(button->Left() + button->Width(), window.ClientWidth()) << label();
        TearDown();
    }
}

TEST_F(GreskoTest, ScrollBarStepsOnePageAtATime) {
    TTBPR& window = Open();
    Run([&] {
        for (int added = 0; added < 2; ++added) Edit([&] { PrSet->Button6->Click(); });
        ASSERT_EQ(window.pages.size(), 3u);
        window.Scrl->SetPosition(0);
        // Qt's default page step is 10, which would jump from position 0 straight to the end, 2;
        // the window needs a step of 1.
        window.Scrl->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a click on the track
        EXPECT_EQ(window.Scrl->Position(), 1);
        EXPECT_EQ(window.current, 1);
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("2/3"));
        window.Scrl->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(window.current, 0);
    });
}

TEST_F(GreskoTest, MissingPartDictionaryIsReportedOncePerBatchFromTheStartOn) {
    // This program folder has no traces/KDic.txt: the four kanji sheets cannot be drawn.
    TTBPR& window = Open();
    // count() matches whole messages and the list is not cleared in this test, so the numbers
    // below are running totals.
    const QString missing = QStringLiteral("File Not Found\n") + QString::fromStdString(PrW.KanjiDictionaryPath());
    Run([&] {
        EXPECT_EQ(services.messages.messages.count(missing), 1) << "creating and showing the window is one batch";
        // Resizing, however often, repeats nothing; another page's previews are a new batch.
        window.SetBounds(window.Left(), window.Top(), 900, 700);
        window.SetBounds(window.Left(), window.Top(), 1000, 750);
        EXPECT_EQ(services.messages.messages.count(missing), 1);
        Edit([&] { PrSet->Button6->Click(); });
        EXPECT_EQ(services.messages.messages.count(missing), 2);
        window.SetBounds(window.Left(), window.Top(), 900, 700);
        window.SetBounds(window.Left(), window.Top(), 1000, 750);
        EXPECT_EQ(services.messages.messages.count(missing), 3);
    });
}

TEST_F(GreskoTest, EditorAddsAppliesAndDeletesPages) {
    TTBPR& window = Open();
    Run([&] {
        // Edit returns only when the script has closed the editor, so the fields are checked
        // inside it and the page list after it.
        Edit([&] {
            EXPECT_EQ(PrSet->Memo1->Lines().ToStringList(), kDefaultHiragana);
            EXPECT_FALSE(PrSet->btDelete->Enabled());
            PrSet->Edit1->SetText(QStringLiteral("二枚目"));
            PrSet->Memo1->Lines().Assign({"あさ", "ひる"});
            PrSet->Button6->Click();  // 新規ページとして追加
        });
        ASSERT_EQ(window.pages.size(), 2u);
        EXPECT_EQ(window.current, 1);
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("2/2"));
        EXPECT_TRUE(window.Scrl->Enabled());
        EXPECT_EQ(window.pages[1].name, QStringLiteral("二枚目"));
        EXPECT_EQ(window.pages[1].rh.wd, (QStringList{"あさ", "ひる"}));
        EXPECT_EQ(window.pages[0].rh.wd, kDefaultHiragana);

        Edit([&] {
            PrSet->Edit1->SetText(QStringLiteral("捨てる"));
            PrSet->Button5->Click();  // キャンセル
        });
        EXPECT_EQ(window.pages[1].name, QStringLiteral("二枚目"));

        window.Scrl->SetPosition(0);
        EXPECT_EQ(window.current, 0);
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("1/2"));
        Edit([&] {
            // Page 0 has no name, so an empty field shows that the editor was refilled from the
            // current page and kept neither 二枚目 nor 捨てる.
            EXPECT_EQ(PrSet->Edit1->Text(), QString());
            PrSet->Memo6->Lines().Assign({"山", "", "川"});  // an empty line is an item too
            PrSet->btEd->Click();                            // 変更を反映して戻る
        });
        EXPECT_EQ(window.pages[0].wk1.kj, (QStringList{"山", "", "川"}));
        EXPECT_EQ(window.pages[0].wk3.kj, window.pages[0].wk1.kj);
        // The page still has five words to show, so the editor's orders fit it and apply hands
        // them over unchanged.
        EXPECT_EQ(window.pages[0].rk.idx, PrSet->wordOrders);

        // Two pages exist now, so deletion is offered; it takes the current page 0, and the page
        // added later is what remains.
        Edit([&] {
            EXPECT_TRUE(PrSet->btDelete->Enabled());
            PrSet->btDelete->Click();
        });
        ASSERT_EQ(window.pages.size(), 1u);
        EXPECT_EQ(window.pages[0].name, QStringLiteral("二枚目"));
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("1/1"));
        EXPECT_FALSE(window.Scrl->Enabled());
        EXPECT_EQ(window.Scrl->Max(), 0);
    });
}

TEST_F(GreskoTest, EditorRefusesCommasThatTheFileCannotCarry) {
    TTBPR& window = Open();
    Run([&] {
        Edit([&] {
            PrSet->Memo3->Lines().Assign({"月曜日", "火,水"});
            PrSet->btEd->Click();
            EXPECT_TRUE(PrSet->isVisible()) << "the editor stays open";
            ASSERT_FALSE(services.messages.messages.isEmpty());
            EXPECT_TRUE(services.messages.messages.last().contains(QStringLiteral("火,水")));
            PrSet->Button6->Click();
            EXPECT_TRUE(PrSet->isVisible());
            // Cancel must work while the refused text is still in the field; otherwise the editor
            // could not be left.
            PrSet->Button5->Click();
        });
        EXPECT_EQ(window.pages.size(), 1u);
        EXPECT_EQ(window.pages[0].rk.wd, kDefaultKanjiWords);
    });
}

TEST_F(GreskoTest, EditorRefusesCharactersTheFileWouldSaveAsQuestionMarks) {
    // The collection file is CP932: these would come back as "?田小学校", "?ぁいおりん", "はーと?".
    struct Case {
        std::function<void(const QString&)> type;
        QString line;
        QString character;
    };
    // These functions read PrSet when they are called, so the table can be built before Open
    // creates the editor.
    const std::vector<Case> cases{
        {[](const QString& t) { PrSet->Edit1->SetText(t); }, QStringLiteral("𠮷田小学校"), QStringLiteral("𠮷")},
        {[](const QString& t) {
             PrSet->Memo1->Lines().Assign({"いぬ", t});
         },
         QStringLiteral("ゔぁいおりん"), QStringLiteral("ゔ")},
        {[](const QString& t) { PrSet->Memo7->Lines().Assign({t}); }, QStringLiteral("はーと♡"), QStringLiteral("♡")},
    };
    TTBPR& window = Open();
    const PRINT_DATA before = window.pages[0];
    Run([&] {
        for (const Case& c : cases) {
            Edit([&] {
                c.type(c.line);
                // A refusal keeps the fields as they are, so the second button meets the same line
                // and must give one message of its own.
                for (ui::TButton* button : {PrSet->btEd, PrSet->Button6}) {
                    const qsizetype shown = services.messages.messages.size();
                    button->Click();
                    EXPECT_TRUE(PrSet->isVisible()) << c.line.toStdString();
                    ASSERT_EQ(services.messages.messages.size(), shown + 1) << c.line.toStdString();
                    const QString message = services.messages.messages.last();
                    // 𠮷 takes two UTF-16 units, so this also proves that the message names the
                    // whole character and not half of a pair.
                    EXPECT_TRUE(message.contains(QStringLiteral("「") + c.character + QStringLiteral("」")))
                        << message.toStdString();
                    EXPECT_TRUE(message.contains(c.line)) << message.toStdString();
                }
                // Takes the refused text out of the fields again before leaving, so the next case
                // starts from a page that can be saved.
                PrSet->ShowPage(before, false);
                PrSet->Button5->Click();
            });
            EXPECT_EQ(window.pages.size(), 1u);
            EXPECT_EQ(window.pages[0], before);
        }
        // What the file can hold is applied as before.
        Edit([&] {
            PrSet->Edit1->SetText(QStringLiteral("吉田小学校"));
            PrSet->btEd->Click();
        });
        EXPECT_EQ(window.pages[0].name, QStringLiteral("吉田小学校"));
    });
}

TEST_F(GreskoTest, EditorRefusesWordsLongerThanTheSheetsTake) {
    const QString longest = QStringLiteral("ありがとうございます");
    const QString reading = QStringLiteral("しんがっき・きょうかしょ・はいふかいじょ");
    // These tie the samples to the limits: if a limit changes, the test stops here and not at a
    // misleading refusal further down.
    ASSERT_EQ(longest.size(), kMaxWordCharacters);
    ASSERT_EQ(reading.size(), kMaxReadingCharacters);
    TTBPR& window = Open();
    const PRINT_DATA before = window.pages[0];
    Run([&] {
        for (ui::TMemo* memo : {PrSet->Memo1, PrSet->Memo3, PrSet->Memo4}) {
            // Memo4 holds the readings, with the limit of 20; Memo1 and Memo3 hold words, with 10.
            // One more character gives 21 and 11, the shortest lengths to be refused.
            const QString tooLong = (memo == PrSet->Memo4 ? reading : longest) + QStringLiteral("ね");
            Edit([&] {
                memo->Lines().Assign({"いぬ", tooLong});
                const qsizetype shown = services.messages.messages.size();
                PrSet->btEd->Click();
                EXPECT_TRUE(PrSet->isVisible()) << tooLong.toStdString();
                ASSERT_EQ(services.messages.messages.size(), shown + 1);
                EXPECT_TRUE(services.messages.messages.last().contains(tooLong));
                PrSet->Button5->Click();
            });
            EXPECT_EQ(window.pages[0], before);
        }
        // The longest the sheets take are applied.
        Edit([&] {
            PrSet->Memo1->Lines().Assign({longest});
            PrSet->Memo4->Lines().Assign({reading});
            PrSet->btEd->Click();
        });
        EXPECT_EQ(window.pages[0].rh.wd, QStringList{longest});
        EXPECT_EQ(window.pages[0].rk.ym, QStringList{reading});
    });
}

TEST_F(GreskoTest, SavesAndLoadsTheCollection) {
    TTBPR& window = Open();
    Run([&] {
        Edit([&] {
            PrSet->Edit1->SetText(QStringLiteral("さくら 小学校"));
            PrSet->Button6->Click();
        });
        // A copy from before saving; deleting a page below makes the window differ from it, so the
        // comparison after loading cannot pass by chance.
        const std::vector<PRINT_DATA> saved = window.pages;
        // The fake dialogs answer from a queue, so each file name is put in before the click that
        // opens the dialog.
        services.dialogs.SaveFiles.push_back(PathIn("abc.dat"));
        window.btSv->Click();
        EXPECT_TRUE(QFile::exists(PathIn("abc.dat")));
        EXPECT_TRUE(QFile::exists(PathIn("abc.dat.txt")));
        EXPECT_EQ(window.Label2->Caption(), QStringLiteral("プリント集　abc.dat"));
        EXPECT_EQ(services.dialogs.initialDirs.last(), PathIn("_Gresko/user/"));

        Edit([&] { PrSet->btDelete->Click(); });
        ASSERT_EQ(window.pages.size(), 1u);
        services.dialogs.OpenFiles.push_back(PathIn("abc.dat"));
        window.btLd->Click();
        EXPECT_EQ(window.pages, saved);
        EXPECT_EQ(window.current, 0);
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("1/2"));
        EXPECT_TRUE(window.Scrl->Enabled());
        EXPECT_EQ(window.Scrl->Max(), 1);
        EXPECT_EQ(window.Scrl->Position(), 0);

        // A collection of one page leaves the scroll bar disabled.
        SaveCollectionFile(PathIn("one.dat"), {PRINT_DATA{}}, "vek7qomi");
        services.dialogs.OpenFiles.push_back(PathIn("one.dat"));
        window.btLd->Click();
        EXPECT_EQ(window.pages.size(), 1u);
        // The load before this one left the scroll bar enabled with Max 1, so loading one page has
        // to reset both.
        EXPECT_FALSE(window.Scrl->Enabled());
        EXPECT_EQ(window.Scrl->Max(), 0);
        EXPECT_EQ(window.Label3->Caption(), QStringLiteral("1/1"));
    });
    EXPECT_TRUE(services.messages.exceptions.isEmpty()) << services.messages.exceptions.join("|").toStdString();
}

// The words in each of the four rows of the hiragana quiz of `page`: its grey word boxes along
// a line through their tops, half a millimetre below the tops of the rows' boxes at 64 mm + 27 mm
// a row.
std::array<int, 4> QuizRowWords(const PRINT_DATA& page, QImage* image = nullptr) {
    // 1188 × 840 is A4 across at 4 pixels a millimetre.
    ui::TBitmap sheet(1188, 840);
    PrW.DrawSheet(kHiraganaQuiz, page, sheet.Canvas(), sheet.Width(), sheet.Height(), false);
    std::array<int, 4> words{};
    for (int r = 0; r < 4; ++r) {
        const int boxTops = PrW.MmToPx(64.5 + 27 * r);
        // Row 0 is scanned at 64.5 mm, row 3 at 145.5 mm. In a strip one pixel high each grey box
        // is one run, so the number of runs is the number of words.
        words[r] = static_cast<int>(InkRuns(sheet.Image(), QRect(80, boxTops, 1000, 1), [](ui::TColor c) {
                                        return c == ui::RGBColor(238, 238, 238);
                                    }).size());
    }
    if (image != nullptr) *image = sheet.Image();
    return words;
}

TEST_F(GreskoTest, HiraganaQuizWithoutKanjiWordsComesBackFromItsFile) {
    TTBPR& window = Open();
    Run([&] {
        Edit([&] {
            // Without kanji words the orders must run over the hiragana words, here max(3, 0) = 3;
            // orders made over the kanji words alone would be empty and leave the quiz rows
            // without words.
            PrSet->btClearClick(PrSet);
            PrSet->Memo1->Lines().Assign({"あさ", "ひる", "よる"});
            PrSet->btEd->Click();
        });
        window.cbNwHR->SetChecked(true);
        ASSERT_EQ(window.PN[0]->Caption(), QStringLiteral("OK"));
        const PRINT_DATA before = window.pages[0];
        // The same seed is set before both drawings, so whatever the sheet draws from std::rand
        // comes out the same and the two images can be compared pixel by pixel.
        std::srand(11);
        QImage shown;
        EXPECT_EQ(QuizRowWords(before, &shown), (std::array<int, 4>{3, 3, 3, 3}));

        services.dialogs.SaveFiles.push_back(PathIn("asa.dat"));
        window.btSv->Click();
        Edit([&] {
            PrSet->Memo1->Lines().Assign({"べつの", "ことば"});
            PrSet->btEd->Click();
        });
        services.dialogs.OpenFiles.push_back(PathIn("asa.dat"));
        window.btLd->Click();
        ASSERT_EQ(window.pages.size(), 1u);
        EXPECT_EQ(window.pages[0], before);
        std::srand(11);
        QImage loaded;
        EXPECT_EQ(QuizRowWords(window.pages[0], &loaded), (std::array<int, 4>{3, 3, 3, 3}));
        EXPECT_TRUE(loaded == shown) << "the same rows with the same words";
    });
}

TEST_F(GreskoTest, FailedSaveNamesTheChosenFile) {
    TTBPR& window = Open();
    // An ordinary file stands where the path needs a folder, so opening anything below it fails.
    QFile(PathIn("notafolder")).open(QIODevice::WriteOnly);
    Run([&] {
        services.dialogs.SaveFiles.push_back(PathIn("notafolder/c1.dat"));
        window.btSv->Click();
    });
    ASSERT_EQ(services.messages.exceptions.size(), 1);
    // Only the first line is looked at. Saving also writes a file with .txt added, and the message
    // must name the file the teacher chose, not that one.
    const QString first = services.messages.exceptions.front().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(first.contains(PathIn("notafolder/c1.dat"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("c1.dat.txt"))) << first.toStdString();
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("プリント集：未登録"));
}

TEST_F(GreskoTest, FailedLoadsLeaveTheCollectionAsItWas) {
    TTBPR& window = Open();
    // Two ways to fail: other.dat is a proper collection under a different phrase and stops at
    // decryption, while junk.dat is encrypted with the window's phrase but its text is no
    // collection, so it fails later, when that text is read.
    SaveCollectionFile(PathIn("other.dat"), {PRINT_DATA{}, PRINT_DATA{}}, "another phrase");
    CIO.EncryptToFile(PathIn("junk.dat").toStdString(), "vek7qomi", "TB_Wrk_data,\"N=,3\",page,0,x");
    Run([&] {
        const std::vector<PRINT_DATA> before = window.pages;
        services.dialogs.OpenFiles.push_back(PathIn("other.dat"));
        window.btLd->Click();
        EXPECT_EQ(services.messages.exceptions, QStringList{"CryptDecrypt Error"});
        EXPECT_EQ(window.pages, before);

        services.messages.messages.clear();
        services.dialogs.OpenFiles.push_back(PathIn("junk.dat"));
        window.btLd->Click();
        // (The kanji sheets may also say that this folder has no part dictionary.)
        EXPECT_EQ(services.messages.messages.count(QStringLiteral("invalid file...")), 1);
        EXPECT_EQ(window.pages, before);
        EXPECT_EQ(window.Label2->Caption(), QStringLiteral("プリント集：未登録"));

        window.btLd->Click();  // cancelled dialog
        EXPECT_EQ(window.pages, before);
    });
}

TEST_F(GreskoTest, PassPhraseComesFromTheSettingsFile) {
    TTBPR& window = Open();
    // The file is rewritten after the window was created, so the phrase has to be read when saving
    // and not kept from creation.
    QFile settings(PathIn("_Gresko/Settings.txt"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("CollectionPassPhrase=kyoushitsu\r\n");
    settings.close();
    Run([&] {
        services.dialogs.SaveFiles.push_back(PathIn("p.dat"));
        window.btSv->Click();
    });
    EXPECT_EQ(LoadCollectionFile(PathIn("p.dat"), "kyoushitsu"), window.pages);
    // The default phrase must fail, which shows that the file was really encrypted with the one
    // from the settings.
    EXPECT_THROW(LoadCollectionFile(PathIn("p.dat"), "vek7qomi"), crypt::CryptError);
}

TEST_F(GreskoTest, RightClickOnAnEmptyPreviewOfOnePageOffersNothing) {
    TTBPR& window = Open();
    Run([&] {
        // With the only page cleared, there is no sheet for the menu to offer; its Tag still
        // records which preview was clicked.
        Edit([&] {
            PrSet->btClearClick(PrSet);
            PrSet->btEd->Click();
        });
        ASSERT_EQ(window.PN[1]->Caption(), QStringLiteral("empty"));
        kit::Click(window.PB[1], {10, 10}, Qt::RightButton);
        EXPECT_FALSE(window.N1->Visible());
        EXPECT_FALSE(window.N2->Visible());
        EXPECT_EQ(window.PUM->Tag, 1);
        EXPECT_TRUE(static_cast<bool>(window.PB[1]->OnPaint)) << "the previews paint again";
        EXPECT_EQ(services.dialogs.printDialogs, 0);
    });
}

TEST_F(GreskoTest, AnaumeChangesOnlyTheFirstPreview) {
    TTBPR& window = Open();
    Run([&] {
        std::array<QImage, 6> before;
        for (int i = 0; i < 6; ++i) before[i] = window.previews[i].DrawingImage();
        window.cbNwHR->SetChecked(true);
        // The loop starts at 1: the first preview is meant to change and is not compared.
        for (int i = 1; i < 6; ++i) EXPECT_EQ(window.previews[i].DrawingImage(), before[i]) << i;
    });
}

// ---- printing into a PDF file ----

int PdfPageCount(const QString& path) {
    QFile file(path);
    // -1 keeps a file that cannot be opened apart from a PDF in which no page is found.
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    // Page objects are counted in the raw text. The lookahead leaves out /Type /Pages, the node of
    // the page tree, which would add to the count.
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

bool PdfHasText(const QString& path) {
    QFile file(path);
    // One font description anywhere is enough, so this tells that the file has text but not on
    // which page.
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("/FontDescriptor");
}

class GreskoPrintTest : public GreskoTest {
protected:
    QString Pdf() const { return PathIn("job.pdf"); }
    // Queues the answer to the next print dialog and sends the job to Pdf(); it has to be called
    // before the click that prints.
    void Answer(bool print) {
        services.dialogs.PrintAnswers.push_back(print);
        services.dialogs.PrintToFile = Pdf();
    }
};

TEST_F(GreskoPrintTest, ThisPagesSheetsArePrintedWhereThePageHasData) {
    TTBPR& window = Open();
    Run([&] {
        // Hiragana and kanji reading data, no kanji list: two sheets.
        Edit([&] {
            // Memo6 feeds the one list of all four kanji sheets, so clearing it takes all four out
            // of the job and leaves 2 of 6.
            PrSet->Memo6->Lines().Clear();
            PrSet->btEd->Click();
        });
        Answer(true);
        window.bt1->Click();  // この６枚を印刷
        EXPECT_TRUE(static_cast<bool>(window.PB[0]->OnPaint));
    });
    EXPECT_EQ(services.dialogs.printDialogs, 1);
    EXPECT_EQ(PdfPageCount(Pdf()), 2);
    // The page keeps the editor's words, so both printed sheets hold text.
    EXPECT_EQ(window.pages[0].rh.wd, kDefaultHiragana);
    EXPECT_EQ(window.pages[0].rk.wd, kDefaultKanjiWords);
    EXPECT_TRUE(PdfHasText(Pdf()));
}

TEST_F(GreskoPrintTest, AllPagesAndSingleSheetJobs) {
    TTBPR& window = Open();
    Run([&] {
        Edit([&] { PrSet->Button6->Click(); });  // a second page with every list: six sheets
        ASSERT_EQ(window.pages.size(), 2u);
        // Only wk1's list is cleared and the other three keep theirs, yet the page is expected to
        // give 2 sheets: whether the kanji sheets have data is judged by this one list.
        window.pages[0].wk1.kj.clear();  // the first page: hiragana and kanji reading only
        Answer(true);
        window.bt2->Click();  // すべてのページを印刷
        EXPECT_EQ(PdfPageCount(Pdf()), 2 + 6);
        EXPECT_EQ(window.current, 1) << "the current page is restored";

        // The popup's "このプリントを全て印刷": one sheet per page, with data or without.
        window.PN[2]->SetCaption(QStringLiteral("OK"));
        // The popup and the print dialog are both answered while the right click below runs, so
        // their answers are set up before it.
        kit::WhenPopup([](QMenu& menu) { kit::ChooseMenuItem(menu, QStringLiteral("N2")); });
        Answer(true);
        kit::Click(window.PB[2], {5, 5}, Qt::RightButton);
        EXPECT_EQ(window.PUM->Tag, 2);
        EXPECT_TRUE(window.N2->Visible());
        // The job writes over the eight-page file of the same name, so the count is for this job
        // alone: one sheet for each of 2 pages.
        EXPECT_EQ(PdfPageCount(Pdf()), 2);

        // A cancelled dialog prints nothing and the previews paint again.
        QFile::remove(Pdf());
        Answer(false);
        window.bt1->Click();
        EXPECT_FALSE(QFile::exists(Pdf()));
        EXPECT_TRUE(static_cast<bool>(window.PB[3]->OnPaint));
    });
}

TEST_F(GreskoPrintTest, AJobThatCannotStartLeavesThePreviewsPainting) {
    TTBPR& window = Open();
    Run([&] {
        services.dialogs.PrintAnswers.push_back(true);
        // The folder does not exist, so the output file cannot be created and the job fails at its
        // start.
        services.dialogs.PrintToFile = PathIn("no/such/folder/job.pdf");
        window.bt1->Click();
        EXPECT_EQ(services.messages.exceptions.size(), 1);
        // After the error no job may be left open, and the paint handler and the current page must
        // be as they were before the click.
        EXPECT_FALSE(ui::Printer().Printing());
        EXPECT_TRUE(static_cast<bool>(window.PB[0]->OnPaint));
        EXPECT_EQ(window.current, 0);
    });
}

}  // namespace
}  // namespace velmora::print::testing
