// The shell's task lists on real list-box and edit controls: the index read by the lesson's
// policy, the selected lists loaded, lists saved as new, overwritten, renamed and deleted, and
// names that would leave the lesson folder refused.
#include <gtest/gtest.h>

#include <QWindow>

#include <sys/stat.h>

#include <functional>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FieldLessonForm.h"
#include "LessonShell.h"
#include "ListName.h"
#include "QuestionSteps.h"
#include "SavableText.h"
#include "TempFolder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::lessons {
namespace {

using Lines = std::vector<std::string>;

class LessonShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        form_ = new ui::TForm(QStringLiteral("Lesson"));
        box_ = new ui::TListBox(form_, QStringLiteral("LB1"));
        box_->SetMultiSelect(true);
        edit_ = new ui::TEdit(form_, QStringLiteral("ED1"));
        for (const QString& name : Dumo04Policy().buttonsForOneSelectedList) new ui::TButton(form_, name, name);
    }
    void TearDown() override { form_->Free(); }

    LessonShell Shell(const LessonPolicy& policy) const {
        LessonShell shell(policy);
        shell.programFolder = program_;
        return shell;
    }
    std::string Folder(const LessonPolicy& policy) const {
        return program_ + "_Dumohub/" + policy.folderName.toStdString() + "/";
    }

    static void Write(const std::string& path, const Lines& lines) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        platform::StringList list;
        for (const std::string& line : lines) list.Add(line);
        list.SaveToFile(path);
    }
    static Lines Read(const std::string& path) {
        platform::StringList list;
        list.LoadFromFile(path);
        return list.Lines();
    }
    // dumo04's folder with the lists a (2 lines), b (1 line) and c (1 line).
    LessonShell Dumo04WithLists() {
        const std::string folder = Folder(Dumo04Policy());
        Write(folder + "qlist.txt", {"a", "b", "c"});
        Write(folder + "a.txt", {"山,やま,山に登る", "川,かわ,川で泳ぐ"});
        Write(folder + "b.txt", {"木,き,木を植える"});
        Write(folder + "c.txt", {"花,はな,花が咲く"});
        LessonShell shell = Shell(Dumo04Policy());
        EXPECT_TRUE(shell.ReadIndexInto(*box_));
        return shell;
    }
    void SelectOnly(int index) {
        box_->ClearSelection();
        box_->SetItemIndex(index);
        box_->SetSelected(index, true);
    }
    QStringList Items() const { return box_->Items().ToStringList(); }
    std::vector<int> Selection() const {
        std::vector<int> selected;
        for (int i = 0; i < box_->Items().Count(); ++i)
            if (box_->Selected(i)) selected.push_back(i);
        return selected;
    }

    velmora::testing::TempFolder folder_;
    std::string program_ = folder_.Path() + "/";
    ui::TForm* form_ = nullptr;
    ui::TListBox* box_ = nullptr;
    ui::TEdit* edit_ = nullptr;
    ui::testkit::FakeServices services;
};

TEST_F(LessonShellTest, IndexFillsTheBoxAndSelectsAsThePolicySays) {
    struct Case {
        const LessonPolicy* policy;
        QStringList items;
        std::vector<int> selected;
    };
    for (const Case& c : {Case{&Dumo04Policy(), {"a", "gone", "b"}, {0, 1, 2}},
                          Case{&Dumo01Policy(), {"a", "gone", "b"}, {0}}, Case{&Dumo06Policy(), {"a", "b"}, {0, 1}}}) {
        const std::string folder = Folder(*c.policy);
        Write(folder + "qlist.txt", {"a", "gone", "b"});
        Write(folder + "a.txt", {"x"});
        Write(folder + "b.txt", {"y"});
        ASSERT_TRUE(Shell(*c.policy).ReadIndexInto(*box_));
        EXPECT_EQ(Items(), c.items) << c.policy->folderName.toStdString();
        EXPECT_EQ(Selection(), c.selected) << c.policy->folderName.toStdString();
        EXPECT_EQ(box_->ItemIndex(), 0);
    }
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(LessonShellTest, MissingIndexIsReported) {
    EXPECT_FALSE(Shell(Dumo05Policy()).ReadIndexInto(*box_));
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("No file: ") +
                                                       QString::fromStdString(Folder(Dumo05Policy()) + "qlist.txt")}));
}

TEST_F(LessonShellTest, SelectedListsLoadInOrderAndMissingOnesAreReported) {
    LessonShell shell = Dumo04WithLists();
    std::filesystem::remove(Folder(Dumo04Policy()) + "b.txt");
    box_->SetItemIndex(2);
    EXPECT_EQ(shell.ReadSelectedLists(*box_, edit_),
              (Lines{"山,やま,山に登る", "川,かわ,川で泳ぐ", "花,はな,花が咲く"}));
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("No file: ") + QString::fromStdString(Folder(Dumo04Policy()) + "b.txt")}));
    EXPECT_EQ(edit_->Text(), QStringLiteral("c"));
    shell.EnableOneListButtons(*form_, *box_);
    EXPECT_FALSE(form_->findChild<ui::TButton*>(QStringLiteral("btDel"))->Enabled());
    SelectOnly(1);
    shell.EnableOneListButtons(*form_, *box_);
    for (const QString& name : Dumo04Policy().buttonsForOneSelectedList)
        EXPECT_TRUE(form_->findChild<ui::TButton*>(name)->Enabled()) << name.toStdString();
}

