#pragma once
// The whole line-model set: the context dictionary from the word lists, the structure, position
// and pair models from synthetic lines, the gap classifier from other synthetic lines (and its
// accuracy on held-out lines), written into one folder through the engine's writers.
#include <cstdint>
#include <string>
#include <vector>

#include "ClassList.h"
#include "ContextStatistics.h"
#include "GapClassifierTrainer.h"
#include "LatticeManager/CharacterStructureModelFiles.h"
#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "LineGlyphs.h"
#include "Recognizer/BinaryFeatureModelFile.h"
#include "Recognizer/ContextDictionaryTables.h"
#include "SyntheticLine.h"

namespace velmora::linemodels {

struct LineModelSettings {
    std::uint64_t seed = 20240611;
    int linesPerCharacter = 6;  // lines drawn around every character for the geometry models
    // Boxed renditions of every character for the structure model: six measured a character's
    // size in its box too roughly (with 24, the large kana that the tracing check read as their
    // small forms fell by a seventh on the test generator, and free lines read as well).
    int boxedPerCharacter = 24;
    int glyphsPerLine = 6;
    int gapTrainingLines = 3000;
    int gapHeldOutLines = 600;
    LineLayout layout;
    GapTrainingSettings gap;
};

struct GeometryModels {
    CharacterStructureTables structure;
    CharacterPositionTables position;
    BinaryFeatureTables pairs;
};

struct GapClassifierResult {
    segmentation::GapClassifierModel model;
    std::size_t trainingSamples = 0;
    std::size_t heldOutSamples = 0;
    double trainingAccuracy = 0;
    double heldOutAccuracy = 0;
};

ContextDictionaryTables BuildContextDictionary(const std::vector<WeightedWord>& words);
GeometryModels BuildGeometryModels(const std::vector<Glyph>& glyphs, const LineModelSettings& settings);
// heldOut: lines drawn from a stream of their own, never seen in training. The lines write texts
// of the words (GapTrainingTexts), or random glyphs when none of the words can be drawn.
std::vector<GapSample> CollectSyntheticGapSamples(const std::vector<Glyph>& glyphs, const LineModelSettings& settings,
                                                  int lineCount, bool heldOut, const std::vector<WeightedWord>& words);
GapClassifierResult BuildGapClassifier(const std::vector<Glyph>& glyphs, const LineModelSettings& settings,
                                       const std::vector<WeightedWord>& words);

// Writes the five files into folder (which must exist); raises std::runtime_error naming the file
// that could not be written.
void WriteLineModels(const std::string& folder, const ContextDictionaryTables& context, const GeometryModels& geometry,
                     const segmentation::GapClassifierModel& gapClassifier);

}  // namespace velmora::linemodels
