/*
 * Turns dictionary CSV files into weighted Shift-JIS words. ReadIpadicWords decodes each file to
 * UTF-8, cuts it at line feeds and passes the lines to ParseIpadicEntry, which yields one or two
 * written forms and two part-of-speech flags. ParticlePhrases needs the complete entry list,
 * because it ranks the particles of all files before joining them to nouns. The entries' own forms
 * are moved into the result last.
 */
#include "IpadicWords.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "Common/FileIO.h"
#include "platform/core/TextEncoding.h"

namespace velmora::linemodels {

namespace {

// The fields are views into the line, whose text must outlive them. Quotes have no special meaning
// and empty fields are kept, so "a,,b" gives three.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

bool HasKanji(std::string_view utf8) {
    // The repetition mark 々 (0x3005) counts too, although it lies outside the ideograph range.
    for (const char32_t c : platform::DecodeUtf8(utf8))
        if ((c >= 0x4E00 && c <= 0x9FFF) || c == 0x3005) return true;
    return false;
}

std::string KatakanaToHiragana(std::string_view utf8) {
    std::string out;
    for (char32_t c : platform::DecodeUtf8(utf8)) {
        // Hiragana lie 0x60 below their katakana: ア 0x30A2 becomes あ 0x3042. The long-vowel mark ー
        // (0x30FC) is past the range and stays.
        if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;
        out += platform::EncodeUtf8(c);
    }
    return out;
}

std::string EucJpToUtf8(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("EUC-JP conversion is not available");
    // Twice the input is enough, as a two-byte EUC-JP character takes at most three bytes in
    // UTF-8.
    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data()));
    std::size_t inLeft = bytes.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1)) continue;
        // iconv has moved in and inLeft up to the offending byte, so skipping one byte lets the
        // loop resume there. Other errors, such as a full output buffer, are raised.
        if (errno != EILSEQ && errno != EINVAL) {
            iconv_close(cd);
            throw std::runtime_error(name + ": EUC-JP conversion failed");
        }
        // An undecodable byte is dropped; its line then fails to parse or loses that character.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

// Twelve fields are required because the reading at index 11 is used. A returned entry has at
// least one form, which ParticlePhrases relies on when it calls front(); that first form is the
// reading if the surface has no codes.
std::optional<IpadicEntry> ParseIpadicEntry(std::string_view line, const IpadicWeighting& weighting) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fields = SplitFields(line);
    if (fields.size() < 12 || fields[0].empty()) return std::nullopt;
    double cost = 0;
    try {
        cost = std::stod(std::string(fields[3]));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // With the default settings cost 3000 gives exp(-3), about 0.050, while cost -6716 is raised
    // to 1000 and gives exp(-1), about 0.368.
    double weight = std::exp(-std::max(cost, weighting.minimumCost) / weighting.costScale);
    if (fields[5] == "固有名詞") weight *= weighting.properNounFactor;
    IpadicEntry entry;
    if (auto codes = WordCodes(fields[0]); !codes.empty()) entry.forms.push_back({std::move(codes), weight});
    if (HasKanji(fields[0]) && fields[11] != "*") {
        if (auto codes = WordCodes(KatakanaToHiragana(fields[11])); !codes.empty())
            entry.forms.push_back({std::move(codes), weight});
    }
    if (entry.forms.empty()) return std::nullopt;
    entry.commonNoun = fields[4] == "名詞" && fields[5] != "固有名詞" && fields[5] != "数" && fields[5] != "接尾" &&
                       fields[5] != "非自立";
    entry.phraseParticle =
        fields[4] == "助詞" && (fields[5] == "格助詞" || fields[5] == "係助詞" || fields[5] == "副助詞");
    return entry;
}

std::vector<WeightedWord> ParseIpadicLine(std::string_view line, const IpadicWeighting& weighting) {
    auto entry = ParseIpadicEntry(line, weighting);
    return entry ? std::move(entry->forms) : std::vector<WeightedWord>{};
}

std::vector<WeightedWord> ParticlePhrases(const std::vector<IpadicEntry>& entries, const IpadicWeighting& weighting) {
    std::vector<const WeightedWord*> particles;
    for (const auto& e : entries)
        if (e.phraseParticle) particles.push_back(&e.forms.front());
    // Heaviest first; equal weights keep the list order, so the choice is the same on every run.
    std::stable_sort(particles.begin(), particles.end(), [](auto* a, auto* b) { return a->weight > b->weight; });
    if (particles.size() > static_cast<std::size_t>(std::max(0, weighting.phraseParticles)))
        particles.resize(static_cast<std::size_t>(std::max(0, weighting.phraseParticles)));
    double total = 0;
    for (auto* p : particles) total += p->weight;
    std::vector<WeightedWord> phrases;
    // Without particles, or with weights that all underflow to 0, there is nothing to share out;
    // this also guards the division below.
    if (total <= 0) return phrases;
    for (const auto& e : entries) {
        if (!e.commonNoun) continue;
        for (const auto& form : e.forms)
            for (auto* p : particles) {
                // The particles' shares add up to 1. A noun of weight 0.2 with share 0.5 and
                // particles of 0.3 and 0.1 gives phrases of 0.075 and 0.025, together half the
                // noun's weight.
                WeightedWord phrase{form.codes, form.weight * weighting.phraseShare * p->weight / total};
                phrase.codes.insert(phrase.codes.end(), p->codes.begin(), p->codes.end());
                phrases.push_back(std::move(phrase));
            }
    }
    return phrases;
}

std::vector<WeightedWord> ReadIpadicWords(const std::string& directory, const IpadicWeighting& weighting) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".csv") files.push_back(it->path());
    // The scan reports errors through the code and does not throw, so a missing folder also ends
    // here.
    if (files.empty()) throw std::runtime_error(directory + ": no word lists (install mecab-ipadic)");
    // Directory order is unspecified; sorting fixes the entry order that decides between particles
    // of equal weight.
    std::sort(files.begin(), files.end());
    std::vector<IpadicEntry> entries;
    for (const auto& file : files) {
        const auto bytes = ReadWholeFile(file.string());
        if (!bytes) throw std::runtime_error(file.string() + ": cannot be read");
        const auto text = EucJpToUtf8(*bytes, file.string());
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (auto entry = ParseIpadicEntry(std::string_view(text).substr(start, end - start), weighting))
                entries.push_back(std::move(*entry));
            start = end + 1;
        }
    }
    // Has to run before the loop below, which moves the forms out of the entries.
    auto words = ParticlePhrases(entries, weighting);
    for (auto& e : entries)
        for (auto& w : e.forms) words.push_back(std::move(w));
    return words;
}

// Gives one "name:size" line per file without reading contents; a missing folder gives an empty
// string, not an exception.
std::string IpadicListing(const std::string& directory) {
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".csv") continue;
        std::error_code sizeError;
        entries.push_back(it->path().filename().string() + ":" + std::to_string(it->file_size(sizeError)));
    }
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const auto& e : entries) listing += e + "\n";
    return listing;
}

}  // namespace velmora::linemodels
