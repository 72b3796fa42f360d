/*
 * Scores candidate codes against the ink of their strokes. StructureScores measures the ink once
 * (blank runs per third of each axis, extent in tenths of the character size, bottom and top
 * relative to the line centre) and then looks up a gap profile, a size model and a position
 * Gaussian for each code. The expected size and position classes come instead from two built-in
 * tables, expanded from runs at compile time and indexed by the position class read from the file.
 * A failed load leaves the file tables empty, so the public methods test failed_ before any
 * lookup.
 */
#include "LatticeManager/CharacterStructureModel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Common/EngineException.h"
#include "LatticeManager/CharacterModelIndex.h"

namespace velmora {
namespace {

constexpr int kBinCount = 3;
// Stands in for a code whose own structure index has no gap profile.
constexpr std::int32_t kDefaultStructureIndex = 4397;
constexpr int kDefaultPositionClassKanji = 3344;
constexpr int kDefaultPositionClassOther = 20;
constexpr std::uint16_t kFirstKanjiCode = 0x889F;
constexpr std::uint16_t kLastSymbolFallbackCode = 0x8153;

struct Run {
    std::int8_t value;
    int count;
};

// The expected size class (0, 1, 2) and vertical position (-1, 0, 1) of each position class
// 0 ... 379, as runs in class order.
constexpr Run kSizeClassRuns[] = {
    {0, 5},  {1, 2}, {2, 2},  {1, 1}, {2, 2},  {1, 1}, {2, 1},  {1, 2}, {2, 1}, {1, 2},  {2, 7}, {1, 1},  {0, 4},
    {2, 12}, {1, 2}, {2, 3},  {1, 1}, {2, 13}, {0, 2}, {2, 59}, {1, 1}, {2, 1}, {1, 1},  {2, 1}, {1, 1},  {2, 7},
    {1, 3},  {2, 2}, {1, 2},  {2, 1}, {1, 4},  {2, 1}, {1, 2},  {2, 1}, {1, 1}, {2, 1},  {1, 1}, {2, 1},  {1, 1},
    {2, 1},  {1, 1}, {2, 25}, {1, 1}, {2, 31}, {1, 1}, {2, 1},  {1, 1}, {2, 1}, {1, 1},  {2, 6}, {1, 1},  {2, 5},
    {1, 1},  {2, 1}, {1, 1},  {2, 1}, {1, 1},  {2, 1}, {1, 1},  {2, 1}, {1, 1}, {2, 25}, {1, 1}, {2, 31}, {1, 1},
    {2, 1},  {1, 1}, {2, 1},  {1, 1}, {2, 6},  {1, 1}, {2, 6},  {1, 2}, {2, 62}};
constexpr Run kVerticalPositionRuns[] = {
    {-1, 4}, {0, 1},  {-1, 2}, {0, 2},  {1, 2},  {-1, 1}, {0, 15}, {1, 4},  {0, 12}, {1, 1},  {-1, 1}, {1, 1},  {-1, 1},
    {0, 15}, {1, 2},  {0, 74}, {-1, 1}, {0, 10}, {-1, 1}, {0, 1},  {-1, 1}, {0, 1},  {-1, 1}, {0, 1},  {-1, 1}, {0, 1},
    {-1, 1}, {0, 25}, {-1, 1}, {0, 31}, {-1, 1}, {0, 1},  {-1, 1}, {0, 1},  {-1, 1}, {0, 6},  {-1, 1}, {0, 5},  {-1, 1},
    {0, 1},  {-1, 1}, {0, 1},  {-1, 1}, {0, 1},  {-1, 1}, {0, 1},  {-1, 1}, {0, 25}, {-1, 1}, {0, 8},  {-1, 1}, {0, 11},
    {-1, 1}, {0, 10}, {-1, 1}, {0, 1},  {-1, 1}, {0, 1},  {-1, 2}, {0, 5},  {-1, 1}, {0, 6},  {-1, 1}, {0, 63}};
constexpr int kTabledClassCount = 380;

template <std::size_t N>
constexpr std::array<std::int8_t, kTabledClassCount> Expand(const Run (&runs)[N]) {
    // Runs are laid end to end: {0, 5}, {1, 2} fills classes 0 to 4 with 0 and classes 5 and 6
    // with 1. A changed count therefore shifts every later class.
    std::array<std::int8_t, kTabledClassCount> table{};
    int at = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i) table[at++] = run.value;
    return table;
}
template <std::size_t N>
constexpr int RunTotal(const Run (&runs)[N]) {
    int total = 0;
    for (const Run& run : runs) total += run.count;
    return total;
}
// Expand starts from zeros, so a short total would silently leave the last classes at 0.
static_assert(RunTotal(kSizeClassRuns) == kTabledClassCount);
static_assert(RunTotal(kVerticalPositionRuns) == kTabledClassCount);
constexpr auto kSizeClassTable = Expand(kSizeClassRuns);
constexpr auto kVerticalPositionTable = Expand(kVerticalPositionRuns);

// For each of the three bins of an axis, the longest run of unmarked cells inside [low, high]
// whose midpoint falls in the bin; extents are the strokes' spans on that axis.
std::array<int, kBinCount> GapBins(const std::vector<std::pair<int, int>>& extents, int low, int high) {
    // Needs low <= high. StructureScores passes the edges of the united ink box, so the first and
    // last cells are marked and only inner gaps occur.
    const int width = high - low + 1;
    std::vector<bool> marked(static_cast<std::size_t>(width), false);
    for (const auto& [from, to] : extents)
        for (int v = std::max(from, low); v <= std::min(to, high); ++v) marked[v - low] = true;
    std::array<int, kBinCount> bins{};
    int gap = 0;
    for (int e = 0; e < width; ++e) {
        if (!marked[e]) {
            ++gap;
            continue;
        }
        if (gap > 0) {
            // The gap is placed by its midpoint. With width 30 and cells 10 to 15 blank, it closes
            // at e = 16 with gap 6: (16 - 3) / 30 * 3 = 1.3, so bin 1 keeps 6 unless it already
            // holds more.
            const double position = static_cast<double>(e - gap / 2) / width * kBinCount;
            const int bin = std::min(kBinCount - 1, static_cast<int>(position));
            bins[bin] = std::max(bins[bin], gap);
        }
        gap = 0;
    }
    return bins;
}

double SizeScore(const SizeModel& model, int qw, int qh) {
    // Model values are thousandths of the units of qw and qh, so a mean of 8500 is 8.5 tenths, or
    // 85% of the character size.
    const double mw = model[0] / 1000.0, mh = model[1] / 1000.0;
    const double sw = model[2] / 1000.0, sh = model[3] / 1000.0, rho = model[4] / 1000.0;
    // A degenerate model (no spread, perfect correlation) has no density: the fit counts as worst.
    if (sw <= 0 || sh <= 0 || rho * rho >= 1) return kLowestModelScore;
    const double dx = qw - mw, dy = qh - mh;
    // 6.28318, not a more precise 2 pi: the trained models were made with it.
    const double q = dx * dx / (sw * sw) + dy * dy / (sh * sh) - 2 * rho * dx * dy / (sw * sh);
    const double density = std::exp(-q / (2 * (1 - rho * rho))) / (6.28318 * sw * sh * std::sqrt(1 - rho * rho));
    // The test comes before the logarithm, so a density that underflows to 0 never reaches it.
    // ln(1e-10) is about -23.03, hence scores drop from there straight to -25.5.
    return density > 1e-10 ? std::log(density) : kLowestModelScore;
}

// ln(1/11) plus the log density of the class's Gaussian, raised to the lowest score; a Gaussian
// without a density scores lowest.
double PositionScore(const PlaneGaussian& g, float p0, float p1) {
    const std::optional<double> density =
        LogDensity(g, static_cast<double>(p0) - g.means[0], static_cast<double>(p1) - g.means[1]);
    if (!density) return kLowestModelScore;
    // ln(1/11) is about -2.40, so log densities below about -23.10 end at the floor.
    return std::max(std::log(1.0 / 11) + *density, kLowestModelScore);
}

}  // namespace