TEST_F(LessonShellTest, SavingAsNewUnderAnExistingNameIsRefused) {
    LessonShell shell = Dumo04WithLists();
    SelectOnly(0);
    EXPECT_FALSE(shell.SaveList(*box_, QStringLiteral("b"), true, {"新,しん,新しい"}));
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("課題名を変更してください: b")}));
    EXPECT_EQ(Read(Folder(Dumo04Policy()) + "b.txt"), (Lines{"木,き,木を植える"}));
    EXPECT_EQ(Items(), (QStringList{"a", "b", "c"}));
}

TEST_F(LessonShellTest, SavingAsNewAppendsTheListAndSelectsIt) {
    LessonShell shell = Dumo04WithLists();
    SelectOnly(0);
    ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("d"), true, {"空,そら,空が青い"}));
    EXPECT_EQ(Read(Folder(Dumo04Policy()) + "d.txt"), (Lines{"空,そら,空が青い"}));
    EXPECT_EQ(Read(Folder(Dumo04Policy()) + "qlist.txt"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(Selection(), (std::vector<int>{3}));
    EXPECT_EQ(box_->ItemIndex(), 3);
}

TEST_F(LessonShellTest, OverwritingUnderANewNameRenamesTheList) {
    LessonShell shell = Dumo04WithLists();
    SelectOnly(1);
    ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("木の字"), false, {"木,き,木を植える", "林,はやし,林を歩く"}));
    const std::string folder = Folder(Dumo04Policy());
    EXPECT_FALSE(platform::FileExists(folder + "b.txt"));
    EXPECT_EQ(Read(folder + "木の字.txt"), (Lines{"木,き,木を植える", "林,はやし,林を歩く"}));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "木の字", "c"}));
    EXPECT_EQ(Items(), (QStringList{"a", "木の字", "c"}));
    EXPECT_EQ(Selection(), (std::vector<int>{1}));

    // The same name overwrites in place.
    ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("木の字"), false, {"森,もり,森に入る"}));
    EXPECT_EQ(Read(folder + "木の字.txt"), (Lines{"森,もり,森に入る"}));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "木の字", "c"}));
}

TEST_F(LessonShellTest, DeleteRemovesTheFileAndTheLineOfTheCurrentList) {
    LessonShell shell = Dumo04WithLists();
    SelectOnly(1);
    // A name typed into the edit box names no other list to delete.
    edit_->SetText(QStringLiteral("c"));
    ASSERT_TRUE(shell.DeleteCurrentList(*box_));
    const std::string folder = Folder(Dumo04Policy());
    EXPECT_FALSE(platform::FileExists(folder + "b.txt"));
    EXPECT_TRUE(platform::FileExists(folder + "c.txt"));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "c"}));
    EXPECT_EQ(Items(), (QStringList{"a", "c"}));
    EXPECT_EQ(Selection(), (std::vector<int>{0}));
    EXPECT_EQ(box_->ItemIndex(), 0);
}

TEST_F(LessonShellTest, DeleteFindsTheLineWhenTheBoxShowsOnlyExistingLists) {
    const std::string folder = Folder(Dumo06Policy());
    Write(folder + "qlist.txt", {"gone", "a", "b"});
    Write(folder + "a.txt", {"x"});
    Write(folder + "b.txt", {"y"});
    LessonShell shell = Shell(Dumo06Policy());
    ASSERT_TRUE(shell.ReadIndexInto(*box_));
    SelectOnly(1);  // "b"
    ASSERT_TRUE(shell.DeleteCurrentList(*box_));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"gone", "a"}));
    EXPECT_FALSE(platform::FileExists(folder + "b.txt"));
    EXPECT_EQ(Items(), (QStringList{"a"}));
}

