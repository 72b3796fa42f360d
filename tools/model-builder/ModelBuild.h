#pragma once
// One model build from KanjiVG to the resource folder: class list, model strokes, samples and
// features, offline training, online templates from the same classes and synthesis, files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClassList.h"
#include "FontGlyphs.h"
#include "OfflineModelTrainer.h"
#include "SampleSynthesizer.h"

namespace velmora::modelbuilder {

// The online classifier's share of a build: its samples are the first of the offline training
// samples (same synthesis, same seed); kana take the kana factor times as many here too.
struct OnlineBuildSettings {
    // Per class. On the standard set every one of the 100 training samples (rather than 40) read
    // 0.35 points more kanji through the tracing check and the model came out no larger.
    int trainingSamples = 100;
    int templatesPerClass = 5;  // the reference and at most this many - 1 variants
    // Every online log-likelihood is multiplied by this. Kana are read better by the online
    // classifier than by the offline one (their few strokes leave the offline features little to
    // tell them apart), and at 3 the online margins weigh enough to carry them under the fixed
    // fusion weights: on the standard set the fused top-1 gained on kana and kanji alike over 2.
    // Swept from 0.15 to 15 on the standard set through both paths (velmora-boxed-explain
    // --online-factors, 9,592 samples): over all groups the one-character call stays within 0.1
    // points of its best from 1.5 to 6 and the tracing check from 1 to 5; below 1 the check loses
    // the kana (katakana 93.3 % at 1, 88.9 % at 0.15), above 5 the kanji, and 4 ties with 3 within
    // a few samples. No scale brings the check's kanji up to the call's (see the README).
    double scoreScale = 3.0;
    // Of the samples, resampled as segmentation does (see below). Off by default: the templates
    // gained nothing from it in either path, and the one-character call lost a little.
    double segmentedShare = 0.0;
    // Kana keep up to this many templates, a variant for every shape that at least this share of
    // their samples has: joined, broken and hooked strokes split a kana's samples into many shapes.
    int kanaTemplatesPerClass = 12;
    // Of the kana's online samples, those that take the varied writing (their strength is the
    // offline kana's).
    double kanaVariedShare = 0.2;
    double kanaVariantShare = 0.04;
    // Of every class's online samples, those written as with a mouse, in place of the build's
    // mouse shares when set: the tracing check weighs the online score about ten times the offline one.
    std::optional<double> mouseShare = std::nullopt;
    // Of every class's online samples, those whose short marks are flicked and thinned as they
    // are sent, in place of the build's flick share when set.
    std::optional<double> flickShare = std::nullopt;
};

// Which classes the fonts give samples to. A typeface draws katakana and the small kana as it
// draws their hiragana and large look-alikes (へ and ヘ, り and リ, ー and 一), where a child's
// strokes set them apart; hiragana and kanji a typeface draws as a child writes them.
enum class FontScope {
    All,
    HiraganaAndKanji,  // the large hiragana and the CJK ideographs
    Kanji,             // the CJK ideographs
};

// Kanji that a typeface draws as it draws a kana, beside the verdict's look-alike pairs
// (LookAlikes.h): a child's strokes set them apart (チ's first stroke falls, 千's lies; ア's hook is
// one stroke, 了's two), so the verdict does not count them as one shape, but a typeface's glyph
// of 千 is チ's. Their font samples spread the kanji's class over the kana's (the one-character
// call read キ as 干 and ア as 了 with font samples; it still did with these left to KanjiVG).
inline constexpr std::u32string_view kKanjiDrawnLikeKana = U"千十七又人入了干三刀九";

// True when the character is one of a look-alike pair or in kKanjiDrawnLikeKana.
bool IsDrawnLikeAnotherScript(char32_t codePoint);

// True when the fonts give the character samples under the scope; with leaveLookAlikes, never to a
// character that IsDrawnLikeAnotherScript.
bool FontsDraw(FontScope scope, char32_t codePoint, bool leaveLookAlikes = false);

// Typeface glyphs as further training shapes of the offline classifier (off at 0 samples).
struct FontTrainingSettings {
    int samplesPerGlyph = 0;  // per font and class; kana take the kana factor times as many
    // Online training samples per font and class, from the glyphs whose skeleton matches
    // KanjiVG's strokes of the character (GlyphStrokeMatch); off at 0.
    int onlineSamplesPerGlyph = 0;
    std::vector<std::string> leftOut;  // names of fonts (TrainingFonts) not trained on
    FontScope scope = FontScope::All;
    bool leaveLookAlikes = false;  // the characters IsDrawnLikeAnotherScript stay KanjiVG's alone
};

struct BuildSettings {
    std::string kanjivgDir;
    std::string outputDir;
    ClassSet classSet = ClassSet::Standard;
    std::u32string onlyCharacters;  // when not empty, the set is cut down to these characters
    int trainingSamples = 100;      // per class
    // Kana take this many times the training and held-out samples: their few strokes vary more,
    // relative to their size, than a kanji's many.
    int kanaSampleFactor = 6;
    // How the kana's training samples vary: a stronger child augmentation than the kanji's (their
    // few strokes carry the whole shape), and a share in varied writing. Measured on the full set
    // against the test generator (16 samples per kana), the kana's shape errors through the tracing
    // check fell from 300 to 224 at strength 0.3 to 2 and to 215 at 0.3 to 1.7; at 2 the broader
    // kana classes took kanji too (one-character kanji 0.4 points lower), at 1.7 the kanji held.
    // More varied writing broadens the kana's offline classes more than it teaches them: at 0.4 and
    // 0.5 the offline classifier lost, at 0.1 and 0.2 it held.
    WritingVariety kanaVariety{0.3, 1.7, 0.2};
    int heldOutSamples = 3;  // per class, training generator, other seeds: measure the fine stage
    int testSamples = 4;     // per class, test generator: judges the models
    // The offline training and held-out samples that are resampled as segmentation resamples
    // ink: the segmenting path hands the recognizer resampled strokes, the one-character call
    // the raw ones, and the classifiers must know both. The offline features are the ones that
    // change with the point spacing.
    double segmentedShare = 0.5;
    // The training and held-out samples of both classifiers written as with a mouse (straight
    // runs, overshoots, hooks cut or added, uneven speed): the children write with one.
    double mouseShare = 0.0;
    // The same share for the kana classes when set (else the mouse share): a mouse's straight runs
    // draw a hiragana's curves much as its katakana look-alike is drawn (り and リ, へ and ヘ).
    std::optional<double> kanaMouseShare = std::nullopt;
    // The training and held-out samples of both classifiers whose short marks (a dakuten, a dot)
    // come as a quick mouse flick thinned to every third point, one or two points as the tracing
    // task and the input pad send them (SynthesisSettings).
    double flickShare = 0.0;
    // No flicked marks for the small kana: their strokes are short because the character is.
    bool flickLeavesSmallKana = false;
    // The least share of the writing box a training sample's model box takes (SynthesisSettings).
    double minFill = PenSettings{}.minFill;
    std::uint64_t seed = 20261216;
    int threads = 2;
    bool showProgress = true;
    OfflineTrainingSettings offline;
    OnlineBuildSettings online;
    FontTrainingSettings fonts;
};

// The fonts a build trains on: none when font training is off (no samples of either kind), else every training font but
// those left out. Raises std::runtime_error when one of them is not installed.
std::vector<TrainingFont> FontsOfBuild(const BuildSettings& settings);

struct FontUse {
    TrainingFont font;
    int glyphs = 0;   // classes the font gave offline samples to
    int matched = -1; // classes whose glyph matched KanjiVG's strokes (-1: not tried)
};

struct BuildResult {
    std::vector<CharacterClass> classes;
    double delta = 0;
    double heldOutTop1 = 0;
    std::vector<std::string> skippedDrawings;  // drawings that could not be read
    std::vector<FontUse> fonts;                // and of the classes, those no font drew are left out
    std::size_t fontClasses = 0;               // the classes in the fonts' scope
    std::vector<int> fontSamplesLeftOut;       // per class: its font samples kept out of the offline prototypes
    // With the grids from KanjiVG's samples: the values beyond them, and how many there are of each.
    std::size_t fineMeansOffGrid = 0, coarseMeansOffGrid = 0, eigenvectorsOffGrid = 0;
    std::size_t fineMeans = 0, coarseMeans = 0, eigenvectorComponents = 0;
};

// Raises std::runtime_error (or kanjivg::KanjiVgError) when the input cannot be read or an
// output file cannot be written.
BuildResult BuildModels(const BuildSettings& settings);

// One line for the builder's report: the font samples kept out of the offline prototypes, and the
// classes that lost the most of them.
std::string FormatFontSamplesLeftOut(const BuildResult& result);
// One line for the builder's report: the offline values beyond the grids learnt from KanjiVG's
// samples, which took the grids' ends.
std::string FormatValuesOffGrid(const BuildResult& result);

// Samples for judging a build, with their class numbers: of the test generator, or of the
// training generator under seeds that neither training nor delta tuning used.
struct LabelledSample {
    Sample sample;
    int label = 0;
};
std::vector<LabelledSample> MakeEvaluationSamples(const std::string& kanjivgDir,
                                                  const std::vector<CharacterClass>& classes, int perClass,
                                                  std::uint64_t seed, SampleKind kind);

}  // namespace velmora::modelbuilder
