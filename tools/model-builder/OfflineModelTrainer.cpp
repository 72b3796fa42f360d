/*
 * Learns two projections from the training features, projects the samples through them and makes
 * the class prototypes and means in parallel, one class per task. A serial pass then joins the
 * results in class order and quantises them into the fine and the three coarse tables. Delta is
 * derived from the finished fine table, and the held-out samples are measured last because that
 * measurement reads the stored delta. Row numbers are shared throughout: the primary table, the
 * joined table and the font marks must list the same samples in the same order, grouped by class.
 */
#include "OfflineModelTrainer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "DictionaryQuantizer.h"
#include "DiscriminantProjection.h"
#include "ParallelFor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"

namespace velmora::modelbuilder {

namespace {

CompressionMatrix ToCompressionMatrix(const ProjectionMatrix& m) {
    CompressionMatrix out;
    out.rows = m.rows;
    out.weights = m.values;
    return out;
}

// [first, last) sample range of every class in a table grouped by class.
std::vector<std::pair<int, int>> ClassRanges(const FeatureTable& table, int classCount) {
    std::vector<std::pair<int, int>> ranges(static_cast<std::size_t>(classCount), {0, 0});
    int s = 0;
    for (int c = 0; c < classCount; ++c) {
        // With four classes, the labels 0, 0, 1, 3 give the ranges {0,2}, {2,3}, {3,3} and {3,4};
        // a class without samples gets an empty range.
        const int first = s;
        while (s < table.Count() && table.labels[s] == c) ++s;
        ranges[c] = {first, s};
    }
    // A label out of order, or one not below classCount, stops the walk early: the labels 0, 1, 0
    // with two classes leave s at 2 of 3.
    if (s != table.Count()) throw std::invalid_argument("samples are not grouped by class");
    return ranges;
}

// Lays the rows end to end: rows 4 and 5 at width 48 give 96 values. The width must not exceed the
// table's dimension, since the copy does not check it.
std::vector<std::int16_t> Prefix(const FeatureTable& table, int first, int last, int width) {
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(last - first) * width);
    for (int s = first; s < last; ++s) {
        const auto row = table.Row(s);
        out.insert(out.end(), row.begin(), row.begin() + width);
    }
    return out;
}

// Fine-stage top-1 of the held-out samples through the engine's own dictionary at the stored delta.
double HeldOutTop1(const MqdfTables& fine, const FeatureTable& heldOut, const OfflineTrainingSettings& settings,
                   ProgressBar& progress) {
    const int count = heldOut.Count();
    // An empty held-out set reports 0, the same figure as a set with no right answer, and avoids
    // dividing by zero below.
    if (count == 0) return 0;
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(fine, "fine");
    const int n = std::min(settings.deltaCandidates, fine.classCount);
    // The class list is handed over as a bare pointer without a length, so the extra last element,
    // -1, marks its end.
    std::vector<std::int32_t> allClasses(static_cast<std::size_t>(fine.classCount) + 1);
    std::iota(allClasses.begin(), allClasses.end() - 1, 0);
    allClasses.back() = -1;

    progress.Start("held-out samples", count);
    struct Scratch {
        std::vector<std::int32_t> prototypes, distances;
    };
    // One pair of buffers per worker, picked by the worker number, lets the threads run without
    // sharing or reallocating them. The worker count must come from the same count and thread
    // setting as the loop below.
    std::vector<Scratch> scratch(static_cast<std::size_t>(tools::WorkerCount(count, settings.threads)),
                                 Scratch{std::vector<std::int32_t>(static_cast<std::size_t>(n)),
                                         std::vector<std::int32_t>(static_cast<std::size_t>(n))});
    std::atomic<int> correct{0};
    tools::ParallelFor(count, settings.threads, [&](std::size_t s, int worker) {
        std::vector<std::int32_t>& prototypes = scratch[worker].prototypes;
        std::vector<std::int32_t>& distances = scratch[worker].distances;
        const auto x = heldOut.Row(static_cast<int>(s));
        int found = n;
        dictionary.MatchClasses(allClasses.data(), x, prototypes.data(), distances.data(), found);
        // The entries must be class numbers from here on, because they are passed to ClassDistance
        // and the winner is compared with the sample's label.
        dictionary.PrototypesToClasses(prototypes.data(), found);
        int best = -1;
        double bestDistance = 0;
        for (int i = 0; i < found; ++i) {
            const double distance = dictionary.ClassDistance(x, prototypes[i]);
            // The shortlist is rescored with the finer distance, so its first entry need not win.
            // On equal distances the earlier entry stays. A true class that missed the shortlist
            // cannot be recovered and counts as an error.
            if (best < 0 || distance < bestDistance) {
                best = prototypes[i];
                bestDistance = distance;
            }
        }
        if (best >= 0 && best == heldOut.labels[s]) ++correct;
        progress.Advance();
    });
    progress.Finish();
    return static_cast<double>(correct) / count;
}

// The rows of a table that no font glyph gave.
FeatureTable WithoutFontRows(const FeatureTable& table, const std::vector<std::uint8_t>& fromFont) {
    if (fromFont.size() != static_cast<std::size_t>(table.Count()))
        throw std::invalid_argument("the font marks do not cover the table");
    // Rows keep their order, so a table grouped by class stays grouped, as the projection's
    // training input was.
    FeatureTable out;
    out.dimension = table.dimension;
    for (int s = 0; s < table.Count(); ++s)
        if (fromFont[static_cast<std::size_t>(s)] == 0) out.Add(table.Row(s), table.labels[s]);
    return out;
}

// The rows of classes first..last-1 but those marked, their first width values.
std::vector<std::int16_t> PrefixKept(const FeatureTable& table, int first, int last, int width,
                                     const std::vector<std::uint8_t>& leftOut) {
    // The marks are indexed by row of the whole table, not by position within the class. Callers
    // pass the number of kept rows separately to the prototype function, and that number must
    // agree with what is skipped here.
    std::vector<std::int16_t> out;
    for (int s = first; s < last; ++s) {
        if (leftOut[static_cast<std::size_t>(s)] != 0) continue;
        const auto row = table.Row(s);
        out.insert(out.end(), row.begin(), row.begin() + width);
    }
    return out;
}

// Stays squared, without a root, so a caller that scales distances must square the factor too.
double SquaredDistance(std::span<const std::int16_t> x, const std::vector<double>& mean) {
    double sum = 0;
    for (std::size_t j = 0; j < mean.size(); ++j) {
        const double d = x[j] - mean[j];
        sum += d * d;
    }
    return sum;
}

}  // namespace

