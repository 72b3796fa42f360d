// make-lesson-words <source folder> <hub folder> <manifest folder>: writes each lesson's
// task-list index and task lists under the hub folder ("_Dumohub/<lesson>/") from the word lists
// we write, and for the other generators: "pictures.txt" (word,emoji per line), "spoken.txt" (a
// line "<file text><TAB><what it says>" per sound the lessons play) and "<lesson>-list.txt" (the
// printable word list for make-document). All UTF-8.
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "LessonWords.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

namespace {

using namespace velmora;

// dumo01 deals up to 12 cards.
constexpr int kDumo01Cards = 12;

// One row per lesson with shipped lists: its folder under the hub, the word list we write for
// it, and how its task-list lines are made from that list's words.
struct LessonSource {
    const char* folder;
    const char* wordList;
    tools::LessonLists (*makeLists)(const std::vector<tools::SourceWord>&);
    bool spoken;                // its words and cards are played as sounds
    const char* documentTitle;  // the printable word list's title; null: the lesson has none
};

// dumo02 shows four words per question.
constexpr int kDumo02WordsPerQuestion = 4;

const LessonSource kLessons[] = {
    {"dumo00", "dumo00-words.txt", tools::FieldLists, true, nullptr},
    {"dumo01", "dumo01-words.txt",
     [](const std::vector<tools::SourceWord>& words) { return tools::Dumo01Lists(words, kDumo01Cards); }, true,
     "ひらがな文字の組み立て　単語リスト"},
    {"dumo02", "dumo02-words.txt",
     [](const std::vector<tools::SourceWord>& words) { return tools::GroupedLists(words, kDumo02WordsPerQuestion); },
     false, nullptr},
    {"dumo04", "dumo04-words.txt", tools::FieldLists, false, nullptr},
    {"dumo05", "dumo05-words.txt", tools::FieldLists, false, nullptr},
    {"dumo06", "dumo06-words.txt", tools::KanjiReadingLists, false, nullptr},
};

std::string ReadSource(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("cannot read " + path);
    return *bytes;
}

void WriteUtf8Lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    if (!platform::WriteFileReplacing(path, text)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-lesson-words <source folder> <hub folder> <manifest folder>\n");
        return 2;
    }
    try {
        const std::string sources = argv[1], hub = argv[2], manifests = argv[3];
        if (!platform::ForceDirectories(manifests)) throw std::runtime_error("cannot create " + manifests);
        std::vector<std::string> pictures;
        std::set<std::string> pictured;
        std::map<std::string, std::string> spoken;
        for (const LessonSource& lesson : kLessons) {
            const std::vector<tools::SourceWord> words =
                tools::ParseSourceWords(ReadSource(platform::JoinPath(sources, lesson.wordList)));
            const tools::LessonLists lists = lesson.makeLists(words);
            tools::WriteLessonLists(lists, platform::JoinPath(hub, lesson.folder));
            for (const tools::SourceWord& word : words) {
                if (!word.emoji.empty() && pictured.insert(word.word).second)
                    pictures.push_back(word.word + "," + word.emoji);
            }
            if (lesson.spoken) spoken.merge(tools::SpokenTexts(lists));
            if (lesson.documentTitle != nullptr)
                WriteUtf8Lines(platform::JoinPath(manifests, std::string(lesson.folder) + "-list.txt"),
                               {tools::WordListDocument(lists, lesson.documentTitle)});
        }
        WriteUtf8Lines(platform::JoinPath(manifests, "pictures.txt"), pictures);
        std::vector<std::string> spokenLines;
        for (const auto& [text, said] : spoken) spokenLines.push_back(text + "\t" + said);
        WriteUtf8Lines(platform::JoinPath(manifests, "spoken.txt"), spokenLines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-lesson-words: %s\n", error.what());
        return 1;
    }
    return 0;
}
