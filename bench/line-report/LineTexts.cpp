/*
 * Chooses the texts a report draws and reads the command line options that steer the choice.
 * PickLineTexts sorts the drawable words into buckets by length, then for each length draws kana
 * words, kanji compounds and joined phrases, in that order. All draws come from one random source,
 * so the same words, request and seed give the same texts, while a change in the order or number
 * of draws changes the texts that follow. Callers parse the options first, then run
 * CheckLineTextOptions, since the two lengths may arrive in either order.
 */
#include "LineTexts.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterCategories.h"
#include "NumericOptions.h"

namespace velmora::report {

namespace {

using linemodels::WeightedWord;

constexpr int kMaxPhrasePiece = 4;  // longest word joined into a phrase
constexpr double kParticleChance = 0.7;
constexpr int kPhraseAttempts = 200;  // per phrase, before the length is given up
// Case and binding particles that follow a noun, as Shift-JIS codes: は が を に で と の も へ.
constexpr std::uint16_t kParticles[] = {0x82CD, 0x82AA, 0x82F0, 0x82C9, 0x82C5, 0x82C6, 0x82CC, 0x82E0, 0x82D6};

// Words of one length with their cumulative weights, for weighted picks by binary search.
struct WeightedBucket {
    // Borrowed pointers: the word list given to PickLineTexts must outlive the buckets.
    std::vector<const WeightedWord*> words;
    std::vector<double> cumulative;

    void Add(const WeightedWord* word) {
        words.push_back(word);
        // Negative weights count as zero, which keeps the sums from falling; the binary search in
        // Pick relies on that order.
        cumulative.push_back((cumulative.empty() ? 0.0 : cumulative.back()) + std::max(word->weight, 0.0));
    }
    // Weights 1, 0, 3 give the sums 1, 1, 4: a target of 0.5 picks the first word and a target of
    // 1.0 the third, so the word of weight zero is passed over. The cap on the index covers a
    // target that rounds up to the full sum. Null means that the bucket has no word with a
    // positive weight.
    const WeightedWord* Pick(modelbuilder::DeterministicRandom& random) const {
        if (words.empty() || cumulative.back() <= 0) return nullptr;
        const double target = random.Uniform() * cumulative.back();
        const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), target);
        return words[static_cast<std::size_t>(std::min<std::ptrdiff_t>(it - cumulative.begin(), words.size() - 1))];
    }
};

bool IsLetterCode(std::uint16_t code) { return IsKanaCode(code) || IsKanjiCode(code); }

bool AllOf(const std::vector<std::uint16_t>& codes, bool (*test)(std::uint16_t)) {
    return std::all_of(codes.begin(), codes.end(), test);
}

// Distinct texts of one bucket: a pick already taken is drawn again, up to a bound.
void PickDistinct(const WeightedBucket& bucket, TextKind kind, int count, modelbuilder::DeterministicRandom& random,
                  std::vector<LineText>& out) {
    std::set<std::vector<std::uint16_t>> taken;
    // A bucket may hold fewer distinct words than asked for, so the loop gives up after 20 draws
    // per wanted text; for a count of 3 that is 60 draws.
    for (int attempt = 0; static_cast<int>(taken.size()) < count && attempt < 20 * count; ++attempt) {
        const WeightedWord* word = bucket.Pick(random);
        if (!word) return;
        if (taken.insert(word->codes).second) out.push_back({kind, word->codes});
    }
}

}  // namespace

std::string TextKindName(TextKind kind) {
    switch (kind) {
        case TextKind::KanaWord:
            return "kana words";
        case TextKind::KanjiCompound:
            return "kanji compounds";
        case TextKind::Phrase:
            return "phrases";
    }
    return "?";
}

