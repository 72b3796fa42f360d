// The collection text: what a save writes, what a load accepts, and the files of a save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "CollectionFile.h"
#include "CollectionSettings.h"
#include "CollectionText.h"
#include "Cryptio.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

namespace velmora::print {
namespace {

// One page with the hard cases of the format: a blank in the name, an empty word search row,
// quotes inside a sentence, and four different word orders.
PRINT_DATA SamplePage() {
    PRINT_DATA page;
    page.name = QStringLiteral("さくら小学校 2年");  // a half-width blank: quoted in the delimited text
    page.rh.wd = {QStringLiteral("げつようび"), QStringLiteral("かようび")};
    page.rh.sr = {QStringLiteral("あいうげつようびえお")};
    page.rk.wd = {QStringLiteral("月曜日"), QStringLiteral("火曜び"), QStringLiteral("水曜び")};
    page.rk.ym = {QStringLiteral("げつ・よう・び"), QStringLiteral("か・よう・び"), QStringLiteral("すい・よう・び")};
    // The empty last row leaves a comma at the end of the line, and it must come back as a row,
    // not vanish.
    page.rk.sr = {QStringLiteral("山川月曜日空"), QString()};
    // Four permutations of the positions 0 to 2, so a wrong cut or a swapped order shows up in the
    // comparison.
    page.rk.idx = {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}}};
    page.wk1.kj = {QStringLiteral("月"), QStringLiteral("火")};
    // These three lists must equal wk1.kj: the text stores only that one, so other values could
    // not survive a round trip.
    page.wk2.kj = page.wk1.kj;
    page.wk3.kj = page.wk1.kj;
    page.wk4.kj = page.wk1.kj;
    page.wk3.ym = {QStringLiteral("げつ"), QStringLiteral("か")};
    page.wk3.ex = {QStringLiteral("日曜日のつぎの日は（月）曜日です。"), QStringLiteral("\"引用\"の（火）")};
    return page;
}

// Gives the joined text and parses nothing itself; the tests hand the result to
// ParseCollectionText, some after altering it.
QString Reparsed(const std::vector<PRINT_DATA>& pages) { return JoinCollectionText(BuildCollectionLines(pages)); }

// Pins the smallest page: its name field is empty but still there, and each empty list is a key
// without a comma.
TEST(CollectionText, EmptyPageIsItsPageLineAndNineBareKeys) {
    const QStringList lines = BuildCollectionLines({PRINT_DATA{}});
    EXPECT_EQ(lines, (QStringList{"TB_Wrk_data", "N=,1", "page,0,", "RH.wd", "RH.sr", "RK.wd", "RK.ym", "RK.sr",
                                  "RK.idx", "WK.kj", "WK.ym", "WK.ex"}));
    // The first 20 characters are the header (11), a comma, the quoted count line (6), a comma and
    // the opening quote of the page line. Only lines that need quoting get it, so the header
    // stands bare.
    EXPECT_EQ(JoinCollectionText(lines).left(20), QStringLiteral("TB_Wrk_data,\"N=,1\",\""));
    const auto pages = ParseCollectionText(JoinCollectionText(lines));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    // The bare keys must parse to empty lists, not to lists holding one empty string.
    EXPECT_EQ((*pages)[0], PRINT_DATA{});
}

TEST(CollectionText, PagesRoundTripInOrder) {
    PRINT_DATA second;
    second.name = QStringLiteral("二枚目");
    second.rh.wd = {QStringLiteral("すいようび")};
    // A full, a nearly empty and an empty page: a wrong step between pages would mix their fields.
    const std::vector<PRINT_DATA> pages{SamplePage(), second, PRINT_DATA{}};
    const QStringList lines = BuildCollectionLines(pages);
    EXPECT_EQ(lines[1], QStringLiteral("N=,3"));
    EXPECT_EQ(lines[2], QStringLiteral("page,0,さくら小学校 2年"));
    EXPECT_EQ(lines[8], QStringLiteral("RK.idx,0,1,2,2,0,1,1,2,0,0,2,1"));
    EXPECT_EQ(lines[12], QStringLiteral("page,1,二枚目"));
    const auto back = ParseCollectionText(Reparsed(pages));
    ASSERT_TRUE(back);
    // Compares whole pages member by member, so a list that is lost or put into the wrong field
    // fails here.
    EXPECT_EQ(*back, pages);
}

