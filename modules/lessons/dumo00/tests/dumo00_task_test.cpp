// The sound-symbol lesson on its real form: tiles for the word's symbols and one extra, dragged
// into the answer area; the check accepts exactly the word's order.
#include <QImage>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <random>

#include "Dumo00_main.h"
#include "SoundSymbols.h"
#include "platform/ui/testkit/HostilePictures.h"
#include "testing/LessonFixture.h"
#include "testing/LessonLayout.h"

namespace velmora::lessons::testing {
namespace {

class Dumo00Test : public LessonFixture<TDumo00, Dumo00> {
protected:
    std::string LessonFolderName() const override { return "dumo00"; }

    void WriteTiles() const {
        std::filesystem::create_directories(Lesson("bmp"));
        for (int digit = 0; digit < 5; ++digit) {
            QImage tile(12, 8, QImage::Format_RGB32);
            tile.fill(QColor(40 * digit, 0, 0));
            ASSERT_TRUE(tile.save(QString::fromStdString(Lesson("bmp/" + std::to_string(digit) + ".bmp")), "BMP"));
        }
    }

    // Opens the lesson on one word and presents it.
    void PresentWord(const std::string& word) {
        WriteTiles();
        WriteIndex({"a"});
        WriteList("a", {word + ",more"});
        Open();
    }

    static std::vector<ui::TImage*> TilesFor(const QString& digits) {
        std::vector<ui::TImage*> chosen;
        std::vector<bool> used(Dumo00->tiles.size(), false);
        for (const QChar digit : digits) {
            for (std::size_t k = 0; k < Dumo00->tiles.size(); ++k) {
                if (used[k] || Dumo00->tiles[k]->Tag != digit.digitValue()) continue;
                used[k] = true;
                chosen.push_back(Dumo00->tiles[k]);
                break;
            }
        }
        EXPECT_EQ(chosen.size(), static_cast<std::size_t>(digits.size())) << digits.toStdString();
        return chosen;
    }

    // Drags the tile by its middle so that its top-left corner ends at `to`.
    static void DragTileTo(ui::TImage* tile, ui::TPoint to) {
        const ui::TPoint grab{tile->Width() / 2, tile->Height() / 2};
        const ui::TPoint from{tile->Left() + grab.X, tile->Top() + grab.Y};
        const ui::TPoint end{to.X + grab.X, to.Y + grab.Y};
        ui::testkit::Drag(Dumo00->PNT->Widget(), {from, {(from.X + end.X) / 2, (from.Y + end.Y) / 2}, end});
        EXPECT_EQ(tile->Left(), to.X);
        EXPECT_EQ(tile->Top(), to.Y);
    }

    // Lays the tiles into the answer area left to right, overlapping where the row is long.
    static void LayIntoAnswer(const std::vector<ui::TImage*>& chosen) {
        const ui::TRect area = Dumo00->AnswerArea();
        const int step = std::min(chosen.empty() ? 0 : chosen.front()->Width() + 4,
                                  (area.Right - area.Left - 140) / std::max<int>(1, static_cast<int>(chosen.size())));
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            DragTileTo(chosen[k], {area.Left + 10 + static_cast<int>(k) * step, area.Top + 10});
        }
    }

    // Clicks the box itself, at the left end of a wide control.
    static void Tick(ui::TCheckBox* box) { ui::testkit::Click(box->Widget(), {8, box->Height() / 2}); }

