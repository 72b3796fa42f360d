#pragma once
// Small online models for the tests, built with the engine's own writers: each template is made
// from a hand-made pattern's feature sequence so that the pattern aligns with it one record per
// template point, and every term of that alignment is known in advance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "TempFolder.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"

namespace velmora::testing_online {

// The terms every built template uses: the peak value of its position and pair forms (reached
// when a record sits exactly on the mean) and the log-probabilities of the three steps.
constexpr float kPositionPeak = -1.0f;
constexpr float kPairPeak = -0.5f;
inline const float kStepStay = std::log(0.1f);
inline const float kStepNext = std::log(0.8f);
inline const float kStepSkip = std::log(0.1f);

// Strokes of (x, y) points, written as the one-character recognizer hands them over.
using Stroke = std::vector<std::pair<int, int>>;

inline CharacterPattern PatternOf(const std::vector<Stroke>& strokes) {
    std::vector<RawPoint> raw;
    for (const Stroke& stroke : strokes) {
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            RawPoint point{static_cast<std::int16_t>(stroke[i].first), static_cast<std::int16_t>(stroke[i].second),
                           kRawPointInside};
            if (i == 0) point.state = kRawPointStrokeStart;
            raw.push_back(point);
            if (stroke.size() == 1) raw.push_back(point);  // a one-point stroke repeats its point
            if (i + 1 == stroke.size()) raw.back().state = kRawPointStrokeEnd;
        }
    }
    return BuildPattern({raw.data(), static_cast<std::int32_t>(raw.size())});
}

inline std::vector<FeatureRecord> FeaturesOf(const std::vector<Stroke>& strokes) {
    CharacterPattern pattern = PatternOf(strokes);
    EXPECT_TRUE(PrepareOnlinePattern(pattern));
    return pattern.featureSequence;
}

// The log-likelihood of a pattern of n records against the template built from it: n + 1 steps of
// one point (into the template, between records, out of it), n - 1 pair terms and n - 1 position
// terms (the first record's position is never scored), summed in the matcher's order.
inline float SelfMatchScore(std::size_t n) {
    float score = kStepNext;
    for (std::size_t i = 1; i < n; ++i) score = score + kStepNext + kPairPeak + kPositionPeak;
    return score + kStepNext;
}

class OnlineModelBuilder {
public:
    OnlineModelBuilder() {
        for (bool kanji : {false, true}) {
            OnlineParameterSet& set = parameters_.SetFor(kanji);
            set.positionForms[0] = {-0.01f, -0.01f, 0.0f, kPositionPeak};
            set.pairForms[0] = {-0.02f, -0.02f, 0.0f, kPairPeak};
        }
        parameters_.transitions[0].step = {kStepStay, kStepNext, kStepSkip};
        classMap_.fill(kNoClass);
    }

    // Adds a class for code (mapped in the class map) and returns its number.
    int AddClass(std::uint16_t code) {
        classes_.push_back({code, {}});
        const int index = SjisToClassIndex(code);
        if (index < kClassIndexCount) classMap_[index] = static_cast<std::int16_t>(classes_.size() - 1);
        return static_cast<int>(classes_.size() - 1);
    }

    // A template that a pattern with these feature records fits point for point: point 0 is the
    // start, point j + 1 sits on record j, and its one-point step carries the step to record j + 1.
    void AddTemplate(int classNumber, const std::vector<FeatureRecord>& records) {
        const bool kanji = IsKanjiCode(classes_[classNumber].code);
        std::vector<TemplatePoint> points(records.size() + 1);
        for (std::size_t j = 0; j < records.size(); ++j) {
            TemplatePoint& point = points[j + 1];
            point.positionMean = AddMean(kanji, true, {records[j].x, records[j].y});
            const std::uint16_t pair = AddMean(kanji, false, {records[j].dx, records[j].dy});
            point.pairMean = {pair, pair, pair};
        }
        classes_[classNumber].templates.push_back(std::move(points));
    }

    // A template of the given length whose points all use entry 0 of every table.
    void AddPlainTemplate(int classNumber, std::size_t points) {
        classes_[classNumber].templates.push_back(std::vector<TemplatePoint>(points));
    }

    OnlineClassMap& ClassMap() { return classMap_; }
    OnlineParameters& Parameters() { return parameters_; }
    std::vector<OnlineClassTemplates>& Classes() { return classes_; }
    std::vector<std::uint8_t> Image() const { return BuildOnlineTemplateImage(classes_, parameters_); }

    // Writes "ja_JP_w_onlineFine.res.mmf" and "ja_JP_w_onlineIndex.res" into directory.
    void WriteFiles(const std::filesystem::path& directory) const {
        ASSERT_TRUE(WriteFileAtomically((directory / ModelImagePath(kOnlineTemplateFileName)).string(), Image()));
        ASSERT_TRUE(WriteOnlineClassMap((directory / kOnlineClassMapFileName).string(), classMap_));
    }

private:
    std::uint16_t AddMean(bool kanji, bool position, MeanEntry mean) {
        OnlineParameterSet& set = parameters_.SetFor(kanji);
        auto& table = position ? set.positionMeans : set.pairMeans;
        std::size_t& used = position ? usedPositions_[kanji] : usedPairs_[kanji];
        EXPECT_LT(used, table.size()) << "test model too large for its parameter table";
        table[used] = mean;
        return static_cast<std::uint16_t>(used++);
    }

    OnlineParameters parameters_;
    std::vector<OnlineClassTemplates> classes_;
    OnlineClassMap classMap_{};
    // Entry 0 of every table stays for the plain templates.
    std::size_t usedPositions_[2] = {1, 1};
    std::size_t usedPairs_[2] = {1, 1};
};

// A fresh directory per test, removed afterwards.
using ScratchDirectory = velmora::testing::TempFolder;

}  // namespace velmora::testing_online
