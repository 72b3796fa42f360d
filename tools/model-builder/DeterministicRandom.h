#pragma once
// A random source whose sequence is the same on every platform and compiler: std::mt19937 is
// specified bit for bit, the std distributions are not, so the distributions here are our own.
#include <cstdint>
#include <random>

namespace velmora::modelbuilder {

class DeterministicRandom {
public:
    explicit DeterministicRandom(std::uint64_t seed);

    // A generator for one independent stream (a class, a sample) derived from this seed and keys,
    // so that adding or removing classes does not shift the samples of the others.
    static DeterministicRandom ForStream(std::uint64_t seed, std::uint64_t key1, std::uint64_t key2 = 0);

    std::uint32_t NextWord() { return static_cast<std::uint32_t>(engine_()); }
    // Uniform in [0, 1) with 53 random bits.
    double Uniform();
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
    // Uniform integer in [low, high] (inclusive), without modulo bias.
    int UniformInt(int low, int high);
    // Standard normal by the Box-Muller transform (one value per call; the second is dropped so
    // that the sequence does not depend on call history beyond the engine state).
    double Normal();
    double Normal(double mean, double deviation) { return mean + deviation * Normal(); }
    // Normal, redrawn until inside [-limit, limit] standard deviations.
    double TruncatedNormal(double deviation, double limit = 2.5);
    bool Chance(double probability) { return Uniform() < probability; }

private:
    std::mt19937 engine_;
};

// SplitMix64: mixes seeds and keys into well-spread 64-bit values.
std::uint64_t MixSeed(std::uint64_t value);

}  // namespace velmora::modelbuilder
