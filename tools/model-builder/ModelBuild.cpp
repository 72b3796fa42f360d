/*
 * Runs a whole model build: reads the classes from KanjiVG, synthesizes handwriting samples,
 * trains the offline classifier, then the online one, and writes both with the neutral line models
 * into the output folder. The class index ties it together: the class list, the loaded strokes,
 * the training data and the labels are parallel, so an entry must be added to or left out of them
 * together. Font glyphs can add samples to either classifier, each with a count of its own. The
 * remaining functions choose the fonts, format report lines and make labelled evaluation samples.
 */
#include "ModelBuild.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "GlyphStrokeMatch.h"
#include "LookAlikes.h"
#include "LineModelStandIns.h"
#include "ModelFolderWriter.h"
#include "ModelStrokes.h"
#include "OnlineModelFiles.h"
#include "OnlineModelTrainer.h"
#include "OnlineTrainingInput.h"
#include "ProgressBar.h"
#include "SmallKana.h"
#include "kanjivg/KanjiVgReader.h"
#include "platform/core/TextEncoding.h"

namespace velmora::modelbuilder {

namespace {

// Held-out and test samples draw from seeds of their own.
constexpr std::uint64_t kHeldOutSeedOffset = 0x486F6C64;
constexpr std::uint64_t kEvaluationSeedOffset = 0x4A756467;

// The online model's training input: each class's KanjiVG reference and samples of the offline
// training's synthesis (same seed), so both classifiers learn the same handwriting.
// With font samples, a class also takes samples of every font glyph that matches its KanjiVG
// strokes; matched counts them per font.
std::vector<onlinetraining::TrainingClass> OnlineTrainingClasses(const BuildSettings& settings,
                                                                 const std::vector<CharacterClass>& classes,
                                                                 const std::vector<ClassModel>& models,
                                                                 const FontShapes& fontShapes,
                                                                 std::vector<int>& matched, ProgressBar& progress) {
    // Without online font samples the list is empty, no font file is opened, and matched comes
    // back empty.
    const std::vector<TrainingFont> fontList =
        settings.fonts.onlineSamplesPerGlyph > 0 ? fontShapes.fonts : std::vector<TrainingFont>{};
    std::vector<std::unique_ptr<FontGlyphs>> fonts;
    for (const auto& font : fontList) fonts.push_back(std::make_unique<FontGlyphs>(font, fontShapes.reference));
    matched.assign(fonts.size(), 0);
    std::vector<onlinetraining::TrainingClass> out;
    out.reserve(classes.size());
    // classes[c] and models[c] are the same class, as BuildModels adds to both lists together.
    for (std::size_t c = 0; c < classes.size(); ++c) {
        onlinetraining::TrainingClass training;
        training.code = classes[c].sjis;
        if (IsKana(classes[c].sjis)) {
            training.maxTemplates = settings.online.kanaTemplatesPerClass;
            training.variantShare = settings.online.kanaVariantShare;
        }
        training.reference =
            onlinetraining::ReferencePattern(kanjivg::LoadCharacter(settings.kanjivgDir, classes[c].drawingCodePoint));
        // The factor multiplies the count: 40 samples at a factor of 3 make 120. The font samples
        // below are multiplied the same way.
        const int count = settings.online.trainingSamples * models[c].sampleFactor;
        WritingVariety variety = models[c].variety;
        if (IsKana(classes[c].sjis)) variety.variedShare = settings.online.kanaVariedShare;
        // The online setting comes first here, then the class's own share, then the build's.
        const double mouseShare =
            settings.online.mouseShare.value_or(models[c].mouseShare.value_or(settings.mouseShare));
        SynthesisSettings synthesis{count,   settings.seed, SampleKind::Training, 0.3, settings.online.segmentedShare,
                                    variety, mouseShare};
        synthesis.minFill = settings.minFill;
        // Unlike the mouse share, the class's own value comes first: BuildModels may set it to 0
        // for small kana, and an online setting for the whole build must not undo that.
        synthesis.flickShare =
            models[c].flickShare.value_or(settings.online.flickShare.value_or(settings.flickShare));
        for (auto& sample : SynthesizeSamples(models[c].strokes, classes[c].sjis, synthesis))
            training.samples.push_back(std::move(sample.pattern));
        // A code point of 0 marks a class outside the fonts' scope, which then gets KanjiVG's
        // samples alone.
        for (std::size_t f = 0; f < fonts.size() && models[c].codePoint != 0; ++f) {
            const StrokeSet strokes = MatchToKanjiVgStrokes(models[c].strokes, fonts[f]->Strokes(classes[c].codePoint));
            // Empty means that the font lacks the character or draws it too differently for
            // KanjiVG's strokes to fit; the font adds nothing to this class and is not counted.
            if (strokes.empty()) continue;
            ++matched[f];
            // The font's samples share the settings of KanjiVG's, seed included; the count
            // differs, and the key is made from font and class instead of the class alone.
            SynthesisSettings ofFont = synthesis;
            ofFont.count = settings.fonts.onlineSamplesPerGlyph * models[c].sampleFactor;
            for (auto& sample : SynthesizeSamples(strokes, FontStreamKey(fontList[f], classes[c].sjis), ofFont))
                training.samples.push_back(std::move(sample.pattern));
        }
        out.push_back(std::move(training));
        progress.Advance();
    }
    return out;
}

// The online frame scales every pattern to the same size, and the lattice hands the recognizer a
// box made from the ink itself: to the classifier a small kana and its large form are one shape
// (KanjiVG draws the small form as a scaled copy), which only the box's size and position scores
// tell apart. Both classes of such a pair are trained on the same input, the large form's
// reference and the pair's samples together, so that neither wins on shape alone.
void PoolSmallAndLargeKanaSamples(const std::vector<CharacterClass>& classes,
                                  std::vector<onlinetraining::TrainingClass>& training) {
    // The list alternates small and large forms, so each step of two takes one pair.
    for (std::size_t i = 0; i + 1 < kSmallAndLargeKana.size(); i += 2) {
        const auto find = [&](char32_t c) {
            for (std::size_t k = 0; k < classes.size(); ++k)
                if (classes[k].codePoint == c) return static_cast<int>(k);
            return -1;
        };
        const int small = find(kSmallAndLargeKana[i]), large = find(kSmallAndLargeKana[i + 1]);
        // A pair with one form missing, as when the build is limited to a few characters, keeps
        // its samples as they are.
        if (small < 0 || large < 0) continue;
        auto& smallClass = training[static_cast<std::size_t>(small)];
        auto& largeClass = training[static_cast<std::size_t>(large)];
        // The large class must take in the small one's samples before they are copied back. With
        // 100 samples each, both end up with the same 200. The code and the template settings stay
        // each class's own.
        largeClass.samples.insert(largeClass.samples.end(), smallClass.samples.begin(), smallClass.samples.end());
        smallClass.samples = largeClass.samples;
        smallClass.reference = largeClass.reference;
    }
}

// Per class, the class of its small or large form (-1: none or not in the set).
std::vector<int> SmallAndLargeFormClasses(const std::vector<CharacterClass>& classes) {
    std::vector<int> out(classes.size(), -1);
    for (std::size_t a = 0; a < classes.size(); ++a) {
        const char32_t c = classes[a].codePoint;
        if (!HasSmallOrLargeForm(c)) continue;
        for (std::size_t b = 0; b < classes.size(); ++b) {
            const char32_t other = classes[b].codePoint;
            // Asked both ways, so that a small kana finds its large form and the large form finds
            // the small one.
            if (LargeFormOf(c) == other || LargeFormOf(other) == c) out[a] = static_cast<int>(b);
        }
    }
    return out;
}

}  // namespace

// The fonts the build will draw, in the fixed order of TrainingFonts, without those left out by
// name. Nothing is looked up when neither classifier takes font samples, so such a build needs no
// fonts installed.
std::vector<TrainingFont> FontsOfBuild(const BuildSettings& settings) {
    std::vector<TrainingFont> fonts;
    if (settings.fonts.samplesPerGlyph <= 0 && settings.fonts.onlineSamplesPerGlyph <= 0) return fonts;
    const auto installed = InstalledTrainingFonts();
    for (const auto& font : TrainingFonts()) {
        if (std::ranges::find(settings.fonts.leftOut, font.name) != settings.fonts.leftOut.end()) continue;
        // A missing font stops the build instead of being passed over, since a model trained on
        // fewer fonts would be a different one. A font named in leftOut need not be installed.
        if (std::ranges::find_if(installed, [&](const TrainingFont& f) { return f.name == font.name; }) ==
            installed.end())
            throw std::runtime_error("the font " + font.path + " is missing: install " + font.package +
                                     " (tools/install-debian-packages.sh)");
        fonts.push_back(font);
    }
    return fonts;
}

// Tests membership only: a character found anywhere in either list counts, whichever character it
// resembles.
bool IsDrawnLikeAnotherScript(char32_t codePoint) {
    return modules::kLookAlikePairs.find(codePoint) != std::u32string_view::npos ||
           kKanjiDrawnLikeKana.find(codePoint) != std::u32string_view::npos;
}

// The look-alike test comes before the scope and so holds for FontScope::All too. Beyond that, All
// takes any character, while the narrower scopes go by code point: 国 (U+56FD) passes in each of
// them, あ (U+3042) only with HiraganaAndKanji, and っ or a katakana in neither.
bool FontsDraw(FontScope scope, char32_t codePoint, bool leaveLookAlikes) {
    if (leaveLookAlikes && IsDrawnLikeAnotherScript(codePoint)) return false;
    if (scope == FontScope::All) return true;
    const bool kanji = codePoint >= U'\u4E00' && codePoint <= U'\u9FFF';
    const bool hiragana = codePoint >= U'\u3041' && codePoint <= U'\u3096' && !IsSmallKana(codePoint);
    return kanji || (scope == FontScope::HiraganaAndKanji && hiragana);
}

// Raises when a font is missing, KanjiVG's fitting character cannot be read or fewer than two
// classes remain. A single unreadable drawing costs just its own class.
BuildResult BuildModels(const BuildSettings& settings) {
    ProgressBar progress(settings.showProgress);
    BuildResult result;
    std::vector<CharacterClass> listed = ListClasses(settings.kanjivgDir, settings.classSet);
    // An empty filter means no filter, not an empty class set.
    if (!settings.onlyCharacters.empty()) {
        std::erase_if(listed, [&](const CharacterClass& k) {
            return settings.onlyCharacters.find(k.codePoint) == std::u32string::npos;
        });
    }

    std::vector<ClassModel> models;
    progress.Start("reading KanjiVG", static_cast<long>(listed.size()));
    for (const auto& k : listed) {
        // Only KanjiVG's own errors are caught and noted in skippedDrawings; any other exception
        // ends the build.
        try {
            const bool kana = IsKana(k.sjis);
            // A class outside the fonts' scope has no code point to draw, offline and online.
            const bool drawn = FontsDraw(settings.fonts.scope, k.codePoint, settings.fonts.leaveLookAlikes);
            ClassModel model{LoadModelStrokes(settings.kanjivgDir, k), k.sjis, kana ? settings.kanaSampleFactor : 1,
                             kana ? settings.kanaVariety : WritingVariety{}, drawn ? k.codePoint : U'\0'};
            // Left unset, the class falls back to the build's mouse share.
            if (kana && settings.kanaMouseShare) model.mouseShare = *settings.kanaMouseShare;
            if (settings.flickLeavesSmallKana && IsSmallKana(k.codePoint)) model.flickShare = 0.0;
            // A class without strokes is left out and not reported. The model and its class are
            // added side by side, which keeps the two lists parallel; the code point is read
            // before the model is moved away.
            if (!model.strokes.empty()) {
                if (model.codePoint != 0) ++result.fontClasses;
                models.push_back(std::move(model));
                result.classes.push_back(k);
            }
        } catch (const kanjivg::KanjiVgError& error) {
            result.skippedDrawings.push_back(error.what());
        }
        progress.Advance();
    }
    progress.Finish();
    if (models.size() < 2) throw std::runtime_error("fewer than two classes to train");

    const int classCount = static_cast<int>(models.size());
    FontShapes fontShapes{FontsOfBuild(settings), {}, settings.fonts.samplesPerGlyph};
    // The reference is read only when there are fonts to fit, so a build without them does not
    // depend on that drawing.
    if (!fontShapes.fonts.empty()) fontShapes.reference = KanjiVgFittingBounds(settings.kanjivgDir);
    progress.Start("training samples", classCount);
    SynthesisSettings trainingSynthesis{settings.trainingSamples, settings.seed, SampleKind::Training, 0.3,
                                        settings.segmentedShare, {}, settings.mouseShare};
    trainingSynthesis.minFill = settings.minFill;
    trainingSynthesis.flickShare = settings.flickShare;
    // The held-out samples copy the training settings and differ in count and seed, so they are
    // new handwriting of the same kind.
    SynthesisSettings heldOutSynthesis = trainingSynthesis;
    heldOutSynthesis.count = settings.heldOutSamples;
    heldOutSynthesis.seed = settings.seed + kHeldOutSeedOffset;
    // Fonts may be listed for the online model alone; with no offline samples per glyph, no font
    // shapes are passed here.
    const auto training =
        CollectFeatures(models, trainingSynthesis, settings.threads, progress,
                        fontShapes.fonts.empty() || fontShapes.samplesPerGlyph <= 0 ? nullptr : &fontShapes);
    progress.Finish();
    // Every font gets an entry, with 0 glyphs where the offline training reports none, so that the
    // online matches can be filled in later by the same index.
    for (std::size_t f = 0; f < fontShapes.fonts.size(); ++f)
        result.fonts.push_back({fontShapes.fonts[f], f < training.glyphsPerFont.size() ? training.glyphsPerFont[f] : 0});
    progress.Start("held-out samples", classCount);
    // No font shapes are passed: the held-out samples are made from KanjiVG's drawings alone, even
    // when fonts take part in the training.
    const auto heldOut = CollectFeatures(models, heldOutSynthesis, settings.threads, progress);
    progress.Finish();

    auto offlineSettings = settings.offline;
    offlineSettings.threads = settings.threads;
    // Tells the training which two classes share a shape, by class index, with -1 for classes
    // without a partner.
    offlineSettings.sameShapeAs = SmallAndLargeFormClasses(result.classes);
    TrainedOfflineModel trained = TrainOfflineModel(training, heldOut, classCount, offlineSettings, progress);
    // Refers into trained, so the sizes below have to be read before the model is moved into
    // WriteModelFolder.
    const OfflineModel& offline = trained.model;
    result.fineMeans = offline.fine.quantized->means.size();
    result.coarseMeans =
        offline.coarse.base.byteMeans.size() + offline.coarseC.base.byteMeans.size() + offline.coarseDC.base.byteMeans.size();
    result.eigenvectorComponents = offline.fine.quantized->codebookIndices.size();
    WriteModelFolder(settings.outputDir, std::move(trained.model), result.classes);

    // Class c of the online model is result.classes[c] too: both number in class-index order.
    progress.Start("online samples", classCount);
    std::vector<int> matched;
    auto onlineClasses = OnlineTrainingClasses(settings, result.classes, models, fontShapes, matched, progress);
    // matched is empty or as long as result.fonts, because both follow the order of
    // fontShapes.fonts.
    for (std::size_t f = 0; f < matched.size(); ++f) result.fonts[f].matched = matched[f];
    // Pooling needs the samples of both forms, so it waits until the whole class list is filled.
    PoolSmallAndLargeKanaSamples(result.classes, onlineClasses);
    progress.Finish();
    onlinetraining::OnlineTrainingSettings online;
    online.seed = settings.seed;
    online.threads = settings.threads;
    online.maxTemplatesPerClass = settings.online.templatesPerClass;
    online.scoreScale = settings.online.scoreScale;
    onlinetraining::WriteOnlineModel(onlinetraining::TrainOnlineModel(onlineClasses, online), settings.outputDir);

    WriteLineModelStandIns(settings.outputDir);
    // Only trained.model was moved from; the figures beside it are still whole.
    result.delta = trained.delta;
    result.heldOutTop1 = trained.heldOutTop1;
    result.fontSamplesLeftOut = std::move(trained.fontSamplesLeftOut);
    result.fineMeansOffGrid = trained.fineMeansOffGrid;
    result.coarseMeansOffGrid = trained.coarseMeansOffGrid;
    result.eigenvectorsOffGrid = trained.eigenvectorsOffGrid;
    return result;
}

// Each figure is written as a part of its whole, as in "3 of 500"; the wholes are the sizes
// BuildModels took before writing the model.
std::string FormatValuesOffGrid(const BuildResult& result) {
    const auto share = [](std::size_t part, std::size_t whole) {
        return std::to_string(part) + " of " + std::to_string(whole);
    };
    return "offline values beyond the grids of KanjiVG's samples, set at their ends: fine means " +
           share(result.fineMeansOffGrid, result.fineMeans) + ", coarse means " +
           share(result.coarseMeansOffGrid, result.coarseMeans) + ", eigenvector components " +
           share(result.eigenvectorsOffGrid, result.eigenvectorComponents) + "\n";
}

// Names the classes that lost most samples first. With counts 0, 5, 2 and 5 the line reads 12 of 3
// classes and lists the second class, the fourth and then the third, since equal counts keep class
// order.
std::string FormatFontSamplesLeftOut(const BuildResult& result) {
    constexpr std::size_t kShown = 12;
    std::vector<std::size_t> order;
    int total = 0;
    for (std::size_t c = 0; c < result.fontSamplesLeftOut.size() && c < result.classes.size(); ++c) {
        if (result.fontSamplesLeftOut[c] == 0) continue;
        total += result.fontSamplesLeftOut[c];
        order.push_back(c);
    }
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return result.fontSamplesLeftOut[a] > result.fontSamplesLeftOut[b];
    });
    std::string line = "font samples nearer to a class no font trains, kept out of the offline prototypes: " +
                       std::to_string(total) + " of " + std::to_string(order.size()) + " classes";
    // At most twelve classes are named, but the total and the class count before them cover the
    // rest too.
    for (std::size_t i = 0; i < order.size() && i < kShown; ++i)
        line += (i == 0 ? ": " : ", ") + platform::EncodeUtf8(result.classes[order[i]].codePoint) + " " +
                std::to_string(result.fontSamplesLeftOut[order[i]]);
    return line + "\n";
}

// The samples come grouped by class, and each label is an index into the classes passed in, so it
// matches a model's class numbers only if the list is the one the model was built from. A drawing
// that cannot be read is not skipped here; the error goes to the caller.
std::vector<LabelledSample> MakeEvaluationSamples(const std::string& kanjivgDir,
                                                  const std::vector<CharacterClass>& classes, int perClass,
                                                  std::uint64_t seed, SampleKind kind) {
    std::vector<LabelledSample> out;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const StrokeSet strokes = LoadModelStrokes(kanjivgDir, classes[c]);
        // The offset on the seed keeps these samples off the training's own seed even when the
        // caller passes the same one. The segmented share is 0 and the writing variety the
        // default, whatever the build used.
        for (auto& sample : SynthesizeSamples(strokes, classes[c].sjis, {perClass, seed + kEvaluationSeedOffset, kind, 0.3, 0.0, {}}))
            out.push_back({std::move(sample), static_cast<int>(c)});
    }
    return out;
}

}  // namespace velmora::modelbuilder
