/*
 * Turns neighbouring glyphs of synthetic lines into a table of Gaussians indexed by the groups of
 * the previous and current character. AddLine gathers two kinds of moments, differences within
 * pairs and placements of single glyphs, and has to see its lines before Tables is called. Tables
 * then picks a source for each group pair by how much was gathered: the pair's own samples, the
 * two placements combined, or a pooled prior.
 */
#include "PairModelBuilder.h"

#include <algorithm>

#include "LatticeManager/CharacterModelIndex.h"

namespace velmora::linemodels {

namespace {
constexpr double kMinimumPairSamples = 20;
constexpr double kPairPriorWeight = 10;
// In squared character sizes: a deviation of at least 0.01 of the size.
constexpr double kPairVarianceFloor = 1e-4;

// The moments of previous − current for two glyphs placed independently of each other.
Moments2 IndependentDifference(const Moments2& previous, const Moments2& current) {
    const auto mp = previous.Mean(), mc = current.Mean();
    const auto cp = previous.Covariance(), cc = current.Covariance();
    const double mean[2] = {mp[0] - mc[0], mp[1] - mc[1]};
    const double cov[3] = {cp[0] + cc[0], cp[1] + cc[1], cp[2] + cc[2]};
    Moments2 m;
    // The result is only as well supported as the less sampled side.
    m.count = std::min(previous.count, current.count);
    m.sum[0] = m.count * mean[0];
    m.sum[1] = m.count * mean[1];
    // Inverts the covariance formula, so that Mean and Covariance give back the values above. With
    // count 10, mean 0.5 and variance 0.03 the sum is 5 and the product sum 10 * (0.03 + 0.25) =
    // 2.8; 2.8 / 10 - 0.25 is 0.03 again.
    m.sumProducts[0] = m.count * (cov[0] + mean[0] * mean[0]);
    m.sumProducts[1] = m.count * (cov[1] + mean[0] * mean[1]);
    m.sumProducts[2] = m.count * (cov[2] + mean[1] * mean[1]);
    return m;
}
}  // namespace

PairModelBuilder::PairModelBuilder(std::vector<PairCharacter> characters) : characters_(std::move(characters)) {
    std::sort(characters_.begin(), characters_.end(), [](const auto& a, const auto& b) { return a.sjis < b.sjis; });
}

int PairModelBuilder::GroupOfCode(std::uint16_t sjis) const {
    const auto it = std::lower_bound(characters_.begin(), characters_.end(), sjis,
                                     [](const PairCharacter& c, std::uint16_t code) { return c.sjis < code; });
    // The search stops at the first code not below the wanted one, so an unknown code lands on a
    // neighbour or the end and must be rejected here.
    if (it == characters_.end() || it->sjis != sjis) return -1;
    return GroupOf(it->codePoint);
}

void PairModelBuilder::AddLine(const SyntheticLine& line, const LineValues& values) {
    const double s = values.size;
    for (const auto& glyph : line.glyphs) {
        const int g = GroupOfCode(glyph.sjis);
        if (g >= 0)
            placements_[static_cast<std::size_t>(g)].Add((glyph.top - values.centre) / s,
                                                         (glyph.bottom - values.centre) / s);
    }
    for (std::size_t i = 1; i < line.glyphs.size(); ++i) {
        const auto& previous = line.glyphs[i - 1];
        const auto& current = line.glyphs[i];
        const int pg = GroupOfCode(previous.sjis), cg = GroupOfCode(current.sjis);
        // A glyph of unknown group drops the pairs on both its sides; its neighbours are not
        // joined across it.
        if (pg < 0 || cg < 0) continue;
        // The line centre cancels out of these differences. At size 100, tops of 10 and 25 give
        // -0.15.
        pairs_[static_cast<std::size_t>(pg)][static_cast<std::size_t>(cg)].Add(
            static_cast<float>((previous.top - current.top) / s),
            static_cast<float>((previous.bottom - current.bottom) / s));
    }
}

BinaryFeatureTables PairModelBuilder::Tables() const {
    BinaryFeatureTables tables;
    tables.classes.assign(kModelIndexCount, -1);
    for (const auto& c : characters_) {
        const int index = SjisToModelIndex(c.sjis);
        if (index < kModelIndexCount)
            tables.classes[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(GroupOf(c.codePoint));
    }
    for (int g = 0; g < kCharacterGroupCount; ++g) tables.groups.push_back(static_cast<std::int8_t>(g));
    tables.groupCount = kCharacterGroupCount;
    Moments2 all;
    std::array<Moments2, kCharacterGroupCount> byCurrent{};
    for (int p = 0; p < kCharacterGroupCount; ++p)
        for (int c = 0; c < kCharacterGroupCount; ++c) {
            byCurrent[static_cast<std::size_t>(c)].Add(
                pairs_[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)]);
            all.Add(pairs_[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)]);
        }
    for (int p = 0; p < kCharacterGroupCount; ++p)
        for (int c = 0; c < kCharacterGroupCount; ++c) {
            const auto& samples = pairs_[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
            const auto& prior =
                byCurrent[static_cast<std::size_t>(c)].count > 0 ? byCurrent[static_cast<std::size_t>(c)] : all;
            const auto& placedBefore = placements_[static_cast<std::size_t>(p)];
            const auto& placedAfter = placements_[static_cast<std::size_t>(c)];
            // Taken before the push, so it is the index of the Gaussian added just below; entries
            // run by previous group, then current. The signed byte holds indices up to 127, enough
            // for 11 groups (121 pairs) but not 12 (144).
            tables.pairTable.push_back(static_cast<std::int8_t>(tables.gaussians.size()));
            if (samples.count >= kMinimumPairSamples)
                tables.gaussians.push_back(FitGaussian(samples, prior, kPairPriorWeight, kPairVarianceFloor));
            else if (placedBefore.count > 0 && placedAfter.count > 0)
                tables.gaussians.push_back(
                    FitGaussian(IndependentDifference(placedBefore, placedAfter), {}, 0, kPairVarianceFloor));
            else
                tables.gaussians.push_back(FitGaussian(prior, all, kPairPriorWeight, kPairVarianceFloor));
        }
    return tables;
}

}  // namespace velmora::linemodels
