#include "StructureModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "CharacterGroups.h"
#include "LatticeManager/CharacterModelIndex.h"
#include "platform/core/TextEncoding.h"

namespace velmora::linemodels {

namespace {

// A character is seen in only a few lines: its gap histogram and size spread are drawn toward
// what all characters show by this many pseudo samples, so that one unusual rendition of a
// character is not charged as if it could never occur.
constexpr double kProfilePriorWeight = 4;
constexpr double kProfileFloor = 0.01;  // pseudo count of every quantised gap value
// A gap profile is learnt from a few dozen renditions, so its full log-likelihood charges an
// unusual but legible gap as if another character had been written, and in a writing box the
// lattice weighs s1 almost three times the online score: リ written with a wide gap went to り,
// ソ to リ. Its costs are charged at this share, so a clear answer of the two classifiers stands;
// free lines read as well as before.
constexpr double kGapCostShare = 0.25;
constexpr double kSizePriorWeight = 8;
// qw and qh are whole tenths of the size. In a writing box the ink is measured against itself, so
// its longer side is always ten tenths and the renditions vary the other little: at a floor of one
// tenth a kana written a little wide or narrow went to another (ヒ to セ, り to ぃ, ュ to コ).
// Free lines read as before at 1.75. Not the small kana and their large forms, though, which only
// their size tells apart in a box: they keep a floor of one tenth.
constexpr double kSizeDeviationFloor = 1.75;
constexpr double kSmallOrLargeKanaSizeDeviationFloor = 1.0;
constexpr double kMaxCorrelation = 0.95;
// Children vary a kanji's width and height more than the synthetic renditions do (smaller in the
// box, wider, flatter): a kanji's size model is widened by this factor, so that a kanji drawn a
// little wide is not read as a narrower one, while thin kanji (一, 二, 口) keep their own shape.
constexpr double kKanjiSizeSpreadFactor = 1.5;
// Kana vary as much, and their renditions spread by less than a tenth of the size: a flat そ
// would be read as チ. Not the small kana and their large forms, though: in a writing box the
// classifiers see both alike and the size is what tells them apart, so their models stay sharp.
constexpr double kKanaSizeSpreadFactor = 1.3;
constexpr double kPositionPriorWeight = 8;  // pseudo samples of the pooled shape
constexpr double kPositionVarianceFloor = 1e-4;
constexpr std::uint16_t kFirstKanjiCode = 0x889F;
// The engine tabulates expected size and placement for the first 380 position classes.
constexpr int kTabledPositionClasses = 380;
constexpr std::uint16_t kFirstKana = 0x829F;  // ぁ
constexpr std::uint16_t kLastKana = 0x8396;   // ヶ
constexpr std::uint16_t kLastSymbolFallbackCode = 0x8153;
// Shares of the median extent of all characters: the line's character size comes from its
// largest glyphs, so extents depend on the mix of characters the lines were drawn from.
constexpr double kFullSizeExtent = 0.82;
constexpr double kMiddleSizeExtent = 0.37;
// A character that sits low counts as middle-sized up to this share: small kana are only a little
// smaller than their large forms, but clearly lower.
constexpr double kLowMiddleSizeExtent = 0.9;
constexpr double kLowCentre = 0.065;  // character sizes below the line centre
constexpr double kHighCentre = -0.15;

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

// The engine's built-in expectations of the position classes it tabulates, read through its own
// queries: a probe code below the kanji area is given each class in turn.
struct TabledClass {
    int sizeClass = 2;      // 0 small, 1 middle, 2 full
    int verticalClass = 1;  // 0 low, 1 middle, 2 high
};

const std::vector<TabledClass>& TabledClasses() {
    static const std::vector<TabledClass> classes = [] {
        constexpr std::uint16_t kProbeCode = 0x8141;
        std::vector<TabledClass> out;
        for (int p = 0; p < kTabledPositionClasses; ++p) {
            CharacterStructureTables structure;
            structure.gapProfiles.resize(kStructureIndexCount);
            structure.sizeModels.resize(kStructureIndexCount);
            CharacterPositionTables position;
            position.positionClasses.assign(kModelIndexCount, -1);
            position.positionClasses[static_cast<std::size_t>(SjisToModelIndex(kProbeCode))] =
                static_cast<std::int16_t>(p);
            position.gaussians.resize(static_cast<std::size_t>(kTabledPositionClasses));
            const CharacterStructureModel probe(std::move(structure), std::move(position));
            out.push_back({probe.ExpectedSizeClass(kProbeCode), probe.ExpectedPositionClass(kProbeCode)});
        }
        return out;
    }();
    return classes;
}

// The kana a code stands for; 0 for any other code.
char32_t KanaOf(std::uint16_t code) {
    if (code < kFirstKana || code > kLastKana) return 0;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::u32string decoded = platform::DecodeUtf8(platform::Cp932ToUtf8(std::string_view(bytes, 2)));
    return decoded.size() == 1 ? decoded[0] : 0;
}

// What the samples say of a character: its size class from the larger of its mean width and
// height against the median of all characters and its vertical class from the mean of its ink centre
// below the line centre (character sizes).
// Kana other than the small forms are written at full size in the middle of the cell, whatever
// their design glyphs show: several katakana (ヤ, ユ, ヨ, モ, マ, ム ...) are drawn a little small
// or off-centre and would otherwise be expected like the small kana.
bool IsFullSizeKana(std::uint16_t code) {
    const char32_t kana = KanaOf(code);
    return kana != 0 && !IsSmallKana(kana);
}

TabledClass MeasuredClass(const Moments2& size, const Moments2& position, double medianExtent) {
    const auto extent = size.Mean();
    const double larger = std::max(extent[0], extent[1]) / medianExtent;
    const auto place = position.Mean();
    const double centre = (place[0] + place[1]) / 2;
    TabledClass measured;
    measured.sizeClass = larger >= kFullSizeExtent ? 2 : larger >= kMiddleSizeExtent ? 1 : 0;
    measured.verticalClass = centre > kLowCentre ? 0 : centre < kHighCentre ? 2 : 1;
    if (measured.sizeClass == 2 && measured.verticalClass == 0 && larger < kLowMiddleSizeExtent) measured.sizeClass = 1;
    return measured;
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
    for (int k = 0; k < 6; ++k)
        q[static_cast<std::size_t>(k)] = std::clamp(static_cast<int>(std::lround(-out[3 * k] * 10)), 0, 10);
    return q;
}

void StructureModelBuilder::AddLine(const SyntheticLine& line, const LineValues& values) {
    for (const auto& glyph : line.glyphs)
        AddSample(glyph.sjis, EngineStrokes(line, glyph), Box{glyph.left, glyph.top, glyph.right, glyph.bottom},
                  values.size, values.centre, true);
}

void StructureModelBuilder::AddBoxedCharacter(std::uint16_t code, const modelbuilder::PenCharacter& pen) {
    InkSet ink;
    for (const auto& points : pen.strokes) {
        if (points.empty()) continue;
        Stroke stroke;
        for (const auto& p : points) stroke.points.push_back({p.x, p.y});
        ink.strokes.push_back(std::move(stroke));
    }
    if (ink.strokes.empty()) return;
    ink.writingBoxes.push_back({0, 0, pen.boxSize - 1, pen.boxSize - 1});
    // As a recognition prepares and segments its ink; the lattice then scores the character's
    // node against its first stroke's size and line centre.
    ink.ScaleCoordinates();
    boxedSegmentation_.Segment(ink);
    Box box = Box::Empty();
    for (Stroke& stroke : ink.strokes) box.Unite(stroke.ComputeBoundingBox());
    const Stroke& first = ink.strokes.front();
    AddSample(code, ink.strokes, box, static_cast<std::int32_t>(first.characterSize), first.lineCentre, false);
}

void StructureModelBuilder::AddSample(std::uint16_t code, const std::vector<Stroke>& strokes, const Box& ink,
                                      std::int32_t size, std::int32_t centre, bool inLine) {
    if (!std::binary_search(codes_.begin(), codes_.end(), code)) return;
    auto& stats = statistics_[code];
    const double s = std::max(1, size);
    const auto profile = QuantisedGapProfile(strokes, static_cast<int>(s));
    for (int k = 0; k < 6; ++k)
        stats.profileCounts[static_cast<std::size_t>(k)]
                           [static_cast<std::size_t>(profile[static_cast<std::size_t>(k)])] += 1;
    const double qw = std::trunc(10.0 * (ink.right - ink.left + 1) / s);
    const double qh = std::trunc(10.0 * (ink.bottom - ink.top + 1) / s);
    stats.size.Add(qw, qh);
    if (!inLine) return;
    stats.lineSize.Add(qw, qh);
    stats.position.Add(static_cast<float>((ink.bottom - centre) / s), static_cast<float>((ink.top - centre) / s));
}

CharacterStructureTables StructureModelBuilder::StructureTables() const {
    // What all characters show: the share of every gap value per slot, and the spread of the size
    // around each character's own mean (within-character covariance xx, xy, yy).
    std::array<std::array<double, 11>, 6> pooledProfile{};
    std::array<double, 3> withinSize{};
    double sizeSamples = 0;
    for (const auto& [code, stats] : statistics_) {
        for (int k = 0; k < 6; ++k)
            for (int v = 0; v <= 10; ++v)
                pooledProfile[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] +=
                    stats.profileCounts[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)];
        const auto cov = stats.size.Covariance();
        for (int i = 0; i < 3; ++i)
            withinSize[static_cast<std::size_t>(i)] += stats.size.count * cov[static_cast<std::size_t>(i)];
        sizeSamples += stats.size.count;
    }
    for (auto& slot : pooledProfile) {
        double total = 0;
        for (double c : slot) total += c;
        for (double& c : slot) c = total > 0 ? c / total : 1.0 / 11;
    }
    if (sizeSamples > 0)
        for (double& c : withinSize) c /= sizeSamples;

