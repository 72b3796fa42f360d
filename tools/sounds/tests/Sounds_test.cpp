// The sounds in the program folder: the feedback sounds are playable PCM files of the intended
// length, and every letter card of the letter assembly lesson says its own letter.
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct WaveInfo {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    std::int32_t peak = 0;
    std::string samples;  // the data chunk's bytes
};

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Walks the RIFF chunks with every offset checked against the file size.
bool ReadWave(const std::string& bytes, WaveInfo& info) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = Le(bytes, at + 4, 4);
        if (size > bytes.size() - at - 8) return false;
        if (id == "fmt " && size >= 16) {
            info.format = static_cast<std::uint16_t>(Le(bytes, at + 8, 2));
            info.channels = static_cast<std::uint16_t>(Le(bytes, at + 10, 2));
            info.sampleRate = Le(bytes, at + 12, 4);
            info.bitsPerSample = static_cast<std::uint16_t>(Le(bytes, at + 22, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            info.dataBytes = size;
            info.samples = bytes.substr(at + 8, size);
            for (std::size_t s = at + 8; s + 1 < at + 8 + size; s += 2) {
                const auto sample = static_cast<std::int16_t>(Le(bytes, s, 2));
                info.peak = std::max<std::int32_t>(info.peak, sample < 0 ? -sample : sample);
            }
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

TEST(FeedbackSounds, AreShortAudibleMonoPcm) {
    const struct {
        const char* name;
        double seconds;
    } sounds[] = {{"snd1.wav", 0.9}, {"snd2.wav", 0.45}, {"_Dumohub/sound_maru.wav", 0.96}};
    for (const auto& sound : sounds) {
        const auto bytes = velmora::platform::ReadFileBytes(std::string(VELMORA_DIST_DIR) + "/" + sound.name);
        ASSERT_TRUE(bytes.has_value()) << sound.name;
        WaveInfo info;
        ASSERT_TRUE(ReadWave(*bytes, info)) << sound.name;
        EXPECT_EQ(info.format, 1) << sound.name;  // PCM
        EXPECT_EQ(info.channels, 1) << sound.name;
        EXPECT_EQ(info.bitsPerSample, 16) << sound.name;
        EXPECT_EQ(info.sampleRate, 22050u) << sound.name;
        EXPECT_NEAR(info.dataBytes / 2.0 / info.sampleRate, sound.seconds, 0.01) << sound.name;
        EXPECT_GT(info.peak, 3000) << sound.name;   // audible
        EXPECT_LT(info.peak, 32767) << sound.name;  // not clipped
    }
}

const std::string kHub = std::string(VELMORA_DIST_DIR) + "/_Dumohub/";

// Every letter card the letter assembly lesson deals: fields 1 and on of the lines of the lists
// its index names.
std::set<std::string> Dumo01Cards() {
    velmora::platform::StringList index;
    index.LoadFromFile(kHub + "dumo01/qlist.txt");
    std::set<std::string> cards;
    for (const std::string& name : index.Lines()) {
        velmora::platform::StringList list;
        list.LoadFromFile(kHub + "dumo01/" + name + ".txt");
        for (const std::string& line : list.Lines()) {
            const std::vector<std::string> fields = velmora::platform::SplitDelimited(line);
            cards.insert(fields.begin() + (fields.empty() ? 0 : 1), fields.end());
        }
    }
    cards.erase("");
    return cards;
}

WaveInfo CardSound(const std::string& letter) {
    WaveInfo info;
    const auto bytes = velmora::platform::ReadFileBytes(kHub + "sound/" + letter + ".wav");
    EXPECT_TRUE(bytes.has_value() && ReadWave(*bytes, info)) << letter;
    return info;
}

TEST(CardSounds, EveryCardSaysItsOwnLetter) {
    const std::set<std::string> cards = Dumo01Cards();
    ASSERT_GE(cards.size(), 40u);
    ASSERT_EQ(cards.count("ゃ"), 1u) << "でんしゃ deals a small kana";
    // Letters that sound the same however they are said.
    const std::set<std::set<std::string>> homophones = {{"じ", "ぢ"}, {"ず", "づ"}, {"お", "を"}};
    std::map<std::string, std::string> letterOfSound;
    for (const std::string& letter : cards) {
        const WaveInfo sound = CardSound(letter);
        EXPECT_GT(sound.peak, 3000) << letter;
        EXPECT_GT(sound.dataBytes, 0.2 * 2 * 22050) << letter;  // at least a fifth of a second
        const auto [at, added] = letterOfSound.emplace(sound.samples, letter);
        if (!added) {
            EXPECT_EQ(homophones.count({at->second, letter}), 1u) << at->second << " and " << letter << " say the same";
        }
    }
}

TEST(CardSounds, ASmallKanaIsNamedBeforeItsLargeForm) {
    // "ちいさい や" is "や" with a word before it, so it lasts clearly longer than "や".
    const struct {
        const char* small;
        const char* large;
    } pairs[] = {{"ゃ", "や"}, {"ゅ", "ゆ"}, {"ょ", "よ"}, {"っ", "つ"}};
    const std::set<std::string> cards = Dumo01Cards();
    int compared = 0;
    for (const auto& pair : pairs) {
        if (cards.count(pair.small) == 0) continue;
        const WaveInfo small = CardSound(pair.small);
        const WaveInfo large = CardSound(pair.large);
        EXPECT_GT(small.dataBytes, large.dataBytes + 0.4 * 2 * 22050) << pair.small;
        ++compared;
    }
    EXPECT_GE(compared, 1);
}

// The words that teach っ and ん, and those whose おう espeak-ng reads "ou", with the phonemes a
// teacher's reading gives: っ a held closure, ん as the next sound makes it, おう a long o.
const struct {
    const char* word;
    const char* phonemes;
} kSpokenByPhonemes[] = {
    {"きっぷ", "k'ippu"},       {"らっぱ", "r`'appa"},         {"がっこう", "g'akko:"},
    {"はっぱ", "h'appa"},       {"みかん", "m'ikaN\\"},        {"きりん", "k'ir`iN\\"},
    {"にんじん", "n'ind_z\\iN\\"}, {"だんご", "d'aNgo"},          {"えんぴつ", "'empit_su"},
    {"でんしゃ", "d'ens\\a"},   {"じてんしゃ", "d_z\\'itens\\a"}, {"ぞう", "z'o:"},
    {"ひこうき", "C'iko:ki"},
};

std::map<std::string, std::string> PhonemeFile() {
    velmora::platform::StringList file;
    file.LoadFromFile(VELMORA_PHONEMES_FILE);
    std::map<std::string, std::string> table;
    for (const std::string& line : file.Lines()) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << line;
        if (tab != std::string::npos) table[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return table;
}

TEST(WordSounds, TheWordsOfSmallTsuAndNAreSpokenFromTheirPhonemes) {
    std::map<std::string, std::string> expected;
    for (const auto& entry : kSpokenByPhonemes) expected[entry.word] = entry.phonemes;
    EXPECT_EQ(PhonemeFile(), expected);
    // Every word of the two lists that teach them.
    velmora::platform::StringList words;
    words.LoadFromFile(std::string(VELMORA_LESSON_WORDS_DIR) + "/dumo00-words.txt");
    int listed = 0;
    for (const std::string& line : words.Lines()) {
        const std::size_t comma = line.find(',');
        const std::string list = line.substr(0, comma);
        if (list != "つまるおと" && list != "はねるおと") continue;
        const std::size_t end = line.find(',', comma + 1);
        const std::string word = line.substr(comma + 1, end - comma - 1);
        EXPECT_EQ(expected.count(word), 1u) << word;
        ++listed;
    }
    EXPECT_GE(listed, 8);
    for (const auto& [word, phonemes] : expected) {
        const bool held = phonemes.find("pp") != std::string::npos || phonemes.find("kk") != std::string::npos;
        EXPECT_EQ(word.find("っ") != std::string::npos, held) << word << ": っ as a held closure";
        EXPECT_EQ(phonemes.find("u~"), std::string::npos) << word << ": ん as a nasal vowel";
        EXPECT_EQ(phonemes.find("ou"), std::string::npos) << word << ": おう read as ou";
    }
}

// espeak-ng's own phoneme output for [[phonemes]] gives them back whole: it knows every one (an
// unknown phoneme ends its reading there).
TEST(WordSounds, EspeakReadsEveryPhonemeAsWritten) {
    const std::string espeak = VELMORA_ESPEAK_PROGRAM;
    if (espeak.empty() || espeak.find("NOTFOUND") != std::string::npos) GTEST_SKIP() << "espeak-ng not found";
    const std::string input = ::testing::TempDir() + "/velmora-phonemes.txt";
    for (const auto& entry : kSpokenByPhonemes) {
        // From a file: the phonemes hold quotes and backquotes a shell would read.
        FILE* file = std::fopen(input.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "[[%s]]\n", entry.phonemes);
        std::fclose(file);
        const std::string command = espeak + " -v ja -x -q -f " + input;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) output += buffer.data();
        EXPECT_EQ(pclose(pipe), 0);
        while (!output.empty() && (output.back() == '\n' || output.front() == ' ')) {
            if (output.back() == '\n') output.pop_back();
            if (!output.empty() && output.front() == ' ') output.erase(0, 1);
        }
        EXPECT_EQ(output, entry.phonemes) << entry.word;
    }
}

}  // namespace
