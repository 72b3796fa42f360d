/*
 * Builds, in memory, small recognizer models from eight drawn characters and serialises them as
 * model files. The online half turns each drawing into a template that passes through its own
 * feature records; the offline half uses each drawing's projected features as its class mean. A
 * character's position in HandDrawnCharacters is its class number in the tables, the index and the
 * class map, so they must all be filled in that order. Both models are built on first use and
 * shared by the functions at the end that return file bytes.
 */
#include "HandDrawnClassifierModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Common/FileIO.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/StrokePointList.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"

namespace velmora::testing {
namespace {

// A polyline through the corners, with a point every few units as a pen would give them.
std::vector<InkPoint> Pen(std::initializer_list<InkPoint> corners) {
    // Each corner after the first adds the points leading up to it.
    std::vector<InkPoint> points;
    const InkPoint* previous = nullptr;
    for (const InkPoint& corner : corners) {
        if (previous) {
            // The longer axis decides the step count: from (50, 10) to (50, 90) is 80 units, so 16
            // steps of 5 and, with the start, 17 points. The minimum of 1 keeps the division below
            // valid for corners that are close or equal.
            const int steps =
                std::max(1, std::max(std::abs(corner.x - previous->x), std::abs(corner.y - previous->y)) / 5);
            // Starts at 1 because the previous corner is already stored. At i = steps the integer
            // division is exact, so the stroke passes through the corner itself.
            for (int i = 1; i <= steps; ++i)
                points.push_back({previous->x + (corner.x - previous->x) * i / steps,
                                  previous->y + (corner.y - previous->y) * i / steps});
        } else {
            points.push_back(corner);
        }
        // Points into the initializer list, whose elements live until the call ends.
        previous = &corner;
    }
    return points;
}

// ---- Online model: one template per class, fitted point for point to its drawing ----

// The terms every template uses: a record exactly on a template point scores the peaks, and
// advancing one template point per record is the likeliest step.
constexpr GaussianForm kPositionForm{-0.01f, -0.01f, 0.0f, -1.0f};
constexpr GaussianForm kPairForm{-0.02f, -0.02f, 0.0f, -0.5f};

// Both models start from this pattern, so they see the same points. `buffer` is handed to
// StrokesToPointList and stays alive until BuildPattern has returned.
CharacterPattern PatternOf(const HandDrawnCharacter& character) {
    std::vector<Stroke> strokes(character.strokes.size());
    for (std::size_t s = 0; s < strokes.size(); ++s) strokes[s].points = character.strokes[s];
    std::vector<RawPoint> buffer;
    return BuildPattern(StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), buffer));
}

struct OnlineModel {
    std::vector<OnlineClassTemplates> classes;
    OnlineParameters parameters;
};

