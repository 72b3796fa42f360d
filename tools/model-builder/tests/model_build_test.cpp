#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BuildStamp.h"
#include "Common/FileIO.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"
#include "ModelBuild.h"
#include "ModelEvaluation.h"
#include "Common/ModelFileNames.h"
#include "FontGlyphs.h"
#include "ModelFolderWriter.h"
#include "TempFolder.h"

namespace velmora::modelbuilder {
namespace {

namespace fs = std::filesystem;

using velmora::testing::TempFolder;

BuildSettings TinySettings(const std::string& out) {
    BuildSettings settings;
    settings.kanjivgDir = VELMORA_KANJIVG_DIR;
    settings.outputDir = out;
    settings.classSet = ClassSet::Small;
    settings.onlyCharacters = U"あいうへヘ口ロ一二三";
    settings.trainingSamples = 30;  // enough samples that the scatter is cut into several slices
    settings.heldOutSamples = 2;
    settings.kanaSampleFactor = 2;
    settings.showProgress = false;
    settings.offline.fineDimension = 24;
    settings.offline.coarseDimension = 8;
    settings.offline.secondaryDimension = 16;
    settings.offline.secondaryCoarseDimension = 6;
    return settings;
}

std::vector<std::uint8_t> Bytes(const std::string& folder, const std::string& name) {
    return ReadWholeFile((fs::path(folder) / name).string()).value_or(std::vector<std::uint8_t>{});
}

// The model files of each group as they lie in the folder.
const std::vector<std::string> kCharacterModelFiles = StoredFileNames(ModelGroup::Character);
const std::vector<std::string> kLineModelFiles = StoredFileNames(ModelGroup::Line);
const std::string kFineImage = ModelImagePath(kOfflineFineFileName);
const std::string kOnlineImage = ModelImagePath(kOnlineTemplateFileName);

// Ten classes, built once for the tests of this suite.
class TinyBuild : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>();
        auto settings = TinySettings(folder_->Path());
        settings.threads = 1;
        result_ = BuildModels(settings);
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static std::string Folder() { return folder_->Path(); }
    static inline std::unique_ptr<TempFolder> folder_;
    static inline BuildResult result_;
};

TEST_F(TinyBuild, SameInputAndSeedGiveIdenticalFilesWhateverTheThreads) {
    ASSERT_EQ(result_.classes.size(), 10u);
    const std::string a = Folder();
    const TempFolder same, otherSeed;
    auto settings = TinySettings(same.Path());
    settings.threads = 3;
    BuildModels(settings);
    for (const std::string& name : kCharacterModelFiles) {
        const auto bytes = Bytes(a, name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, Bytes(settings.outputDir, name)) << name;
    }
    settings.outputDir = otherSeed.Path();
    settings.seed += 1;
    BuildModels(settings);
    EXPECT_NE(Bytes(a, kFineImage), Bytes(settings.outputDir, kFineImage));
    EXPECT_NE(Bytes(a, kOnlineImage), Bytes(settings.outputDir, kOnlineImage))
        << "the online templates learn from the same seeded samples";
    EXPECT_EQ(Bytes(a, kOfflineIndexFileName), Bytes(settings.outputDir, kOfflineIndexFileName));
}

TEST_F(TinyBuild, QuantisationGridsOfKanjiVgsSamplesWithoutFontsGiveTheSameFiles) {
    const TempFolder kanjivgGrids;
    auto settings = TinySettings(kanjivgGrids.Path());
    settings.offline.gridWithoutFonts = true;
    const BuildResult result = BuildModels(settings);
    for (const std::string& name : kCharacterModelFiles) {
        const auto bytes = Bytes(Folder(), name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, Bytes(settings.outputDir, name)) << name;
    }
    EXPECT_EQ(result.fineMeansOffGrid + result.coarseMeansOffGrid + result.eigenvectorsOffGrid, 0u);
    EXPECT_EQ(result.fineMeans, 10u * 24u);
    EXPECT_EQ(result.coarseMeans, 10u * (8u + 6u + 16u));
    EXPECT_EQ(result.eigenvectorComponents, 10u * kRegisteredEigenvectorCount * 24u);
}

TEST_F(TinyBuild, IndexFilesNumberClassesInClassIndexOrder) {
    const std::string folder = Folder();
    const auto index = ReadOfflineIndex(Bytes(folder, kOfflineIndexFileName), "index");
    ASSERT_EQ(index.ClassCount(), 10);
    for (int c = 1; c < index.ClassCount(); ++c)
        EXPECT_LT(SjisToClassIndex(index.codes[c - 1]), SjisToClassIndex(index.codes[c]));
    EXPECT_EQ(index.codes[0], 0x82A0);  // あ, the smallest class index of the set
    EXPECT_EQ(index.classIndexMap[585], 0);
    EXPECT_EQ(index.utf8Map[Utf8ToIndex("\xE3\x81\x82")], 0);
    EXPECT_EQ(index.characters[0], 0xE38182);

    const auto online = Bytes(folder, kOnlineClassMapFileName);
    ASSERT_EQ(online.size(), 21736u);
    for (int i = 0; i < kClassIndexCount; ++i) {
        const std::int16_t entry = static_cast<std::int16_t>(online[2 * i] | online[2 * i + 1] << 8);
        EXPECT_EQ(entry, index.classIndexMap[i]) << "class index " << i;
    }
    EXPECT_EQ(Bytes(folder, kPrivateCharacterFileName), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(BuildStamp, KeyFollowsSettingsAndStampNeedsEveryFile) {
    const TempFolder stamp;
    const std::string folder = stamp.Path();
    auto settings = TinySettings(folder);
    const std::string key = BuildKey(settings);
    EXPECT_EQ(key, BuildKey(settings));
    settings.trainingSamples += 1;
    EXPECT_NE(key, BuildKey(settings));
    settings.trainingSamples -= 1;
    settings.online.trainingSamples += 1;
    EXPECT_NE(key, BuildKey(settings));
    settings.online.trainingSamples -= 1;
    settings.online.templatesPerClass += 1;
    EXPECT_NE(key, BuildKey(settings));
    settings.online.templatesPerClass -= 1;
    settings.online.scoreScale += 0.5;
    EXPECT_NE(key, BuildKey(settings));
    settings.online.scoreScale -= 0.5;
    settings.offline.distanceScale += 0.5;
    EXPECT_NE(key, BuildKey(settings)) << "another offline distance scale";
    settings.offline.distanceScale -= 0.5;
    settings.kanaSampleFactor += 1;
    EXPECT_NE(key, BuildKey(settings));
    settings.kanaSampleFactor -= 1;
    settings.segmentedShare += 0.25;
    EXPECT_NE(key, BuildKey(settings)) << "another share of resampled samples";
    settings.segmentedShare -= 0.25;
    settings.online.segmentedShare += 0.25;
    EXPECT_NE(key, BuildKey(settings)) << "another share of resampled online samples";
    settings.online.segmentedShare -= 0.25;
    settings.mouseShare = 0.25;
    EXPECT_NE(key, BuildKey(settings)) << "another share of mouse ink";
    settings.kanaMouseShare = 0.0;
    EXPECT_NE(key, BuildKey(settings)) << "kana without mouse ink";
    settings.kanaMouseShare = std::nullopt;
    settings.online.mouseShare = 0.0;
    EXPECT_NE(key, BuildKey(settings)) << "online samples without mouse ink";
    settings.online.mouseShare = std::nullopt;
    settings.mouseShare = 0;
    settings.flickShare = 0.2;
    EXPECT_NE(key, BuildKey(settings)) << "another share of flicked marks";
    settings.flickShare = 0;
    settings.online.flickShare = 0.0;
    EXPECT_NE(key, BuildKey(settings)) << "online samples without flicked marks";
    settings.online.flickShare = std::nullopt;
    settings.flickLeavesSmallKana = true;
    EXPECT_NE(key, BuildKey(settings)) << "small kana without flicked marks";
    settings.flickLeavesSmallKana = false;
    settings.onlyCharacters += U'三';
    EXPECT_NE(key, BuildKey(settings)) << "another character list";
    settings.onlyCharacters.pop_back();
    EXPECT_EQ(key, BuildKey(settings));
    if (InstalledTrainingFonts().size() == TrainingFonts().size()) {
        settings.fonts.samplesPerGlyph = 2;
        const std::string withFonts = BuildKey(settings);
        EXPECT_NE(key, withFonts) << "trained on the fonts";
        settings.fonts.leftOut = {"klee"};
        EXPECT_NE(withFonts, BuildKey(settings)) << "one font left out";
        settings.fonts.leftOut = {};
        settings.fonts.scope = FontScope::HiraganaAndKanji;
        const std::string hiraganaAndKanji = BuildKey(settings);
        EXPECT_NE(withFonts, hiraganaAndKanji) << "fonts for hiragana and kanji only";
        settings.fonts.scope = FontScope::Kanji;
        const std::string kanji = BuildKey(settings);
        EXPECT_NE(hiraganaAndKanji, kanji) << "fonts for kanji only";
        settings.fonts.leaveLookAlikes = true;
        const std::string apart = BuildKey(settings);
        EXPECT_NE(kanji, apart) << "look-alikes left to KanjiVG";
        settings.offline.projectionWithoutFonts = true;
        EXPECT_NE(apart, BuildKey(settings)) << "projections without the font samples";
        settings.offline.projectionWithoutFonts = false;
        settings.offline.leaveFontSamplesNearUntrained = true;
        EXPECT_NE(apart, BuildKey(settings)) << "font samples near an untrained class left out";
        settings.offline.leaveFontSamplesNearUntrained = false;
        settings.offline.residualWithoutFonts = true;
        EXPECT_NE(apart, BuildKey(settings)) << "total variances without the font samples";
        settings.offline.residualWithoutFonts = false;
        settings.offline.gridWithoutFonts = true;
        EXPECT_NE(apart, BuildKey(settings)) << "quantisation grids of KanjiVG's samples";
        settings.offline.gridWithoutFonts = false;
        settings.offline.leaveFontSamplesNearUntrained = true;
        const std::string nearer = BuildKey(settings);
        settings.offline.nearUntrainedMargin = 0.8;
        EXPECT_NE(nearer, BuildKey(settings)) << "font samples kept only when clearly nearer their own class";
        settings.offline.leaveFontSamplesNearUntrained = false;
        EXPECT_EQ(apart, BuildKey(settings)) << "a margin without the filter changes nothing";
        settings.offline.nearUntrainedMargin = 1.0;
        settings.fonts = {};
        EXPECT_EQ(key, BuildKey(settings));
        // Without font samples these options change no file, nor the key.
        settings.offline.gridWithoutFonts = true;
        settings.offline.leaveFontSamplesNearUntrained = true;
        settings.offline.nearUntrainedMargin = 0.8;
        EXPECT_EQ(key, BuildKey(settings));
        settings.offline = TinySettings(folder).offline;
    }
    settings.kanjivgDir = folder;  // another listing
    EXPECT_NE(key, BuildKey(settings));

    EXPECT_FALSE(IsUpToDate(folder, key));
    for (const std::string& name : kCharacterModelFiles)
        ASSERT_TRUE(WriteFileAtomically((fs::path(folder) / name).string(), std::vector<std::uint8_t>{1}));
    WriteStamp(folder, key);
    EXPECT_FALSE(IsUpToDate(folder, key)) << "the line models are missing";
    fs::remove(fs::path(folder) / kStampFile);
    for (const std::string& name : kLineModelFiles)
        ASSERT_TRUE(WriteFileAtomically((fs::path(folder) / name).string(), std::vector<std::uint8_t>{1}));
    EXPECT_FALSE(IsUpToDate(folder, key));  // no stamp yet
    WriteStamp(folder, key);
    EXPECT_TRUE(IsUpToDate(folder, key));
    fs::remove(fs::path(folder) / kLineModelFiles[4]);
    EXPECT_FALSE(IsUpToDate(folder, key));
    ASSERT_TRUE(WriteFileAtomically((fs::path(folder) / kLineModelFiles[4]).string(), std::vector<std::uint8_t>{1}));
    EXPECT_FALSE(IsUpToDate(folder, key + "x"));
    fs::remove(fs::path(folder) / kFineImage);
    EXPECT_FALSE(IsUpToDate(folder, key));
}

// The online classifier's own mouse share writes its samples as a mouse would and leaves the
// offline classifier's as they were.
TEST_F(TinyBuild, AnOnlineMouseShareTrainsTheOnlineClassifierAlone) {
    const TempFolder online;
    auto settings = TinySettings(online.Path());
    settings.threads = 2;
    settings.online.mouseShare = 1.0;
    BuildModels(settings);
    EXPECT_EQ(Bytes(Folder(), kFineImage), Bytes(online.Path(), kFineImage));
    EXPECT_NE(Bytes(Folder(), kOnlineImage), Bytes(online.Path(), kOnlineImage));

    const TempFolder offline;
    settings.outputDir = offline.Path();
    settings.mouseShare = 1.0;
    settings.online.mouseShare = 0.0;
    BuildModels(settings);
    EXPECT_NE(Bytes(Folder(), kFineImage), Bytes(offline.Path(), kFineImage));
    EXPECT_EQ(Bytes(Folder(), kOnlineImage), Bytes(offline.Path(), kOnlineImage)) << "a share of 0 is kept";
}

// Font glyphs give the offline classes samples of their own: the build reports every font and
// how many classes it drew, and its offline model differs from KanjiVG's alone.
// Small kana left out of the flicks train on their samples as without any: two small kana alone
// build the same files as with no flick share, and differ with one.
TEST(ModelBuild, FlicksCanLeaveTheSmallKanaAlone) {
    const auto build = [](double share, bool leaveSmallKana) {
        const TempFolder folder;
        auto settings = TinySettings(folder.Path());
        settings.classSet = ClassSet::Standard;  // the small set holds no small kana
        settings.onlyCharacters = U"ぃゃ";
        settings.threads = 2;
        settings.flickShare = share;
        settings.flickLeavesSmallKana = leaveSmallKana;
        BuildModels(settings);
        return std::make_pair(Bytes(folder.Path(), kFineImage), Bytes(folder.Path(), kOnlineImage));
    };
    const auto plain = build(0.0, false);
    ASSERT_FALSE(plain.first.empty());
    ASSERT_FALSE(plain.second.empty());
    const auto flicked = build(1.0, false);
    EXPECT_NE(plain.first, flicked.first) << "the small kana's marks flicked offline";
    EXPECT_NE(plain.second, flicked.second) << "and online";
    const auto left = build(1.0, true);
    EXPECT_EQ(plain.first, left.first);
    EXPECT_EQ(plain.second, left.second);
}

TEST_F(TinyBuild, FontGlyphsTrainTheOfflineClassifierAndAreCountedPerFont) {
    if (InstalledTrainingFonts().size() != TrainingFonts().size())
        GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    const TempFolder withFonts;
    auto settings = TinySettings(withFonts.Path());
    settings.threads = 2;
    settings.fonts.samplesPerGlyph = 2;
    settings.fonts.leftOut = {"hanazono"};
    const BuildResult result = BuildModels(settings);
    ASSERT_EQ(result.fonts.size(), TrainingFonts().size() - 1);
    for (const auto& use : result.fonts) {
        EXPECT_NE(use.font.name, "hanazono");
        // Every font draws these ten characters.
        EXPECT_EQ(use.glyphs, static_cast<int>(result.classes.size())) << use.font.name;
    }
    EXPECT_NE(Bytes(Folder(), kFineImage), Bytes(withFonts.Path(), kFineImage));
    // The font samples do not touch the online model's training.
    EXPECT_EQ(Bytes(Folder(), kOnlineImage), Bytes(withFonts.Path(), kOnlineImage));

    const TempFolder again;
    settings.outputDir = again.Path();
    settings.threads = 1;
    BuildModels(settings);
    EXPECT_EQ(Bytes(withFonts.Path(), kFineImage), Bytes(again.Path(), kFineImage)) << "the same from the same fonts";
    for (const auto& use : result.fonts) EXPECT_EQ(use.matched, -1) << "no online font samples asked for";

    // Projections learnt from KanjiVG's samples alone are those of the build without fonts; the
    // font samples still shape the prototypes.
    const TempFolder projectionApart;
    settings.outputDir = projectionApart.Path();
    settings.offline.projectionWithoutFonts = true;
    BuildModels(settings);
    for (const char* name : {kOfflineCompressionFileName, kOfflineCompressionCFileName}) {
        ASSERT_FALSE(Bytes(Folder(), name).empty()) << name;
        EXPECT_EQ(Bytes(Folder(), name), Bytes(projectionApart.Path(), name)) << name;
        EXPECT_NE(Bytes(withFonts.Path(), name), Bytes(projectionApart.Path(), name)) << name;
    }
    EXPECT_NE(Bytes(Folder(), kFineImage), Bytes(projectionApart.Path(), kFineImage));
    EXPECT_NE(Bytes(withFonts.Path(), kFineImage), Bytes(projectionApart.Path(), kFineImage));
    settings.offline.projectionWithoutFonts = false;

    // Online samples come from the glyphs that match KanjiVG's strokes: most fonts draw 一, 二, 三
    // and 口 as KanjiVG does, and no glyph is counted twice.
    const TempFolder online;
    settings.outputDir = online.Path();
    settings.fonts.onlineSamplesPerGlyph = 2;
    const BuildResult withOnline = BuildModels(settings);
    int matched = 0;
    for (const auto& use : withOnline.fonts) {
        EXPECT_GE(use.matched, 0);
        EXPECT_LE(use.matched, static_cast<int>(withOnline.classes.size()));
        matched += use.matched;
    }
    EXPECT_GE(matched, 4 * static_cast<int>(withOnline.fonts.size()));
    EXPECT_NE(Bytes(withFonts.Path(), kOnlineImage), Bytes(online.Path(), kOnlineImage));
    EXPECT_EQ(Bytes(withFonts.Path(), kFineImage), Bytes(online.Path(), kFineImage));

    // Under the hiragana-and-kanji scope the fonts draw あいうへ口一二三 and leave ヘ and ロ to KanjiVG,
    // offline and online, and the left-out counts are taken of the eight.
    const TempFolder scoped;
    settings.outputDir = scoped.Path();
    settings.fonts.scope = FontScope::HiraganaAndKanji;
    const BuildResult inScope = BuildModels(settings);
    EXPECT_EQ(inScope.fontClasses, 8u);
    for (const auto& use : inScope.fonts) {
        EXPECT_EQ(use.glyphs, 8) << use.font.name;
        EXPECT_LE(use.matched, 8) << use.font.name;
    }
    EXPECT_NE(Bytes(online.Path(), kFineImage), Bytes(scoped.Path(), kFineImage));
    EXPECT_NE(Bytes(online.Path(), kOnlineImage), Bytes(scoped.Path(), kOnlineImage));
    for (const int leftOut : inScope.fontSamplesLeftOut) EXPECT_EQ(leftOut, 0) << "only when asked for";

    // A typeface draws へ as ヘ, which takes no font samples under the scope: with the font samples
    // near an untrained class left out, へ keeps few of its own out of the prototypes, ヘ and ロ
    // (no font samples) none, and only the offline model changes.
    const TempFolder nearUntrained;
    settings.outputDir = nearUntrained.Path();
    settings.offline.leaveFontSamplesNearUntrained = true;
    const BuildResult keptApart = BuildModels(settings);
    settings.offline.leaveFontSamplesNearUntrained = false;
    const auto leftOutOf = [&](char32_t character) {
        for (std::size_t c = 0; c < keptApart.classes.size(); ++c)
            if (keptApart.classes[c].codePoint == character) return keptApart.fontSamplesLeftOut.at(c);
        ADD_FAILURE() << "no class " << static_cast<int>(character);
        return -1;
    };
    EXPECT_GT(leftOutOf(U'へ'), 0);
    EXPECT_EQ(leftOutOf(U'ヘ'), 0);
    EXPECT_EQ(leftOutOf(U'ロ'), 0);
    EXPECT_NE(FormatFontSamplesLeftOut(keptApart).find(": へ "), std::string::npos) << FormatFontSamplesLeftOut(keptApart);
    EXPECT_NE(Bytes(scoped.Path(), kFineImage), Bytes(nearUntrained.Path(), kFineImage));
    EXPECT_EQ(Bytes(scoped.Path(), kOnlineImage), Bytes(nearUntrained.Path(), kOnlineImage));

    // Leaving the look-alikes to KanjiVG takes へ, 口, 一, 二 and 三 out as well: the fonts draw あいう.
    const TempFolder apart;
    settings.outputDir = apart.Path();
    settings.fonts.leaveLookAlikes = true;
    const BuildResult leftApart = BuildModels(settings);
    EXPECT_EQ(leftApart.fontClasses, 3u);
    for (const auto& use : leftApart.fonts) {
        EXPECT_EQ(use.glyphs, 3) << use.font.name;
        EXPECT_LE(use.matched, 3) << use.font.name;
    }
    EXPECT_NE(Bytes(scoped.Path(), kFineImage), Bytes(apart.Path(), kFineImage));
}

// A class's means and eigenvector components in the fine image, as the engine reads them.
std::vector<std::int16_t> DequantisedPrototype(const std::string& folder, int c) {
    const MqdfTables fine = ReadMqdfImage(Bytes(folder, kFineImage), "fine");
    const MqdfQuantizedBase& q = *fine.quantized;
    std::vector<std::int16_t> out;
    for (int j = 0; j < fine.dimension; ++j) out.push_back(q.DequantizeMean(q.means[c * fine.dimension + j]));
    for (int t = 0; t < fine.eigenvectors; ++t)
        for (int j = 0; j < fine.dimension; ++j) out.push_back(q.Component(c, t, fine.eigenvectors, j));
    return out;
}

TEST_F(TinyBuild, GridsOfKanjiVgsSamplesKeepTheBytesOfTheClassesNoFontTrains) {
    if (InstalledTrainingFonts().size() != TrainingFonts().size())
        GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    // Under the hiragana-and-kanji scope ヘ and ロ take no font samples; with the projections of
    // KanjiVG's samples alone their prototypes are KanjiVG alone's in full precision, and only the
    // grids the images share could move their bytes.
    const TempFolder sharedGrid, kanjivgGrid;
    auto settings = TinySettings(sharedGrid.Path());
    settings.threads = 2;
    settings.fonts.samplesPerGlyph = 2;
    settings.fonts.scope = FontScope::HiraganaAndKanji;
    settings.offline.projectionWithoutFonts = true;
    const BuildResult shared = BuildModels(settings);
    settings.outputDir = kanjivgGrid.Path();
    settings.offline.gridWithoutFonts = true;
    const BuildResult apart = BuildModels(settings);
    ASSERT_EQ(apart.classes.size(), result_.classes.size());
    int untrained = 0;
    for (std::size_t c = 0; c < apart.classes.size(); ++c) {
        const char32_t character = apart.classes[c].codePoint;
        if (character != U'ヘ' && character != U'ロ') continue;
        ++untrained;
        const auto kanjivg = DequantisedPrototype(Folder(), static_cast<int>(c));
        EXPECT_NE(DequantisedPrototype(sharedGrid.Path(), static_cast<int>(c)), kanjivg) << "re-rounded on the shared grid";
        EXPECT_EQ(DequantisedPrototype(kanjivgGrid.Path(), static_cast<int>(c)), kanjivg);
    }
    EXPECT_EQ(untrained, 2);
    EXPECT_NE(FormatValuesOffGrid(apart).find("fine means "), std::string::npos) << FormatValuesOffGrid(apart);
    EXPECT_EQ(shared.fineMeansOffGrid + shared.eigenvectorsOffGrid, 0u) << "counted only on the grids apart";
}

TEST(ModelBuild, AFilterMarginDoesNotCountAKanasSmallFormAgainstItsFontSamples) {
    if (InstalledTrainingFonts().size() != TrainingFonts().size())
        GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    // Under the hiragana-and-kanji scope っ is the one class no font trains, and it learns つ's shape:
    // counted at this margin, it would keep every one of つ's font samples out.
    const TempFolder folder;
    auto settings = TinySettings(folder.Path());
    settings.onlyCharacters = U"つっ一二三口";
    settings.threads = 2;
    settings.fonts.samplesPerGlyph = 1;
    settings.fonts.scope = FontScope::HiraganaAndKanji;
    settings.offline.leaveFontSamplesNearUntrained = true;
    const auto leftOutOfTsu = [](const BuildResult& result) {
        for (std::size_t c = 0; c < result.classes.size(); ++c)
            if (result.classes[c].codePoint == U'つ') return result.fontSamplesLeftOut.at(c);
        ADD_FAILURE() << "no class つ";
        return -1;
    };
    settings.offline.nearUntrainedMargin = 0.2;
    const BuildResult result = BuildModels(settings);
    EXPECT_EQ(leftOutOfTsu(result), 0);
    for (const auto& use : result.fonts) EXPECT_EQ(use.glyphs, 5) << use.font.name << " draws つ一二三口";
}

TEST(ModelBuild, FontScopesLeaveKatakanaSmallKanaAndSignsToKanjiVg) {
    struct Case {
        char32_t character;
        bool hiraganaAndKanji;
        bool kanji;
        bool drawnLikeAnother;  // one of a look-alike pair, or a kanji a typeface draws as a kana
    };
    const Case cases[] = {
        {U'あ', true, false, false},  {U'へ', true, false, true},   {U'ゖ', false, false, false},
        {U'ぁ', false, false, false}, {U'っ', false, false, false}, {U'ヘ', false, false, true},
        {U'ー', false, false, true},  {U'ッ', false, false, false}, {U'ロ', false, false, true},
        {U'チ', false, false, false}, {U'一', true, true, true},    {U'口', true, true, true},
        {U'千', true, true, true},    {U'了', true, true, true},    {U'干', true, true, true},
        {U'鬱', true, true, false},   {U'川', true, true, false},   {U'々', false, false, false},
        {U'〆', false, false, false}, {U'Ａ', false, false, false}, {U'。', false, false, false}};
    for (const Case& c : cases) {
        const int code = static_cast<int>(c.character);
        EXPECT_EQ(IsDrawnLikeAnotherScript(c.character), c.drawnLikeAnother) << code;
        EXPECT_EQ(FontsDraw(FontScope::HiraganaAndKanji, c.character), c.hiraganaAndKanji) << code;
        EXPECT_EQ(FontsDraw(FontScope::Kanji, c.character), c.kanji) << code;
        EXPECT_TRUE(FontsDraw(FontScope::All, c.character));
        EXPECT_EQ(FontsDraw(FontScope::HiraganaAndKanji, c.character, true),
                  c.hiraganaAndKanji && !c.drawnLikeAnother) << code;
        EXPECT_EQ(FontsDraw(FontScope::Kanji, c.character, true), c.kanji && !c.drawnLikeAnother) << code;
        EXPECT_EQ(FontsDraw(FontScope::All, c.character, true), !c.drawnLikeAnother) << code;
    }
}

// The small set, judged through the offline recognizer on six unseen samples per class. Measured
// with two seeds: 80 to 82 % held-out fine top-1 (the kana's held-out samples come from their own,
// stronger training variety), 84 to 87 % top-1 on the training generator's unseen samples, 99.5 %
// top-10, and 93 to 94 % on the test generator without look-alike errors.
// The floors sit three points under the lower figure, so a pipeline that loses accuracy fails.
TEST(ModelBuild, SmallSetRecognisesUnseenSamples) {
    BuildSettings settings;
    settings.kanjivgDir = VELMORA_KANJIVG_DIR;
    const TempFolder small;
    settings.outputDir = small.Path();
    settings.classSet = ClassSet::Small;
    settings.trainingSamples = 20;
    settings.showProgress = false;
    const auto result = BuildModels(settings);
    ASSERT_GE(result.classes.size(), 90u);
    EXPECT_GT(result.heldOutTop1, 0.77);

    const auto own = EvaluateOfflineModel(
        settings.outputDir, result.classes,
        MakeEvaluationSamples(settings.kanjivgDir, result.classes, 6, settings.seed, SampleKind::Training));
    EXPECT_EQ(own.samples, static_cast<int>(6 * result.classes.size()));
    EXPECT_GT(own.Top1Rate(), 0.82) << FormatEvaluation(own, result.classes);
    EXPECT_GT(own.Top10Rate(), 0.98);

    const auto test = EvaluateOfflineModel(
        settings.outputDir, result.classes,
        MakeEvaluationSamples(settings.kanjivgDir, result.classes, 6, settings.seed, SampleKind::Test));
    EXPECT_GT(test.Top1IgnoringLookAlikes(), 0.90) << FormatEvaluation(test, result.classes);
}

}  // namespace
}  // namespace velmora::modelbuilder