    bool Right() const { return Dumo00->FrameColour() == ui::RGBColor(0, 0, 255); }
    QString Maru() const { return QString::fromStdString(Hub("sound_maru.wav")); }
};

TEST_F(Dumo00Test, TheWordsTilesInOrderAreRightOtherArrangementsAreNot) {
    struct Case {
        const char* word;
        const char* arrangement;
        bool right;
    };
    const Case cases[] = {
        {"かあさん", "0201", true}, {"かあさん", "0210", false}, {"がっこう", "0302", true},
        {"きゃく", "40", true},     {"きゃく", "04", false},     {"きゅうしょく", "4240", true},
        {"こうそう", "0202", true}, {"こうそう", "020", false},  {"おかあさんといっしょに", "0020100340", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PresentWord(c.word);
        Run([&] {
            ClickOn(Dumo00->btAdv);
            const QString word = QString::fromUtf8(c.word);
            // The word's symbols in order, then one extra tile.
            ASSERT_EQ(Dumo00->tiles.size(), static_cast<std::size_t>(SoundSymbolCode(word).size()));
            for (std::size_t k = 0; k + 1 < Dumo00->tiles.size(); ++k) {
                EXPECT_EQ(Dumo00->tiles[k]->Tag, SoundSymbolCode(word)[static_cast<int>(k) + 1].digitValue());
            }
            EXPECT_FALSE(Dumo00->PN->Visible());
            EXPECT_TRUE(Dumo00->PNT->Visible());
            LayIntoAnswer(TilesFor(QString::fromUtf8(c.arrangement)));
            ClickOn(Dumo00->btConf);
            EXPECT_EQ(Right(), c.right);
            ClickOn(Dumo00->btEnd);
        });
        EXPECT_EQ(services.sound.played.contains(Maru()), c.right);
        services.sound.played.clear();
        Dumo00->Free();
        Dumo00 = nullptr;
    }
}

TEST_F(Dumo00Test, TheExtraTileInsideOrATileOnTheBorderMakesItWrong) {
    PresentWord("さかな");
    Run([&] {
        ClickOn(Dumo00->btAdv);
        ASSERT_EQ(Dumo00->tiles.size(), 4u);
        std::vector<ui::TImage*> all = TilesFor(QStringLiteral("000"));
        all.push_back(Dumo00->tiles[3]);
        LayIntoAnswer(all);
        ClickOn(Dumo00->btConf);
        EXPECT_FALSE(Right());
        // The extra tile out again: right.
        DragTileTo(Dumo00->tiles[3], {5, 5});
        ClickOn(Dumo00->btConf);
        EXPECT_TRUE(Right());
        // A new presentation starts green; a tile touching the left border counts as outside.
        ClickOn(Dumo00->btRep);
        EXPECT_FALSE(Right());
        const ui::TRect area = Dumo00->AnswerArea();
        std::vector<ui::TImage*> three = TilesFor(QStringLiteral("000"));
        LayIntoAnswer(three);
        DragTileTo(three[0], {area.Left, area.Top + 10});
        ClickOn(Dumo00->btConf);
        EXPECT_FALSE(Right());
        DragTileTo(three[0], {area.Left + 1, area.Top + 10});
        ClickOn(Dumo00->btConf);
        EXPECT_TRUE(Right());
        ClickOn(Dumo00->btEnd);
    });
}

TEST_F(Dumo00Test, WithoutPictureAndSoundNextDoesNothing) {
    PresentWord("さかな");
    Run([&] {
        Tick(Dumo00->cbImage);
        Tick(Dumo00->cbSound);
        ASSERT_FALSE(Dumo00->cbImage->Checked());
        ASSERT_FALSE(Dumo00->cbSound->Checked());
        ClickOn(Dumo00->btAdv);
        EXPECT_TRUE(Dumo00->tiles.empty());
        EXPECT_EQ(Dumo00->steps.questionIndex, -1);
        Tick(Dumo00->cbSound);
        ClickOn(Dumo00->btAdv);
        EXPECT_EQ(Dumo00->tiles.size(), 4u);
        ClickOn(Dumo00->btEnd);
    });
    EXPECT_EQ(services.sound.played, (QStringList{QString::fromStdString(Hub("sound/さかな.wav"))}));
}

// A real red JPEG whose frame header claims width × height.
QByteArray RedJpegClaiming(int width, int height) {
    QImage picture(16, 8, QImage::Format_RGB888);
    picture.fill(Qt::red);
    QByteArray data = ui::EncodeJpeg(picture, 90);
    const qsizetype frame = data.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    data[frame + 5] = static_cast<char>(height >> 8);
    data[frame + 6] = static_cast<char>(height & 0xFF);
    data[frame + 7] = static_cast<char>(width >> 8);
    data[frame + 8] = static_cast<char>(width & 0xFF);
    return data;
}

bool AnyRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return true;
        }
    }
    return false;
}