OnlineModel BuildOnlineModel() {
    OnlineModel model;
    std::size_t usedMeans[2][2] = {{1, 1}, {1, 1}};  // [kanji][position or pair]; entry 0 stays zero
    // Both parameter sets get the same forms, so kanji and other characters are scored by the same
    // terms and differ only in their means.
    for (bool kanji : {false, true}) {
        OnlineParameterSet& set = model.parameters.SetFor(kanji);
        set.positionForms[0] = kPositionForm;
        set.pairForms[0] = kPairForm;
    }
    // Logarithms of step probabilities that sum to 1; the middle entry, 0.8, is the advance by one
    // point.
    model.parameters.transitions[0].step = {std::log(0.1f), std::log(0.8f), std::log(0.1f)};
    // Stores a mean in the next free entry and returns its index. Kanji and other characters, and
    // positions and pairs, count separately. at() throws when a table is full, so adding too many
    // drawings fails loudly instead of writing past the end.
    auto addMean = [&](bool kanji, bool position, MeanEntry mean) {
        OnlineParameterSet& set = model.parameters.SetFor(kanji);
        auto& table = position ? set.positionMeans : set.pairMeans;
        std::size_t& used = usedMeans[kanji][position ? 0 : 1];
        table.at(used) = mean;
        return static_cast<std::uint16_t>(used++);
    };
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        CharacterPattern pattern = PatternOf(character);
        // The records read below are those the pattern holds after this preparation, so it has to
        // come first.
        PrepareOnlinePattern(pattern);
        const bool kanji = IsKanjiCode(character.code);
        // One point more than there are records: record j goes to point j + 1, and point 0 keeps
        // its default values.
        std::vector<TemplatePoint> points(pattern.featureSequence.size() + 1);
        for (std::size_t j = 0; j < pattern.featureSequence.size(); ++j) {
            const FeatureRecord& record = pattern.featureSequence[j];
            // Every record gets a mean of its own, even if an equal one is already stored. That is
            // what makes the template pass exactly through the drawing.
            points[j + 1].positionMean = addMean(kanji, true, {record.x, record.y});
            const std::uint16_t pair = addMean(kanji, false, {record.dx, record.dy});
            // All three entries share one mean, so the pair term does not depend on which of them
            // is used.
            points[j + 1].pairMean = {pair, pair, pair};
        }
        model.classes.push_back({character.code, {std::move(points)}});
    }
    return model;
}

// ---- Offline model: each class's prototype is its drawing's own compressed vector ----

constexpr int kFineDimension = 10, kCoarseDimension = 4, kCoarseCDimension = 3, kCoarseDCDimension = 6;
constexpr std::int16_t kMeanScale = 1020;

// Rows 0..7 average one direction plane each; the later rows take single shape values.
CompressionMatrix PlaneAverages(int rows) {
    CompressionMatrix m;
    m.rows = rows;
    // Everything starts at zero, so a feature column that no row names has no influence.
    m.weights.assign(static_cast<std::size_t>(rows) * kOfflineFeatureCount, 0.0);
    for (int r = 0; r < rows; ++r) {
        double* row = m.weights.data() + static_cast<std::size_t>(r) * kOfflineFeatureCount;
        if (r < 8) {
            // Row r covers columns 64r to 64r + 63, so row 7 ends at 511. With 64 weights of 1/8
            // the result is eight times the plane's mean, which leaves more resolution once it is
            // stored as an integer.
            for (int j = 0; j < 64; ++j) row[r * 64 + j] = 1.0 / 8;
        } else {
            // Row 8 takes column 514 and row 9 column 517. Only the ten-row matrix gets this far;
            // the six-row one holds plane rows alone.
            row[512 + 2 + 3 * (r - 8)] = 1.0;
        }
    }
    return m;
}

// The drawing's features (plain or with its strokes joined), projected.
std::vector<std::int16_t> CompressedVector(const HandDrawnCharacter& character, bool joined,
                                           const CompressionMatrix& matrix) {
    CharacterPattern pattern = PatternOf(character);
    // The box must be computed before its sides are read for the reference size.
    ComputeBoundingBox(pattern);
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    // The engine measures a lone character against its own larger side.
    extractor.SetReferenceSize(std::max(pattern.box.right - pattern.box.left, pattern.box.bottom - pattern.box.top) +
                               1);
    std::vector<std::int16_t> features(kOfflineFeatureCount, 0);
    if (joined) {
        extractor.ExtractJoinedFeatures(pattern, features.data());
    } else {
        extractor.ExtractFeatures(pattern, features.data());
    }
    // One value for each matrix row: ten with the first matrix, six with the second.
    std::vector<std::int16_t> out(static_cast<std::size_t>(matrix.rows));
    Project(features, matrix, out);
    return out;
}