TEST_F(LessonShellTest, NamesThatLeaveTheLessonFolderAreRefused) {
    for (const char* name : {"../x", "a/b", "a\\b", "..", "", " ", "c:d", "x?", "a*", "<a>", "a|b", "tab\there"}) {
        EXPECT_FALSE(IsUsableListName(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"どうぶつ", "list 1", "1年生(前)", "a.b"})
        EXPECT_TRUE(IsUsableListName(QString::fromUtf8(name))) << name;

    LessonShell shell = Dumo04WithLists();
    SelectOnly(0);
    EXPECT_FALSE(shell.SaveList(*box_, QStringLiteral("../escape"), true, {"x"}));
    EXPECT_FALSE(shell.SaveList(*box_, QStringLiteral("../escape"), false, {"x"}));
    EXPECT_FALSE(std::filesystem::exists(program_ + "_Dumohub/escape.txt"));
    EXPECT_EQ(Items(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(services.messages.messages.size(), 2);
    EXPECT_TRUE(services.messages.messages[0].endsWith(QStringLiteral("「../escape」")));

    // An index line that names a path outside is listed but never deleted through.
    Write(program_ + "_Dumohub/outside.txt", {"keep"});
    Write(Folder(Dumo04Policy()) + "qlist.txt", {"../outside"});
    ASSERT_TRUE(shell.ReadIndexInto(*box_));
    EXPECT_FALSE(shell.DeleteCurrentList(*box_));
    EXPECT_TRUE(platform::FileExists(program_ + "_Dumohub/outside.txt"));
}

TEST_F(LessonShellTest, NamesTheIndexCannotHoldAreRefusedOnSave) {
    // Shift-JIS holds kana, kanji, half-width kana, circled digits and Greek; not emoji or accents.
    for (const char* name : {"くだもの", "ｶﾀｶﾅ", "①年", "Ωの形"})
        EXPECT_TRUE(IsUsableListName(QString::fromUtf8(name))) << name;
    for (const char* name : {"くだもの🍎", "café", "한글"}) EXPECT_FALSE(IsUsableListName(QString::fromUtf8(name))) << name;

    LessonShell shell = Dumo04WithLists();
    const std::string folder = Folder(Dumo04Policy());
    for (const bool asNew : {true, false}) {
        SelectOnly(0);
        EXPECT_FALSE(shell.SaveList(*box_, QStringLiteral("くだもの🍎"), asNew, {"林,りんご,林檎を食べる"}));
    }
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("課題名に使えない文字があります: 「くだもの🍎」"),
                                                       QStringLiteral("課題名に使えない文字があります: 「くだもの🍎」")}));
    EXPECT_FALSE(std::filesystem::exists(folder + "くだもの🍎.txt"));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(Read(folder + "a.txt"), (Lines{"山,やま,山に登る", "川,かわ,川で泳ぐ"}));
    EXPECT_EQ(Items(), (QStringList{"a", "b", "c"}));
}

TEST_F(LessonShellTest, UnusableIndexNamesAreReportedOnceAndLeftOut) {
    const std::string folder = Folder(Dumo04Policy());
    Write(program_ + "_Dumohub/dumo05/１年の漢字.txt", {"一,「一つ」,横に一本"});
    Write(folder + "a.txt", {"山,やま,山に登る"});
    Write(folder + "b.txt", {"木,き,木を植える"});
    // Written as UTF-8, so that the index can hold a name that Shift-JIS cannot.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::WriteFileReplacing(folder + "qlist.txt",
                                             "\xEF\xBB\xBF../dumo05/１年の漢字\r\na\r\nくだもの🍎\r\nb\r\n"));
    LessonShell shell = Shell(Dumo04Policy());
    ASSERT_TRUE(shell.ReadIndexInto(*box_));
    EXPECT_EQ(Items(), (QStringList{"a", "b"}));
    EXPECT_EQ(Selection(), (std::vector<int>{0, 1}));
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("課題名に使えない文字があります: 「../dumo05/１年の漢字」"),
                           QStringLiteral("課題名に使えない文字があります: 「くだもの🍎」")}));
    EXPECT_EQ(shell.ReadSelectedLists(*box_, edit_), (Lines{"山,やま,山に登る", "木,き,木を植える"}));

    // Deleting "b" takes its own line, not one of the names left out; they are not reported again,
    // and the index Shift-JIS cannot hold whole is kept beside it.
    SelectOnly(1);
    ASSERT_TRUE(shell.DeleteCurrentList(*box_));
    EXPECT_FALSE(platform::FileExists(folder + "b.txt"));
    EXPECT_TRUE(platform::FileExists(program_ + "_Dumohub/dumo05/１年の漢字.txt"));
    const Lines index = Read(folder + "qlist.txt");
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0], "../dumo05/１年の漢字");
    EXPECT_EQ(index[1], "a");
    EXPECT_EQ(Items(), (QStringList{"a"}));
    ASSERT_EQ(services.messages.messages.size(), 3);
    EXPECT_TRUE(services.messages.messages[2].contains(QString::fromStdString(folder + "qlist.txt.bak")));
    EXPECT_TRUE(platform::FileExists(folder + "qlist.txt.bak"));
}

// What a teacher's folder may hold in place of a lesson's index: each is no index (the lesson ends
// with "No file: " + its path), and nothing waits or reads for ever.
TEST_F(LessonShellTest, AnIndexThatIsNoReadableFileIsAMissingIndex) {
    const std::string index = Folder(Dumo04Policy()) + "qlist.txt";
    const std::function<void()> damages[] = {
        [&] { std::filesystem::create_directories(index); },
        [&] { ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/urandom", index); },
        // A regular file whose every read fails with EIO: the process's own memory at address 0.
        [&] { std::filesystem::create_symlink("/proc/self/mem", index); },
    };
    for (const auto& damage : damages) {
        std::filesystem::remove_all(Folder(Dumo04Policy()));
        std::filesystem::create_directories(Folder(Dumo04Policy()));
        damage();
        services.messages.messages.clear();
        EXPECT_FALSE(Shell(Dumo04Policy()).ReadIndexInto(*box_));
        EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("No file: ") + QString::fromStdString(index)}));
    }
}