// A word picture the lesson cannot show is a missing one: the word is written in the frame, and
// the tiles and the sound come as for any word; nothing crashes, waits or reads for ever.
TEST_F(Dumo00Test, ABrokenWordPictureIsShownAsAMissingOne) {
    const std::string picture = Hub("Images/Im/さかな.jpg");
    std::string noise("\xFF\xD8", 2);
    std::mt19937 random(5);
    for (int k = 0; k < 5000; ++k) noise += static_cast<char>(random() & 0xFF);
    const auto writeBytes = [&](const QByteArray& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(picture, std::string(bytes.constData(), bytes.size())));
    };
    const struct {
        const char* name;
        std::function<void()> make;
        bool shown;
    } cases[] = {
        {"a sound picture", [&] { writeBytes(RedJpegClaiming(16, 8)); }, true},
        {"claims 30000 x 30000", [&] { writeBytes(RedJpegClaiming(30000, 30000)); }, false},
        {"claims 65535 x 65535", [&] { writeBytes(RedJpegClaiming(65535, 65535)); }, false},
        {"cut after its header", [&] { writeBytes(RedJpegClaiming(16, 8).left(200)); }, false},
        {"random bytes", [&] { writeBytes(QByteArray(noise.data(), static_cast<qsizetype>(noise.size()))); }, false},
        {"a folder", [&] { std::filesystem::create_directories(picture); }, false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(picture.c_str(), 0600), 0); }, false},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/urandom", picture); }, false},
        {"a progressive picture of 2,000 scans", [&] { writeBytes(ui::testkit::ManyScanJpeg(400, 400, 2000)); }, false},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(Hub("Images/Im"));
        std::filesystem::remove_all(picture);
        c.make();
        PresentWord("さかな");
        services.sound.played.clear();
        Run([&] {
            ClickOn(Dumo00->btAdv);
            ClickOn(Dumo00->btEnd);
        });
        const QImage shown = Dumo00->Img->Picture().DrawingImage();
        EXPECT_EQ(AnyRed(shown), c.shown) << c.name;
        EXPECT_TRUE(AnyInk(shown)) << c.name;  // the picture, or the word written instead
        EXPECT_EQ(Dumo00->tiles.size(), 4u) << c.name;
        EXPECT_EQ(services.sound.played, (QStringList{QString::fromStdString(Hub("sound/さかな.wav"))})) << c.name;
        EXPECT_TRUE(services.messages.exceptions.isEmpty()) << c.name;
        Discard();
    }
}

// A tile picture that cannot be read stops the deal at that tile with the error of a file that
// cannot be opened, or of a picture that is no picture; the lesson goes on.
TEST_F(Dumo00Test, ABrokenTilePictureStopsTheDealWithTheLibrarysError) {
    const std::string tile = Lesson("bmp/0.bmp");
    const struct {
        const char* name;
        std::function<void()> make;
        const char* error;
    } cases[] = {
        {"a FIFO",
         [&] {
             std::filesystem::remove(tile);
             ASSERT_EQ(::mkfifo(tile.c_str(), 0600), 0);
         },
         "Cannot open file"},
        {"a link to an endless device",
         [&] {
             std::filesystem::remove(tile);
             std::filesystem::create_symlink("/dev/urandom", tile);
         },
         "Cannot open file"},
        {"a folder",
         [&] {
             std::filesystem::remove(tile);
             std::filesystem::create_directories(tile);
         },
         "Cannot open file"},
        {"a header claiming 30000 x 30000",
         [&] {
             std::string bytes = platform::ReadFileBytes(tile).value();
             for (const std::size_t at : {std::size_t{18}, std::size_t{22}}) {
                 bytes[at] = static_cast<char>(30000 & 0xFF);
                 bytes[at + 1] = static_cast<char>(30000 >> 8);
             }
             ASSERT_TRUE(platform::WriteFileReplacing(tile, bytes));
         },
         "Bitmap image is not valid"},
        {"a progressive JPEG of 2,000 scans",
         [&] {
             const QByteArray bytes = ui::testkit::ManyScanJpeg(400, 400, 2000);
             ASSERT_TRUE(platform::WriteFileReplacing(tile, std::string(bytes.constData(), bytes.size())));
         },
         "JPEG error: more than 100 scans"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(tile);
        WriteTiles();
        c.make();
        WriteIndex({"a"});
        WriteList("a", {"さかな,more"});  // 000 and one more tile: the first tile is a 0
        Open();
        services.messages.exceptions.clear();
        Run([&] {
            ClickOn(Dumo00->btAdv);
            ClickOn(Dumo00->btEnd);
        });
        ASSERT_EQ(services.messages.exceptions.size(), 1) << c.name;
        EXPECT_TRUE(services.messages.exceptions[0].startsWith(QString::fromLatin1(c.error)))
            << c.name << ": " << services.messages.exceptions[0].toStdString();
        EXPECT_TRUE(services.messages.exceptions[0].contains(QString::fromStdString(tile))) << c.name;
        EXPECT_EQ(Dumo00->tiles.size(), 1u) << c.name;
        Discard();
    }
}

TEST_F(Dumo00Test, TheRulesDocumentIsOpenedAndAMissingOneIsReported) {
    PresentWord("さかな");
    Run([&] {
        ClickOn(Dumo00->btRules);
        ClickOn(Dumo00->btEnd);
    });
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("file not exist\n") + QString::fromStdString(Lesson("rules.pdf"))}));
}