// Runs CutWordOrders on its own, with both ways to find the length: a quarter of the values when
// their number divides by four, otherwise the word count.
TEST(CollectionText, WordOrdersAreCutByTheirOwnLength) {
    struct Case {
        std::vector<std::int32_t> values;
        int words;
        std::array<std::vector<std::int32_t>, 4> expected;
    };
    const std::vector<std::int32_t> twelve{0, 1, 2, 2, 0, 1, 1, 2, 0, 0, 2, 1};
    std::vector<std::int32_t> thirteen = twelve;
    // Thirteen does not divide by four, so the cut uses the word count: 4 × 3 = 12 values are
    // kept.
    thirteen.push_back(2);
    std::vector<std::int32_t> twenty;
    // Gives 0 to 4 four times over, so each order of five looks the same and a cut at 7 or 3 would
    // be seen at once.
    for (int i = 0; i < 20; ++i) twenty.push_back(i % 5);
    const Case cases[] = {
        {twelve, 3, {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}}}},
        {thirteen, 3, {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}}}},  // the thirteenth is ignored
        // No kanji words: the orders of the hiragana quiz, which has three words.
        {twelve, 0, {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}}}},
        {twenty, 7, {{{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}}},  // five of seven words
        // Three kanji words and five hiragana words: orders over five.
        {twenty, 3, {{{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}}},
        {{0, 1, 2, 3, 4, 5}, 0, {}},                              // not four orders, and no word count to cut them at
        {{0, 1, 2, 3, 4, 5}, 2, {{{0, 1}, {2, 3}, {4, 5}, {}}}},  // not four orders: cut at the word count
        {{}, 4, {}},
    };
    for (const Case& c : cases) {
        // The message gives the sizes of the failing row, since all rows share this one check.
        EXPECT_EQ(CutWordOrders(c.values, c.words), c.expected)
            << c.values.size() << " values, " << c.words << " words";
    }
}

// The same rule through a complete save and load text, where the word count comes from the parsed
// kanji words.
TEST(CollectionText, PagesKeepTheirWordOrdersWhateverTheirKanjiWordCount) {
    const std::array<std::vector<std::int32_t>, 4> five{
        {{4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}, {1, 0, 3, 2, 4}, {2, 4, 1, 3, 0}}};
    const std::array<std::vector<std::int32_t>, 4> three{{{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}}};
    // In every row the number of kanji words differs from the length of the orders, so cutting by
    // word count would fail. With 7 words, for example, the 20 values would be cut into 7, 7 and 6
    // and leave the fourth order empty.
    const struct {
        int kanjiWords;
        int hiraganaWords;
        // A reference to one of the two arrays above, which live as long as the table.
        const std::array<std::vector<std::int32_t>, 4>& orders;
    } cases[] = {{7, 0, five}, {0, 3, three}, {3, 5, five}, {1, 3, three}};
    for (const auto& c : cases) {
        PRINT_DATA page;
        for (int i = 0; i < c.kanjiWords; ++i) page.rk.wd << QStringLiteral("語%1").arg(i);
        for (int i = 0; i < c.hiraganaWords; ++i) page.rh.wd << QStringLiteral("ご%1").arg(i);
        page.rk.idx = c.orders;
        const auto back = ParseCollectionText(Reparsed({page}));
        ASSERT_TRUE(back);
        EXPECT_EQ((*back)[0].rk.idx, page.rk.idx) << c.kanjiWords << " kanji words, " << c.hiraganaWords << " hiragana";
    }
}

// Each text breaks one condition of the parser, and a single accepted one fails the test.
TEST(CollectionText, TextsThatAreNoWholeCollectionAreRefused) {
    const QString valid = Reparsed({SamplePage()});
    QString wrongHeader = valid;
    wrongHeader.replace(0, 2, QStringLiteral("XX"));
    QString zeroPages = valid;
    // The quotes belong to the search text because the count line holds a comma and is quoted when
    // joined.
    zeroPages.replace(QStringLiteral("\"N=,1\""), QStringLiteral("\"N=,0\""));
    QString morePages = valid;
    // One page gives ten lines after the first two, so 10 / 10 = 1 is less than the 2 claimed.
    morePages.replace(QStringLiteral("\"N=,1\""), QStringLiteral("\"N=,2\""));
    QString notANumber = valid;
    notANumber.replace(QStringLiteral("\"N=,1\""), QStringLiteral("\"N=,one\""));
    QString badIndex = valid;
    badIndex.replace(QStringLiteral("RK.idx,0,1,2"), QStringLiteral("RK.idx,0,x,2"));
    // Stops here if the index text was not found, because the case would then test the valid text.
    ASSERT_NE(badIndex, valid);
    // The last text has two items, but its "N=" has no comma and so no count field. The text with
    // the header alone fails on the number of items.
    for (const QString& text : {QString(), QStringLiteral("TB_Wrk_data"), wrongHeader, zeroPages, morePages, notANumber,
                                badIndex, QStringLiteral("TB_Wrk_data,N=")}) {
        EXPECT_FALSE(ParseCollectionText(text)) << text.left(40).toStdString();
    }
    // The unchanged text must parse, which shows that the refusals above come from the edits.
    EXPECT_TRUE(ParseCollectionText(valid));
}

