/*
 * Parses source text into SourceWord records and turns these into LessonLists, with one builder
 * per line format; the lists then feed the spoken texts, the printable table and the written
 * files. In a LessonLists, names holds the order and lines the content, and each name needs an
 * entry in lines because the writers look it up with at(), which throws otherwise. Builders add a
 * name when its first word arrives, so the words of a list need not be adjacent in the source.
 * Unusable input is reported as std::runtime_error.
 */
#include "LessonWords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/StringList.h"

namespace velmora::tools {
namespace {

// The plain kana the distracting cards are drawn from.
const std::vector<std::string>& DistractorKana() {
    static const std::vector<std::string> kana =
        Letters("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん");
    return kana;
}

// The range includes small and voiced kana but not the long-vowel mark "ー", which belongs to the
// katakana block.
bool IsHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }
bool IsKanji(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

// The 32-bit FNV-1a hash, wrapping in unsigned arithmetic. It gives the same value on every
// platform, which std::hash does not promise, and LetterCards relies on that. The bytes must be
// unsigned, or UTF-8 bytes from 0x80 up could be sign-extended.
std::uint32_t Fnv1a(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Several code points joined by '+' form one emoji sequence. An empty field means no picture, but
// an empty part, as after a trailing '+', does not parse as a number and throws.
std::string EmojiFromCodePoints(const std::string& field, int lineNumber) {
    std::string emoji;
    if (field.empty()) return emoji;
    for (const QString& part : QString::fromStdString(field).split(QLatin1Char('+'))) {
        bool ok = false;
        const uint code = part.toUInt(&ok, 16);
        if (!ok || code == 0 || code > 0x10FFFF)
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": bad code point '" + part.toStdString() +
                                     "'");
        const char32_t c = code;
        emoji += QString::fromUcs4(&c, 1).toStdString();
    }
    return emoji;
}

}  // namespace

std::vector<SourceWord> ParseSourceWords(const std::string& text) {
    platform::StringList lines;
    lines.SetText(text);
    std::vector<SourceWord> words;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> fields = platform::SplitDelimited(line);
        // The third field must be present but may be empty, for a word without a picture.
        if (fields.size() < 3 || fields[0].empty() || fields[1].empty())
            throw std::runtime_error("line " + std::to_string(i + 1) + ": expected list,word,codepoints[,more…]");
        words.push_back(
            {fields[0], fields[1], EmojiFromCodePoints(fields[2], i + 1), {fields.begin() + 3, fields.end()}});
    }
    return words;
}

// Goes through UTF-32 so that a multi-byte character stays whole; "きゃ" gives two strings, as the
// small kana is a code point of its own.
std::vector<std::string> Letters(const std::string& word) {
    std::vector<std::string> letters;
    for (const char32_t c : QString::fromStdString(word).toUcs4())
        letters.push_back(QString::fromUcs4(&c, 1).toStdString());
    return letters;
}