// The settings as the lesson opens, and the task with a long word's two rows of tiles, on every
// classroom screen.
TEST_F(Dumo00Test, WholeOnEveryClassroomScreenInTheSettingsAndWithTilesDealt) {
    WriteTiles();
    WriteIndex({"a"});
    WriteList("a", {"おかあさんといっしょに"});
    // The tiles, the picture frame and the check button lie on the task area.
    std::vector<IntendedOverlap> task;
    for (const QString& name : {QStringLiteral("Panel1"), QStringLiteral("btConf")}) task.push_back({name, QStringLiteral("PBT")});
    for (int k = 0; k < 11; ++k) task.push_back({QStringLiteral("tile%1").arg(k), QStringLiteral("PBT")});
    for (const ui::testkit::ScreenSize screen : ui::testkit::kClassroomScreens) {
        SCOPED_TRACE(ScreenName(screen));
        TDumo00& form = Open();
        EXPECT_TRUE(ui::testkit::ShowOnScreen(form, screen).isEmpty());
        ExpectWhole(form, "settings", {});
        ClickOn(form.btAdv);
        ASSERT_EQ(form.tiles.size(), 11u);
        ExpectWhole(form, "task", task);
        Discard();
    }
}

// A tile dragged past the task panel's right or bottom edge stops at it, in sight, and can be
// dragged back.
TEST_F(Dumo00Test, ATileDraggedPastThePanelStaysInsideIt) {
    PresentWord("いぬ");
    Run([&] {
        ClickOn(Dumo00->btAdv);
        ui::TImage* tile = Dumo00->tiles.front();
        const ui::TPoint grab{tile->Width() / 2, tile->Height() / 2};
        const ui::TPoint from{tile->Left() + grab.X, tile->Top() + grab.Y};
        const ui::TPoint far{Dumo00->PNT->Width() + 600, Dumo00->PNT->Height() + 400};
        ui::testkit::Drag(Dumo00->PNT->Widget(), {from, {(from.X + far.X) / 2, (from.Y + far.Y) / 2}, far});
        EXPECT_EQ(tile->Left(), Dumo00->PNT->Width() - tile->Width() - 1);
        EXPECT_EQ(tile->Top(), Dumo00->PNT->Height() - tile->Height() - 1);
        DragTileTo(tile, {20, 20});
        ClickOn(Dumo00->btEnd);
    });
}

// A word longer than two rows of tiles (a megabyte on one line, say) is left out with one message
// naming its line; the lesson goes on with the other words at once.
TEST_F(Dumo00Test, AWordLongerThanTheTilesCanShowIsLeftOutWithOneMessage) {
    WriteTiles();
    WriteIndex({"a"});
    std::string huge;
    for (int i = 0; i < 350000; ++i) huge += "か";
    WriteList("a", {"いぬ", huge, "かきくけこさしすせそた", "かきくけこさしすせそたち"});
    const auto start = std::chrono::steady_clock::now();
    Open();
    Run([&] {
        for (int click = 0; click < 4; ++click) {
            ClickOn(Dumo00->btAdv);
            EXPECT_LE(Dumo00->tiles.size(), 12u);
        }
        ClickOn(Dumo00->btEnd);
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(Dumo00->steps.questions.size(), 2u) << "いぬ and the word of eleven symbols";
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("長すぎる行は使いません: a.txt の 2 行目\n"
                                                                      "長すぎる行は使いません: a.txt の 4 行目")}));
}

// Each start of the lesson seeds the generator once: the order of the words follows the seed.
TEST_F(Dumo00Test, TheLessonSeedsOnceAtItsStartAndItsOrderFollowsTheSeed) {
    WriteTiles();
    WriteIndex({"a"});
    const std::vector<std::string> words{"いぬ", "ねこ", "うし", "うま", "さる", "とり", "くま", "しか"};
    WriteList("a", words);
    const auto order = [this](unsigned withSeed) {
        seed = withSeed;
        seeds = 0;
        Open();
        std::vector<QString> shown;
        Run([&] {
            for (std::size_t k = 0; k < 8; ++k) {
                ClickOn(Dumo00->btAdv);
                shown.push_back(Dumo00->steps.questions[static_cast<std::size_t>(Dumo00->steps.questionIndex)].word);
            }
            ClickOn(Dumo00->btEnd);
        });
        EXPECT_EQ(seeds, 1);
        Discard();
        return shown;
    };
    const std::vector<QString> first = order(1);
    EXPECT_EQ(order(1), first);
    EXPECT_NE(order(2), first);
}

TEST_F(Dumo00Test, TheEntrysMessagesCarryTheLessonsCaption) {
    EXPECT_EQ(EvokeDumo00(), 1);
    ASSERT_EQ(services.messages.messages.size(), 1);
    EXPECT_TRUE(services.messages.messages[0].startsWith(QStringLiteral("No file: ")));
    EXPECT_EQ(services.messages.shownCaptions, (QStringList{Dumo00Policy().caption}));
}

}  // namespace
}  // namespace velmora::lessons::testing
