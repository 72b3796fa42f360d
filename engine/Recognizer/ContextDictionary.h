#pragma once
// Character trigram, bigram and unigram log-probabilities over Shift-JIS codes, answering the
// lattice search with the log-probability of a character given the one or two before it.
// An empty dictionary (never loaded) scores 0 for everything, so the context term vanishes.
#include <cstdint>
#include <span>
#include <string>

#include "Recognizer/ContextDictionaryTables.h"

namespace velmora {

// Values for characters the dictionary knows nothing about.
constexpr double kUserDefinedLogProbability = -0.5;  // codes from 0xF040 up
constexpr double kUnknownInitialLogProbability = -18.42;
constexpr double kUnknownLogProbability = -20.73;
constexpr std::uint16_t kFirstUserDefinedCode = 0xF040;

class ContextDictionary {
public:
    // The lookups of ln P(c | a b) that depend only on the two characters before c. The lattice
    // search scores every candidate of a node after the same pairs, so it finds them once.
    struct Prefix {
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        int pair = -1;    // FindBigram(a, b), looked up only when a != 0
        int second = -1;  // FindFirst(b)
    };

    ContextDictionary() = default;
    // Loads "<path>.mmf" (see Load) and takes the default values for registered words from it.
    explicit ContextDictionary(const std::string& path);

    // Reads "<path>.mmf" and keeps path for later reloads. Raises ContextException when the image
    // cannot be opened and ModelFileError when it is truncated or inconsistent; the dictionary is
    // unchanged then.
    void Load(const std::string& path);

    bool IsLoaded() const { return loaded_; }
    const std::string& Path() const { return path_; }
    const ContextDictionaryTables& Tables() const { return tables_; }
    std::uint16_t DefaultInnerBigram() const { return defaultInnerBigram_; }
    std::uint16_t DefaultInitialBigram() const { return defaultInitialBigram_; }
    std::uint8_t DefaultTrigramValue() const { return defaultTrigramValue_; }

    // ln P(c | a b); a = 0 and b = 0 mean "no character before" (start of a text).
    double LogProbability(std::uint16_t a, std::uint16_t b, std::uint16_t c) const;
    Prefix PreparePrefix(std::uint16_t a, std::uint16_t b) const;
    // The same value as LogProbability(prefix.a, prefix.b, c); first must be FindFirst(c).
    double LogProbability(const Prefix& prefix, std::uint16_t c, int first) const;
    double TransitionScore(std::uint16_t b, std::uint16_t c) const;

    // Registers a Shift-JIS word: its trigrams, with two empty codes after its last character, get
    // the default values.
    void AddWord(const char* sjisWord);
    // Reloads the image and keeps only the first characters named in sjisText (with everything
    // below them); an empty text keeps the full dictionary. Earlier additions are discarded.
    void RestrictToCharacters(const char* sjisText);
    // Writes the dictionary in its exchange layout; raises ContextException when the file cannot
    // be written. Nothing happens when the dictionary is not loaded.
    void Write(const std::string& path) const;

    // Index of code in the sorted run, or -1.
    static int FindCode(std::uint16_t code, std::span<const std::uint16_t> run);
    // Index at which code keeps the run ascending. Meeting the code itself means the run is not
    // sorted: "ContextError" is reported and the position found is used.
    static int InsertPosition(std::uint16_t code, std::span<const std::uint16_t> run);
    int FindFirst(std::uint16_t a) const;
    int FindBigram(std::uint16_t a, std::uint16_t b) const;
    int FindTrigram(std::uint16_t a, std::uint16_t b, std::uint16_t c) const;
    void InsertTrigram(std::uint16_t a, std::uint16_t b, std::uint16_t c);

private:
    void TakeDefaults();
    // Index of the bigram (first's code, b) or of the trigram (bigram's codes, c); -1 when the
    // dictionary does not hold it or the parent index is -1.
    int BigramAfter(int first, std::uint16_t b) const;
    int TrigramAfter(int bigram, std::uint16_t c) const;

    ContextDictionaryTables tables_;
    std::uint16_t defaultInnerBigram_ = 0;
    std::uint16_t defaultInitialBigram_ = 0;
    std::uint8_t defaultTrigramValue_ = 0;
    std::string path_;
    bool loaded_ = false;
};

}  // namespace velmora