// The word's letters are all kept, repeats included, even when there are more than `cardCount`;
// then no kana is added. Fewer cards than asked for come back if the pool runs out.
std::vector<std::string> LetterCards(const std::string& word, int cardCount) {
    std::vector<std::string> cards = Letters(word);
    std::vector<std::string> pool;
    for (const std::string& kana : DistractorKana()) {
        if (std::find(cards.begin(), cards.end(), kana) == cards.end()) pool.push_back(kana);
    }
    std::uint32_t state = Fnv1a(word);
    while (static_cast<int>(cards.size()) < cardCount && !pool.empty()) {
        // A linear congruential step that wraps at 32 bits. Changing its constants, the seed or
        // the order of the pool deals different cards for existing words.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken.
        const std::size_t pick = (state >> 8) % pool.size();
        cards.push_back(pool[pick]);
        // Removing the pick keeps a kana from being dealt twice and makes sure the loop ends.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return cards;
}

LessonLists Dumo01Lists(const std::vector<SourceWord>& words, int cardCount) {
    LessonLists lists;
    for (const SourceWord& word : words) {
        // This test must come before the push_back below, whose operator[] creates the entry that
        // marks the list as seen.
        if (!lists.lines.count(word.list)) lists.names.push_back(word.list);
        std::vector<std::string> fields{word.word};
        for (std::string& card : LetterCards(word.word, cardCount)) fields.push_back(std::move(card));
        lists.lines[word.list].push_back(platform::JoinDelimited(fields));
    }
    return lists;
}

// Words wait in `pending` per list until a line is full, so lists may be interleaved in the
// source. With `perLine` 4, six words give one line of four and, from the final flush, one of two.
LessonLists GroupedLists(const std::vector<SourceWord>& words, int perLine) {
    LessonLists lists;
    std::map<std::string, std::vector<std::string>> pending;
    const auto flush = [&](const std::string& list) {
        std::vector<std::string>& fields = pending[list];
        // Without this, a list whose word count is an exact multiple of `perLine` would end with
        // an empty line.
        if (fields.empty()) return;
        lists.lines[list].push_back(platform::JoinDelimited(fields));
        fields.clear();
    };
    for (const SourceWord& word : words) {
        if (!lists.lines.count(word.list)) {
            lists.names.push_back(word.list);
            // Creates the empty entry at once: the first line is stored only at a flush, and until
            // then each further word would add the name again.
            lists.lines[word.list];
        }
        pending[word.list].push_back(word.word);
        if (static_cast<int>(pending[word.list].size()) >= perLine) flush(word.list);
    }
    for (const std::string& name : lists.names) flush(name);
    return lists;
}

namespace {

// One line per source word, made by `lineOf`, in lists of first-seen order.
template <class LineOf>
LessonLists OneLinePerWord(const std::vector<SourceWord>& words, LineOf lineOf) {
    LessonLists lists;
    for (const SourceWord& word : words) {
        if (!lists.lines.count(word.list)) lists.names.push_back(word.list);
        lists.lines[word.list].push_back(lineOf(word));
    }
    return lists;
}

}  // namespace

LessonLists FieldLists(const std::vector<SourceWord>& words) {
    return OneLinePerWord(words, [](const SourceWord& word) {
        std::vector<std::string> fields{word.word};
        fields.insert(fields.end(), word.more.begin(), word.more.end());
        return platform::JoinDelimited(fields);
    });
}

LessonLists KanjiReadingLists(const std::vector<SourceWord>& words) {
    // All words are checked before any line is built, so the lambda below can call more.front()
    // without a test. "休む" passes, and so does "休" alone, since all_of is true for an empty range;
    // "学校" fails at its second kanji. For the same reason an empty reading needs its own check.
    for (const SourceWord& word : words) {
        const std::u32string written = QString::fromStdString(word.word).toStdU32String();
        const std::u32string reading =
            word.more.empty() ? std::u32string() : QString::fromStdString(word.more.front()).toStdU32String();
        const bool oneKanji = !written.empty() && IsKanji(written.front()) &&
                              std::all_of(written.begin() + 1, written.end(), IsHiragana);
        const bool hasReading = !reading.empty() && std::ranges::all_of(reading, IsHiragana);
        if (!oneKanji || !hasReading)
            throw std::runtime_error("not one kanji with its reading: " + word.list + "," + word.word);
    }
    return OneLinePerWord(words, [](const SourceWord& word) { return word.word + "（" + word.more.front() + "）"; });
}

std::string CardSpeech(const std::string& letter) {
    // A lone small kana is read as its vowel (ゃ as あ), so a teacher names it by its large form.
    static const std::map<std::string, std::string> kSmall = {
        {"ぁ", "あ"}, {"ぃ", "い"}, {"ぅ", "う"}, {"ぇ", "え"}, {"ぉ", "お"}, {"っ", "つ"},
        {"ゃ", "や"}, {"ゅ", "ゆ"}, {"ょ", "よ"}, {"ゎ", "わ"}, {"ゕ", "か"}, {"ゖ", "け"},
    };
    // Only a field that is exactly one small kana matches; a longer text falls through and is
    // returned unchanged.
    if (const auto small = kSmall.find(letter); small != kSmall.end()) return "ちいさい " + small->second;
    if (letter == "ー") return "のばすぼう";
    return letter;
}

std::map<std::string, std::string> SpokenTexts(const LessonLists& lists) {
    std::map<std::string, std::string> texts;
    for (const auto& [name, lines] : lists.lines) {
        for (const std::string& line : lines) {
            const std::vector<std::string> fields = platform::SplitDelimited(line);
            for (std::size_t f = 0; f < fields.size(); ++f) {
                // emplace keeps the first entry for a text, so one that turns up again, as a word
                // or a card, does not change what was stored.
                if (!fields[f].empty()) texts.emplace(fields[f], f == 0 ? fields[f] : CardSpeech(fields[f]));
            }
        }
    }
    return texts;
}

std::string WordListDocument(const LessonLists& lists, const std::string& title) {
    std::string text = "# " + title + "\n";
    // Goes through names because the map would give the lists in sorted order instead of
    // first-seen order.
    for (const std::string& name : lists.names) {
        text += "\n## " + name + "\n| たんご | もじの かず |\n";
        for (const std::string& line : lists.lines.at(name)) {
            const std::vector<std::string> fields = platform::SplitDelimited(line);
            if (fields.empty() || fields.front().empty()) continue;
            // The count is in code points, so small kana count too: "きって" has 3.
            text += "| " + fields.front() + " | " + std::to_string(Letters(fields.front()).size()) + " |\n";
        }
    }
    return text;
}

void WriteLessonLists(const LessonLists& lists, const std::string& folder) {
    if (!platform::ForceDirectories(folder)) throw std::runtime_error("cannot create " + folder);
    platform::StringList index;
    for (const std::string& name : lists.names) {
        index.Add(name);
        platform::StringList list;
        for (const std::string& line : lists.lines.at(name)) list.Add(line);
        list.SaveToFile(platform::JoinPath(folder, name + ".txt"));
    }
    // The index is saved last, after the list files it names.
    index.SaveToFile(platform::JoinPath(folder, "qlist.txt"));
}

}  // namespace velmora::tools
