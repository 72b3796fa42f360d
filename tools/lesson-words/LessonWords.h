#pragma once
// The lessons' word lists, from lists we write: each source line names a task list, a word and
// the emoji its picture is drawn from. From them come each lesson's task-list index and task lists
// in its line format, and the lists of pictures and spoken sounds the lessons need.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora::tools {

struct SourceWord {
    std::string list;               // the task list it belongs to
    std::string word;               // the word (UTF-8)
    std::string emoji;              // the picture's emoji (UTF-8), empty for a word without picture
    std::vector<std::string> more;  // further fields a lesson's line needs (reading, sentence …)
};

// Reads "list,word,codepoints[,more…]" lines; '#' lines and empty lines are comments. Throws
// std::runtime_error naming the line for a line with fewer than three fields, an empty list or
// word, or code points that are not hexadecimal.
std::vector<SourceWord> ParseSourceWords(const std::string& text);

// The characters of a UTF-8 word, one string each.
std::vector<std::string> Letters(const std::string& word);

// The letter cards of the letter assembly lesson: the word's letters in order, then distracting
// kana that the word does not hold, picked by a generator seeded from the word (so the same word
// always gets the same cards), until there are `cardCount` cards.
std::vector<std::string> LetterCards(const std::string& word, int cardCount);

// One lesson's task lists: the list names in first-seen order and the lines of each.
struct LessonLists {
    std::vector<std::string> names;
    std::map<std::string, std::vector<std::string>> lines;
};

// dumo01: "word,card,card,…" with `cardCount` cards per line.
LessonLists Dumo01Lists(const std::vector<SourceWord>& words, int cardCount);

// dumo02: the words of each list, `perLine` to a question line (the last line of a list may
// hold fewer).
LessonLists GroupedLists(const std::vector<SourceWord>& words, int perLine);

// dumo00, dumo04, dumo05: one line per source line, the word followed by its further fields.
LessonLists FieldLists(const std::vector<SourceWord>& words);

// dumo06: one line per source line, the kanji as a teacher writes it (one kanji, then the
// okurigana of a verb or an adjective in hiragana: "休む") followed by its reading in hiragana (the
// first further field) between "（" and "）": "休む（やすむ）". Throws std::runtime_error naming the
// word for a word that is not one kanji with okurigana, or a missing reading.
LessonLists KanjiReadingLists(const std::vector<SourceWord>& words);

// What a letter card says, the way a teacher names its letter: a small kana as "ちいさい" and its
// large form ("ゃ" → "ちいさい や", "っ" → "ちいさい つ"), the long-vowel mark "ー" as "のばすぼう",
// any other letter as itself.
std::string CardSpeech(const std::string& letter);

// Every sound file of the lists, by the text it is named after (the lessons play
// "<text>.wav"), with what it says: each word (field 0) itself, each letter card its CardSpeech.
std::map<std::string, std::string> SpokenTexts(const LessonLists& lists);

// The printable word list of a lesson in make-document's plain-text form: the title, then per list a
// heading and a table of its words (field 0 of each line) with their letter counts.
std::string WordListDocument(const LessonLists& lists, const std::string& title);

// Writes qlist.txt and one "<name>.txt" per list into `folder` (CP932, CR LF), creating it.
void WriteLessonLists(const LessonLists& lists, const std::string& folder);

}  // namespace velmora::tools
