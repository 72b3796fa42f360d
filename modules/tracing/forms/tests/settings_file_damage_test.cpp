// The settings form on damaged settings files as teachers' files go wrong (a stray byte, an
// editor's byte-order mark, a line lost or doubled or cut): every list the damage did not touch
// is shown and, after the next save, still in the file; the damaged file's bytes are kept beside
// it; a save that cannot write says that the change was not kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <functional>
#include <set>

#include "SettingsFolder.h"
#include "SettingsFormRun.h"
#include "modules/tracing/forms/Bolvent_setting.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::tracing {
namespace {

using namespace velmora::ui;
using testing::SettingsFolder;
namespace kit = velmora::ui::testkit;

constexpr const char* kFile = "_Bolvent/ParList.txt";
constexpr const char* kKept = "_Bolvent/ParList.txt.bak";

// A file as the form writes it: the default record and three saved lists, the second selected.
const std::vector<std::string> kIntactLines = {
    "settings_for_Fovela_Bolvent(2014zenbi)",
    "n=,4",
    "laststate=,1",
    "default,山川",
    "Bolvent,1,1,1,1,1,224,224,224,1",
    "たろう,あいう",
    "Bolvent,2,3,0,1,0,10,20,30,4",
    "はなこ,かきく",
    "Bolvent,1,2,1,0,1,40,50,60,2",
    "じろう,さしす",
    "Bolvent,2,1,0,0,1,70,80,90,0",
};
// What each saved list holds: its name, characters and the values of its second line.
struct ListLines {
    std::string names;
    std::string values;
};
const ListLines kTaro{kIntactLines[5], kIntactLines[6]};
const ListLines kHanako{kIntactLines[7], kIntactLines[8]};
const ListLines kJiro{kIntactLines[9], kIntactLines[10]};

std::string Cp932(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += platform::Utf8ToCp932(line) + "\r\n";
    return bytes;
}

std::string Utf8(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> Without(std::vector<std::string> lines, std::size_t index) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
}
std::vector<std::string> Doubled(std::vector<std::string> lines, std::size_t index) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), lines[index]);
    return lines;
}
std::vector<std::string> Replaced(std::vector<std::string> lines, std::size_t index, std::string line) {
    lines[index] = std::move(line);
    return lines;
}
// A byte inserted into the file's bytes at the start of line `index`, plus `offset` bytes.
std::string StrayByte(std::size_t index, std::size_t offset, char byte) {
    std::string bytes = Cp932({kIntactLines.begin(), kIntactLines.begin() + static_cast<std::ptrdiff_t>(index)});
    std::string rest = Cp932({kIntactLines.begin() + static_cast<std::ptrdiff_t>(index), kIntactLines.end()});
    rest.insert(offset, 1, byte);
    return bytes + rest;
}

struct Damage {
    const char* what;
    std::string bytes;
    std::vector<ListLines> intact;  // the saved lists the damage left whole, in order
};

std::vector<Damage> Damages() {
    return {
        {"a stray byte in the header", StrayByte(0, 9, '\x85'), {kTaro, kHanako, kJiro}},
        {"a stray byte in the count line", StrayByte(1, 3, '\x85'), {kTaro, kHanako, kJiro}},
        {"a stray byte in the selection line", StrayByte(2, 11, '\x85'), {kTaro, kHanako, kJiro}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + Cp932(kIntactLines), {kTaro, kHanako, kJiro}},
        {"saved as UTF-8 without a byte-order mark", Utf8(kIntactLines), {kTaro, kHanako, kJiro}},
        {"the header deleted", Cp932(Without(kIntactLines, 0)), {kTaro, kHanako, kJiro}},
        {"the count line deleted", Cp932(Without(kIntactLines, 1)), {kTaro, kHanako, kJiro}},
        {"the count line doubled", Cp932(Doubled(kIntactLines, 1)), {kTaro, kHanako, kJiro}},
        {"a name line deleted", Cp932(Without(kIntactLines, 7)), {kTaro, kJiro}},
        {"a value line deleted", Cp932(Without(kIntactLines, 6)), {kHanako, kJiro}},
        {"a name line doubled", Cp932(Doubled(kIntactLines, 7)), {kTaro, kHanako, kJiro}},
        {"a value line doubled", Cp932(Doubled(kIntactLines, 6)), {kTaro, kHanako, kJiro}},
        {"the default record's name line deleted", Cp932(Without(kIntactLines, 3)), {kTaro, kHanako, kJiro}},
        {"a value line cut short", Cp932(Replaced(kIntactLines, 8, "Bolvent,1,2,1")), {kTaro, kJiro}},
        {"a value line's word broken", Cp932(Replaced(kIntactLines, 8, "Bolvxnt,1,2,1,0,1,40,50,60,2")),
         {kTaro, kHanako, kJiro}},
        {"a number broken", StrayByte(8, 10, '\xFF'), {kTaro, kJiro}},
        {"a blank line inserted", Cp932(Replaced(Doubled(kIntactLines, 5), 5, "")), {kTaro, kHanako, kJiro}},
        {"the file cut inside the last record", Cp932(kIntactLines).substr(0, Cp932(kIntactLines).size() - 12),
         {kTaro, kHanako}},
    };
}

