#include "SmallFormSeparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "SmallKana.h"

namespace velmora::report {

namespace {

constexpr int kPlaceFeatures = 3;  // width, top, bottom
using Features = std::array<double, kPlaceFeatures>;

// Values along one axis, each marked small (true) or large; the best share a threshold puts on
// the right side when the small form lies below it.
double BestThresholdShare(std::vector<std::pair<double, bool>> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    int largeAbove = 0;
    for (const auto& v : values) largeAbove += !v.second;
    int smallBelow = 0;
    int best = largeAbove;  // threshold below every value
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].second)
            ++smallBelow;
        else
            --largeAbove;
        // Equal values cannot be split: only a threshold between two values counts.
        if (i + 1 < values.size() && values[i + 1].first == values[i].first) continue;
        best = std::max(best, smallBelow + largeAbove);
    }
    return static_cast<double>(best) / static_cast<double>(values.size());
}

// Solves (a + ridge) x = b by Gaussian elimination with partial pivoting.
Features Solve(std::array<Features, kPlaceFeatures> a, Features b) {
    for (int i = 0; i < kPlaceFeatures; ++i) a[i][i] += 1e-9;
    for (int col = 0; col < kPlaceFeatures; ++col) {
        int pivot = col;
        for (int r = col + 1; r < kPlaceFeatures; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        if (a[col][col] == 0) continue;
        for (int r = col + 1; r < kPlaceFeatures; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < kPlaceFeatures; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    Features x{};
    for (int r = kPlaceFeatures - 1; r >= 0; --r) {
        double sum = b[r];
        for (int c = r + 1; c < kPlaceFeatures; ++c) sum -= a[r][c] * x[c];
        x[r] = a[r][r] == 0 ? 0 : sum / a[r][r];
    }
    return x;
}

struct Measured {
    int sizeTenths = 0;  // width plus height, each in whole tenths of the character size
    Features place{};    // width, top and bottom against the box's centre, in character sizes
    bool small = false;
};

double DiscriminantShare(const std::vector<Measured>& inks) {
    Features mean[2] = {};
    int count[2] = {};
    for (const auto& m : inks) {
        ++count[m.small];
        for (int k = 0; k < kPlaceFeatures; ++k) mean[m.small][k] += m.place[k];
    }
    for (int s = 0; s < 2; ++s)
        for (double& v : mean[s]) v /= std::max(1, count[s]);
    std::array<Features, kPlaceFeatures> scatter{};
    for (const auto& m : inks)
        for (int i = 0; i < kPlaceFeatures; ++i)
            for (int j = 0; j < kPlaceFeatures; ++j)
                scatter[i][j] += (m.place[i] - mean[m.small][i]) * (m.place[j] - mean[m.small][j]);
    Features towardLarge{};
    for (int k = 0; k < kPlaceFeatures; ++k) towardLarge[k] = mean[0][k] - mean[1][k];
    const Features w = Solve(scatter, towardLarge);
    std::vector<std::pair<double, bool>> projected;
    for (const auto& m : inks) {
        double p = 0;
        for (int k = 0; k < kPlaceFeatures; ++k) p += w[k] * m.place[k];
        projected.push_back({p, m.small});
    }
    return BestThresholdShare(std::move(projected));
}

}  // namespace

std::vector<FormSeparation> SeparateSmallForms(const std::vector<BoxedInk>& inks, const Box& writingBox) {
    // Measured against the box: its shorter side and its vertical centre.
    const double size =
        std::max(1, std::min(writingBox.right - writingBox.left + 1, writingBox.bottom - writingBox.top + 1));
    const double centre = (writingBox.top + writingBox.bottom) / 2;
    std::vector<FormSeparation> rows;
    for (std::size_t i = 0; i + 1 < modelbuilder::kSmallAndLargeKana.size(); i += 2) {
        const char32_t small = modelbuilder::kSmallAndLargeKana[i], large = modelbuilder::kSmallAndLargeKana[i + 1];
        std::vector<Measured> measured;
        bool seen[2] = {};
        for (const auto& ink : inks) {
            if (ink.truth != small && ink.truth != large) continue;
            const Box& b = ink.ink;
            Measured m;
            m.small = ink.truth == small;
            seen[m.small] = true;
            const double width = b.right - b.left + 1, height = b.bottom - b.top + 1;
            m.sizeTenths = static_cast<int>(10 * width / size) + static_cast<int>(10 * height / size);
            m.place = {width / size, (b.top - centre) / size, (b.bottom - centre) / size};
            measured.push_back(m);
        }
        if (!seen[0] || !seen[1]) continue;
        std::vector<std::pair<double, bool>> sizes;
        for (const auto& m : measured) sizes.push_back({static_cast<double>(m.sizeTenths), m.small});
        rows.push_back({small, large, static_cast<int>(measured.size()), BestThresholdShare(std::move(sizes)),
                        DiscriminantShare(measured)});
    }
    return rows;
}

}  // namespace velmora::report