// Hiragana, katakana and the prolonged sound mark. Kana iteration marks are outside these ranges,
// so a word such as いすゞ is no kana word here, although PadCanAnswer accepts it.
bool IsKanaCode(std::uint16_t code) {
    return (code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
}

bool IsKanjiCode(std::uint16_t code) { return code >= 0x889F && code < 0xF040; }

bool PadCanAnswer(const std::vector<std::uint16_t>& codes) {
    const auto admitted = [](std::uint16_t code) {
        for (const int category : {velmora::kHiragana, velmora::kJis1Kanji})
            for (const velmora::CodeRange& range : velmora::CategoryRanges(category))
                if (code >= range.first && code <= range.last) return true;
        return false;
    };
    return std::all_of(codes.begin(), codes.end(), admitted);
}

std::vector<LineText> PickLineTexts(const std::vector<WeightedWord>& words, const std::set<std::uint16_t>& drawable,
                                    const TextRequest& request, modelbuilder::DeterministicRandom& random) {
    std::map<int, WeightedBucket> kana, kanji, pieces;
    std::set<std::vector<std::uint16_t>> listed;
    for (const WeightedWord& word : words) {
        const auto& codes = word.codes;
        if (codes.empty() ||
            !std::all_of(codes.begin(), codes.end(), [&](std::uint16_t c) { return drawable.count(c) > 0; }))
            continue;
        // Only drawable entries need listing, because phrases are built from drawable codes and
        // could not equal any other entry.
        listed.insert(codes);
        const int length = static_cast<int>(codes.size());
        // A word can enter two maps: いぬ serves as a kana word and as a phrase piece, 学校 as a
        // compound and as a piece. A single kanji such as 川 is a piece only.
        if (AllOf(codes, IsKanaCode)) kana[length].Add(&word);
        if (length >= 2 && AllOf(codes, IsKanjiCode)) kanji[length].Add(&word);
        // Phrases join words of letters; the lists' symbols (、 ・ ．) would make them punctuation runs.
        if (length <= kMaxPhrasePiece && AllOf(codes, IsLetterCode)) pieces[length].Add(&word);
    }
    std::vector<std::uint16_t> particles;
    for (const std::uint16_t p : kParticles)
        if (drawable.count(p)) particles.push_back(p);

    std::vector<LineText> texts;
    for (int length = request.minLength; length <= request.maxLength; ++length) {
        PickDistinct(kana[length], TextKind::KanaWord, request.perLengthAndKind, random, texts);
        PickDistinct(kanji[length], TextKind::KanjiCompound, request.perLengthAndKind, random, texts);
        // Phrases: words of up to four characters, each but the last followed by a particle now
        // and then, cut to the length; a phrase that happens to be a listed entry is drawn again.
        std::set<std::vector<std::uint16_t>> taken;
        // Failed and repeated phrases use up attempts as well. At length 1 no phrase can come out,
        // since its one piece is itself a listed entry.
        for (int attempt = 0; static_cast<int>(taken.size()) < request.perLengthAndKind && attempt < kPhraseAttempts;
             ++attempt) {
            std::vector<std::uint16_t> codes;
            bool afterWord = false;
            while (static_cast<int>(codes.size()) < length) {
                // The flag keeps a phrase from opening with a particle and from holding two
                // particles in a row; a particle may still fill the last place.
                if (afterWord && !particles.empty() && random.Chance(kParticleChance)) {
                    codes.push_back(particles[static_cast<std::size_t>(
                        random.UniformInt(0, static_cast<int>(particles.size()) - 1))]);
                    afterWord = false;
                    continue;
                }
                // At least 1 inside this loop, so the range for the draw is valid, and a piece no
                // longer than this cannot overshoot the phrase. With 4 of 6 characters placed, the
                // next piece has 1 or 2.
                const int remaining = length - static_cast<int>(codes.size());
                const int pieceLength = random.UniformInt(1, std::min(kMaxPhrasePiece, remaining));
                const WeightedWord* piece = pieces[pieceLength].Pick(random);
                // No piece of this length can be picked; the phrase stays short and the length
                // check below discards it.
                if (!piece) break;
                codes.insert(codes.end(), piece->codes.begin(), piece->codes.end());
                afterWord = true;
            }
            if (static_cast<int>(codes.size()) != length || listed.count(codes)) continue;
            // The set stores its own copy first, so the codes can then be moved into the result.
            if (taken.insert(codes).second) texts.push_back({TextKind::Phrase, std::move(codes)});
        }
    }
    return texts;
}

// The value is fetched only inside a matching branch, so an argument that belongs to the caller is
// turned down without consuming what follows it.
bool ParseLineTextOption(const std::string& arg, const std::function<std::string()>& value, LineTextOptions& options) {
    if (arg == "--classes") {
        const std::string name = value();
        const auto set = modelbuilder::ClassSetNamed(name);
        if (!set) throw std::invalid_argument("unknown class set " + name);
        options.classSet = *set;
    } else if (arg == "--per-length") {
        options.texts.perLengthAndKind = modelbuilder::ParseCount(value(), arg);
    } else if (arg == "--min-length") {
        // Raised to at least 1, so 0 is taken as 1; the maximum is left as given and compared
        // later.
        options.texts.minLength = std::max(1, modelbuilder::ParseCount(value(), arg));
    } else if (arg == "--max-length") {
        options.texts.maxLength = modelbuilder::ParseCount(value(), arg);
    } else if (arg == "--seed") {
        options.seed = modelbuilder::ParseSeed(value(), arg);
    } else if (arg == "--kanjivg") {
        options.kanjivgDir = value();
    } else if (arg == "--ipadic") {
        options.ipadicDir = value();
    } else {
        return false;
    }
    return true;
}

void CheckLineTextOptions(const LineTextOptions& options) {
    if (options.texts.maxLength < options.texts.minLength)
        throw std::invalid_argument("--max-length is below --min-length");
}

}  // namespace velmora::report