// Damaged index contents: the lesson opens with the names it can use; every other line is reported
// in a message that quotes only its beginning, however long the line.
TEST_F(LessonShellTest, DamagedIndexLinesCostOnlyThemselvesAndAreQuotedShort) {
    const std::string folder = Folder(Dumo04Policy());
    Write(folder + "a.txt", {"山,やま,山に登る"});
    std::mt19937 random(33);
    std::string noise;
    for (int k = 0; k < 3000; ++k) noise += static_cast<char>(random() & 0xFF);
    const std::string longLine(16 * 1024 * 1024, 'x');
    const std::string longName(252, 'n');  // with ".txt" one byte more than a file name holds
    const struct {
        const char* name;
        std::string bytes;
        QStringList items;
        int reported;
    } cases[] = {
        {"a 16 MB line", "a\r\n" + longLine + "\r\n", {"a"}, 1},
        {"a name too long for a file", "a\r\n" + longName + "\r\n", {"a"}, 1},
        {"invalid Shift-JIS", "a\r\n\x81\x20\xFF\xFE\x85\r\n", {"a"}, 1},
        {"cut inside a character", "a\r\n\x82", {"a"}, 1},
        {"random bytes", noise, {}, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::WriteFileReplacing(folder + "qlist.txt", c.bytes));
        services.messages.messages.clear();
        ASSERT_TRUE(Shell(Dumo04Policy()).ReadIndexInto(*box_)) << c.name;
        for (const QString& item : Items()) EXPECT_TRUE(IsUsableListName(item)) << c.name;
        if (c.reported >= 0) {
            EXPECT_EQ(Items(), c.items) << c.name;
            EXPECT_EQ(services.messages.messages.size(), c.reported) << c.name;
        }
        for (const QString& message : services.messages.messages) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("課題名に使えない文字があります: 「")) ||
                        message.startsWith(QStringLiteral("課題名が長すぎます: 「")))
                << c.name;
            EXPECT_LE(message.size(), 70) << c.name;
        }
    }
}

// A save that cannot be written says so, names the file, and loses nothing: the questions stay
// for another try, the box and the index keep naming the lists they named, a renamed list keeps
// its old file. (Places a save cannot write to whoever runs the test: a folder in the way.)
TEST_F(LessonShellTest, SavesThatCannotBeWrittenNameTheFileAndLoseNothing) {
    const std::string folder = Folder(Dumo04Policy());
    const QString notSaved = QStringLiteral("保存できませんでした。変更は保存されていません: ");
    {
        LessonShell shell = Dumo04WithLists();
        std::filesystem::create_directories(folder + "d.txt");
        SelectOnly(0);
        EXPECT_FALSE(shell.SaveList(*box_, QStringLiteral("d"), false, {"空,そら,空が青い"}));
        EXPECT_EQ(services.messages.messages, (QStringList{notSaved + QString::fromStdString(folder + "d.txt")}));
        EXPECT_EQ(Items(), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(Read(folder + "a.txt"), (Lines{"山,やま,山に登る", "川,かわ,川で泳ぐ"}));
        EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "b", "c"}));
    }
    for (const bool asNew : {true, false}) {
        std::filesystem::remove_all(folder);
        services.messages.messages.clear();
        LessonShell shell = Dumo04WithLists();
        // The index cannot be replaced once the list file is written.
        std::filesystem::remove(folder + "qlist.txt");
        std::filesystem::create_directories(folder + "qlist.txt");
        SelectOnly(1);
        EXPECT_FALSE(shell.SaveList(*box_, QStringLiteral("木の字"), asNew, {"林,はやし,林を歩く"})) << asNew;
        EXPECT_EQ(services.messages.messages, (QStringList{notSaved + QString::fromStdString(folder + "qlist.txt")}));
        EXPECT_EQ(Items(), (QStringList{"a", "b", "c"})) << asNew;
        EXPECT_EQ(box_->ItemIndex(), 1) << asNew;
        EXPECT_EQ(Read(folder + "b.txt"), (Lines{"木,き,木を植える"})) << asNew;
    }
    // Deleting with an index that cannot be rewritten keeps the list's file.
    services.messages.messages.clear();
    LessonShell shell = Shell(Dumo04Policy());
    SelectOnly(2);
    EXPECT_FALSE(shell.DeleteCurrentList(*box_));
    EXPECT_TRUE(platform::FileExists(folder + "c.txt"));
    EXPECT_EQ(services.messages.messages.size(), 1);
}

// A save under the name of another list would replace that list: refused, naming it, whether
// the other list is a file, a line of the index, or both; nothing is written.
TEST_F(LessonShellTest, SavingOntoAnotherListsNameIsRefusedNamingIt) {
    const std::string folder = Folder(Dumo04Policy());
    struct Case {
        const char* name;
        QString target;
        bool asNew;
        QString message;
    };
    const QString taken = QStringLiteral(
        "課題リスト「%1」はすでにあります。上書きすると失われるため、登録しませんでした。"
        "\n課題名を変更してください。");
    const Case cases[] = {
        {"overwrite onto a list", QStringLiteral("a"), false, taken.arg(QStringLiteral("a"))},
        {"overwrite onto a line without its file", QStringLiteral("gone"), false, taken.arg(QStringLiteral("gone"))},
        {"overwrite onto a file the index does not name", QStringLiteral("loose"), false,
         taken.arg(QStringLiteral("loose"))},
        {"new onto a line without its file", QStringLiteral("gone"), true,
         QStringLiteral("課題名を変更してください: gone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        services.messages.messages.clear();
        LessonShell shell = Dumo04WithLists();
        Write(folder + "qlist.txt", {"a", "b", "c", "gone"});
        Write(folder + "loose.txt", {"森,もり,森に入る"});
        ASSERT_TRUE(shell.ReadIndexInto(*box_));
        SelectOnly(1);
        EXPECT_FALSE(shell.SaveList(*box_, c.target, c.asNew, {"木,き,木を植える", "林,はやし,林を歩く"}));
        EXPECT_EQ(services.messages.messages, QStringList{c.message});
        EXPECT_EQ(Read(folder + "a.txt"), (Lines{"山,やま,山に登る", "川,かわ,川で泳ぐ"}));
        EXPECT_EQ(Read(folder + "b.txt"), (Lines{"木,き,木を植える"}));
        EXPECT_EQ(Read(folder + "loose.txt"), (Lines{"森,もり,森に入る"}));
        EXPECT_FALSE(platform::FileExists(folder + "gone.txt"));
        EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "b", "c", "gone"}));
        EXPECT_EQ(Items(), (QStringList{"a", "b", "c", "gone"}));
    }
}

