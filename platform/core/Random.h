#pragma once
// The C library generator as the modules use it: seeded from the calendar clock, and the
// standard random shuffle drawn from it, so that a given seed gives the same order every time.
#include <cstdlib>
#include <iterator>
#include <utility>

namespace velmora::platform {

// srand(time(nullptr)), or srand of the seed source's value when one is set.
void SeedRandom();

// Where SeedRandom takes its seed: tests set a source of their own to get a known order and to
// see when a module seeds. nullptr gives back the calendar clock.
using SeedSource = unsigned (*)();
void SetSeedSource(SeedSource source);

// The classic random shuffle: for every position i after the first, swap it with a position
// drawn as first + rand() % (i - first + 1).
template <typename RandomIt>
void RandomShuffle(RandomIt first, RandomIt last) {
    if (first == last) return;
    for (RandomIt i = first + 1; i != last; ++i) {
        const auto span = static_cast<long long>(i - first) + 1;
        const RandomIt j = first + static_cast<std::ptrdiff_t>(std::rand() % span);
        if (i != j) std::iter_swap(i, j);
    }
}

}  // namespace velmora::platform
