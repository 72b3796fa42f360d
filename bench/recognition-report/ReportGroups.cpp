/*
 * Turns a report tool's command-line choices into groups of characters and the pen writing that
 * recognizers are measured on. A SampleChoice is filled through TakeOption first; Groups then
 * filters the model's class list, and Samples or MouseSamples writes the characters of those
 * groups. Both end in one shared loop, which asks a drawing source for a character's strokes and
 * hands them to the generator it was given. Each sample refers to its group by position, so the
 * group list passed in must keep its order for as long as the samples are used.
 */
#include "ReportGroups.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>

#include "FontGlyphs.h"
#include "GlyphStrokeMatch.h"
#include "ModelStrokes.h"
#include "NumericOptions.h"
#include "PlacementSpread.h"
#include "PickerCharacters.h"
#include "SampleSynthesizer.h"
#include "SmallKana.h"
#include "kanjivg/KanjiVgReader.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

using modelbuilder::CharacterClass;

// Both ends count as inside, so a range is given by its first and last code.
bool InSjisRange(const CharacterClass& k, std::uint16_t first, std::uint16_t last) {
    return k.sjis >= first && k.sjis <= last;
}

// Kana apart from the basic ones, which children learn first.
constexpr std::u32string_view kVoicedKana =
    U"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽゔガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ";
constexpr std::u32string_view kObsoleteKana = U"ゐゑヰヱ";  // in no group

bool IsOneOf(const CharacterClass& k, std::u32string_view set) {
    return set.find(k.codePoint) != std::u32string_view::npos;
}

// The kanji of school grades 1 to 6: every picker list after the hiragana one.
std::set<char32_t> SchoolGradeKanji() {
    std::set<char32_t> kanji;
    for (std::size_t i = 1; i < modules::kPickerLists.size(); ++i)
        for (const char32_t c : platform::DecodeUtf8(modules::kPickerLists[i].characters)) kanji.insert(c);
    return kanji;
}

// Takes the elements at size * i / limit: 10 characters with a limit of 4 give the positions 0, 2,
// 5 and 7. The early return leaves only lists longer than the limit, so no position comes up
// twice. A limit of zero or less keeps the whole list.
std::vector<CharacterClass> Spread(const std::vector<CharacterClass>& all, int limit) {
    if (limit <= 0 || all.size() <= static_cast<std::size_t>(limit)) return all;
    std::vector<CharacterClass> kept;
    for (int i = 0; i < limit; ++i)
        kept.push_back(all[all.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(limit)]);
    return kept;
}

}  // namespace

std::vector<ReportGroup> MakeReportGroups(const std::vector<CharacterClass>& classes, int limitPerGroup) {
    const std::set<char32_t> school = SchoolGradeKanji();
    // The two Shift-JIS runs are the hiragana and the katakana; both kana tests below use them, so
    // one voiced or small group holds both scripts.
    const auto isKana = [](const CharacterClass& k) {
        return InSjisRange(k, 0x829F, 0x82F1) || InSjisRange(k, 0x8340, 0x8396);
    };
    // Leaves out the small, voiced and obsolete forms, so a basic kana group shares no character
    // with the voiced or the small one. The script is not tested here: the two basic groups add
    // their own range.
    const auto isBasic = [](const CharacterClass& k) {
        return !modelbuilder::IsSmallKana(k.codePoint) && !IsOneOf(k, kVoicedKana) && !IsOneOf(k, kObsoleteKana);
    };
    // The order of this table fixes the group numbers stored in the samples and the order of the
    // report's rows. Groups may overlap: a school-grade kanji whose code lies in 0x889F to 0x9872
    // enters both kanji groups, and is sampled and counted in each. The tests hold references to
    // the locals above, so they must not outlive this call.
    const std::pair<std::string, std::function<bool(const CharacterClass&)>> members[] = {
        {"basic hiragana", [&](const CharacterClass& k) { return InSjisRange(k, 0x829F, 0x82F1) && isBasic(k); }},
        {"dakuten and handakuten kana", [&](const CharacterClass& k) { return isKana(k) && IsOneOf(k, kVoicedKana); }},
        {"small kana", [&](const CharacterClass& k) { return isKana(k) && modelbuilder::IsSmallKana(k.codePoint); }},
        {"basic katakana", [&](const CharacterClass& k) { return InSjisRange(k, 0x8340, 0x8396) && isBasic(k); }},
        {"school-grade kanji", [&](const CharacterClass& k) { return school.count(k.codePoint) > 0; }},
        {"JIS level-1 kanji", [](const CharacterClass& k) { return InSjisRange(k, 0x889F, 0x9872); }},
    };
    std::vector<ReportGroup> groups;
    for (const auto& [name, isMember] : members) {
        std::vector<CharacterClass> characters;
        for (const CharacterClass& k : classes)
            if (isMember(k)) characters.push_back(k);
        // A group without members is still added, which keeps the numbers of the later groups
        // fixed.
        groups.push_back({name, Spread(characters, limitPerGroup)});
    }
    return groups;
}

