#include "ContextStatistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/core/TextEncoding.h"

namespace velmora::linemodels {

namespace {

constexpr std::uint16_t kFirstUserDefinedCode = 0xF040;
constexpr const char* kReferenceWords[] = {"ｏｒ", "文部省"};
// Share of the unigram mass spread evenly over the known characters, so that none has a zero.
constexpr double kUnigramFloorShare = 1e-3;

using Counts = std::unordered_map<std::uint64_t, double>;

std::uint64_t Key2(std::uint16_t b, std::uint16_t c) { return (static_cast<std::uint64_t>(b) << 16) | c; }
std::uint64_t Key3(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    return (static_cast<std::uint64_t>(a) << 32) | Key2(b, c);
}

// Weighted occurrences and distinct followers of every history.
struct History {
    double total = 0;
    double types = 0;
};

struct NGramCounts {
    std::map<std::uint16_t, double> unigrams, initialUnigrams;
    Counts bigrams, initialBigrams, trigrams;
    std::unordered_map<std::uint64_t, History> bigramHistories, initialHistories, trigramHistories;
    History initialHistory;
    double unigramTotal = 0;

    void Add(const WeightedWord& word) {
        const auto& c = word.codes;
        const double w = word.weight;
        for (std::size_t i = 0; i < c.size(); ++i) {
            unigrams[c[i]] += w;
            unigramTotal += w;
        }
        Count(initialUnigrams, c[0], w, initialHistory);
        if (c.size() >= 2) Count(initialBigrams, Key2(c[0], c[1]), w, initialHistories[c[0]]);
        for (std::size_t i = 1; i < c.size(); ++i) Count(bigrams, Key2(c[i - 1], c[i]), w, bigramHistories[c[i - 1]]);
        for (std::size_t i = 2; i < c.size(); ++i)
            Count(trigrams, Key3(c[i - 2], c[i - 1], c[i]), w, trigramHistories[Key2(c[i - 2], c[i - 1])]);
    }

    template <typename Map, typename K>
    static void Count(Map& counts, K key, double w, History& history) {
        auto [it, inserted] = counts.try_emplace(key, 0.0);
        it->second += w;
        history.total += w;
        if (inserted) history.types += 1;
    }
};

// Witten-Bell interpolation of a history's own estimate with the lower order's.
double Interpolate(double count, const History& h, double lower) {
    if (h.total <= 0) return lower;
    const double lambda = h.total / (h.total + h.types);
    return lambda * count / h.total + (1 - lambda) * lower;
}

// The log of the share that interpolation leaves to the lower order, averaged over the
// occurrences of the histories. The engine falls back from an unknown trigram to the pair's value
// and from an unknown pair to the character's unigram as they stand; a continuation the words
// never show is only that share as likely, so the lower orders are stored with it. Without it an
// unseen pair such as ー方 scored as high as the character alone, and the context could not tell
// 一方 from ー方.
template <typename Histories>
double MeanLogBackoffShare(const Histories& histories) {
    double sum = 0, occurrences = 0;
    for (const auto& [key, h] : histories) {
        if (h.total <= 0) continue;
        sum += h.total * std::log(h.types / (h.total + h.types));
        occurrences += h.total;
    }
    return occurrences > 0 ? sum / occurrences : 0.0;
}

template <typename T>
T Lookup(const std::unordered_map<std::uint64_t, T>& map, std::uint64_t key) {
    const auto it = map.find(key);
    return it == map.end() ? T{} : it->second;
}

struct Quantiser {
    double low = 0, high = 0;
    std::size_t levels = 0;

