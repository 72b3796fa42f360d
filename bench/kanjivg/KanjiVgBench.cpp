/*
 * Times the KanjiVG reader at two scales: loading every character that the data folder lists, and
 * parsing and flattening one stroke path held in memory.
 */
#include "kanjivg/KanjiVgReader.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadEveryCharacter(benchmark::State& state) {
    const auto codePoints = velmora::kanjivg::ListCodePoints(VELMORA_KANJIVG_DIR);
    // Summing the points of every load gives the results a use, so the compiler cannot drop the
    // work.
    std::size_t points = 0;
    for (auto _ : state) {
        for (const char32_t c : codePoints) {
            const auto character = velmora::kanjivg::LoadCharacter(VELMORA_KANJIVG_DIR, c);
            for (const auto& stroke : character.strokes) points += stroke.points.size();
        }
    }
    benchmark::DoNotOptimize(points);
    state.counters["characters"] = static_cast<double>(codePoints.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * codePoints.size()));
}
BENCHMARK(BM_LoadEveryCharacter)->Unit(benchmark::kMillisecond);

void BM_ParseStrokePath(benchmark::State& state) {
    const char* d = "M35,16.5c0.25,1.75,0.25,4.25-0.88,6.8C28.91,35.01,22.37,46.02,10.5,60.29";
    for (auto _ : state) {
        const auto subpaths = velmora::kanjivg::ParseSvgPath(d);
        // The path has a single move command, so subpath 0 is the whole stroke.
        benchmark::DoNotOptimize(velmora::kanjivg::FlattenSubpath(subpaths[0], velmora::kanjivg::kFlatteningTolerance));
    }
}
BENCHMARK(BM_ParseStrokePath);

}  // namespace
