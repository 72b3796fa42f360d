// The sounds in the program folder: the feedback sounds are playable PCM files of the intended
// length, and every letter card of the letter assembly lesson says its own letter.
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