bool SpillsOutOfBox(const modelbuilder::PenCharacter& pen) {
    for (const auto& stroke : pen.strokes) {
        // An empty stroke has no mean, and its size would be a zero divisor below.
        if (stroke.empty()) continue;
        std::int64_t sumX = 0, sumY = 0;
        for (const auto& p : stroke) {
            sumX += p.x;
            sumY += p.y;
        }
        const auto n = static_cast<std::int64_t>(stroke.size());
        // Integer division drops the fraction toward zero, which matters at the edges: four points
        // with an x sum of -3 give 0 and stay inside, while a sum of -4 gives -1 and spills. In a
        // box of 100 pixels a mean of 99.75 becomes 99, the last position inside.
        const std::int64_t x = sumX / n, y = sumY / n;
        if (x < 0 || y < 0 || x > pen.boxSize - 1 || y > pen.boxSize - 1) return true;
    }
    return false;
}

namespace {

// The drawing a sample is written over: KanjiVG's, or with a font the font's glyph (in KanjiVG's
// stroke order where the glyph matches its strokes, else in the traced skeleton's order).
class SampleDrawings {
public:
    SampleDrawings(const std::string& kanjivgDir, const std::string& font, bool matchedOnly)
        : kanjivgDir_(kanjivgDir), matchedOnly_(matchedOnly) {
        // Without a font glyphs_ stays null, and Strokes takes that as the sign to return
        // KanjiVG's drawing.
        if (font.empty()) return;
        const auto& fonts = modelbuilder::TrainingFonts();
        const auto it = std::ranges::find_if(fonts, [&](const auto& f) { return f.name == font; });
        if (it == fonts.end()) throw std::invalid_argument("unknown font " + font);
        glyphs_ = std::make_unique<modelbuilder::FontGlyphs>(*it, modelbuilder::KanjiVgFittingBounds(kanjivgDir));
    }

    // Raises kanjivg::KanjiVgError when KanjiVG's drawing cannot be read; empty when the font
    // lacks the glyph, or under matchedOnly when the glyph does not match.
    modelbuilder::StrokeSet Strokes(const CharacterClass& k) const {
        // KanjiVG's drawing is loaded even when a font is used, because the glyph is matched
        // against it. A character with an unreadable drawing is therefore passed over with a font
        // as well.
        modelbuilder::StrokeSet strokes = modelbuilder::LoadModelStrokes(kanjivgDir_, k);
        if (!glyphs_) return strokes;
        const modelbuilder::StrokeSet glyph = glyphs_->Strokes(k.codePoint);
        const modelbuilder::StrokeSet matched = modelbuilder::MatchToKanjiVgStrokes(strokes, glyph);
        // A successful match wins; a failed one falls back to the traced glyph, unless only
        // matched glyphs are wanted, when the empty set tells the caller to skip the character.
        return matched.empty() && !matchedOnly_ ? glyph : matched;
    }

private:
    std::string kanjivgDir_;
    bool matchedOnly_ = false;
    std::unique_ptr<modelbuilder::FontGlyphs> glyphs_;
};

// Every sample the generator gives for each character of each group (empty ones passed over),
// keyed by the Shift-JIS code, as the model build keys its sample streams.
std::vector<ReportSample> GenerateSamples(
    const SampleDrawings& drawings, const std::vector<ReportGroup>& groups, int samplesPerCharacter,
    int kanaSamplesPerCharacter,
    const std::function<modelbuilder::PenCharacter(const modelbuilder::StrokeSet&, const CharacterClass&, int)>&
        generate,
    const std::function<void(ReportSample&, const modelbuilder::StrokeSet&, int)>& complete = {}) {
    std::vector<ReportSample> samples;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const CharacterClass& k : groups[g].characters) {
            modelbuilder::StrokeSet strokes;
            // Only a drawing that cannot be read skips its character; exceptions of other types
            // end the whole run.
            try {
                strokes = drawings.Strokes(k);
            } catch (const kanjivg::KanjiVgError&) {
                continue;
            }
            if (strokes.empty()) continue;
            // The sample count follows the character's Unicode block, not its group.
            const bool kana = k.codePoint >= U'\u3040' && k.codePoint <= U'\u30FF';
            const int count = kana ? kanaSamplesPerCharacter : samplesPerCharacter;
            // The generator receives the sample's own index and no running total, so raising a
            // count adds samples without changing the earlier ones.
            for (int i = 0; i < count; ++i) {
                modelbuilder::PenCharacter pen = generate(strokes, k, i);
                if (pen.strokes.empty()) continue;
                // Must be worked out before the pen is moved into the sample on the next line.
                const bool spills = SpillsOutOfBox(pen);
                samples.push_back({static_cast<int>(g), k, std::move(pen), spills, {}});
                // The reference to the newest sample holds only until the next push_back, so the
                // callback must finish with it at once and not keep it.
                if (complete) complete(samples.back(), strokes, i);
            }
        }
    }
    return samples;
}

}  // namespace