// The index is rewritten with every line it had: lines the box leaves out (unusable names, and
// in dumo06 names without a file) stay, and a name the index holds twice keeps its file while a
// line names it.
TEST_F(LessonShellTest, RewritingTheIndexKeepsTheLinesTheBoxLeavesOut) {
    {
        const std::string folder = Folder(Dumo06Policy());
        const std::string withNul("x\0y", 3);
        Write(folder + "qlist.txt", {"gone", "a", "a:b", withNul, "b"});
        Write(folder + "a.txt", {"x"});
        Write(folder + "b.txt", {"y"});
        LessonShell shell = Shell(Dumo06Policy());
        ASSERT_TRUE(shell.ReadIndexInto(*box_));
        ASSERT_EQ(Items(), (QStringList{"a", "b"}));
        SelectOnly(1);
        ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("び"), false, {"z"}));
        EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"gone", "a", "a:b", withNul, "び"}));
        EXPECT_EQ(Items(), (QStringList{"a", "び"}));
        EXPECT_EQ(Selection(), (std::vector<int>{1}));
        ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("c"), true, {"w"}));
        EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"gone", "a", "a:b", withNul, "び", "c"}));
        EXPECT_EQ(Items(), (QStringList{"a", "び", "c"}));
        EXPECT_EQ(Selection(), (std::vector<int>{2}));
        EXPECT_EQ(box_->ItemIndex(), 2);
        services.messages.messages.clear();  // "a:b" and the NUL, reported when the index was read
    }
    const std::string folder = Folder(Dumo04Policy());
    Write(folder + "qlist.txt", {"a", "b", "a"});
    Write(folder + "a.txt", {"山,やま,山に登る"});
    Write(folder + "b.txt", {"木,き,木を植える"});
    LessonShell shell = Shell(Dumo04Policy());
    ASSERT_TRUE(shell.ReadIndexInto(*box_));
    SelectOnly(2);
    ASSERT_TRUE(shell.DeleteCurrentList(*box_));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "b"}));
    EXPECT_EQ(Read(folder + "a.txt"), (Lines{"山,やま,山に登る"})) << "the other line still names it";
    // Renaming one of two lines of a name keeps the file the other names.
    Write(folder + "qlist.txt", {"a", "b", "a"});
    ASSERT_TRUE(shell.ReadIndexInto(*box_));
    SelectOnly(0);
    ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("山の字"), false, {"山,やま,山に登る"}));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"山の字", "b", "a"}));
    EXPECT_EQ(Read(folder + "a.txt"), (Lines{"山,やま,山に登る"}));
    ASSERT_TRUE(shell.DeleteCurrentList(*box_));  // "山の字", now the only line of its name
    EXPECT_FALSE(platform::FileExists(folder + "山の字.txt"));
    SelectOnly(1);
    ASSERT_TRUE(shell.DeleteCurrentList(*box_));  // the last "a"
    EXPECT_FALSE(platform::FileExists(folder + "a.txt"));
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"b"}));
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