class CollectionFileTest : public ::testing::Test {
protected:
    // Each test gets a temporary folder of its own, and nothing runs when it could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

// Follows one save through both files and back: the plain copy, the decrypted text and the loaded
// pages are each compared with the same input.
TEST_F(CollectionFileTest, SaveWritesEncryptedFileAndPlainCopy) {
    const QString file = dir.filePath(QStringLiteral("abc.dat"));
    const std::vector<PRINT_DATA> pages{SamplePage()};
    SaveCollectionFile(file, pages, "vek7qomi");
    ASSERT_TRUE(QFile::exists(file));
    QFile plain(dir.filePath(QStringLiteral("abc.dat.txt")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plain.readAll();
    EXPECT_TRUE(plainBytes.startsWith("TB_Wrk_data\r\nN=,1\r\npage,0,"));
    // The string list ends every line with CR LF, the last one too, hence the ending added after
    // the join.
    EXPECT_EQ(QString::fromStdString(platform::Cp932ToUtf8(plainBytes.toStdString())),
              BuildCollectionLines(pages).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The encrypted text is the CP932 delimited text.
    const std::string text = CIO.DecryptFromFile(file.toStdString(), "vek7qomi");
    // Decrypts without parsing, so this checks the stored bytes themselves; the load below checks
    // their meaning.
    EXPECT_EQ(text, platform::Utf8ToCp932(JoinCollectionText(BuildCollectionLines(pages)).toStdString()));
    EXPECT_EQ(LoadCollectionFile(file, "vek7qomi"), pages);
}

TEST_F(CollectionFileTest, LoadRaisesTheCipherOrFormatMessage) {
    const QString file = dir.filePath(QStringLiteral("x.dat"));
    SaveCollectionFile(file, {SamplePage()}, "vek7qomi");
    // Key and vector depend on nothing random, so the same page and phrases give the same failure
    // in every run.
    EXPECT_THROW(LoadCollectionFile(file, "another"), crypt::CryptError);
    // Properly encrypted, so the cipher succeeds and the refusal has to come from the parser.
    CIO.EncryptToFile(file.toStdString(), "vek7qomi", "not a collection");
    try {
        LoadCollectionFile(file, "vek7qomi");
        FAIL();
    } catch (const CollectionFormatError& error) {
        EXPECT_STREQ(error.what(), "invalid file...");
    }
    // DecryptFromFile returns an empty text for a file it cannot read, so the format error is
    // expected here and not a CryptError.
    EXPECT_THROW(LoadCollectionFile(dir.filePath(QStringLiteral("missing.dat")), "vek7qomi"), CollectionFormatError);
}

TEST_F(CollectionFileTest, SaveFailuresNameTheFileTheTeacherChose) {
    // Places a save cannot write to, whoever runs the test: a folder that is a file, a plain
    // copy's name taken by a folder, the chosen name taken by a folder, and (not for the
    // superuser, who may write anywhere) a read-only folder.
    QFile(dir.filePath(QStringLiteral("notafolder"))).open(QIODevice::WriteOnly);
    // With a folder at the copy's name the encrypted file can be written, but the plain copy
    // cannot, so the error comes from the second step of the save.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("copy.dat.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.dat")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("readonly")));
    ASSERT_EQ(::chmod(dir.filePath(QStringLiteral("readonly")).toLocal8Bit().constData(), 0555), 0);
    QStringList chosen = {dir.filePath(QStringLiteral("notafolder/c1.dat")), dir.filePath(QStringLiteral("copy.dat")),
                          dir.filePath(QStringLiteral("taken.dat"))};
    // Left out for the superuser, for whom the save would succeed and be reported as a failure.
    if (::geteuid() != 0) chosen << dir.filePath(QStringLiteral("readonly/c1.dat"));
    for (const QString& file : chosen) {
        try {
            SaveCollectionFile(file, {SamplePage()}, "vek7qomi");
            ADD_FAILURE() << file.toStdString() << " was saved";
        } catch (const std::exception& error) {
            // When the plain copy fails, the error has a second line with the copy's own name.
            // Only the first line is judged.
            const QString first = QString::fromStdString(error.what()).section(QLatin1Char('\n'), 0, 0);
            EXPECT_TRUE(first.contains(file)) << error.what();
            // The copy's name begins with the chosen name, so the check above would accept it too;
            // this one tells them apart.
            EXPECT_FALSE(first.contains(PlainCopyName(file))) << error.what();
        }
    }
    ::chmod(dir.filePath(QStringLiteral("readonly")).toLocal8Bit().constData(), 0755);
}

TEST_F(CollectionFileTest, PassPhraseSettingIsCreatedPrivateWithTheDefaultAndEditable) {
    const std::string folder = dir.path().toStdString() + "/";
    // Nothing exists below the folder yet, so this call both returns the default and creates the
    // file that the next lines examine.
    EXPECT_EQ(CollectionPassPhrase(folder), "vek7qomi");
    const std::string path = folder + "_Gresko/Settings.txt";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the nine permission bits are compared; st_mode also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "CollectionPassPhrase=vek7qomi\r\n");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // What an editing teacher might leave: another line before the setting, and a phrase with a
    // blank in it, which must be kept.
    file.write("# teacher's phrase\r\nCollectionPassPhrase=kyoushitsu 3\r\n");
    file.close();
    // The setting is read again on every call, so an edit counts without a restart.
    EXPECT_EQ(CollectionPassPhrase(folder), "kyoushitsu 3");
}

// What a teacher may load as a collection: a cut or damaged file, or something that is no file.
// Each load ends in the cipher's message or "invalid file..." and never in part of a collection.
TEST_F(CollectionFileTest, DamagedCollectionFilesGiveTheirMessageAndNoPages) {
    const QString sound = dir.filePath(QStringLiteral("sound.dat"));
    // Two pages, so that a load that kept whatever it could from a cut file would have a first
    // page to return.
    SaveCollectionFile(sound, {SamplePage(), SamplePage()}, "vek7qomi");
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // A fixed seed gives the same damaged bytes in every run, so a failure can be repeated.
    std::mt19937 random(4);
    QByteArray noise, hexNoise;
    for (int k = 0; k < 4000; ++k) noise.append(static_cast<char>(random() & 0xFF));
    // Hex numbers with blanks pass the line parser, so this case gets as far as the cipher. 400
    // bytes are 25 whole blocks, which leaves the padding to give the refusal.
    for (int k = 0; k < 400; ++k) hexNoise.append(QByteArray::number(static_cast<int>(random() & 0xFF), 16) + ' ');
    const std::string damaged = dir.filePath(QStringLiteral("damaged.dat")).toStdString();
    // Returns the step that writes the file instead of writing it at once; data is copied into it
    // because it runs later, in the loop.
    const auto bytes = [&damaged](QByteArray data) {
        return [&damaged, data] { ASSERT_TRUE(platform::WriteFileReplacing(damaged, data.toStdString())); };
    };
    // Each row makes its own kind of entry at the one damaged path. Cutting 4 characters takes the
    // last blank, two digits and the LF, so the ciphertext is one byte short of whole blocks.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"cut in half", bytes(whole.left(whole.size() / 2))},
        {"cut by one hex byte", bytes(whole.left(whole.size() - 4))},
        {"random bytes", bytes(noise)},
        {"random hex bytes", bytes(hexNoise)},
        {"empty", bytes(QByteArray())},
        {"a folder", [&] { std::filesystem::create_directories(damaged); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(damaged.c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/urandom", damaged); }},
        {"a file whose reads fail", [&] { std::filesystem::create_symlink("/proc/self/mem", damaged); }},
    };
    for (const auto& c : cases) {
        // The row before may have left a folder, a FIFO or a link here. remove_all deletes a link
        // itself, not what it points to.
        std::filesystem::remove_all(damaged);
        c.make();
        try {
            const auto pages = LoadCollectionFile(QString::fromStdString(damaged), "vek7qomi");
            // Reached only when a load returned pages, which no row may do.
            ADD_FAILURE() << c.name << ": loaded " << pages.size() << " pages";
        } catch (const crypt::CryptError&) {
        } catch (const CollectionFormatError& error) {
            EXPECT_STREQ(error.what(), "invalid file...") << c.name;
        } catch (const std::exception& error) {
            // An exception of another type would reach the user without one of the two known
            // messages, so it counts as a failure.
            ADD_FAILURE() << c.name << ": " << error.what();
        }
    }
    // The undamaged file still loads with both its pages, so the refusals are due to the damage.
    EXPECT_EQ(LoadCollectionFile(sound, "vek7qomi").size(), 2u);
}

// The pass phrase setting as a teacher's folder may hold it: what cannot be read gives the default
// phrase and is left as it is; a damaged file gives the phrase of its setting line, else the default.
TEST_F(CollectionFileTest, ADamagedPassPhraseSettingGivesTheDefault) {
    const std::string folder = dir.path().toStdString() + "/";
    const std::string path = folder + "_Gresko/Settings.txt";
    std::mt19937 random(9);
    std::string noise;
    for (int k = 0; k < 4000; ++k) noise += static_cast<char>(random() & 0xFF);
    // As in the test above, the returned step holds its own copy of the text and writes it when
    // the loop calls it.
    const auto bytes = [&path](std::string text) {
        return [&path, text] { ASSERT_TRUE(platform::WriteFileReplacing(path, text)); };
    };
    // Each row names the entry, makes it, and gives the phrase expected. The literal with the byte
    // order mark is split in two because the "C" after it is a hex digit and would be read as part
    // of the escape.
    const struct {
        const char* name;
        std::function<void()> make;
        std::string phrase;
    } cases[] = {
        {"random bytes", bytes(noise), "vek7qomi"},
        {"cut inside the setting", bytes("CollectionPass"), "vek7qomi"},
        {"a mark before the setting", bytes("\xEF\xBB\xBF" "CollectionPassPhrase=abc\r\n"), "abc"},
        {"invalid Shift-JIS before it", bytes("\x81\xFF\x85\r\nCollectionPassPhrase=abc\r\n"), "abc"},
        {"a folder", [&] { std::filesystem::create_directories(path); }, "vek7qomi"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "vek7qomi"},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/urandom", path); }, "vek7qomi"},
        {"a file whose reads fail", [&] { std::filesystem::create_symlink("/proc/self/mem", path); }, "vek7qomi"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(path);
        // Clearing the path may come before its folder exists, and the steps that make a link or a
        // FIFO need that folder.
        std::filesystem::create_directories(folder + "_Gresko");
        c.make();
        // symlink_status looks at the link itself, so a link replaced by a regular file is noticed
        // even if both could be read.
        const auto before = std::filesystem::symlink_status(path).type();
        EXPECT_EQ(CollectionPassPhrase(folder), c.phrase) << c.name;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << c.name;
    }
}

// Checks what is left on disk after a failure at either of the two steps of a save.
TEST_F(CollectionFileTest, AFailedSaveWritesNeitherFile) {
    // The chosen name taken by a folder, and the copy's name taken by a folder beside a new and
    // beside an earlier collection: afterwards each name holds what it held before.
    struct Case {
        QString name;
        // Chooses which name the folder takes: the chosen one, so that the encrypted file fails,
        // or the copy's, so that the plain copy fails after the encrypted file was written.
        bool folderForFile;
        bool earlierFile;
    };
    const std::vector<Case> cases{{QStringLiteral("taken.dat"), true, false},
                                  {QStringLiteral("fresh.dat"), false, false},
                                  {QStringLiteral("earlier.dat"), false, true}};
    for (const Case& c : cases) {
        const QString file = dir.filePath(c.name);
        const QString copy = PlainCopyName(file);
        ASSERT_TRUE(QDir(dir.path()).mkpath(c.folderForFile ? c.name : c.name + QStringLiteral(".txt")));
        QByteArray earlier;
        if (c.earlierFile) {
            // The earlier collection is saved under another name and copied, because a save
            // straight to this name would fail on the folder at the copy's name. Its empty page
            // makes its bytes differ from those of the sample page.
            SaveCollectionFile(dir.filePath(QStringLiteral("source.dat")), {PRINT_DATA{}}, "vek7qomi");
            ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("source.dat")), file));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            earlier = f.readAll();
        }
        EXPECT_ANY_THROW(SaveCollectionFile(file, {SamplePage()}, "vek7qomi")) << c.name.toStdString();
        if (c.folderForFile) {
            EXPECT_TRUE(QFileInfo(file).isDir());
            // The encrypted file fails first here, so the save must end before the plain copy is
            // tried.
            EXPECT_FALSE(QFileInfo::exists(copy)) << "the plain copy was written without its collection";
        } else {
            EXPECT_TRUE(QFileInfo(copy).isDir());
            if (c.earlierFile) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                // Compares bytes, not just existence: the failed save had already replaced this
                // file, so its old contents must have been written back.
                EXPECT_EQ(f.readAll(), earlier) << "the earlier collection was not put back";
            } else {
                // There was no file before, so putting things back means removing the new one.
                EXPECT_FALSE(QFileInfo::exists(file)) << "the collection was written without its plain copy";
            }
        }
    }
}

}  // namespace
}  // namespace velmora::print
