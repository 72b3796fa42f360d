#include "StructureModelBuilder.h"

#include <algorithm>
#include <cmath>

#include "LatticeManager/CharacterModelIndex.h"

namespace velmora::linemodels {

namespace {

constexpr double kProfileSmoothing = 0.5;    // pseudo count of every quantised gap value
constexpr double kSizeDeviationFloor = 0.5;  // qw and qh are integers: never sharper than that
constexpr double kMaxCorrelation = 0.95;
constexpr double kPositionPriorWeight = 8;   // pseudo samples of the pooled shape
constexpr double kPositionVarianceFloor = 1e-4;
constexpr std::uint16_t kFirstKanjiCode = 0x889F;

// A probe model whose candidate k (code 0x8140 + k, structure index k) has a gap profile that
// charges v for value v in slot k and nothing elsewhere: its s1 is then -q_k / 10.
const CharacterStructureModel& GapProbe() {
    static const CharacterStructureModel probe = [] {
        CharacterStructureTables structure;
        structure.gapProfiles.resize(kStructureIndexCount);
        structure.sizeModels.resize(kStructureIndexCount);
        for (int k = 0; k < 6; ++k) {
            GapProfile profile{};
            for (int v = 0; v <= 10; ++v) profile[static_cast<std::size_t>(k * 11 + v)] = static_cast<std::uint8_t>(v);
            structure.gapProfiles[static_cast<std::size_t>(k)] = profile;
        }
        CharacterPositionTables position;
        position.positionClasses.assign(kModelIndexCount, -1);
        position.gaussians.resize(1);
        return CharacterStructureModel(std::move(structure), std::move(position));
    }();
    return probe;
}

std::vector<Stroke> EngineStrokes(const SyntheticLine& line, const PlacedGlyph& glyph) {
    std::vector<Stroke> strokes(static_cast<std::size_t>(glyph.strokeCount));
    for (int i = 0; i < glyph.strokeCount; ++i) {
        for (const auto& p : line.strokes[static_cast<std::size_t>(glyph.firstStroke + i)])
            strokes[static_cast<std::size_t>(i)].points.push_back({p.x, p.y});
        strokes[static_cast<std::size_t>(i)].ComputeBoundingBox();
    }
    return strokes;
}

}  // namespace

StructureModelBuilder::StructureModelBuilder(std::vector<std::uint16_t> codes) : codes_(std::move(codes)) {
    std::sort(codes_.begin(), codes_.end());
    codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
}

std::array<int, 6> StructureModelBuilder::QuantisedGapProfile(const std::vector<Stroke>& strokes, int characterSize) {
    const std::uint16_t codes[6] = {0x8140, 0x8141, 0x8142, 0x8143, 0x8144, 0x8145};
    double out[18];
    GapProbe().StructureScores(strokes.data(), static_cast<int>(strokes.size()), characterSize, 0, codes, out, 6);
    std::array<int, 6> q{};
    for (int k = 0; k < 6; ++k) q[static_cast<std::size_t>(k)] = std::clamp(static_cast<int>(std::lround(-out[3 * k] * 10)), 0, 10);
    return q;
}

void StructureModelBuilder::AddLine(const SyntheticLine& line, const LineValues& values) {
    const double s = values.size;
    for (const auto& glyph : line.glyphs) {
        if (!std::binary_search(codes_.begin(), codes_.end(), glyph.sjis)) continue;
        auto& stats = statistics_[glyph.sjis];
        const auto profile = QuantisedGapProfile(EngineStrokes(line, glyph), values.size);
        for (int k = 0; k < 6; ++k) stats.profileCounts[static_cast<std::size_t>(k)][static_cast<std::size_t>(profile[static_cast<std::size_t>(k)])] += 1;
        stats.size.Add(std::trunc(10.0 * (glyph.right - glyph.left + 1) / s), std::trunc(10.0 * (glyph.bottom - glyph.top + 1) / s));
        stats.position.Add(static_cast<float>((glyph.bottom - values.centre) / s), static_cast<float>((glyph.top - values.centre) / s));
    }
}

CharacterStructureTables StructureModelBuilder::StructureTables() const {
    CharacterStructureTables tables;
    tables.gapProfiles.resize(kStructureIndexCount);
    tables.sizeModels.resize(kStructureIndexCount);
    for (const auto& [code, stats] : statistics_) {
        const auto index = static_cast<std::size_t>(SjisToStructureIndex(code));
        GapProfile profile{};
        for (int k = 0; k < 6; ++k) {
            const auto& counts = stats.profileCounts[static_cast<std::size_t>(k)];
            double total = 0;
            for (double c : counts) total += c;
            for (int v = 0; v <= 10; ++v) {
                const double p = (counts[static_cast<std::size_t>(v)] + kProfileSmoothing) / (total + 11 * kProfileSmoothing);
                profile[static_cast<std::size_t>(k * 11 + v)] = static_cast<std::uint8_t>(std::min(255L, std::lround(-10 * std::log(p))));
            }
        }
        tables.gapProfiles[index] = profile;
        const auto mean = stats.size.Mean();
        const auto cov = stats.size.Covariance();
        const double sw = std::max(kSizeDeviationFloor, std::sqrt(std::max(0.0, cov[0])));
        const double sh = std::max(kSizeDeviationFloor, std::sqrt(std::max(0.0, cov[2])));
        const double rho = std::clamp(cov[1] / (sw * sh), -kMaxCorrelation, kMaxCorrelation);
        tables.sizeModels[index] = SizeModel{static_cast<std::int32_t>(std::lround(mean[0] * 1000)),
                                             static_cast<std::int32_t>(std::lround(mean[1] * 1000)),
                                             static_cast<std::int32_t>(std::lround(sw * 1000)),
                                             static_cast<std::int32_t>(std::lround(sh * 1000)),
                                             static_cast<std::int32_t>(std::lround(rho * 1000))};
    }
    return tables;
}

CharacterPositionTables StructureModelBuilder::PositionTables() const {
    Moments2 symbols, kanji, all;
    for (const auto& [code, stats] : statistics_) {
        (code < kFirstKanjiCode ? symbols : kanji).Add(stats.position);
        all.Add(stats.position);
    }
    if (symbols.count == 0) symbols = all;
    if (kanji.count == 0) kanji = all;
    const auto pooled = [&](const Moments2& m) { return FitGaussian(m, all, 0, kPositionVarianceFloor); };

    CharacterPositionTables tables;
    tables.positionClasses.assign(kModelIndexCount, -1);
    std::vector<EigenGaussian> gaussians;
    const auto reserveFallbacks = [&] {
        while (true) {
            const int next = static_cast<int>(gaussians.size());
            if (next == kSymbolFallbackClass) gaussians.push_back(pooled(symbols));
            else if (next == kGeneralFallbackClass) gaussians.push_back(pooled(kanji));
            else break;
        }
    };
    for (const auto code : codes_) {
        const auto it = statistics_.find(code);
        const int modelIndex = SjisToModelIndex(code);
        if (it == statistics_.end() || modelIndex >= kModelIndexCount) continue;
        reserveFallbacks();
        tables.positionClasses[static_cast<std::size_t>(modelIndex)] = static_cast<std::int16_t>(gaussians.size());
        gaussians.push_back(FitGaussian(it->second.position, code < kFirstKanjiCode ? symbols : kanji,
                                        kPositionPriorWeight, kPositionVarianceFloor));
    }
    while (static_cast<int>(gaussians.size()) <= kGeneralFallbackClass) {
        reserveFallbacks();
        if (static_cast<int>(gaussians.size()) <= kGeneralFallbackClass) gaussians.push_back(pooled(all));
    }
    for (const auto& g : gaussians) {
        PositionGaussian out;
        for (int i = 0; i < 2; ++i) {
            out.means[i] = g.means[i];
            out.eigenvalues[i] = g.eigenvalues[i];
            for (int j = 0; j < 2; ++j) out.eigenvectors[i][j] = g.eigenvectors[i][j];
        }
        tables.gaussians.push_back(out);
    }
    return tables;
}

}  // namespace velmora::linemodels
