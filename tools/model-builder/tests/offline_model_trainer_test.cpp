#include <gtest/gtest.h>

#include <cmath>

#include "DeterministicRandom.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "OfflineModelTrainer.h"

namespace velmora::modelbuilder {
namespace {

// Feature vectors of `classes` classes: each class has its own random centre in a few of the 530
// components, every component carries noise.
CollectedFeatures SyntheticFeatures(int classes, int perClass, std::uint64_t seed) {
    CollectedFeatures out;
    out.primary.dimension = out.joined.dimension = kOfflineFeatureCount;
    DeterministicRandom centres(99);
    std::vector<std::vector<double>> centre(classes, std::vector<double>(kOfflineFeatureCount, 20.0));
    for (auto& c : centre)
        for (int j = 0; j < 40; ++j) c[j] += centres.Normal(0, 8);
    DeterministicRandom noise(seed);
    std::vector<std::int16_t> row(kOfflineFeatureCount);
    for (int c = 0; c < classes; ++c) {
        for (int s = 0; s < perClass; ++s) {
            for (int j = 0; j < kOfflineFeatureCount; ++j)
                row[j] = static_cast<std::int16_t>(std::lround(centre[c][j] + noise.Normal(0, 2)));
            out.primary.Add(row, c);
            out.joined.Add(row, c);
        }
    }
    return out;
}

// Dimensions small enough for the synthetic classes: 12 fine, 4 coarse, 10 and 3 for the second vector.
OfflineTrainingSettings SmallDimensions() {
    OfflineTrainingSettings settings;
    settings.fineDimension = 12;
    settings.coarseDimension = 4;
    settings.secondaryDimension = 10;
    settings.secondaryCoarseDimension = 3;
    return settings;
}

TEST(OfflineModelTrainer, TrainsDictionariesThatSeparateTheClasses) {
    const int classes = 6;
    OfflineTrainingSettings settings = SmallDimensions();
    settings.threads = 2;
    ProgressBar quiet(false);
    // More samples than feature components, as in every real build: fewer would leave the
    // within-class scatter singular and the projection free to fit noise.
    const auto training = SyntheticFeatures(classes, 100, 1), heldOut = SyntheticFeatures(classes, 5, 2);
    const auto trained = TrainOfflineModel(training, heldOut, classes, settings, quiet);
    const OfflineModel& m = trained.model;

    EXPECT_EQ(m.first.rows, 12);
    EXPECT_EQ(m.second.rows, 10);
    EXPECT_EQ(m.fine.dimension, 12);
    EXPECT_EQ(m.fine.eigenvectors, kRegisteredEigenvectorCount);
    EXPECT_EQ(m.coarse.dimension, 4);
    EXPECT_EQ(m.coarseC.dimension, 3);
    EXPECT_EQ(m.coarseDC.dimension, 10);
    ASSERT_TRUE(m.fine.storedDelta.has_value());
    EXPECT_DOUBLE_EQ(*m.fine.storedDelta, trained.delta);
    EXPECT_GT(trained.delta, 0.0);
    EXPECT_GT(trained.heldOutTop1, 0.95);

    // The fine dictionary, as the engine reads it, puts every held-out sample nearest its class.
    const auto dictionary = MQDFDictionary::FromTables(m.fine, "fine");
    const FeatureTable projected = ProjectTable(heldOut.primary, m.first, 12);
    int correct = 0;
    for (int s = 0; s < projected.Count(); ++s) {
        int best = -1;
        double bestDistance = 0;
        for (int c = 0; c < classes; ++c) {
            const double d = dictionary.ClassDistance(projected.Row(s), c);
            if (best < 0 || d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
        correct += best == projected.labels[s];
    }
    EXPECT_EQ(correct, projected.Count());

    // The stored delta is the one the engine computes when it recomputes delta (as a registration
    // does): without it every class distance stays exactly as it was.
    auto recomputed = m.fine;
    recomputed.storedDelta.reset();
    const auto byRule = MQDFDictionary::FromTables(std::move(recomputed), "fine");
    for (int s = 0; s < projected.Count(); s += 7)
        for (int c = 0; c < classes; ++c)
            EXPECT_EQ(byRule.ClassDistance(projected.Row(s), c), dictionary.ClassDistance(projected.Row(s), c))
                << s << " " << c;
}

// The distance scale multiplies the quadratic terms of every class distance (the distance less its
// prototype's log-determinant), and delta by the rule follows the stored variances.
TEST(OfflineModelTrainer, DistanceScaleMultipliesTheQuadraticTerms) {
    const int classes = 5;
    OfflineTrainingSettings settings = SmallDimensions();
    ProgressBar quiet(false);
    const auto training = SyntheticFeatures(classes, 100, 3), heldOut = SyntheticFeatures(classes, 4, 4);
    settings.distanceScale = 1;
    const auto plain = TrainOfflineModel(training, heldOut, classes, settings, quiet);
    settings.distanceScale = 3;
    const auto scaled = TrainOfflineModel(training, heldOut, classes, settings, quiet);

    EXPECT_GT(scaled.heldOutTop1, 0.95);
    EXPECT_NEAR(scaled.delta, plain.delta / 3, plain.delta * 0.01);
    const auto plainDictionary = MQDFDictionary::FromTables(plain.model.fine, "fine");
    const auto scaledDictionary = MQDFDictionary::FromTables(scaled.model.fine, "fine");
    const FeatureTable projected = ProjectTable(heldOut.primary, plain.model.first, 12);
    for (int s = 0; s < projected.Count(); ++s) {
        for (int c = 0; c < classes; ++c) {  // one prototype per class, numbered as the classes
            const double plainTerms =
                plainDictionary.ClassDistance(projected.Row(s), c) - plainDictionary.LogDeterminant(c);
            const double scaledTerms =
                scaledDictionary.ClassDistance(projected.Row(s), c) - scaledDictionary.LogDeterminant(c);
            EXPECT_GT(plainTerms, 0) << s << " " << c;
            EXPECT_NEAR(scaledTerms, 3 * plainTerms, 0.02 * plainTerms) << s << " " << c;
        }
    }
}

// A two-component table grouped by class: rows given as (class, x, y, from a font).
struct Row2 {
    int label;
    std::int16_t x, y;
    bool fromFont;
};

std::pair<FeatureTable, std::vector<std::uint8_t>> TwoComponentTable(const std::vector<Row2>& rows) {
    FeatureTable table;
    table.dimension = 2;
    std::vector<std::uint8_t> fromFont;
    for (const Row2& r : rows) {
        const std::int16_t values[2] = {r.x, r.y};
        table.Add(values, r.label);
        fromFont.push_back(r.fromFont ? 1 : 0);
    }
    return {table, fromFont};
}

// Class 0 and 2 have font rows, class 1 has none. Class 0's font rows: one by its own mean (1, 0),
// one nearer class 1's mean (10, 0), one nearer class 2's mean (0, 10), which fonts train too.
const std::vector<Row2> kNearUntrainedRows = {
    {0, 0, 0, false}, {0, 2, 0, false}, {0, 1, 1, true},  {0, 8, 0, true},   {0, 1, 8, true},
    {1, 9, 0, false}, {1, 11, 0, false},
    {2, 0, 9, false}, {2, 0, 11, false}, {2, 0, 12, true}, {2, 9, 2, true},
};

TEST(OfflineModelTrainer, MarksTheFontRowsNearerToAClassNoFontTrains) {
    const std::vector<Row2>& rows = kNearUntrainedRows;
    const auto [table, fromFont] = TwoComponentTable(rows);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (const int threads : {1, 3}) EXPECT_EQ(FontRowsNearUntrainedClasses(table, fromFont, 3, threads), expected);

    // Once a font gives class 1 a row of its own, every class can meet the font rows: none is marked.
    std::vector<Row2> allTrained = rows;
    allTrained.insert(allTrained.begin() + 7, Row2{1, 10, 1, true});
    const auto [trainedTable, trainedFromFont] = TwoComponentTable(allTrained);
    EXPECT_EQ(FontRowsNearUntrainedClasses(trainedTable, trainedFromFont, 3, 2),
              std::vector<std::uint8_t>(allTrained.size(), 0));

    EXPECT_THROW(FontRowsNearUntrainedClasses(table, std::vector<std::uint8_t>(3, 0), 3, 1), std::invalid_argument);
}

TEST(OfflineModelTrainer, AMarginMarksTheFontRowsNotClearlyNearerTheirOwnClass) {
    // Each font row's distance to its own class's mean over its distance to class 1's: (1, 1) 0.110,
    // (8, 0) 3.5, (1, 8) 0.664, (0, 12) 0.128, (9, 2) 5.4.
    struct Case {
        double margin;
        std::vector<std::uint8_t> marked;
    };
    const Case cases[] = {
        {1.0, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {0.7, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {0.6, {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}},
        {0.12, {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1}},
        {0.1, {0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1}},
    };
    const auto [table, fromFont] = TwoComponentTable(kNearUntrainedRows);
    for (const Case& c : cases) EXPECT_EQ(FontRowsNearUntrainedClasses(table, fromFont, 3, 2, c.margin), c.marked) << c.margin;
    EXPECT_THROW(FontRowsNearUntrainedClasses(table, fromFont, 3, 1, 0.0), std::invalid_argument);

    // Class 1 as class 0's small form: not counted against class 0's rows, even the one on it.
    const std::vector<int> sameShape = {1, 0, -1};
    EXPECT_EQ(FontRowsNearUntrainedClasses(table, fromFont, 3, 2, 0.6, sameShape),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_THROW(FontRowsNearUntrainedClasses(table, fromFont, 3, 1, 0.6, {1, 0}), std::invalid_argument);
}

// Every class but class 1 takes font samples; half of class 0's lie on class 1. More classes than
// fine dimensions, so that the projection has a discriminant for every row.
constexpr int kStrayClasses = 14;
CollectedFeatures FeaturesWithStrayFontSamples() {
    constexpr int kClasses = kStrayClasses, kPerClass = 100, kFontSamples = 12;
    CollectedFeatures out;
    out.primary.dimension = out.joined.dimension = kOfflineFeatureCount;
    DeterministicRandom centres(99), noise(8);  // the centres of SyntheticFeatures
    std::vector<std::vector<double>> centre(kClasses, std::vector<double>(kOfflineFeatureCount, 20.0));
    for (auto& c : centre)
        for (int j = 0; j < 40; ++j) c[j] += centres.Normal(0, 8);
    std::vector<std::int16_t> row(kOfflineFeatureCount);
    const auto add = [&](int label, const std::vector<double>& at, bool fromFont) {
        for (int j = 0; j < kOfflineFeatureCount; ++j)
            row[j] = static_cast<std::int16_t>(std::lround(at[j] + noise.Normal(0, 2)));
        out.primary.Add(row, label);
        out.joined.Add(row, label);
        out.fromFont.push_back(fromFont ? 1 : 0);
    };
    for (int c = 0; c < kClasses; ++c) {
        for (int s = 0; s < kPerClass; ++s) add(c, centre[c], false);
        if (c == 1) continue;
        for (int s = 0; s < kFontSamples; ++s) add(c, s % 2 == 0 || c > 0 ? centre[c] : centre[1], true);
    }
    return out;
}

TEST(OfflineModelTrainer, KeepsFontSamplesNearAClassNoFontTrainsOutOfThePrototypes) {
    const auto training = FeaturesWithStrayFontSamples();
    const auto heldOut = SyntheticFeatures(kStrayClasses, 4, 5);
    OfflineTrainingSettings settings = SmallDimensions();
    ProgressBar quiet(false);
    const auto all = TrainOfflineModel(training, heldOut, kStrayClasses, settings, quiet);
    settings.leaveFontSamplesNearUntrained = true;
    const auto kept = TrainOfflineModel(training, heldOut, kStrayClasses, settings, quiet);

    std::vector<int> expected(kStrayClasses, 0);
    EXPECT_EQ(all.fontSamplesLeftOut, expected);
    expected[0] = 6;
    EXPECT_EQ(kept.fontSamplesLeftOut, expected);
    // The six samples on class 1 spread class 0's prototype over it; the other classes keep theirs.
    const auto& allVariances = all.model.fine.base.residuals;
    const auto& keptVariances = kept.model.fine.base.residuals;
    EXPECT_LT(keptVariances[0], 0.95 * allVariances[0]);
    for (int c = 1; c < kStrayClasses; ++c) EXPECT_EQ(keptVariances[c], allVariances[c]) << c;

    // With class 1 as class 0's small form, a margin under 1 does not count it against class 0's
    // samples; at 1 (the filter without a margin) it still does.
    settings.sameShapeAs.assign(kStrayClasses, -1);
    settings.sameShapeAs[0] = 1;
    settings.sameShapeAs[1] = 0;
    EXPECT_EQ(TrainOfflineModel(training, heldOut, kStrayClasses, settings, quiet).fontSamplesLeftOut, expected);
    settings.nearUntrainedMargin = 0.95;
    EXPECT_EQ(TrainOfflineModel(training, heldOut, kStrayClasses, settings, quiet).fontSamplesLeftOut[0], 0);
    settings.sameShapeAs.clear();
    settings.nearUntrainedMargin = 1;
    EXPECT_LT(kept.delta, all.delta);
    // And class 1's own writing lies much farther from class 0 than with them (one projection:
    // the prototypes alone leave the samples out).
    ASSERT_EQ(kept.model.first.weights, all.model.first.weights);
    const auto allDictionary = MQDFDictionary::FromTables(all.model.fine, "fine");
    const auto keptDictionary = MQDFDictionary::FromTables(kept.model.fine, "fine");
    const FeatureTable projected = ProjectTable(heldOut.primary, all.model.first, 12);
    int classOne = 0;
    for (int s = 0; s < projected.Count(); ++s) {
        if (projected.labels[s] != 1) continue;
        ++classOne;
        const auto x = projected.Row(s);
        const double allMargin = allDictionary.ClassDistance(x, 0) - allDictionary.ClassDistance(x, 1);
        EXPECT_GT(keptDictionary.ClassDistance(x, 0) - keptDictionary.ClassDistance(x, 1), 1.5 * allMargin) << s;
    }
    EXPECT_EQ(classOne, 4);
}

TEST(OfflineModelTrainer, TakesTheTotalVariancesFromKanjiVgsSamplesWhenAskedSoDeltaIsKanjiVgs) {
    const auto training = FeaturesWithStrayFontSamples();
    const auto heldOut = SyntheticFeatures(kStrayClasses, 4, 5);
    CollectedFeatures kanjivg;
    kanjivg.primary.dimension = training.primary.dimension;
    kanjivg.joined.dimension = training.joined.dimension;
    for (int s = 0; s < training.primary.Count(); ++s) {
        if (training.fromFont[static_cast<std::size_t>(s)] != 0) continue;
        kanjivg.primary.Add(training.primary.Row(s), training.primary.labels[s]);
        kanjivg.joined.Add(training.joined.Row(s), training.joined.labels[s]);
        kanjivg.fromFont.push_back(0);
    }
    OfflineTrainingSettings settings = SmallDimensions();
    settings.projectionWithoutFonts = true;  // the same projections as KanjiVG's alone
    ProgressBar quiet(false);
    const auto alone = TrainOfflineModel(kanjivg, heldOut, kStrayClasses, settings, quiet);
    const auto withFonts = TrainOfflineModel(training, heldOut, kStrayClasses, settings, quiet);
    settings.residualWithoutFonts = true;
    const auto residualApart = TrainOfflineModel(training, heldOut, kStrayClasses, settings, quiet);

    ASSERT_EQ(residualApart.model.first.weights, alone.model.first.weights);
    EXPECT_GT(withFonts.delta, alone.delta * 1.01) << "the font samples widen the classes";
    EXPECT_EQ(residualApart.model.fine.base.residuals, alone.model.fine.base.residuals);
    EXPECT_DOUBLE_EQ(residualApart.delta, alone.delta);
    // The eigenvalues still take the font samples.
    EXPECT_EQ(residualApart.model.fine.base.eigenvalues, withFonts.model.fine.base.eigenvalues);
    EXPECT_NE(residualApart.model.fine.base.eigenvalues, alone.model.fine.base.eigenvalues);
}

// Classes 0 and 1 take no font samples; class 2's lie far beyond every class, so that its mean
// widens the range of the means and its spread turns its eigenvectors. Without font samples when
// withFonts is false (and no font marks at all).
constexpr int kGridClasses = 14;
CollectedFeatures FeaturesWithFarFontSamples(bool withFonts) {
    constexpr int kPerClass = 100, kFontSamples = 30;
    CollectedFeatures out;
    out.primary.dimension = out.joined.dimension = kOfflineFeatureCount;
    DeterministicRandom centres(99), noise(8), fontNoise(9);
    std::vector<std::vector<double>> centre(kGridClasses, std::vector<double>(kOfflineFeatureCount, 20.0));
    for (auto& c : centre)
        for (int j = 0; j < 40; ++j) c[j] += centres.Normal(0, 8);
    std::vector<std::int16_t> row(kOfflineFeatureCount);
    const auto add = [&](int label, double shift, DeterministicRandom& random, bool fromFont) {
        for (int j = 0; j < kOfflineFeatureCount; ++j)
            row[j] = static_cast<std::int16_t>(std::lround(centre[label][j] + (j < 40 ? shift : 0) + random.Normal(0, 2)));
        out.primary.Add(row, label);
        out.joined.Add(row, label);
        if (withFonts) out.fromFont.push_back(fromFont ? 1 : 0);
    };
    for (int c = 0; c < kGridClasses; ++c) {
        for (int s = 0; s < kPerClass; ++s) add(c, 0, noise, false);
        if (!withFonts || c < 2) continue;
        for (int s = 0; s < kFontSamples; ++s) add(c, c == 2 ? 60 : 0, fontNoise, true);
    }
    return out;
}

TEST(OfflineModelTrainer, QuantisesOnKanjiVgsGridsWhenAskedSoFontSamplesLeaveTheOtherClassesBytes) {
    const auto kanjivg = FeaturesWithFarFontSamples(false), training = FeaturesWithFarFontSamples(true);
    const auto heldOut = SyntheticFeatures(kGridClasses, 4, 5);
    OfflineTrainingSettings settings = SmallDimensions();
    settings.projectionWithoutFonts = true;  // the projections of KanjiVG's samples alone
    ProgressBar quiet(false);
    const auto alone = TrainOfflineModel(kanjivg, heldOut, kGridClasses, settings, quiet);
    const auto onFontGrid = TrainOfflineModel(training, heldOut, kGridClasses, settings, quiet);
    settings.gridWithoutFonts = true;
    const auto aloneOnGrid = TrainOfflineModel(kanjivg, heldOut, kGridClasses, settings, quiet);
    const auto onKanjiVgGrid = TrainOfflineModel(training, heldOut, kGridClasses, settings, quiet);
    ASSERT_EQ(onKanjiVgGrid.model.first.weights, alone.model.first.weights);
    ASSERT_EQ(onKanjiVgGrid.model.second.weights, alone.model.second.weights);

    // Without font samples the grid is the same one.
    EXPECT_EQ(aloneOnGrid.model.fine.quantized->means, alone.model.fine.quantized->means);
    EXPECT_EQ(aloneOnGrid.model.fine.quantized->codebookIndices, alone.model.fine.quantized->codebookIndices);
    EXPECT_EQ(aloneOnGrid.model.coarseDC.base.byteMeans, alone.model.coarseDC.base.byteMeans);
    EXPECT_EQ(aloneOnGrid.fineMeansOffGrid + aloneOnGrid.coarseMeansOffGrid + aloneOnGrid.eigenvectorsOffGrid, 0u);

    // The bytes of classes 0 and 1 (first, count values of a table with `width` a class).
    const auto slice = [](const auto& values, std::size_t width) {
        return std::vector(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(2 * width));
    };
    const std::size_t d = 12, k = kRegisteredEigenvectorCount;
    const MqdfQuantizedBase& base = *alone.model.fine.quantized;
    for (const auto* trained : {&onFontGrid, &onKanjiVgGrid}) {
        const bool kanjivgGrid = trained == &onKanjiVgGrid;
        const MqdfQuantizedBase& q = *trained->model.fine.quantized;
        // The eigenvalues and residual variances of classes 0 and 1 are KanjiVG alone's either way.
        EXPECT_EQ(slice(trained->model.fine.base.eigenvalues, k), slice(alone.model.fine.base.eigenvalues, k));
        EXPECT_EQ(q.meanScale == base.meanScale && q.meanOffset == base.meanOffset, kanjivgGrid);
        EXPECT_EQ(q.codebook == base.codebook, kanjivgGrid);
        EXPECT_EQ(slice(q.means, d) == slice(base.means, d), kanjivgGrid);
        EXPECT_EQ(slice(q.codebookIndices, k * d) == slice(base.codebookIndices, k * d), kanjivgGrid);
        const struct {
            const MqdfTables& tables;
            const MqdfTables& kanjivgTables;
        } coarseImages[] = {{trained->model.coarse, alone.model.coarse},
                            {trained->model.coarseC, alone.model.coarseC},
                            {trained->model.coarseDC, alone.model.coarseDC}};
        for (const auto& image : coarseImages) {
            EXPECT_EQ(image.tables.meanScale == image.kanjivgTables.meanScale, kanjivgGrid);
            const auto width = static_cast<std::size_t>(image.tables.dimension);
            EXPECT_EQ(slice(image.tables.base.byteMeans, width) == slice(image.kanjivgTables.base.byteMeans, width),
                      kanjivgGrid)
                << width;
        }
    }
    // What lay beyond the grid is counted, class 2's means among it, at the grid's ends.
    EXPECT_EQ(onFontGrid.fineMeansOffGrid + onFontGrid.coarseMeansOffGrid + onFontGrid.eigenvectorsOffGrid, 0u);
    EXPECT_GT(onKanjiVgGrid.fineMeansOffGrid, 0u);
    EXPECT_GT(onKanjiVgGrid.coarseMeansOffGrid, 0u);
    const auto& classTwo = onKanjiVgGrid.model.fine.quantized->means;
    EXPECT_TRUE(std::any_of(classTwo.begin() + 2 * d, classTwo.begin() + 3 * d,
                            [](std::uint8_t b) { return b == 0 || b == 255; }));
}

TEST(OfflineModelTrainer, RefusesDimensionsTheRecognizerCannotHold) {
    ProgressBar quiet(false);
    const auto features = SyntheticFeatures(3, 4, 1);
    OfflineTrainingSettings settings;
    settings.secondaryDimension = 101;  // the second vector has room for 100 values
    EXPECT_THROW(TrainOfflineModel(features, features, 3, settings, quiet), std::invalid_argument);
    settings = {};
    settings.coarseDimension = settings.fineDimension + 1;
    EXPECT_THROW(TrainOfflineModel(features, features, 3, settings, quiet), std::invalid_argument);
    settings = {};
    settings.distanceScale = 0;
    EXPECT_THROW(TrainOfflineModel(features, features, 3, settings, quiet), std::invalid_argument);
}

}  // namespace
}  // namespace velmora::modelbuilder