std::vector<std::uint8_t> FontRowsNearUntrainedClasses(const FeatureTable& projected,
                                                       const std::vector<std::uint8_t>& fromFont, int classCount,
                                                       int threads, double margin,
                                                       const std::vector<int>& sameShapeAs) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives; the
    // margin is a divisor below.
    if (!(margin > 0)) throw std::invalid_argument("the margin must be positive");
    if (!sameShapeAs.empty() && sameShapeAs.size() != static_cast<std::size_t>(classCount))
        throw std::invalid_argument("the same-shape classes do not cover the classes");
    if (fromFont.size() != static_cast<std::size_t>(projected.Count()))
        throw std::invalid_argument("the font marks do not cover the table");
    const auto ranges = ClassRanges(projected, classCount);
    const auto d = static_cast<std::size_t>(projected.dimension);
    // Every class's mean of its KanjiVG rows, and whether a font gave it rows.
    std::vector<std::vector<double>> means(static_cast<std::size_t>(classCount), std::vector<double>(d, 0.0));
    std::vector<int> kanjivgRows(static_cast<std::size_t>(classCount), 0);
    std::vector<std::uint8_t> fontTrained(static_cast<std::size_t>(classCount), 0);
    for (int c = 0; c < classCount; ++c) {
        for (int s = ranges[c].first; s < ranges[c].second; ++s) {
            // A font row only flags its class and stays out of the mean, so the means describe the
            // KanjiVG samples alone.
            if (fromFont[static_cast<std::size_t>(s)] != 0) {
                fontTrained[c] = 1;
                continue;
            }
            const auto row = projected.Row(s);
            for (std::size_t j = 0; j < d; ++j) means[c][j] += row[j];
            ++kanjivgRows[c];
        }
        // A class with font rows only keeps a zero vector as its mean. That is no real centre, so
        // both the list of untrained classes and the loop over font rows leave such a class out.
        if (kanjivgRows[c] > 0)
            for (double& m : means[c]) m /= kanjivgRows[c];
    }
    std::vector<int> untrained;
    for (int c = 0; c < classCount; ++c)
        if (fontTrained[c] == 0 && kanjivgRows[c] > 0) untrained.push_back(c);

    std::vector<std::uint8_t> leftOut(fromFont.size(), 0);
    if (untrained.empty()) return leftOut;
    // Tasks write only to the marks of their own class's rows. Bytes can be written side by side
    // from several threads; a std::vector<bool> would pack neighbouring marks into one word and
    // race.
    tools::ParallelFor(classCount, threads, [&](std::size_t c, int) {
        if (fontTrained[c] == 0 || kanjivgRows[c] == 0) return;
        for (int s = ranges[c].first; s < ranges[c].second; ++s) {
            if (fromFont[static_cast<std::size_t>(s)] == 0) continue;
            const auto row = projected.Row(s);
            // The margin moves to this side, squared, so that it is applied once per row. At
            // margin 0.8 and an own distance of 4, own is 16 / 0.64 = 25: an untrained class at
            // distance 4.9 (24.01) marks the row, one at exactly 5 does not.
            const double own = SquaredDistance(row, means[c]) / (margin * margin);
            for (const int u : untrained) {
                // The value -1 never equals a class number, so a class without a partner is
                // compared with the whole list.
                if (!sameShapeAs.empty() && sameShapeAs[c] == u) continue;
                if (SquaredDistance(row, means[static_cast<std::size_t>(u)]) < own) {
                    leftOut[static_cast<std::size_t>(s)] = 1;
                    break;
                }
            }
        }
    });
    return leftOut;
}