    Quantiser(const std::vector<double>& values, std::size_t levelCount) : levels(levelCount) {
        if (values.empty()) return;
        low = *std::min_element(values.begin(), values.end());
        high = *std::max_element(values.begin(), values.end());
    }
    double Step() const { return high > low ? (high - low) / static_cast<double>(levels - 1) : 0.0; }
    std::size_t Index(double v) const {
        if (Step() == 0) return 0;
        return static_cast<std::size_t>(
            std::clamp<long>(std::lround((v - low) / Step()), 0, static_cast<long>(levels - 1)));
    }
    void Fill(std::vector<float>& table) const {
        for (std::size_t i = 0; i < levels; ++i) table[i] = static_cast<float>(low + Step() * static_cast<double>(i));
    }
};

std::uint16_t CharacterCode(char32_t c) {
    // Word lists repeat a few thousand characters hundreds of thousands of times: remember each
    // conversion (0 = no usable code). The builder converts on one thread.
    static std::unordered_map<char32_t, std::uint16_t> known;
    if (const auto it = known.find(c); it != known.end()) return it->second;
    const auto sjis = platform::Utf8ToCp932(platform::EncodeUtf8(c));
    std::uint16_t code = 0;
    if (sjis.size() == 2)
        code = static_cast<std::uint16_t>((static_cast<unsigned char>(sjis[0]) << 8) |
                                          static_cast<unsigned char>(sjis[1]));
    if (code < 0x8140 || code >= kFirstUserDefinedCode) code = 0;
    known.emplace(c, code);
    return code;
}

}  // namespace

std::vector<std::uint16_t> WordCodes(std::string_view utf8) {
    std::vector<std::uint16_t> codes;
    for (const char32_t c : platform::DecodeUtf8(utf8)) {
        const auto code = CharacterCode(c);
        if (code == 0) return {};
        codes.push_back(code);
    }
    return codes;
}

void ContextStatistics::AddWord(const WeightedWord& word) {
    if (word.codes.empty() || !(word.weight > 0)) return;
    words_.push_back(word);
}

ContextDictionaryTables ContextStatistics::BuildTables() const {
    double weightSum = 0;
    for (const auto& w : words_) weightSum += w.weight;
    const double meanWeight = words_.empty() ? 1.0 : weightSum / static_cast<double>(words_.size());

    // Weights are rescaled to a mean of one, so that weighted counts and the numbers of distinct
    // followers in the Witten-Bell weights are on the same scale.
    NGramCounts n;
    for (const char* reference : kReferenceWords) n.Add({WordCodes(reference), 1.0});
    for (const auto& w : words_) n.Add({w.codes, w.weight / meanWeight});

    const double vocabulary = static_cast<double>(n.unigrams.size());
    const double floor = kUnigramFloorShare * n.unigramTotal / vocabulary;
    std::map<std::uint16_t, double> unigram;
    for (const auto& [c, count] : n.unigrams)
        unigram[c] = (count + floor) / (n.unigramTotal * (1 + kUnigramFloorShare));
    const auto bigramProbability = [&](std::uint16_t b, std::uint16_t c) {
        return Interpolate(Lookup(n.bigrams, Key2(b, c)), Lookup(n.bigramHistories, b), unigram.at(c));
    };

    // Every level-2 pair: the pairs seen inside words or at their start.
    std::vector<std::uint64_t> pairs;
    for (const auto& [key, count] : n.bigrams) pairs.push_back(key);
    for (const auto& [key, count] : n.initialBigrams)
        if (!n.bigrams.count(key)) pairs.push_back(key);
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::uint64_t> triples;
    for (const auto& [key, count] : n.trigrams) triples.push_back(key);
    std::sort(triples.begin(), triples.end());

    // The inner pair value is read only when the trigram is unknown, the unigram only when the
    // pair is (the initial values have no fallback of their own).
    const double pairFallback = MeanLogBackoffShare(n.trigramHistories);
    const double unigramFallback = MeanLogBackoffShare(n.bigramHistories);
    std::vector<double> inner(pairs.size()), initial(pairs.size()), bigramValues;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto b = static_cast<std::uint16_t>(pairs[i] >> 16), c = static_cast<std::uint16_t>(pairs[i]);
        const double p = bigramProbability(b, c);
        inner[i] = std::log(p) + pairFallback;
        initial[i] = std::log(Interpolate(Lookup(n.initialBigrams, pairs[i]), Lookup(n.initialHistories, b), p));
        bigramValues.push_back(inner[i]);
        bigramValues.push_back(initial[i]);
    }
    std::vector<double> trigramValues(triples.size());
    for (std::size_t i = 0; i < triples.size(); ++i) {
        const auto a = static_cast<std::uint16_t>(triples[i] >> 32), b = static_cast<std::uint16_t>(triples[i] >> 16),
                   c = static_cast<std::uint16_t>(triples[i]);
        trigramValues[i] = std::log(
            Interpolate(n.trigrams.at(triples[i]), Lookup(n.trigramHistories, Key2(a, b)), bigramProbability(b, c)));
    }
    const Quantiser bigramQuantiser(bigramValues, kBigramTableSize);
    const Quantiser trigramQuantiser(trigramValues, kTrigramTableSize);

    ContextDictionaryTables t;
    bigramQuantiser.Fill(t.bigramTable);
    trigramQuantiser.Fill(t.trigramTable);
    std::size_t pair = 0, triple = 0;
    for (const auto& [a, probability] : unigram) {
        t.level1Codes.push_back(a);
        t.unigrams.push_back(static_cast<float>(std::log(probability) + unigramFallback));
        const auto initialCount = n.initialUnigrams.count(a) ? n.initialUnigrams.at(a) : 0.0;
        t.initialUnigrams.push_back(
            static_cast<float>(std::log(Interpolate(initialCount, n.initialHistory, probability))));
        t.level1ChildStarts.push_back(static_cast<std::int32_t>(t.level2Codes.size()));
        const std::size_t firstPair = pair;
        for (; pair < pairs.size() && (pairs[pair] >> 16) == a; ++pair) {
            const auto b = static_cast<std::uint16_t>(pairs[pair]);
            t.level2Codes.push_back(b);
            t.level2InnerBigrams.push_back(static_cast<std::uint16_t>(bigramQuantiser.Index(inner[pair])));
            t.level2InitialBigrams.push_back(static_cast<std::uint16_t>(bigramQuantiser.Index(initial[pair])));
            t.level2ChildStarts.push_back(static_cast<std::int32_t>(t.level3Codes.size()));
            // Every trigram's first two codes were counted as a pair, so the sorted triples
            // run in step with the sorted pairs.
            const std::size_t firstTriple = triple;
            for (; triple < triples.size() && (triples[triple] >> 16) == Key2(a, b); ++triple) {
                t.level3Codes.push_back(static_cast<std::uint16_t>(triples[triple]));
                t.level3Values.push_back(static_cast<std::uint8_t>(trigramQuantiser.Index(trigramValues[triple])));
            }
            if (triple - firstTriple > 0x7FFF) throw std::length_error("too many trigrams behind one pair");
            t.level2ChildCounts.push_back(static_cast<std::int16_t>(triple - firstTriple));
        }
        if (pair - firstPair > 0x7FFF) throw std::length_error("too many bigrams behind one character");
        t.level1ChildCounts.push_back(static_cast<std::int16_t>(pair - firstPair));
    }
    if (t.level1Codes.size() > 0x7FFF) throw std::length_error("too many characters for the dictionary");
    return t;
}

}  // namespace velmora::linemodels