CharacterStructureModel::CharacterStructureModel(const std::string& structurePath, const std::string& positionPath) {
    try {
        structure_ = ReadCharacterStructureFile(structurePath);
        position_ = ReadCharacterPositionFile(positionPath);
        // Reached only after both reads return; a throw from either leaves the initial true in
        // place. Exceptions other than ModelFileError leave the constructor.
        failed_ = false;
    } catch (const ModelFileError& error) {
        loadFailure_ = error.what();
        structure_ = {};
        position_ = {};
    }
}

CharacterStructureModel::CharacterStructureModel(CharacterStructureTables structure, CharacterPositionTables position)
    : structure_(std::move(structure)), position_(std::move(position)), failed_(false) {
    // Lookups index these three vectors without a bounds check, so other lengths are refused here.
    // The number of Gaussians is left open because StructureScores checks it for each class.
    if (structure_.gapProfiles.size() != static_cast<std::size_t>(kStructureIndexCount) ||
        structure_.sizeModels.size() != static_cast<std::size_t>(kStructureIndexCount) ||
        position_.positionClasses.size() != static_cast<std::size_t>(kModelIndexCount))
        failed_ = true;
}

int CharacterStructureModel::PositionClassOf(std::uint16_t code) const {
    // Code 0x82A0, for example, gives index 300 + 189 + 96 = 585. The entry found there may itself
    // be negative, which callers treat as having no class. The tables must be loaded, since an
    // empty vector would be indexed otherwise.
    const std::int32_t index = SjisToModelIndex(code);
    if (index >= kModelIndexCount) return -1;
    return position_.positionClasses[index];
}