FeatureTable ProjectTable(const FeatureTable& features, const CompressionMatrix& matrix, int rows) {
    FeatureTable out;
    out.dimension = rows;
    out.labels = features.labels;
    // The full size is set first because each row is projected straight into its own slice: with
    // 160 rows in the matrix, sample 3 fills the values 480 to 639.
    out.values.resize(static_cast<std::size_t>(features.Count()) * rows);
    for (int s = 0; s < features.Count(); ++s) {
        Project(features.Row(s), matrix, std::span(out.values).subspan(static_cast<std::size_t>(s) * rows, rows));
    }
    return out;
}

TrainedOfflineModel TrainOfflineModel(const CollectedFeatures& training, const CollectedFeatures& heldOut,
                                      int classCount, const OfflineTrainingSettings& settings, ProgressBar& progress) {
    // The coarse vectors are cut from the front of the projected ones, so a coarse dimension
    // larger than its source would read past the end of a row.
    if (settings.coarseDimension > settings.fineDimension ||
        settings.secondaryCoarseDimension > settings.secondaryDimension || settings.secondaryDimension > 100 ||
        settings.fineDimension > kMaxDictionaryDimension) {
        throw std::invalid_argument("dictionary dimensions out of range");
    }
    if (!(settings.distanceScale > 0)) throw std::invalid_argument("the distance scale must be positive");
    TrainedOfflineModel trained;
    OfflineModel& model = trained.model;
    DiscriminantSettings lda;
    lda.threads = settings.threads;
    progress.Start("discriminant projections", 2);
    // Without a font row in the training set the filter would only copy the table, so the
    // projections then take it as it is.
    const bool apart = settings.projectionWithoutFonts && std::ranges::count(training.fromFont, 1) > 0;
    const auto project = [&](const FeatureTable& table) {
        if (!apart) return ToCompressionMatrix(TrainDiscriminantProjection(table, classCount, lda));
        return ToCompressionMatrix(TrainDiscriminantProjection(WithoutFontRows(table, training.fromFont), classCount, lda));
    };
    // The lambda holds lda by reference, so rows must be set before each call: the fine dimension
    // for the primary features here, the secondary one for the joined features below.
    lda.rows = settings.fineDimension;
    model.first = project(training.primary);
    progress.Advance();
    lda.rows = settings.secondaryDimension;
    model.second = project(training.joined);
    progress.Finish();

    const FeatureTable primary = ProjectTable(training.primary, model.first, settings.fineDimension);
    const FeatureTable secondary = ProjectTable(training.joined, model.second, settings.secondaryDimension);
    // These ranges are taken from the primary table but also cut the secondary table and the font
    // marks, which relies on their common row order.
    const auto ranges = ClassRanges(primary, classCount);

    const int d = settings.fineDimension, k = settings.eigenvectors;
    // The marks are found in the primary projection alone, yet they drop the same samples from the
    // secondary vectors too, so all the dictionaries learn a class from one set of samples.
    std::vector<std::uint8_t> leftOut(static_cast<std::size_t>(primary.Count()), 0);
    if (settings.leaveFontSamplesNearUntrained && std::ranges::count(training.fromFont, 1) > 0)
        leftOut = FontRowsNearUntrainedClasses(
            primary, training.fromFont, classCount, settings.threads, settings.nearUntrainedMargin,
            settings.nearUntrainedMargin < 1 ? settings.sameShapeAs : std::vector<int>{});
    trained.fontSamplesLeftOut.assign(static_cast<std::size_t>(classCount), 0);
    std::vector<MqdfPrototype> fine(static_cast<std::size_t>(classCount));
    std::vector<std::vector<std::int16_t>> coarse(fine.size()), coarseC(fine.size()), coarseDC(fine.size());
    // The grids' sources: every class's prototype of its KanjiVG samples alone (the coarse images'
    // means are prefixes of the fine and second vectors' means).
    const bool anyFont = std::ranges::count(training.fromFont, 1) > 0;
    const bool gridApart = settings.gridWithoutFonts && anyFont;
    // Without a separate grid these stay empty, and so do the grid arrays built from them further
    // down; the emptiness is what tells the quantising calls that no other grid is given.
    std::vector<MqdfPrototype> gridFine(gridApart ? fine.size() : 0);
    std::vector<std::vector<std::int16_t>> gridSecondary(gridFine.size());
    progress.Start("class prototypes", classCount);
    // The result vectors already have their full size and a task writes only to element c, so no
    // lock is needed and the outcome does not depend on the order in which classes finish.
    tools::ParallelFor(classCount, settings.threads, [&](std::size_t c, int) {
        const auto [first, last] = ranges[c];
        const int dropped =
            static_cast<int>(std::count(leftOut.begin() + first, leftOut.begin() + last, std::uint8_t{1}));
        trained.fontSamplesLeftOut[c] = dropped;
        // With 40 rows and 5 marked, n is 35 and must equal the number of rows the lambda below
        // returns. Marks fall only on font rows of classes that also have KanjiVG rows, so marking
        // never empties a class.
        const int n = last - first - dropped;
        const auto rows = [&](const FeatureTable& table, int width) {
            return dropped == 0 ? Prefix(table, first, last, width) : PrefixKept(table, first, last, width, leftOut);
        };
        fine[c] = MakeMqdfPrototype(rows(primary, d), n, d, k);
        // The coarse dictionaries store means only, so no eigenvectors are asked for and the rest
        // of the prototype is dropped.
        coarse[c] = MakeMqdfPrototype(rows(primary, settings.coarseDimension), n, settings.coarseDimension, 0).mean;
        coarseC[c] = MakeMqdfPrototype(rows(secondary, settings.secondaryCoarseDimension), n,
                                       settings.secondaryCoarseDimension, 0)
                         .mean;
        coarseDC[c] =
            MakeMqdfPrototype(rows(secondary, settings.secondaryDimension), n, settings.secondaryDimension, 0).mean;
        const int fontRows = anyFont ? static_cast<int>(std::count(training.fromFont.begin() + first,
                                                                   training.fromFont.begin() + last, std::uint8_t{1}))
                                     : 0;
        const int kanjivgRows = last - first - fontRows;
        // At least two KanjiVG rows are needed, the same minimum the trainer expects of a class,
        // since a spread cannot be measured from one sample. A class below that keeps the values
        // from its full set.
        const bool apartFromFonts = fontRows > 0 && kanjivgRows >= 2;
        if (apartFromFonts && (settings.residualWithoutFonts || gridApart)) {
            // Eigenvectors are computed here only when the grid needs them; for the residual alone
            // zero are requested, which saves the decomposition.
            MqdfPrototype kanjivg = MakeMqdfPrototype(PrefixKept(primary, first, last, d, training.fromFont),
                                                      kanjivgRows, d, gridApart ? k : 0);
            if (settings.residualWithoutFonts) fine[c].residual = kanjivg.residual;
            if (gridApart) {
                gridFine[c] = std::move(kanjivg);
                gridSecondary[c] = MakeMqdfPrototype(PrefixKept(secondary, first, last, settings.secondaryDimension,
                                                                training.fromFont),
                                                     kanjivgRows, settings.secondaryDimension, 0)
                                       .mean;
            }
        }
        // A class without font rows, or with too few KanjiVG rows, lends its ordinary prototype to
        // the grid. Without this its entries would be empty, and taking a prefix of them below
        // would read out of bounds.
        if (gridApart && !apartFromFonts) {
            gridFine[c] = fine[c];
            gridSecondary[c] = coarseDC[c];
        }
        progress.Advance();
    });
    progress.Finish();

    std::vector<std::int16_t> means, vectors;
    MqdfTables& t = model.fine;
    t.classCount = classCount;
    t.dimension = d;
    t.eigenvectors = k;
    // A variance that was not zero stays above zero: the engine ends a prototype's eigenvalues at
    // the first zero.
    const auto shrink = [&](std::int32_t variance) {
        if (variance == 0) return variance;
        // At scale 3 a variance of 10 is stored as 3, while 1 would round to 0 and is raised to 1.
        return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(variance / settings.distanceScale)));
    };
    // Joined after the parallel part and in class order, so the position in these arrays
    // identifies the class: the mean of class c starts at c * d.
    for (const auto& p : fine) {
        means.insert(means.end(), p.mean.begin(), p.mean.end());
        vectors.insert(vectors.end(), p.eigenvectors.begin(), p.eigenvectors.end());
        for (std::int32_t lambda : p.eigenvalues) t.base.eigenvalues.push_back(shrink(lambda));
        t.base.residuals.push_back(shrink(p.residual));
    }
    std::vector<std::int16_t> gridMeans, gridVectors;
    for (const auto& p : gridFine) {
        gridMeans.insert(gridMeans.end(), p.mean.begin(), p.mean.end());
        gridVectors.insert(gridVectors.end(), p.eigenvectors.begin(), p.eigenvectors.end());
    }
    t.quantized = QuantizeMqdfBase(means, vectors, classCount, d, k, {gridMeans, gridVectors});
    trained.fineMeansOffGrid = CountOutsideRange(means, gridMeans);
    trained.eigenvectorsOffGrid = CountOutsideRange(vectors, gridVectors);
    t.indexMap.resize(static_cast<std::size_t>(classCount));
    // There is one prototype per class, so prototype i simply belongs to class i.
    std::iota(t.indexMap.begin(), t.indexMap.end(), 0);

    const auto concatenate = [](const std::vector<std::vector<std::int16_t>>& parts) {
        std::vector<std::int16_t> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Each class's first `width` grid values; empty without a grid of their own.
    const auto gridPrefixes = [&](const auto& meanOf, int width) {
        std::vector<std::int16_t> all;
        for (std::size_t c = 0; c < gridFine.size(); ++c) {
            const std::vector<std::int16_t>& mean = meanOf(c);
            // The dimension checks at the start keep width within the mean: the coarse width
            // within the fine dimension, both secondary widths within the secondary dimension.
            all.insert(all.end(), mean.begin(), mean.begin() + width);
        }
        return all;
    };
    const auto primaryMean = [&](std::size_t c) -> const std::vector<std::int16_t>& { return gridFine[c].mean; };
    const auto secondaryMean = [&](std::size_t c) -> const std::vector<std::int16_t>& { return gridSecondary[c]; };
    const auto quantizeCoarse = [&](const std::vector<std::int16_t>& classMeans, const std::vector<std::int16_t>& grid,
                                    int width) {
        // Adds up over the three coarse images, whereas the two fine counts above are set once.
        trained.coarseMeansOffGrid += CountOutsideRange(classMeans, grid);
        return MakeMeanLayoutTables(classMeans, classCount, width, grid);
    };
    model.coarse = quantizeCoarse(concatenate(coarse), gridPrefixes(primaryMean, settings.coarseDimension),
                                  settings.coarseDimension);
    // Both secondary images draw their grid from the same KanjiVG means of the joined features,
    // this one from a shorter prefix; the first coarse image uses the fine prototypes' means.
    model.coarseC = quantizeCoarse(concatenate(coarseC),
                                   gridPrefixes(secondaryMean, settings.secondaryCoarseDimension),
                                   settings.secondaryCoarseDimension);
    model.coarseDC = quantizeCoarse(concatenate(coarseDC), gridPrefixes(secondaryMean, settings.secondaryDimension),
                                    settings.secondaryDimension);

    // The rule's own delta, not one tuned on held-out samples: registering a character recomputes
    // delta by the rule, and a tuned value would then shift every class distance at the first
    // registration. On the standard set a tuned delta (1.19 times the rule) read 0.1 points more
    // in one-character recognition and 0.2 points fewer in boxed recognition through the lattice.
    trained.delta = CommonResidualVariance(model.fine);
    // Must be stored before the measurement below, which builds its dictionary from this table.
    // The residuals were already divided by the distance scale, so delta carries the same scale.
    model.fine.storedDelta = trained.delta;
    // Uses the projection learnt from the training samples and the primary features only, so the
    // figure says nothing about the second projection or the coarse images.
    trained.heldOutTop1 = HeldOutTop1(model.fine, ProjectTable(heldOut.primary, model.first, d), settings, progress);
    return trained;
}

}  // namespace velmora::modelbuilder
