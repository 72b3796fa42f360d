#pragma once
// The character groups of the recognition report and their held-out samples: the basic hiragana,
// the kana with (han)dakuten, the small kana, the basic katakana, the school-grade kanji of the
// tracing picker and the JIS level-1 kanji, each cut down to the classes the model set knows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ClassList.h"
#include "PenInputRenderer.h"

namespace velmora::report {

struct ReportGroup {
    std::string name;
    std::vector<modelbuilder::CharacterClass> characters;
};

// limitPerGroup > 0 keeps that many characters of each group, spread evenly over it.
std::vector<ReportGroup> MakeReportGroups(const std::vector<modelbuilder::CharacterClass>& classes, int limitPerGroup);

// The report's own sample seed: neither the model build's training nor its evaluation seeds.
inline constexpr std::uint64_t kReportSeed = 0x5245504F5254ull;

struct ReportSample {
    int group = 0;
    modelbuilder::CharacterClass truth;
    modelbuilder::PenCharacter pen;  // in a writing box at (0, 0) of pen.boxSize pixels
    bool spillsOutOfBox = false;     // see SpillsOutOfBox
    // The same writing at each of TracingPlacements(), when asked for.
    std::vector<modelbuilder::PenCharacter> placed;
};

// True when a stroke's centre (the mean of its points, truncated toward zero, as the engine takes
// it) lies outside the writing box: boxed recognition makes every such stroke a character of its
// own, after the boxes, so the character in the box loses it.
bool SpillsOutOfBox(const modelbuilder::PenCharacter& pen);

// samplesPerCharacter pen inputs of the model builder's test generator for every kanji and
// kanaSamplesPerCharacter for every kana of every group, under the given seed (a kana's first
// samples are the same whatever their number). Characters whose drawing cannot be read are
// passed over.
// With a font name (one of the model builder's training fonts), the samples are written over
// that font's glyphs in place of KanjiVG's drawings (in KanjiVG's stroke order where the glyph
// matches its strokes), and characters the font lacks are passed over: a build that left the
// font out is measured on shapes it never saw. With fontMatchedOnly, a glyph that does not match
// KanjiVG's strokes is passed over too: its traced skeleton's order is no writer's.
// With withPlacements, every sample also holds its writing at each of the tracing placements.
std::vector<ReportSample> MakeReportSamples(const std::string& kanjivgDir, const std::vector<ReportGroup>& groups,
                                            int samplesPerCharacter, int kanaSamplesPerCharacter, std::uint64_t seed,
                                            bool withPlacements = false, const std::string& font = {},
                                            bool fontMatchedOnly = false);
// The same counts from the model builder's mouse-ink test generator, its pen points as the task's
// capture records them in its writing area (over the font's glyphs, as above, when one is named).
std::vector<ReportSample> MakeMouseSamples(const std::string& kanjivgDir, const std::vector<ReportGroup>& groups,
                                           int samplesPerCharacter, int kanaSamplesPerCharacter, std::uint64_t seed,
                                           const std::string& font = {}, bool fontMatchedOnly = false);

// Which groups and samples a report tool reads, as its command line chooses them.
struct SampleChoice {
    std::string kanjivgDir;
    modelbuilder::ClassSet classSet = modelbuilder::ClassSet::Standard;
    int samplesPerCharacter = 2;
    // Kana are few, and children write them most: a kana group's figure wants more samples of
    // each. 0 = samplesPerCharacter.
    int kanaSamplesPerCharacter = 0;
    int perGroup = 0;  // 0 = every character of the group
    std::uint64_t seed = kReportSeed;
    std::string font{};  // empty: KanjiVG's drawings; else the training font of this name
    bool fontMatchedOnly = false;  // of the font, only the glyphs matched to KanjiVG's strokes
    bool placements = false;  // Samples() also places every sample as the tracing task may

    // Takes `arg` when it is --classes, --samples, --kana-samples, --per-group, --seed, --kanjivg, --font or
    // --font-matched-only, reading its
    // value through `value`; false for any other argument. Raises std::invalid_argument on a bad value.
    bool TakeOption(const std::string& arg, const std::function<std::string()>& value);
    std::vector<ReportGroup> Groups() const;
    std::vector<ReportSample> Samples(const std::vector<ReportGroup>& groups) const;
    std::vector<ReportSample> MouseSamples(const std::vector<ReportGroup>& groups) const;
};

}  // namespace velmora::report