class SettingsFileDamage : public ::testing::Test {
protected:
    void SetUp() override { kit::EnsureApplication(); }

    // The form, left through "キャンセル" once `script` has run.
    void Open(const std::function<void(TBolventPar&)>& script) {
        testing::RunSettingsForm([&](TBolventPar& form) {
            script(form);
            kit::Click(form.btCancel);
        });
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories("_Bolvent");
        ASSERT_TRUE(platform::WriteFileReplacing(path, bytes));
    }
    static std::string Bytes(const std::string& path) { return platform::ReadFileBytes(path).value_or("<none>"); }

    SettingsFolder folder;
    kit::FakeServices services;
};

TEST_F(SettingsFileDamage, EveryIntactListSurvivesAndTheOldBytesAreKept) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.what);
        std::filesystem::remove_all("_Bolvent");
        WriteBytes(kFile, damage.bytes);
        services.messages.messages.clear();
        std::set<std::string> shown;
        Open([&](TBolventPar& form) {
            for (const QString& name : form.LBSet->Items().ToStringList()) shown.insert(name.toStdString());
            form.SaveParList();  // as the task screen does when it closes
        });
        for (const ListLines& list : damage.intact)
            EXPECT_TRUE(shown.count(list.names.substr(0, list.names.find(',')))) << list.names;

        // The old bytes beside the file, and the message saying so, in Japanese.
        EXPECT_EQ(Bytes(kKept), damage.bytes);
        ASSERT_GE(services.messages.messages.size(), 1);
        const QString& message = services.messages.messages[0];
        EXPECT_TRUE(message.contains(QString::fromUtf8(kKept))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("残しました"))) << message.toStdString();
        EXPECT_EQ(services.messages.messages.size(), 1) << services.messages.messages.join("|").toStdString();

        // Each intact list is in the rewritten file as it was, its two lines together.
        const std::vector<std::string> written = folder.Lines();
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written[0], "settings_for_Fovela_Bolvent(2014zenbi)");
        for (const ListLines& list : damage.intact) {
            const auto at = std::find(written.begin(), written.end(), list.names);
            ASSERT_NE(at, written.end()) << list.names;
            ASSERT_NE(at + 1, written.end()) << list.names;
            EXPECT_EQ(*(at + 1), list.values) << list.names;
        }
    }
}

TEST_F(SettingsFileDamage, AnIntactFileKeepsNoCopyAndSaysNothing) {
    WriteBytes(kFile, Cp932(kIntactLines));
    Open([&](TBolventPar& form) {
        EXPECT_EQ(form.LBSet->Items().Count(), 3);
        EXPECT_EQ(form.LBSet->ItemIndex(), 1);
        form.SaveParList();
    });
    EXPECT_TRUE(services.messages.messages.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(kKept));
    // The selected list is the default record too, as it is after every opening.
    std::vector<std::string> expected = kIntactLines;
    expected[3] = "default,かきく";
    expected[4] = kHanako.values;
    EXPECT_EQ(folder.Lines(), expected);
}

// What Linux editors write: read as UTF-8, every name and list shown as it was; the message names
// the characters a save in Shift-JIS cannot hold, and the old bytes are kept.
TEST_F(SettingsFileDamage, AFileInUtf8IsReadAsUtf8AndItsBytesAreKept) {
    const std::string bytes = Utf8(Replaced(kIntactLines, 7, "はなこ,か𠮷く"));
    WriteBytes(kFile, bytes);
    Open([&](TBolventPar& form) {
        EXPECT_EQ(form.LBSet->Items().ToStringList(),
                  (QStringList{QStringLiteral("たろう"), QStringLiteral("はなこ"), QStringLiteral("じろう")}));
        EXPECT_EQ(form.MM1->Text(), QStringLiteral("か𠮷く"));
        form.SaveParList();
    });
    EXPECT_EQ(Bytes(kKept), bytes);
    ASSERT_EQ(services.messages.messages.size(), 1);
    const QString& message = services.messages.messages[0];
    EXPECT_TRUE(message.contains(QStringLiteral("Shift-JIS にない字（𠮷）"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(kKept))) << message.toStdString();
    EXPECT_EQ(folder.Lines().at(5), "たろう,あいう");
}

TEST_F(SettingsFileDamage, AFileOfAnotherKindIsKeptBeforeItIsReplaced) {
    const std::string other = Cp932({"これは別のファイルです", "1", "2"});
    WriteBytes(kFile, other);
    Open([&](TBolventPar& form) { form.SaveParList(); });
    EXPECT_EQ(Bytes(kKept), other);
    ASSERT_EQ(services.messages.messages.size(), 1);
    EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("課題リストのファイルではありません")));
    EXPECT_EQ(folder.Lines().at(0), "settings_for_Fovela_Bolvent(2014zenbi)");
}