// Takes the first `dimension` values of each vector, so every vector must be at least that long.
// Classes keep the order of the vectors.
MqdfTables MeanTables(const std::vector<std::vector<std::int16_t>>& vectors, int dimension) {
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = static_cast<std::int32_t>(vectors.size());
    t.dimension = dimension;
    t.meanOffset = 0;
    t.meanScale = kMeanScale;
    for (std::size_t c = 0; c < vectors.size(); ++c) {
        // The factor 10 is the same as for the fine means. The product is cast to 16 bits, so a
        // projected value beyond about 3276 in size would not fit.
        for (int j = 0; j < dimension; ++j)
            t.base.byteMeans.push_back(QuantizeMean(static_cast<std::int16_t>(10 * vectors[c][j]), 0, kMeanScale));
        t.indexMap.push_back(static_cast<std::int32_t>(c));
    }
    return t;
}

// Packs the bytes with the first one highest: E3 81 8F becomes 0xE3818F. The cast to unsigned char
// matters because these bytes are above 0x7F and could otherwise be sign-extended over the bytes
// already packed.
std::int32_t PackUtf8(const char* text) {
    std::int32_t packed = 0;
    for (const char* p = text; *p; ++p) packed = packed << 8 | static_cast<unsigned char>(*p);
    return packed;
}

// The first matrix makes the vectors of the fine and coarse tables, the second those of coarseC
// and coarseDC. Tables and matrices have to be used in these pairs.
struct OfflineModel {
    MqdfTables fine, coarse, coarseC, coarseDC;
    CompressionMatrix first = PlaneAverages(kFineDimension);
    CompressionMatrix second = PlaneAverages(kCoarseDCDimension);
    OfflineIndex index = OfflineIndex::Empty();
};

OfflineModel BuildOfflineModel() {
    OfflineModel model;
    std::vector<std::vector<std::int16_t>> primary, secondary;
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        // Plain strokes give the ten-value vectors, joined strokes the six-value ones.
        primary.push_back(CompressedVector(character, false, model.first));
        secondary.push_back(CompressedVector(character, true, model.second));
    }
    MqdfTables& fine = model.fine;
    fine.classCount = static_cast<std::int32_t>(primary.size());
    fine.dimension = kFineDimension;
    // The two axes are components 8 and 9, the single shape values; each vector has 1000 at its
    // own component and 0 elsewhere.
    fine.eigenvectors = 2;
    for (std::size_t c = 0; c < primary.size(); ++c) {
        for (int j = 0; j < kFineDimension; ++j)
            fine.base.means.push_back(static_cast<std::int16_t>(10 * primary[c][j]));
        // The same spread for every class, so that distances compare the means alone.
        for (int e = 0; e < 2; ++e)
            for (int j = 0; j < kFineDimension; ++j) fine.base.vectors.push_back(j == 8 + e ? 1000 : 0);
        // Listed in the order of the axes: 40000 belongs to component 8 and 20000 to component 9.
        fine.base.eigenvalues.insert(fine.base.eigenvalues.end(), {40000, 20000});
        fine.base.residuals.push_back(5000);
        fine.indexMap.push_back(static_cast<std::int32_t>(c));
    }
    // Prefixes of the same vectors: the coarse table uses 4 of the 10 plain values, coarseC 3 and
    // coarseDC all 6 of the joined ones.
    model.coarse = MeanTables(primary, kCoarseDimension);
    model.coarseC = MeanTables(secondary, kCoarseCDimension);
    model.coarseDC = MeanTables(secondary, kCoarseDCDimension);
    for (std::size_t c = 0; c < HandDrawnCharacters().size(); ++c) {
        const HandDrawnCharacter& character = HandDrawnCharacters()[c];
        model.index.codes.push_back(character.code);
        model.index.characters.push_back(PackUtf8(character.utf8));
        // The Shift-JIS code and the UTF-8 text both lead to the same class number c, the position
        // at which the loops above stored the means.
        model.index.classIndexMap[SjisToClassIndex(character.code)] = static_cast<std::int16_t>(c);
        model.index.utf8Map[Utf8ToIndex(character.utf8)] = static_cast<std::int16_t>(c);
    }
    return model;
}