std::vector<ReportSample> MakeReportSamples(const std::string& kanjivgDir, const std::vector<ReportGroup>& groups,
                                            int samplesPerCharacter, int kanaSamplesPerCharacter, std::uint64_t seed,
                                            bool withPlacements, const std::string& font, bool fontMatchedOnly) {
    // Uses the same strokes, index and seed as the sample's main pen, so just the placement
    // differs. The results are appended in the order of TracingPlacements(), and that order is
    // what ties an entry of placed to its placement.
    const auto placeAll = [&](ReportSample& sample, const modelbuilder::StrokeSet& strokes, int index) {
        for (const modelbuilder::Placement& placement : TracingPlacements())
            sample.placed.push_back(modelbuilder::TestPenInputAt(strokes, sample.truth.sjis, index, seed, placement));
    };
    // The null function in the last argument is an empty one, which the loop tests before calling;
    // placed then stays empty.
    return GenerateSamples(
        SampleDrawings(kanjivgDir, font, fontMatchedOnly), groups, samplesPerCharacter, kanaSamplesPerCharacter,
        [&](const modelbuilder::StrokeSet& strokes, const CharacterClass& k, int index) {
            return modelbuilder::TestPenInput(strokes, k.sjis, index, seed);
        },
        withPlacements ? std::function<void(ReportSample&, const modelbuilder::StrokeSet&, int)>(placeAll) : nullptr);
}

std::vector<ReportSample> MakeMouseSamples(const std::string& kanjivgDir, const std::vector<ReportGroup>& groups,
                                           int samplesPerCharacter, int kanaSamplesPerCharacter, std::uint64_t seed,
                                           const std::string& font, bool fontMatchedOnly) {
    // No completing callback is passed, so mouse samples have no placed writing.
    return GenerateSamples(SampleDrawings(kanjivgDir, font, fontMatchedOnly), groups, samplesPerCharacter,
                           kanaSamplesPerCharacter,
                           [&](const modelbuilder::StrokeSet& strokes, const CharacterClass& k, int index) {
                               return modelbuilder::MouseTestPenInput(strokes, k.sjis, index, seed);
                           });
}

// Calls value only for options that carry one, so a caller can fetch the next argument inside it;
// --font-matched-only and unknown arguments leave it uncalled.
bool SampleChoice::TakeOption(const std::string& arg, const std::function<std::string()>& value) {
    if (arg == "--classes") {
        const std::string name = value();
        const auto set = modelbuilder::ClassSetNamed(name);
        if (!set) throw std::invalid_argument("unknown class set " + name);
        classSet = *set;
    } else if (arg == "--samples") {
        samplesPerCharacter = modelbuilder::ParseCount(value(), arg);
    } else if (arg == "--kana-samples") {
        kanaSamplesPerCharacter = modelbuilder::ParseCount(value(), arg);
    } else if (arg == "--per-group") {
        perGroup = modelbuilder::ParseCount(value(), arg);
    } else if (arg == "--seed") {
        seed = modelbuilder::ParseSeed(value(), arg);
    } else if (arg == "--kanjivg") {
        kanjivgDir = value();
    } else if (arg == "--font") {
        // The name is checked while options are read, so a mistyped font stops the tool before
        // classes are listed or samples made.
        font = value();
        const auto& fonts = modelbuilder::TrainingFonts();
        if (std::ranges::none_of(fonts, [&](const auto& f) { return f.name == font; }))
            throw std::invalid_argument("unknown font " + font);
    } else if (arg == "--font-matched-only") {
        fontMatchedOnly = true;
    } else {
        return false;
    }
    return true;
}

// Reads the directory, class set and limit as they stand at the call, so options must be taken
// beforehand.
std::vector<ReportGroup> SampleChoice::Groups() const {
    return MakeReportGroups(modelbuilder::ListClasses(kanjivgDir, classSet), perGroup);
}

// A kana count of 0 falls back to the general one: with 2 and 0 a kana gets 2 samples, with 2 and
// 10 it gets 10. No option sets placements; the tool sets that field itself.
std::vector<ReportSample> SampleChoice::Samples(const std::vector<ReportGroup>& groups) const {
    return MakeReportSamples(kanjivgDir, groups, samplesPerCharacter,
                             kanaSamplesPerCharacter > 0 ? kanaSamplesPerCharacter : samplesPerCharacter, seed,
                             placements, font, fontMatchedOnly);
}

std::vector<ReportSample> SampleChoice::MouseSamples(const std::vector<ReportGroup>& groups) const {
    return MakeMouseSamples(kanjivgDir, groups, samplesPerCharacter,
                            kanaSamplesPerCharacter > 0 ? kanaSamplesPerCharacter : samplesPerCharacter, seed,
                            font, fontMatchedOnly);
}

}  // namespace velmora::report
