// Text-line segmentation and character segmentation of synthetic rows of two-stroke characters,
// by the number of characters in the ink.
#include <benchmark/benchmark.h>

#include <vector>

#include "LatticeManager/Segmentation/CharacterSegmenter.h"
#include "LatticeManager/Segmentation/TextLineSet.h"

namespace {

using namespace velmora;
using namespace velmora::segmentation;

// Rows of ten characters, 100 units tall, sampled every 4 units like mouse input.
InkSet Handwriting(int characters) {
    InkSet ink;
    auto line = [&](int x0, int y0, int x1, int y1) {
        Stroke stroke;
        // Gives 26 points with both ends included. Multiplying before dividing keeps the integer
        // steps exact: a length of 100 gives 4 × i.
        for (int i = 0; i <= 25; ++i) stroke.points.push_back({x0 + (x1 - x0) * i / 25, y0 + (y1 - y0) * i / 25});
        ink.strokes.push_back(std::move(stroke));
    };
    for (int c = 0; c < characters; ++c) {
        // Characters are 100 wide and 140 apart, leaving gaps of 40, and the rows leave 100
        // between them. Character 12 starts at x = 380, y = 300.
        const int x = 100 + (c % 10) * 140, y = 100 + (c / 10) * 200;
        line(x, y + 50, x + 100, y + 50);
        line(x + 50, y, x + 50, y + 100);
    }
    return ink;
}

GapClassifierModel SmallModel() {
    GapClassifierModel model;
    model.mean.assign(kGapFeatureCount, 0.0);
    model.scale.assign(kGapFeatureCount, 100.0);
    model.gamma = 1.0;
    // Fills 40 support vectors with a repeatable pattern from -1 to 1 and alternating weights; the
    // model gives the classifier work to do, not meaningful cuts.
    for (int r = 0; r < 40; ++r) {
        float v[kGapFeatureCount];
        for (int k = 0; k < kGapFeatureCount; ++k) v[k] = static_cast<float>((r * 7 + k * 3) % 11) / 5.0f - 1.0f;
        AddSupportVector(model, v, r % 2 ? 0.5 : -0.5);
    }
    return model;
}

void BM_TextLines(benchmark::State& state) {
    const InkSet ink = Handwriting(static_cast<int>(state.range(0)));
    std::vector<int> counts;
    std::vector<CPoint2D> points;
    for (const auto& s : ink.strokes) {
        counts.push_back(static_cast<int>(s.points.size()));
        // The constructor takes all strokes' points in one flat array, divided by counts, with y
        // turned over.
        for (const auto& p : s.points) points.emplace_back(p.x, -p.y);
    }
    for (auto _ : state) {
        // The line set is built anew in each pass, so its construction is part of the time
        // measured; preparing the ink is not.
        CTxtLnSet lines(static_cast<int>(counts.size()), counts.data(), points.data());
        benchmark::DoNotOptimize(lines.GetLineCount());
    }
}
BENCHMARK(BM_TextLines)->Arg(10)->Arg(40)->Arg(100);

void BM_CharacterSegmentation(benchmark::State& state) {
    const InkSet ink = Handwriting(static_cast<int>(state.range(0)));
    CharacterSegmenter segmenter(SmallModel());
    for (auto _ : state) {
        // Segment writes its result into the ink, so every pass needs an unsegmented copy; the
        // time for copying is included.
        InkSet copy = ink;
        segmenter.Segment(copy);
        benchmark::DoNotOptimize(copy.strokes.back().cutKind);
    }
}
BENCHMARK(BM_CharacterSegmentation)->Arg(10)->Arg(40)->Arg(100);

}  // namespace