// The static is built once, on the first call, and lives until the program ends, so the reference
// may be kept.
const OnlineModel& Online() {
    static const OnlineModel model = BuildOnlineModel();
    return model;
}

const OfflineModel& Offline() {
    static const OfflineModel model = BuildOfflineModel();
    return model;
}

}  // namespace

// Coordinates run from 10 to 90 on both axes, with y growing downwards. Inserting or reordering
// entries renumbers the classes, so files made before such a change no longer match those made
// after it.
const std::vector<HandDrawnCharacter>& HandDrawnCharacters() {
    static const std::vector<HandDrawnCharacter> characters = {
        {0x8250, "\xEF\xBC\x91", {Pen({{50, 10}, {50, 90}})}},                      // full-width 1
        {0x82AD, "\xE3\x81\x8F", {Pen({{65, 10}, {30, 50}, {65, 90}})}},            // ku
        {0x82B5, "\xE3\x81\x97", {Pen({{35, 10}, {35, 70}, {45, 88}, {75, 78}})}},  // shi
        {0x836D, "\xE3\x83\x8E", {Pen({{75, 10}, {60, 55}, {20, 90}})}},            // no
        {0x88EA, "\xE4\xB8\x80", {Pen({{10, 50}, {90, 50}})}},                      // one
        {0x8CFB,
         "\xE5\x8F\xA3",  // mouth
         {Pen({{20, 20}, {20, 80}}), Pen({{20, 20}, {80, 20}, {80, 80}}), Pen({{20, 80}, {80, 80}})}},
        {0x8F5C, "\xE5\x8D\x81", {Pen({{10, 45}, {90, 45}}), Pen({{50, 10}, {50, 90}})}},  // ten
        // The first code of the user-defined area, a character a user could register.
        {0xF040, "\xEE\x80\x80", {Pen({{20, 20}, {80, 80}}), Pen({{80, 20}, {20, 80}})}},  // cross
    };
    return characters;
}

// The templates carry no class number of their own here; their order gives it, which the class map
// below relies on.
std::vector<std::uint8_t> OnlineTemplateImageFile() {
    return BuildOnlineTemplateImage(Online().classes, Online().parameters);
}

std::vector<std::uint8_t> OnlineClassMapFile() {
    OnlineClassMap map{};
    // Codes without a drawing must be marked, because a zero would send them to class 0, the first
    // character.
    map.fill(kNoClass);
    for (std::size_t c = 0; c < HandDrawnCharacters().size(); ++c)
        map[SjisToClassIndex(HandDrawnCharacters()[c].code)] = static_cast<std::int16_t>(c);
    return SerializeOnlineClassMap(map);
}

// Only the fine table has eigenvectors and eigenvalues and so needs the full format; the three
// coarse ones hold means alone.
std::vector<std::uint8_t> OfflineFineImageFile() { return WriteMqdfImage(Offline().fine); }
std::vector<std::uint8_t> OfflineCoarseImageFile() { return WriteMeanImage(Offline().coarse); }
std::vector<std::uint8_t> OfflineCoarseCImageFile() { return WriteMeanImage(Offline().coarseC); }
std::vector<std::uint8_t> OfflineCoarseDCImageFile() { return WriteMeanImage(Offline().coarseDC); }
// Projects plain features for the fine and coarse tables; the C file after it does so for the
// joined-stroke tables.
std::vector<std::uint8_t> OfflineCompressionFile() { return WriteCompressionMatrix(Offline().first); }
std::vector<std::uint8_t> OfflineCompressionCFile() { return WriteCompressionMatrix(Offline().second); }
std::vector<std::uint8_t> OfflineIndexFile() { return WriteOfflineIndex(Offline().index); }
// An empty list gives a file with no registered characters. The cross at 0xF040 is an ordinary
// class of the models above.
std::vector<std::uint8_t> PrivateCharacterFile() { return SerializePrivateCharacterFile({}); }

}  // namespace velmora::testing