// A file that was not read whole, or whose characters Shift-JIS cannot hold, is kept as ".bak"
// before its first rewrite, and a message says so; a file that reads whole is rewritten quietly.
TEST_F(LessonShellTest, AFileThatWouldLoseTextOnARewriteIsKeptBesideItFirst) {
    const std::string folder = Folder(Dumo04Policy());
    const std::string utf8 = "草花,くさばな,草花に水をやる🌷。\n";
    const std::string invalid = "山,やま,山に登る\r\n\xFF\xFE\x85\r\n";
    struct Case {
        const char* name;
        std::string list;  // b.txt's bytes
        bool renames;      // saved under another name
        QString message;   // the message, before the list's path
    };
    const Case cases[] = {
        {"UTF-8 with a character Shift-JIS lacks", utf8, false,
         QStringLiteral(
             "Shift-JIS で書けない文字を「?」にして保存しました: 「🌷」\n元のファイルは %1 に残しました。\n%2")},
        {"the same, renamed", utf8, true,
         QStringLiteral(
             "Shift-JIS で書けない文字を「?」にして保存しました: 「🌷」\n元のファイルは %1 に残しました。\n%2")},
        {"an invalid byte", invalid, false,
         QStringLiteral("読めない文字があったファイルを書き直しました: %3\n元のファイルは %1 に残しました。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        services.messages.messages.clear();
        LessonShell shell = Dumo04WithLists();
        ASSERT_TRUE(platform::WriteFileReplacing(folder + "b.txt", c.list));
        SelectOnly(1);
        const Lines loaded = shell.ReadSelectedLists(*box_, edit_);
        const QString name = c.renames ? QStringLiteral("草") : QStringLiteral("b");
        ASSERT_TRUE(shell.SaveList(*box_, name, false, loaded));
        const std::string path = folder + name.toStdString() + ".txt";
        const QString backup = QString::fromStdString(folder + "b.txt.bak");
        EXPECT_EQ(services.messages.messages, QStringList{c.message.arg(backup, QString::fromStdString(path),
                                                                        QString::fromStdString(folder + "b.txt"))});
        EXPECT_EQ(platform::ReadFileBytes(folder + "b.txt.bak"), c.list);
        EXPECT_EQ(platform::FileExists(folder + "b.txt"), !c.renames);
        // Rewritten once, the file reads whole: the next save keeps no copy and says nothing.
        services.messages.messages.clear();
        ASSERT_TRUE(platform::WriteFileReplacing(folder + "b.txt.bak", "older"));
        ASSERT_TRUE(shell.SaveList(*box_, name, false, Read(path)));
        EXPECT_TRUE(services.messages.messages.isEmpty());
        EXPECT_EQ(platform::ReadFileBytes(folder + "b.txt.bak"), "older");
    }
    // The index too: a line that could only be written as "?" keeps the old index beside it.
    std::filesystem::remove_all(folder);
    services.messages.messages.clear();
    LessonShell shell = Dumo04WithLists();
    const std::string index =
        "\xEF\xBB\xBF"
        "a\r\nくだもの🍎\r\nb\r\n";
    ASSERT_TRUE(platform::WriteFileReplacing(folder + "qlist.txt", index));
    ASSERT_TRUE(shell.ReadIndexInto(*box_));
    services.messages.messages.clear();
    SelectOnly(1);
    ASSERT_TRUE(shell.SaveList(*box_, QStringLiteral("木"), false, {"木,き,木を植える"}));
    EXPECT_EQ(platform::ReadFileBytes(folder + "qlist.txt.bak"), index);
    EXPECT_EQ(Read(folder + "qlist.txt"), (Lines{"a", "くだもの?", "木"}));
    EXPECT_EQ(services.messages.messages.size(), 1);
}

TEST_F(LessonShellTest, ANameTooLongForAFileIsRefusedForItsLength) {
    const QString longName(200, QChar(u'あ'));  // 600 bytes of UTF-8
    EXPECT_FALSE(IsUsableListName(longName));
    EXPECT_TRUE(UnusableListNameMessage(longName).startsWith(QStringLiteral("課題名が長すぎます: 「あああ")));
    EXPECT_TRUE(
        UnusableListNameMessage(QStringLiteral("a/b")).startsWith(QStringLiteral("課題名に使えない文字があります: ")));
    LessonShell shell = Dumo04WithLists();
    SelectOnly(0);
    EXPECT_FALSE(shell.SaveList(*box_, longName, true, {"x"}));
    ASSERT_EQ(services.messages.messages.size(), 1);
    EXPECT_TRUE(services.messages.messages[0].startsWith(QStringLiteral("課題名が長すぎます: ")));
}

// Text a list file cannot hold is named, with what to write instead where Shift-JIS says the same.
TEST(SavableTextTest, NamesEachCharacterAShiftJisFileCannotHoldAndItsStandIn) {
    struct Case {
        const char* text;
        const char* message;  // empty: savable
    };
    const Case cases[] = {
        {"山に登る", ""},
        {"ｶﾀｶﾅ①Ω", ""},
        {"亻に木", "保存できない文字があります: 「亻」\n→ 「亻に木」\n「亻」は「にんべん」と書いてください。"},
        {"剝がれる", "保存できない文字があります: 「剝」\n→ 「剝がれる」\n「剝」は「剥」と書いてください。"},
        {"阝に土",
         "保存できない文字があります: 「阝」\n→ 「阝に土」\n「阝」は「こざとへん」か「おおざと」と書いてください。"},
        {"🌷と𠮷と🌷", "保存できない文字があります: 「🌷」 「𠮷」\n→ 「🌷と𠮷と🌷」\n「𠮷」は「吉」と書いてください。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnsavableTextMessage(QString::fromUtf8(c.text)), QString::fromUtf8(c.message)) << c.text;
    // Every stand-in can itself be saved, and every radical of the table is one Shift-JIS lacks.
    for (const char32_t c : std::u32string(U"亻氵扌艹⺮辶⻌阝⻖⻏忄礻衤犭灬罒疒刂𠮷剝頰塡𠮟屛鷗繫")) {
        const QStringList insteads = SavableStandIns(c);
        ASSERT_FALSE(insteads.isEmpty()) << static_cast<std::uint32_t>(c);
        for (const QString& instead : insteads)
            EXPECT_TRUE(UnsavableTextMessage(instead).isEmpty()) << instead.toStdString();
        EXPECT_FALSE(UnsavableTextMessage(QString::fromUcs4(&c, 1)).isEmpty());
    }
}

TEST(LinesToSaveTest, UnchangedLinesStayAndChangesTakeTheirPlaces) {
    const auto q = [](const char* word) { return LineFields{QString::fromUtf8(word), QStringLiteral("よみ"), QStringLiteral("文")}; };
    // Loaded: two questions written by hand (blanks round the commas), a short line, a repeat.
    const Lines loaded{"山 , よみ , 文", "川,よみ", "空,よみ,文", "山 , よみ , 文"};
    struct Case {
        const char* name;
        Lines loaded;
        std::vector<LineFields> questions;
        Lines saved;
    };
    const std::vector<Case> cases = {
        {"unchanged", loaded, {q("山"), q("空"), q("山")}, loaded},
        {"the middle question changed", loaded, {q("山"), q("海"), q("山")},
         {"山 , よみ , 文", "川,よみ", "海,よみ,文", "山 , よみ , 文"}},
        {"the first of the repeats removed", loaded, {q("空"), q("山")}, {"川,よみ", "空,よみ,文", "山 , よみ , 文"}},
        {"one added before the end", loaded, {q("山"), q("空"), q("星"), q("山")},
         {"山 , よみ , 文", "川,よみ", "空,よみ,文", "星,よみ,文", "山 , よみ , 文"}},
        {"every question changed", loaded, {q("木"), q("林")}, {"木,よみ,文", "川,よみ", "林,よみ,文"}},
        {"every question removed", loaded, {}, {"川,よみ"}},
        {"nothing loaded", {}, {q("木")}, {"木,よみ,文"}},
    };
    for (const Case& c : cases) EXPECT_EQ(LinesToSave(c.loaded, c.questions), c.saved) << c.name;
}

TEST(QuestionStepsTest, NextAndAgainWrapWithAReshuffle) {
    QuestionSteps<int> steps;
    EXPECT_EQ(steps.Step(true, true), nullptr) << "no questions, nothing shown";
    steps.questions = {1, 2, 3, 4, 5, 6, 7, 8};
    steps.questionIndex = -1;
    std::srand(3);
    // "again" before any "next" shows the first question of a fresh shuffle.
    ASSERT_NE(steps.Step(false, true), nullptr);
    EXPECT_EQ(steps.questionIndex, 0);
    EXPECT_NE(steps.questions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> seen{steps.questions[0]};
    for (int i = 1; i < 8; ++i) seen.push_back(*steps.Step(true, true));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "every question once before any again";
    const std::vector<int> before = steps.questions;
    steps.Step(true, true);
    EXPECT_EQ(steps.questionIndex, 0);
    EXPECT_NE(steps.questions, before) << "reshuffled at the wrap";
    EXPECT_EQ(*steps.Step(false, true), steps.questions[0]) << "again keeps the question";

    QuestionSteps<int> inOrder;
    inOrder.questions = {1, 2};
    EXPECT_EQ(*inOrder.Step(true, false), 1);
    EXPECT_EQ(*inOrder.Step(true, false), 2);
    EXPECT_EQ(*inOrder.Step(true, false), 1) << "without a reshuffle the order stays";

    QuestionSteps<int> one;
    one.questions = {9};
    EXPECT_EQ(*one.Step(true, true), 9);
    EXPECT_EQ(*one.Step(true, true), 9);
}

}  // namespace
}  // namespace velmora::lessons

namespace velmora::lessons {
namespace {

// A form with the shell's edit-mode controls.
class EditModeForm : public ui::TForm {
public:
    explicit EditModeForm(const LessonPolicy& policy) : TForm(QStringLiteral("Lesson")) {
        for (const QString& name : {QStringLiteral("Button1"), QStringLiteral("Button2"), policy.nextButtonName,
                                    policy.againButtonName, QStringLiteral("btComplete")})
            new ui::TButton(this, name, name);
        for (const QString& name : {QStringLiteral("PN"), QStringLiteral("GB"), QStringLiteral("PB2")})
            new ui::TPanel(this, name);
        findChild<ui::TButton*>(QStringLiteral("Button1"))->SetBounds(40, 10, 80, 30);
        findChild<ui::TButton*>(QStringLiteral("Button2"))->SetBounds(300, 10, 80, 30);
        findChild<QWidget*>(QStringLiteral("GB"))->hide();
        if (!policy.againEverEnabled) findChild<QWidget*>(policy.againButtonName)->setEnabled(false);
    }
    bool Shown(const char* name) const { return !findChild<QWidget*>(QString::fromUtf8(name))->isHidden(); }
    bool On(const QString& name) const { return findChild<QWidget*>(name)->isEnabled(); }
    // Of the two overlapping buttons, the one in front.
    QString Front() const {
        const QObjectList& children = this->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const QString name = (*it)->objectName();
            if (name == QStringLiteral("Button1") || name == QStringLiteral("Button2")) return name;
        }
        return {};
    }
};

TEST(LessonEditModeTest, EachPolicyTogglesItsOwnControls) {
    ui::testkit::EnsureApplication();
    struct State {
        bool next, again, pn, gb, pb2, complete;
        const char* front;
    };
    struct Case {
        const LessonPolicy* policy;
        State editing, lesson;
    };
    for (const Case& c : {
             Case{&Dumo04Policy(),
                  {false, false, false, false, true, true, "Button2"},
                  {true, true, true, false, true, true, "Button1"}},
             Case{&Dumo02Policy(),
                  {false, false, true, true, true, true, "Button2"},
                  {true, false, true, false, true, true, "Button1"}},
             Case{&Dumo06Policy(),
                  {false, false, false, true, false, false, "Button2"},
                  {true, true, true, false, true, true, "Button1"}},
         }) {
        auto* owned = new EditModeForm(*c.policy);
        EditModeForm& form = *owned;
        LessonShell shell(*c.policy);
        LessonShell::StackEditButtons(form);
        EXPECT_EQ(form.findChild<ui::TButton*>(QStringLiteral("Button2"))->Left(), 40);
        for (bool editing : {true, false}) {
            shell.SetEditMode(form, editing);
            const State& want = editing ? c.editing : c.lesson;
            const std::string where = c.policy->folderName.toStdString() + (editing ? " editing" : " lesson");
            EXPECT_EQ(form.On(c.policy->nextButtonName), want.next) << where;
            EXPECT_EQ(form.On(c.policy->againButtonName), want.again) << where;
            EXPECT_EQ(form.Shown("PN"), want.pn) << where;
            EXPECT_EQ(form.Shown("GB"), want.gb) << where;
            EXPECT_EQ(form.Shown("PB2"), want.pb2) << where;
            EXPECT_EQ(form.Shown("btComplete"), want.complete) << where;
            EXPECT_EQ(form.Front(), QString::fromUtf8(want.front)) << where;
        }
        form.Free();
    }
}

TEST(LessonLayoutTest, ScaleFollowsThePolicysHeightAndLayoutRunsOnce) {
    ui::testkit::EnsureApplication();
    auto* form = new ui::TForm(QStringLiteral("Lesson"));
    form->SetClientSize(800, 512);
    // The lessons' own rules, with the unit always following the height.
    LessonPolicy byClient = Dumo01Policy();
    LessonPolicy byOuter = Dumo02Policy();
    byClient.layoutWidth = byOuter.layoutWidth = 0;
    EXPECT_EQ(LessonShell(byClient).Scale(*form, 100), 100 * form->ClientHeight() / 1024);
    EXPECT_EQ(LessonShell(byOuter).Scale(*form, 100), 100 * form->Height() / 1024);
    EXPECT_EQ(LessonShell(byClient).Scale(*form, -33), -33 * form->ClientHeight() / 1024) << "truncated toward zero";
    // A layout 2048 units across: the 800 pixels allow a height of 400 only, and the unit follows.
    byClient.layoutWidth = 2048;
    EXPECT_EQ(LessonShell(byClient).LayoutHeight(*form), 400);
    EXPECT_EQ(LessonShell(byClient).Scale(*form, 100), 39);
    EXPECT_EQ(LessonShell(byClient).Scale(*form, -33), -12);
    // A layout 1200 units across fits 800 × 512 (1.5625 : 1): the height rules.
    byClient.layoutWidth = 1200;
    EXPECT_EQ(LessonShell(byClient).LayoutHeight(*form), 512);
    byOuter.layoutWidth = 2048;
    EXPECT_EQ(LessonShell(byOuter).LayoutHeight(*form), std::min(form->Height(), form->Width() / 2));

    int layouts = 0;
    LessonShell(Dumo01Policy()).LayOutOnce(*form, [&] { ++layouts; });
    ui::testkit::RunModal(*form, [&] {
        form->SetClientSize(700, 500);
        ui::testkit::ProcessEvents();
        form->Close();
    });
    EXPECT_EQ(layouts, 1);

    auto* panel = new ui::TPanel(form, QStringLiteral("PN"));
    LessonShell::PlaceLessonPanel(*form, *panel);
    EXPECT_EQ(panel->BoundsRect(), ui::Rect(144, 38, form->Width() - 32, form->Height() - 48));
    form->Free();
}

// A window manager frames a maximised window after its first resize, which came before the window
// was shown: its resize lays the form out again, as long as the window has not been painted.
TEST(LessonLayoutTest, OnlyTheWindowSystemsResizesBeforeTheFirstPaintLayOutAgain) {
    ui::testkit::EnsureApplication();
    auto* form = new ui::TForm(QStringLiteral("Lesson"));
    form->SetClientSize(640, 480);
    std::vector<QSize> layouts;
    LessonShell(Dumo01Policy()).LayOutOnce(*form, [&] { layouts.push_back(form->size()); });
    form->Show();
    form->SetClientSize(630, 470);  // the program's own resize: no new layout
    ASSERT_NE(form->windowHandle(), nullptr);
    form->windowHandle()->resize(600, 450);  // the window manager's
    ui::testkit::ProcessEvents();
    form->windowHandle()->resize(500, 400);  // painted by now: the layout stays
    ui::testkit::ProcessEvents();
    EXPECT_EQ(layouts, (std::vector<QSize>{QSize(640, 480), QSize(600, 450)}));
    EXPECT_EQ(form->size(), QSize(500, 400));
    form->Free();
}

}  // namespace
}  // namespace velmora::lessons
