/*
 * Seeds a Mersenne Twister through MixSeed and shapes its 32-bit words into uniform, integer and
 * normal values. All draws share the engine's state, and the redrawing loops use a varying number
 * of words.
 */
#include "DeterministicRandom.h"

#include <cmath>
#include <numbers>

namespace velmora::modelbuilder {

std::uint64_t MixSeed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

DeterministicRandom::DeterministicRandom(std::uint64_t seed)
    : engine_(static_cast<std::uint32_t>(MixSeed(seed) >> 32)) {}

DeterministicRandom DeterministicRandom::ForStream(std::uint64_t seed, std::uint64_t key1, std::uint64_t key2) {
    // The keys enter in different ways, so swapping them leads to a different seed instead of
    // cancelling out.
    return DeterministicRandom(MixSeed(MixSeed(seed) ^ MixSeed(key1 * 0x100000001B3ull) ^ (key2 << 1)));
}

double DeterministicRandom::Uniform() {
    const std::uint64_t high = NextWord() >> 5;  // 27 bits
    const std::uint64_t low = NextWord() >> 6;   // 26 bits
    // 27 and 26 bits fill the 53-bit precision of a double; the largest result is 1 - 2^-53, so 1
    // is never returned.
    return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

int DeterministicRandom::UniformInt(int low, int high) {
    if (high <= low) return low;
    const std::uint32_t range = static_cast<std::uint32_t>(high - low) + 1u;
    // For a range of 10 the limit is 4294967290, and the few words from there up are redrawn.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % range;  // rejection keeps it unbiased
    std::uint32_t word;
    do {
        word = NextWord();
    } while (word >= limit);
    return low + static_cast<int>(word % range);
}

double DeterministicRandom::Normal() {
    double u1;
    // Zero is redrawn because its logarithm is infinite.
    do {
        u1 = Uniform();
    } while (u1 <= 0.0);
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

double DeterministicRandom::TruncatedNormal(double deviation, double limit) {
    double value;
    // Redrawing, unlike clamping, does not pile values up at the limit. A deviation of 0 still
    // uses up draws.
    do {
        value = Normal();
    } while (std::fabs(value) > limit);
    return value * deviation;
}

}  // namespace velmora::modelbuilder