int CharacterStructureModel::ExpectedSizeClass(std::uint16_t code) const {
    // failed_ must be tested before PositionClassOf touches the table. Codes from 0x889F up, and
    // those without a model index, count as full size.
    if (failed_ || code >= kFirstKanjiCode || SjisToModelIndex(code) >= kModelIndexCount) return 2;
    const int positionClass = PositionClassOf(code);
    // Classes beyond the built-in table are treated like characters without a class.
    if (positionClass < 0 || positionClass >= kTabledClassCount) return code > kLastSymbolFallbackCode ? 2 : 1;
    const int value = kSizeClassTable[positionClass];
    return value == 1 || value == 2 ? value : 0;
}

int CharacterStructureModel::ExpectedPositionClass(std::uint16_t code) const {
    if (failed_ || code >= kFirstKanjiCode) return 1;
    const int positionClass = PositionClassOf(code);
    if (positionClass < 0 || positionClass >= kTabledClassCount) return 1;
    const int value = kVerticalPositionTable[positionClass];
    // Shifts the table's -1, 0, 1 to 0, 1, 2; the fallbacks above return the middle value.
    return value == -1 ? 0 : value == 0 ? 1 : 2;
}

void CharacterStructureModel::StructureScores(const Stroke* strokes, int strokeCount, int characterSize, int lineCentre,
                                              const std::uint16_t* codes, double* out, int count) const {
    Box ink = Box::Empty();
    std::vector<std::pair<int, int>> columns, rows;
    for (int i = 0; i < strokeCount; ++i) {
        const Box& b = strokes[i].boundingBox;
        // Inverted boxes are left out of both the ink box and the span lists, so these describe
        // the same strokes. If none remains, every candidate scores neutral.
        if (b.right < b.left || b.bottom < b.top) continue;
        ink.Unite(b);
        columns.emplace_back(b.left, b.right);
        rows.emplace_back(b.top, b.bottom);
    }
    const bool hasInk = !columns.empty() && !failed_;
    // The floor of 1 prevents division by zero, and the double type keeps the divisions below from
    // truncating early.
    const double size = std::max(1, characterSize);

    int quantised[2 * kBinCount] = {};
    int qw = 0, qh = 0;
    float p0 = 0, p1 = 0;
    if (hasInk) {
        const auto xBins = GapBins(columns, ink.left, ink.right);
        const auto yBins = GapBins(rows, ink.top, ink.bottom);
        for (int k = 0; k < 2 * kBinCount; ++k) {
            const int value = k < kBinCount ? xBins[k] : yBins[k - kBinCount];
            // Level 0 is kept for no gap at all; real gaps take 1 to 10. With size 50, a gap of 6
            // gives 2.2, so level 2, and gaps of 45 or more give 10.
            quantised[k] = value == 0 ? 0 : std::min(10, static_cast<int>(10.0 * value / size + 1));
        }
        // Truncated to whole tenths: width 43 at size 50 gives 8.6, so 8.
        qw = static_cast<int>(10.0 * (ink.right - ink.left + 1) / size);
        qh = static_cast<int>(10.0 * (ink.bottom - ink.top + 1) / size);
        // Bottom first, then top, the order in which PositionScore subtracts the two means. Ink
        // from 80 to 120 around centre 100 at size 50 gives 0.4 and -0.4.
        p0 = static_cast<float>((ink.bottom - lineCentre) / size);
        p1 = static_cast<float>((ink.top - lineCentre) / size);
    }

    for (int c = 0; c < count; ++c) {
        double* s = out + 3 * c;
        const std::uint16_t code = codes[c];
        if (!hasInk || code >= 0xF040) {
            s[0] = s[1] = s[2] = kNeutralModelScore;
            continue;
        }
        std::int32_t index = SjisToStructureIndex(code);
        // Replacing the index also switches the size model below to the default's, even if the
        // code has one of its own.
        if (!structure_.gapProfiles[index]) index = kDefaultStructureIndex;
        if (const auto& profile = structure_.gapProfiles[index]) {
            int sum = 0;
            // The profile holds one block of 11 levels per bin, three column bins before three row
            // bins: bin 4 at level 2 reads entry 46. A sum of 37 becomes a score of -3.7.
            for (int k = 0; k < 2 * kBinCount; ++k) sum += (*profile)[k * 11 + quantised[k]];
            s[0] = -sum / 10.0;
        } else {
            s[0] = kNeutralModelScore;
        }
        const auto& sizeModel = structure_.sizeModels[index];
        s[1] = sizeModel ? SizeScore(*sizeModel, qw, qh) : kNeutralModelScore;

        int positionClass = PositionClassOf(code);
        // A code without a model index, such as one with lead byte 0xEB, borrows the class of
        // entry 0 instead of keeping -1. If that entry is negative too, the next test still
        // replaces it.
        if (SjisToModelIndex(code) >= kModelIndexCount) positionClass = position_.positionClasses[0];
        if (positionClass < 0)
            positionClass = code > kLastSymbolFallbackCode ? kDefaultPositionClassKanji : kDefaultPositionClassOther;
        // A fallback class that the file does not hold scores as unknown.
        s[2] = positionClass < static_cast<int>(position_.gaussians.size())
                   ? PositionScore(position_.gaussians[positionClass], p0, p1)
                   : kNeutralModelScore;
    }
}

}  // namespace velmora