TEST_F(SettingsFileDamage, AMessageQuotesOnlyTheBeginningOfAHugeLine) {
    std::vector<std::string> lines = kIntactLines;
    lines[6] = "Bolvent,1," + std::string(8 << 20, '7') + ",1,1,1,1,1,1,1";
    WriteBytes(kFile, Cp932(lines));
    Open([](TBolventPar&) {});
    ASSERT_EQ(services.messages.messages.size(), 1);
    EXPECT_LT(services.messages.messages[0].size(), 1000);
    EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("…")));
}

TEST_F(SettingsFileDamage, AFileThatCannotBeKeptIsNotRewritten) {
    // The copy's name taken by a folder: the copy cannot be written, so neither is the file.
    const std::string damaged = Cp932(Without(kIntactLines, 7));
    WriteBytes(kFile, damaged);
    std::filesystem::create_directories(kKept);
    Open([&](TBolventPar& form) {
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("書き換えません")));
        form.SaveParList();
    });
    EXPECT_EQ(Bytes(kFile), damaged);
    ASSERT_EQ(services.messages.messages.size(), 2);
    EXPECT_TRUE(services.messages.messages[1].contains(QStringLiteral("保存されませんでした")));
}

TEST_F(SettingsFileDamage, UnreadableOrOddFilesNeverHangOrCrash) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool seeded;  // the seed lines take its place (nothing was there to lose)
    };
    const Case cases[] = {
        {"a folder", [] { std::filesystem::create_directories(kFile); }, false},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(kFile, 0600), 0); }, true},
        {"a link to an endless device", [] { std::filesystem::create_symlink("/dev/zero", kFile); }, true},
        {"a dangling link", [] { std::filesystem::create_symlink("nowhere.txt", kFile); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("_Bolvent/ParList.txt");
        std::filesystem::remove_all("_Bolvent");
        std::filesystem::create_directories("_Bolvent");
        c.make();
        services.messages.messages.clear();
        Open([](TBolventPar& form) { EXPECT_EQ(form.LBSet->Items().Count(), 0); });
        if (c.seeded) {
            EXPECT_EQ(folder.Lines().at(0), "settings_for_Fovela_Bolvent(2014zenbi)");
        } else {
            ASSERT_EQ(services.messages.messages.size(), 1);
            EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("作れませんでした")));
        }
    }
}

TEST_F(SettingsFileDamage, AFileThatFailsToReadIsReportedAndLeftAsItIs) {
    // A regular file whose reading fails: the process's own memory at address 0.
    std::filesystem::create_directories("_Bolvent");
    std::filesystem::create_symlink("/proc/self/mem", kFile);
    Open([&](TBolventPar& form) {
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("読み込めませんでした")))
            << services.messages.messages[0].toStdString();
        form.SaveParList();
    });
    ASSERT_EQ(services.messages.messages.size(), 2);
    EXPECT_TRUE(services.messages.messages[1].contains(QStringLiteral("保存されませんでした")));
    EXPECT_TRUE(std::filesystem::is_symlink(kFile));
}

TEST_F(SettingsFileDamage, ASaveThatCannotWriteSaysTheChangeWasNotKept) {
    WriteBytes(kFile, Cp932(kIntactLines));
    Open([&](TBolventPar& form) {
        // _Bolvent made unwritable after the file was read: a read-only folder where that stops
        // the writer (not the superuser), and for anyone a file standing in the folder's place.
        if (::geteuid() != 0) {
            ASSERT_EQ(::chmod("_Bolvent", 0555), 0);
            form.edName->SetText(QStringLiteral("新しい課題"));
            kit::Click(form.btSave);
            ::chmod("_Bolvent", 0755);
            ASSERT_EQ(services.messages.messages.size(), 1);
            EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("変更は保存されませんでした")));
            services.messages.messages.clear();
        }
        std::filesystem::rename("_Bolvent", "_Bolvent.away");
        platform::WriteFileReplacing("_Bolvent", "x");
        form.edName->SetText(QStringLiteral("もう一つ"));
        kit::Click(form.btSave);
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("変更は保存されませんでした")))
            << services.messages.messages[0].toStdString();
    });
}

}  // namespace
}  // namespace velmora::tracing
