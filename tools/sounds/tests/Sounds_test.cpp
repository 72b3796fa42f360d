// The feedback sounds in the program folder are playable PCM files of the intended length.
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct WaveInfo {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    std::int32_t peak = 0;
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

}  // namespace