    CharacterStructureTables tables;
    tables.gapProfiles.resize(kStructureIndexCount);
    tables.sizeModels.resize(kStructureIndexCount);
    for (const auto& [code, stats] : statistics_) {
        const auto index = static_cast<std::size_t>(SjisToStructureIndex(code));
        GapProfile profile{};
        for (int k = 0; k < 6; ++k) {
            const auto& counts = stats.profileCounts[static_cast<std::size_t>(k)];
            const auto& pooled = pooledProfile[static_cast<std::size_t>(k)];
            double total = 0;
            for (double c : counts) total += c;
            for (int v = 0; v <= 10; ++v) {
                const auto u = static_cast<std::size_t>(v);
                const double p = (counts[u] + kProfilePriorWeight * pooled[u] + kProfileFloor) /
                                 (total + kProfilePriorWeight + 11 * kProfileFloor);
                profile[static_cast<std::size_t>(k * 11 + v)] =
                    static_cast<std::uint8_t>(std::min(255L, std::lround(-10 * kGapCostShare * std::log(p))));
            }
        }
        tables.gapProfiles[index] = profile;
        const auto mean = stats.size.Mean();
        auto cov = stats.size.Covariance();
        const double n = stats.size.count;
        for (int i = 0; i < 3; ++i)
            cov[static_cast<std::size_t>(i)] =
                (n * cov[static_cast<std::size_t>(i)] + kSizePriorWeight * withinSize[static_cast<std::size_t>(i)]) /
                (n + kSizePriorWeight);
        const char32_t kana = KanaOf(code);
        const bool sizeTellsFormsApart = kana != 0 && HasSmallOrLargeForm(kana);
        const double floor = sizeTellsFormsApart ? kSmallOrLargeKanaSizeDeviationFloor : kSizeDeviationFloor;
        double sw = std::max(floor, std::sqrt(std::max(0.0, cov[0])));
        double sh = std::max(floor, std::sqrt(std::max(0.0, cov[2])));
        const double rho = std::clamp(cov[1] / (sw * sh), -kMaxCorrelation, kMaxCorrelation);
        if (code >= kFirstKanjiCode) {
            sw *= kKanjiSizeSpreadFactor;
            sh *= kKanjiSizeSpreadFactor;
        } else if (kana != 0 && !sizeTellsFormsApart) {
            sw *= kKanaSizeSpreadFactor;
            sh *= kKanaSizeSpreadFactor;
        }
        tables.sizeModels[index] = SizeModel{
            static_cast<std::int32_t>(std::lround(mean[0] * 1000)),
            static_cast<std::int32_t>(std::lround(mean[1] * 1000)), static_cast<std::int32_t>(std::lround(sw * 1000)),
            static_cast<std::int32_t>(std::lround(sh * 1000)), static_cast<std::int32_t>(std::lround(rho * 1000))};
    }
    return tables;
}

namespace {

// The pooled shape of a class without samples of its own.
PlaneGaussian PooledGaussian(const Moments2& pool, const PositionPools& pools) {
    return FitGaussian(pool, pools.all, 0, kPositionVarianceFloor);
}

// A character's own placement, drawn toward its pool.
PlaneGaussian CharacterGaussian(std::uint16_t code, const Moments2& position, const PositionPools& pools) {
    return FitGaussian(position, code < kFirstKanjiCode ? pools.symbols : pools.kanji, kPositionPriorWeight,
                       kPositionVarianceFloor);
}

// The engine's fall-back classes hold pooled shapes: where the next class is one of them, it is
// appended before any character's class.
void ReserveFallbacks(const PositionPools& pools, std::vector<PlaneGaussian>& gaussians) {
    while (true) {
        const int next = static_cast<int>(gaussians.size());
        if (next == kSymbolFallbackPositionClass)
            gaussians.push_back(PooledGaussian(pools.symbols, pools));
        else if (next == kGeneralFallbackPositionClass)
            gaussians.push_back(PooledGaussian(pools.kanji, pools));
        else
            break;
    }
}

// The tabulated classes in order: those a character claimed hold its Gaussian, the others (and
// the symbol fall-back) the pooled symbol shape.
std::vector<PlaneGaussian> TabledGaussians(const PositionPools& pools, const std::map<int, PlaneGaussian>& claimed) {
    std::vector<PlaneGaussian> gaussians;
    for (int p = 0; p < kTabledPositionClasses; ++p) {
        const auto it = claimed.find(p);
        gaussians.push_back(p != kSymbolFallbackPositionClass && it != claimed.end()
                                ? it->second
                                : PooledGaussian(pools.symbols, pools));
    }
    return gaussians;
}

// Classes up to the general fall-back exist whether or not a character took them.
void FillToGeneralFallback(const PositionPools& pools, std::vector<PlaneGaussian>& gaussians) {
    while (static_cast<int>(gaussians.size()) <= kGeneralFallbackPositionClass) {
        ReserveFallbacks(pools, gaussians);
        if (static_cast<int>(gaussians.size()) <= kGeneralFallbackPositionClass)
            gaussians.push_back(PooledGaussian(pools.all, pools));
    }
}

}  // namespace

CharacterPositionTables StructureModelBuilder::PositionTables() const {
    const PositionPools pools = PoolPositions();
    CharacterPositionTables tables;
    tables.positionClasses.assign(kModelIndexCount, -1);
    std::vector<std::uint16_t> later;
    const std::map<int, PlaneGaussian> claimed = ClaimTabledClasses(pools, tables.positionClasses, later);
    tables.gaussians = TabledGaussians(pools, claimed);
    NumberAfterTabledClasses(pools, later, tables.positionClasses, tables.gaussians);
    FillToGeneralFallback(pools, tables.gaussians);
    return tables;
}

PositionPools StructureModelBuilder::PoolPositions() const {
    PositionPools pools;
    for (const auto& [code, stats] : statistics_) {
        (code < kFirstKanjiCode ? pools.symbols : pools.kanji).Add(stats.position);
        pools.all.Add(stats.position);
    }
    if (pools.symbols.count == 0) pools.symbols = pools.all;
    if (pools.kanji.count == 0) pools.kanji = pools.all;
    return pools;
}

double StructureModelBuilder::MedianLineExtent() const {
    std::vector<double> extents;
    for (const auto& [code, stats] : statistics_) {
        if (stats.lineSize.count == 0) continue;
        const auto e = stats.lineSize.Mean();
        extents.push_back(std::max(e[0], e[1]));
    }
    if (extents.empty()) extents.push_back(1.0);
    std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2), extents.end());
    return std::max(1.0, extents[extents.size() / 2]);
}

std::map<int, PlaneGaussian> StructureModelBuilder::ClaimTabledClasses(const PositionPools& pools,
                                                                       std::vector<std::int16_t>& positionClasses,
                                                                       std::vector<std::uint16_t>& later) const {
    // The engine tells one-character recognition what a class expects of size and placement, so
    // a character takes the class whose expectations its samples agree with.
    const double medianExtent = MedianLineExtent();
    std::map<int, PlaneGaussian> claimed;
    std::vector<bool> taken(static_cast<std::size_t>(kTabledPositionClasses), false);
    taken[kSymbolFallbackPositionClass] = true;
    // Kana claim the tabulated classes first (children write them most); a full-size character
    // placed in the middle needs none, since the engine expects just that of a character above
    // 0x8153 without a tabulated class.
    std::vector<std::uint16_t> order;
    for (const auto code : codes_)
        if (code >= kFirstKana && code <= kLastKana) order.push_back(code);
    for (const auto code : codes_)
        if (code < kFirstKana || code > kLastKana) order.push_back(code);
    for (const auto code : order) {
        const auto it = statistics_.find(code);
        if (it == statistics_.end() || SjisToModelIndex(code) >= kModelIndexCount) continue;
        const auto wanted = MeasuredClass(it->second.lineSize, it->second.position, medianExtent);
        // Without samples in lines nothing is known of its placement: the engine's default.
        if (code >= kFirstKanjiCode || IsFullSizeKana(code) || it->second.lineSize.count == 0 ||
            (code > kLastSymbolFallbackCode && wanted.sizeClass == 2 && wanted.verticalClass == 1)) {
            later.push_back(code);
            continue;
        }
        int chosen = -1, sameSize = -1;
        for (int p = 0; p < kTabledPositionClasses && chosen < 0; ++p) {
            const auto& t = TabledClasses()[static_cast<std::size_t>(p)];
            if (taken[static_cast<std::size_t>(p)] || t.sizeClass != wanted.sizeClass) continue;
            if (sameSize < 0) sameSize = p;
            if (t.verticalClass == wanted.verticalClass) chosen = p;
        }
        if (chosen < 0) chosen = sameSize;
        if (chosen < 0) {
            later.push_back(code);
            continue;
        }
        taken[static_cast<std::size_t>(chosen)] = true;
        positionClasses[static_cast<std::size_t>(SjisToModelIndex(code))] = static_cast<std::int16_t>(chosen);
        claimed[chosen] = CharacterGaussian(code, it->second.position, pools);
    }
    return claimed;
}

void StructureModelBuilder::NumberAfterTabledClasses(const PositionPools& pools, const std::vector<std::uint16_t>& later,
                                                     std::vector<std::int16_t>& positionClasses,
                                                     std::vector<PlaneGaussian>& gaussians) const {
    std::vector<std::uint16_t> sorted = later;
    std::sort(sorted.begin(), sorted.end());
    for (const auto code : sorted) {
        ReserveFallbacks(pools, gaussians);
        positionClasses[static_cast<std::size_t>(SjisToModelIndex(code))] = static_cast<std::int16_t>(gaussians.size());
        gaussians.push_back(CharacterGaussian(code, statistics_.at(code).position, pools));
    }
}

}  // namespace velmora::linemodels
