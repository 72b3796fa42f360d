// Private-character registration on the test model set: a character drawn once is learnt by
// both classifiers under a user-area code, kept in the register's file with its user value, and
// recognised under the category of that value; refusals and failed writes change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "EngineFixture.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/ModelEditStamp.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"

namespace velmora {
namespace {

constexpr std::uint16_t kOne = 0x88EA;         // kanji "one", a class of the test models
constexpr std::uint16_t kModelCross = 0xF040;  // a user-area code the test models already use
constexpr std::uint16_t kFirstFree = 0xF041;
constexpr std::uint16_t kLastPrivate = 0xF9FC;

using Drawing = std::vector<std::vector<InkPoint>>;
const Drawing kVee{{{20, 20}, {50, 80}, {80, 20}}};
const Drawing kZed{{{20, 20}, {80, 20}, {20, 80}, {80, 80}}};

std::vector<Stroke> StrokesOf(const Drawing& drawing) {
    std::vector<Stroke> strokes(drawing.size());
    for (std::size_t s = 0; s < drawing.size(); ++s) strokes[s].points = drawing[s];
    return strokes;
}

class PrivateRegistrationTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Reload();
    }
    void Reload() {
        recognizer_.reset();
        recognizer_ = std::make_unique<VelmoraCharacterRecognizer>();
        ASSERT_FALSE(recognizer_->HasLoadFailed());
    }
    bool Register(const Drawing& drawing, int code, int userValue) {
        const std::vector<Stroke> strokes = StrokesOf(drawing);
        return recognizer_->RegisterPrivateCharacter(strokes.data(), static_cast<int>(strokes.size()), code, userValue);
    }
    MQDFOfflineRecognizer& Offline() { return *recognizer_->GetOfflineRecognizer(); }
    int OfflineClassOf(std::uint16_t code) { return Offline().Index().classIndexMap[SjisToClassIndex(code)]; }
    int OnlineClassOf(std::uint16_t code) {
        return ReadOnlineClassMap(models_.File(kOnlineClassMapFileName)).value()[SjisToClassIndex(code)];
    }
    std::vector<int> DictionaryClassCounts() {
        std::vector<int> counts;
        for (OfflineDictionary d : {OfflineDictionary::Fine, OfflineDictionary::Coarse, OfflineDictionary::CoarseC,
                                    OfflineDictionary::CoarseDC})
            counts.push_back(Offline().Dictionary(d).ClassCount());
        return counts;
    }
    std::vector<std::uint16_t> RegisteredCodes() {
        std::vector<std::uint16_t> codes;
        for (const PrivateCharacterSample& s : recognizer_->PrivateCharacters()) codes.push_back(s.code);
        return codes;
    }
    // The candidates for the drawing while only the punctuation category is on (the test models
    // know no punctuation, so only registered characters of that value can be admitted).
    std::set<std::uint16_t> PunctuationCandidates(const Drawing& drawing) {
        recognizer_->ApplyFilters(std::vector<FilterRequest>{{kPunctuation, {}}});
        const std::vector<Stroke> strokes = StrokesOf(drawing);
        recognizer_->RecognizeStrokes(strokes.data(), static_cast<int>(strokes.size()));
        std::set<std::uint16_t> codes;
        for (const RecognizerCandidate& c : recognizer_->Candidates())
            if (c.code != 0) codes.insert(static_cast<std::uint16_t>(c.code));
        recognizer_->ApplyFilters({});
        return codes;
    }
    std::vector<std::uint8_t> ModelFile(const std::string& name) { return ReadWholeFile(models_.File(name)).value(); }
    // The index's tables without the edit stamp that the first edit of the folder gives it; the
    // stamp must be the one the edited dictionaries carry.
    std::vector<std::uint8_t> IndexTables() {
        const std::vector<std::uint8_t> bytes = ModelFile(kOfflineIndexFileName);
        const StampedFile index = SplitEditStamp(bytes);
        for (const char* name :
             {kOfflineFineFileName, kOfflineCoarseFileName, kOfflineCoarseCFileName, kOfflineCoarseDCFileName}) {
            const auto dictionary = ReadWholeFile(models_.File(name));
            EXPECT_EQ(dictionary ? SplitEditStamp(*dictionary).stamp : std::nullopt, index.stamp) << name;
        }
        return {index.body.begin(), index.body.end()};
    }
    static std::string ImageFileName() { return ModelImagePath(kOnlineTemplateFileName); }
    OnlineTemplateImage OnlineImage() { return ParseOnlineTemplateImage(ModelFile(ImageFileName()), "image"); }
    // The online score of the code's candidate while only the punctuation category is on; -1
    // when the code is no candidate.
    int OnlineScoreOf(const Drawing& drawing, std::uint16_t code) {
        recognizer_->ApplyFilters(std::vector<FilterRequest>{{kPunctuation, {}}});
        const std::vector<Stroke> strokes = StrokesOf(drawing);
        recognizer_->RecognizeStrokes(strokes.data(), static_cast<int>(strokes.size()));
        int score = -1;
        for (const RecognizerCandidate& c : recognizer_->Candidates())
            if (static_cast<std::uint16_t>(c.code) == code) score = static_cast<int>(c.onlineScore);
        recognizer_->ApplyFilters({});
        return score;
    }
    // The number of feature records that the online model makes of the drawing.
    int FeatureRecordCount(const Drawing& drawing) {
        const std::vector<Stroke> strokes = StrokesOf(drawing);
        RawPointList list;
        recognizer_->StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), list);
        CharacterPattern pattern = BuildPattern(list);
        return PrepareOnlinePattern(pattern) ? static_cast<int>(pattern.featureSequence.size()) : 0;
    }

    std::unique_ptr<VelmoraCharacterRecognizer> recognizer_;
};

TEST_F(PrivateRegistrationTest, ARegisteredCharacterGetsAClassInBothModelsNumberedAlike) {
    const std::vector<int> before = DictionaryClassCounts();
    const int classes = Offline().ClassCount();
    ASSERT_TRUE(Register(kVee, kFirstFree, kPunctuation));

    EXPECT_EQ(Offline().ClassCount(), classes + 1);
    EXPECT_EQ(OfflineClassOf(kFirstFree), classes);
    EXPECT_EQ(Offline().ClassToCode(classes), kFirstFree);
    for (std::size_t d = 0; d < before.size(); ++d) EXPECT_EQ(DictionaryClassCounts()[d], before[d] + 1) << d;
    EXPECT_EQ(OnlineClassOf(kFirstFree), classes) << "the rewritten online index numbers it like the offline one";
    EXPECT_EQ(PunctuationCandidates(kVee), (std::set<std::uint16_t>{kFirstFree}));
}

TEST_F(PrivateRegistrationTest, TheLearntPrototypeIsTheNearestToItsOwnSample) {
    ASSERT_TRUE(Register(kVee, kFirstFree, kPunctuation));
    const std::vector<Stroke> strokes = StrokesOf(kVee);
    RawPointList list;
    recognizer_->StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), list);
    CharacterPattern pattern = BuildPattern(list);
    Offline().ComputePrimaryVector(pattern);
    const MQDFDictionary& fine = Offline().Dictionary(OfflineDictionary::Fine);
    const std::vector<std::int16_t> x(Offline().CompressedVector().begin(),
                                      Offline().CompressedVector().begin() + fine.GetDimension());
    const std::int32_t own = fine.PrototypesOf(OfflineClassOf(kFirstFree)).front();
    for (std::int32_t p = 0; p < fine.PrototypeCount(); ++p) {
        if (p == own) continue;
        EXPECT_LT(fine.Distance(x, own), fine.Distance(x, p)) << "prototype " << p;
    }
}

TEST_F(PrivateRegistrationTest, TheListAndTheFileKeepTheSampleAndItsUserValue) {
    // A one-point stroke is kept with its point twice; coordinates keep their low 16 bits.
    const Drawing sample{{{10, 20}, {70, 80}, {75, 20}}, {{40, 50}}, {{65546, 30}, {30, 60}, {60, 90}}};
    ASSERT_TRUE(Register(sample, kLastPrivate, 4));
    const Drawing stored{{{10, 20}, {70, 80}, {75, 20}}, {{40, 50}, {40, 50}}, {{10, 30}, {30, 60}, {60, 90}}};
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(recognizer_->PrivateCharacters().size(), 1u) << pass;
        const PrivateCharacterSample& entry = recognizer_->PrivateCharacters()[0];
        EXPECT_EQ(entry.code, kLastPrivate);
        EXPECT_EQ(entry.userValue, 4);
        ASSERT_EQ(entry.strokes.size(), stored.size());
        for (std::size_t s = 0; s < stored.size(); ++s) {
            ASSERT_EQ(entry.strokes[s].size(), stored[s].size()) << s;
            for (std::size_t i = 0; i < stored[s].size(); ++i) {
                EXPECT_EQ(entry.strokes[s][i].x, stored[s][i].x);
                EXPECT_EQ(entry.strokes[s][i].y, stored[s][i].y);
            }
        }
        Reload();  // the second pass reads it back from the rewritten files
    }
    const PrivateCharacterList* list = recognizer_->GetRegisteredList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(static_cast<std::uint16_t>(list->entries[0].code), kLastPrivate);
    EXPECT_EQ(list->entries[0].userValue, 4);
    ASSERT_EQ(list->entries[0].strokeCount, 3);
    EXPECT_EQ(list->entries[0].strokes[1].count, 2);
    EXPECT_EQ(list->entries[0].strokes[2].points[0].x, 10);
}

TEST_F(PrivateRegistrationTest, TheFileOfOneCharacterWithThreeAndFivePointsHoldsEightySixBytes) {
    ASSERT_TRUE(
        Register({{{10, 10}, {50, 50}, {90, 10}}, {{10, 90}, {30, 70}, {50, 90}, {70, 70}, {90, 90}}}, kFirstFree, 1));
    EXPECT_EQ(ModelFile(kPrivateCharacterFileName).size(), 86u);
}

TEST_F(PrivateRegistrationTest, RefusedCodesAndSamplesChangeNothing) {
    ASSERT_TRUE(Register(kVee, kFirstFree, kPunctuation));
    const std::vector<std::uint8_t> index = ModelFile(kOfflineIndexFileName);
    const std::vector<std::uint8_t> onlineIndex = ModelFile(kOnlineClassMapFileName);
    const std::vector<std::uint8_t> file = ModelFile(kPrivateCharacterFileName);
    const std::vector<int> counts = DictionaryClassCounts();
    struct Case {
        int code;
        const char* why;
    } const cases[] = {
        {kFirstFree, "already registered"}, {kModelCross, "the models already have a class for it"},
        {0xF07F, "low byte 0x7F"},          {0xF03F, "below the user area"},
        {0xFA40, "above the user area"},    {0xF0FD, "trail byte without class index"},
        {kOne, "an ordinary character"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Register(kZed, c.code, kPunctuation)) << c.why;
        EXPECT_EQ(DictionaryClassCounts(), counts) << c.why;
        EXPECT_EQ(ModelFile(kOfflineIndexFileName), index) << c.why;
        EXPECT_EQ(ModelFile(kOnlineClassMapFileName), onlineIndex) << c.why;
        EXPECT_EQ(ModelFile(kPrivateCharacterFileName), file) << c.why;
    }
    EXPECT_FALSE(recognizer_->RegisterPrivateCharacter(nullptr, 0, 0xF042, 1)) << "no ink";
    EXPECT_EQ(RegisteredCodes(), std::vector<std::uint16_t>{kFirstFree});
}

TEST_F(PrivateRegistrationTest, AFileThatCannotBeWrittenTakesTheClassOutOfBothModels) {
    const std::vector<std::uint8_t> index = ModelFile(kOfflineIndexFileName);
    const std::vector<std::uint8_t> onlineIndex = ModelFile(kOnlineClassMapFileName);
    const std::vector<int> counts = DictionaryClassCounts();
    // The private-character file is written last, the template image right after the online map.
    for (const std::string& name : {std::string(kPrivateCharacterFileName), ImageFileName()}) {
        Reload();
        const std::vector<std::uint8_t> kept = ModelFile(name == ImageFileName() ? kPrivateCharacterFileName : name);
        const std::vector<std::uint8_t> image = ModelFile(ImageFileName());
        // A folder with something in it cannot be replaced by the written file.
        const std::string blocked = models_.File(name);
        const std::string aside = blocked + ".aside";
        std::filesystem::rename(blocked, aside);
        std::filesystem::create_directories(blocked + "/inside");

        EXPECT_FALSE(Register(kVee, kFirstFree, kPunctuation)) << name;
        EXPECT_EQ(DictionaryClassCounts(), counts) << name;
        EXPECT_EQ(OfflineClassOf(kFirstFree), -1) << name;
        EXPECT_EQ(IndexTables(), index) << name;
        EXPECT_EQ(ModelFile(kOnlineClassMapFileName), onlineIndex) << name;
        EXPECT_TRUE(RegisteredCodes().empty()) << name;
        EXPECT_EQ(PunctuationCandidates(kVee).count(kFirstFree), 0u) << name;

        std::filesystem::remove_all(blocked);
        std::filesystem::rename(aside, blocked);
        EXPECT_EQ(ModelFile(ImageFileName()), image) << name << ": the template image is as it was";
        EXPECT_EQ(ModelFile(name == ImageFileName() ? kPrivateCharacterFileName : name), kept) << name;
    }
}

TEST_F(PrivateRegistrationTest, UnregisteringTakesTheCharacterOutOfModelsAndFile) {
    const std::vector<std::uint8_t> index = ModelFile(kOfflineIndexFileName);
    const std::vector<std::uint8_t> onlineIndex = ModelFile(kOnlineClassMapFileName);
    const std::vector<std::uint8_t> file = ModelFile(kPrivateCharacterFileName);
    ASSERT_TRUE(Register(kVee, kFirstFree, kPunctuation));
    Reload();
    ASSERT_EQ(RegisteredCodes(), std::vector<std::uint16_t>{kFirstFree});
    EXPECT_EQ(PunctuationCandidates(kVee), (std::set<std::uint16_t>{kFirstFree})) << "after a reload too";

    EXPECT_TRUE(recognizer_->UnregisterPrivateCharacter(kFirstFree));
    EXPECT_TRUE(RegisteredCodes().empty());
    EXPECT_EQ(PunctuationCandidates(kVee).count(kFirstFree), 0u);
    EXPECT_EQ(IndexTables(), index);
    EXPECT_EQ(ModelFile(kOnlineClassMapFileName), onlineIndex);
    EXPECT_EQ(ModelFile(kPrivateCharacterFileName), file);
    Reload();
    EXPECT_TRUE(RegisteredCodes().empty());
    EXPECT_EQ(OfflineClassOf(kFirstFree), -1);
}

TEST_F(PrivateRegistrationTest, UnregisteringWhatIsNotRegisteredAnswersByTheCode) {
    const std::vector<std::uint8_t> index = ModelFile(kOfflineIndexFileName);
    EXPECT_TRUE(recognizer_->UnregisterPrivateCharacter(kFirstFree)) << "never registered";
    EXPECT_TRUE(recognizer_->UnregisterPrivateCharacter(kModelCross)) << "a model class, not a registration";
    EXPECT_NE(OfflineClassOf(kModelCross), -1);
    EXPECT_FALSE(recognizer_->UnregisterPrivateCharacter(kOne)) << "not a private code";
    EXPECT_FALSE(recognizer_->UnregisterPrivateCharacter(0xF07F)) << "not a private code";
    EXPECT_EQ(ModelFile(kOfflineIndexFileName), index);
}

TEST_F(PrivateRegistrationTest, CharactersRegisteredLaterKeepTheirClassAfterAnEarlierOneIsRemoved) {
    ASSERT_TRUE(Register(kVee, kFirstFree, kSymbol));
    ASSERT_TRUE(Register(kZed, 0xF042, kPunctuation));
    ASSERT_TRUE(Register({{{50, 10}, {50, 90}}, {{10, 50}, {90, 90}}}, 0xF043, kSymbol));
    ASSERT_TRUE(recognizer_->UnregisterPrivateCharacter(kFirstFree));
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint16_t code : {std::uint16_t{0xF042}, std::uint16_t{0xF043}}) {
            EXPECT_EQ(OnlineClassOf(code), OfflineClassOf(code)) << std::hex << code << " pass " << pass;
            EXPECT_EQ(Offline().ClassToCode(OfflineClassOf(code)), code);
        }
        EXPECT_EQ(PunctuationCandidates(kZed), (std::set<std::uint16_t>{0xF042})) << pass;
        EXPECT_EQ(RegisteredCodes(), (std::vector<std::uint16_t>{0xF042, 0xF043}));
        Reload();
    }
}

TEST_F(PrivateRegistrationTest, AfterAReloadRegisteringBuildsOnTheEarlierClasses) {
    ASSERT_TRUE(Register(kVee, kFirstFree, kSymbol));
    const int first = OfflineClassOf(kFirstFree);
    Reload();
    // The dictionaries the registration rewrote are read again with the index, so the earlier
    // class keeps its number and a new class is numbered alike in the index and the dictionaries.
    EXPECT_EQ(OfflineClassOf(kFirstFree), first);
    EXPECT_EQ(Offline().Dictionary(OfflineDictionary::Fine).ClassCount(), Offline().Index().ClassCount());
    EXPECT_TRUE(Register(kZed, 0xF042, kPunctuation));
    EXPECT_EQ(RegisteredCodes(), (std::vector<std::uint16_t>{kFirstFree, 0xF042}));
    EXPECT_EQ(OnlineClassOf(0xF042), OfflineClassOf(0xF042));
    Reload();
    EXPECT_EQ(DictionaryClassCounts(), std::vector<int>(4, Offline().Index().ClassCount()));
    ASSERT_TRUE(recognizer_->UnregisterPrivateCharacter(kFirstFree));
    ASSERT_TRUE(recognizer_->UnregisterPrivateCharacter(0xF042));
}

// Further samples of a class are kept across a reload; a model set installed afterwards replaces
// them, as it replaces the index they were added under.
TEST_F(PrivateRegistrationTest, AddedSamplesLastUntilANewModelSetIsInstalled) {
    const auto finePrototypes = [this] {
        return Offline().Dictionary(OfflineDictionary::Fine).PrototypesOf(OfflineClassOf(kOne)).size();
    };
    const std::size_t installed = finePrototypes();
    const std::vector<Stroke> vee = StrokesOf(kVee);
    ASSERT_TRUE(recognizer_->RegisterCharacterSample(vee.data(), static_cast<int>(vee.size()), kOne));
    Reload();
    EXPECT_EQ(finePrototypes(), installed + 1);
    ASSERT_TRUE(testing::WriteTestModelSet(models_.Path()));
    Reload();
    EXPECT_EQ(finePrototypes(), installed);
}

TEST_F(PrivateRegistrationTest, NewCharactersAndFurtherSamplesChangeTheModelsButNotTheList) {
    const std::vector<std::uint8_t> file = ModelFile(kPrivateCharacterFileName);
    const std::vector<Stroke> vee = StrokesOf(kVee);
    const int count = static_cast<int>(vee.size());
    // U+30F4 (katakana vu), packed as its UTF-8 bytes, at its Shift-JIS code.
    const std::int32_t vu = 0xE383B4;
    ASSERT_TRUE(recognizer_->RegisterNewCharacter(vee.data(), count, vu, 0x8394));
    const int cls = OfflineClassOf(0x8394);
    ASSERT_GE(cls, 0);
    EXPECT_EQ(Offline().Utf8ToClass("\xE3\x83\xB4"), cls);
    EXPECT_EQ(OnlineClassOf(0x8394), cls);
    const OnlineTemplateImage image = OnlineImage();
    ASSERT_LT(static_cast<std::size_t>(cls), image.classes.size());
    EXPECT_EQ(image.classes[cls].code, 0x8394);
    ASSERT_EQ(image.classes[cls].templates.size(), 1u) << "a new character gets the sample's template as well";
    EXPECT_EQ(image.classes[cls].templates[0].pointCount, FeatureRecordCount(kVee) + 1);
    EXPECT_FALSE(recognizer_->RegisterNewCharacter(vee.data(), count, vu, 0x8394)) << "the class exists now";

    const MQDFDictionary& fine = Offline().Dictionary(OfflineDictionary::Fine);
    const std::size_t prototypes = fine.PrototypesOf(OfflineClassOf(kOne)).size();
    EXPECT_TRUE(recognizer_->RegisterCharacterSample(vee.data(), count, kOne));
    EXPECT_EQ(fine.PrototypesOf(OfflineClassOf(kOne)).size(), prototypes + 1);
    EXPECT_FALSE(recognizer_->RegisterCharacterSample(vee.data(), count, 0xF042)) << "no class for it";

    EXPECT_TRUE(RegisteredCodes().empty());
    EXPECT_EQ(ModelFile(kPrivateCharacterFileName), file);
}

// The online class of a registered character carries one template made from its sample, and the
// template image that the next start reads holds it: the other classes, the parameter block and
// the layout the reader checks stay as they were.
TEST_F(PrivateRegistrationTest, TheRegisteredClassHasTheSampleAsItsTemplateInTheImageThatStartUpReads) {
    const OnlineTemplateImage before = OnlineImage();
    const std::size_t classes = before.classes.size();
    const std::vector<std::uint8_t> beforeBytes = ModelFile(ImageFileName());
    ASSERT_TRUE(Register(kZed, kFirstFree, kPunctuation));

    const std::vector<std::uint8_t> bytes = ModelFile(ImageFileName());
    const OnlineTemplateImage after = ParseOnlineTemplateImage(bytes, "image");
    ASSERT_EQ(after.classes.size(), classes + 1);
    EXPECT_EQ(static_cast<std::size_t>(after.image->BodySize()), bytes.size() - online_image::kHeaderSize);
    ASSERT_EQ(OnlineClassOf(kFirstFree), static_cast<int>(classes));
    const OnlineClass& added = after.classes[classes];
    EXPECT_EQ(added.code, kFirstFree);
    ASSERT_EQ(added.templates.size(), 1u);
    // A start point, then one point per feature record of the sample, in the kanji width.
    const int records = FeatureRecordCount(kZed);
    ASSERT_GE(records, 2);
    EXPECT_EQ(added.templates[0].pointCount, records + 1);
    EXPECT_EQ(added.templates[0].points + static_cast<std::size_t>(records + 1) * TemplatePointBytes(true),
              after.image->Body() + after.image->BodySize())
        << "the last class's points end the body";
    for (std::size_t c = 0; c < classes; ++c) {
        EXPECT_EQ(after.classes[c].code, before.classes[c].code) << c;
        ASSERT_EQ(after.classes[c].templates.size(), before.classes[c].templates.size()) << c;
        for (std::size_t t = 0; t < before.classes[c].templates.size(); ++t) {
            const OnlineTemplate& a = after.classes[c].templates[t];
            const OnlineTemplate& b = before.classes[c].templates[t];
            ASSERT_EQ(a.pointCount, b.pointCount);
            EXPECT_TRUE(std::equal(a.decoded, a.decoded + a.pointCount, b.decoded)) << c << " " << t;
        }
    }
    const std::int32_t block = before.image->HeaderWord(online_image::kParameterBlockField);
    ASSERT_EQ(after.image->HeaderWord(online_image::kParameterBlockField), block);
    EXPECT_TRUE(std::equal(bytes.begin() + online_image::kHeaderSize + block,
                           bytes.begin() + online_image::kHeaderSize + block + kParameterBlockSize,
                           beforeBytes.begin() + online_image::kHeaderSize + block))
        << "the parameter tables are not touched";

    // The online classifier matches the class, now and after a restart: a class without a fitting
    // template would score the 8888888-per-record fallback.
    const int unmatched = static_cast<int>(8888888.0 / records * 4.0);
    for (int pass = 0; pass < 2; ++pass) {
        const int score = OnlineScoreOf(kZed, kFirstFree);
        EXPECT_GE(score, 0) << pass;
        EXPECT_LT(score, unmatched / 100) << pass;
        Reload();
    }

    // Removal takes the class out of the image as well: the image is the one installed.
    ASSERT_TRUE(recognizer_->UnregisterPrivateCharacter(kFirstFree));
    EXPECT_EQ(ModelFile(ImageFileName()), beforeBytes);
}

// An image left by an earlier run does not hold the classes registered then (the map names them
// beyond its classes): they are read as before and take their template from the kept sample.
TEST_F(PrivateRegistrationTest, RegistrationsOfAnEarlierRunWithoutTheirTemplateInTheImageAreMatchedAgain) {
    const std::vector<std::uint8_t> image = ModelFile(ImageFileName());
    ASSERT_TRUE(Register(kZed, kFirstFree, kPunctuation));
    ASSERT_TRUE(Register(kVee, 0xF042, kPunctuation));
    ASSERT_TRUE(WriteFileAtomically(models_.File(ImageFileName()), image));
    Reload();
    EXPECT_EQ(RegisteredCodes(), (std::vector<std::uint16_t>{kFirstFree, 0xF042}));
    const int unmatched = static_cast<int>(8888888.0 / FeatureRecordCount(kZed) * 4.0);
    const int score = OnlineScoreOf(kZed, kFirstFree);
    EXPECT_GE(score, 0);
    EXPECT_LT(score, unmatched / 100);
    EXPECT_EQ(ModelFile(ImageFileName()), image) << "start-up reads, it does not write";

    // The next registration writes them into the image with the new one.
    ASSERT_TRUE(Register({{{50, 10}, {50, 90}}, {{10, 50}, {90, 50}}}, 0xF043, kSymbol));
    const OnlineTemplateImage written = OnlineImage();
    for (std::uint16_t code : {kFirstFree, std::uint16_t{0xF042}, std::uint16_t{0xF043}}) {
        const int cls = OnlineClassOf(code);
        ASSERT_GE(cls, 0) << std::hex << code;
        ASSERT_LT(static_cast<std::size_t>(cls), written.classes.size()) << std::hex << code;
        EXPECT_EQ(written.classes[cls].code, code);
        EXPECT_EQ(written.classes[cls].templates.size(), 1u) << std::hex << code;
    }
}

// The code the recognizer reads the drawing as, everything admitted.
std::uint16_t TopCode(VelmoraCharacterRecognizer& recognizer, const Drawing& drawing) {
    recognizer.ApplyFilters({});
    const std::vector<Stroke> strokes = StrokesOf(drawing);
    recognizer.RecognizeStrokes(strokes.data(), static_cast<int>(strokes.size()));
    return static_cast<std::uint16_t>(recognizer.Candidates()[0].code);
}

// A new character takes the next class number, after classes that come later in code order; a
// restriction renumbers the kept classes in code order, in the index, the online model and the
// dictionaries alike, also when it keeps every class.
TEST_F(PrivateRegistrationTest, ARestrictionToEveryClassAfterANewCharacterKeepsTheModelsNumberedAlike) {
    const std::vector<Stroke> vee = StrokesOf(kVee);
    ASSERT_TRUE(recognizer_->RegisterNewCharacter(vee.data(), static_cast<int>(vee.size()), 0xE383B4, 0x8394));
    ASSERT_EQ(OfflineClassOf(0x8394), Offline().ClassCount() - 1) << "the last class, behind codes above it";
    const Drawing one{{{10, 50}, {90, 50}}};
    ASSERT_EQ(TopCode(*recognizer_, kVee), 0x8394);
    ASSERT_EQ(TopCode(*recognizer_, one), kOne);

    std::string everyClass;
    for (std::uint16_t code : Offline().Index().codes) {
        everyClass.push_back(static_cast<char>(code >> 8));
        everyClass.push_back(static_cast<char>(code & 0xFF));
    }
    recognizer_->SetRecognitionCodes(everyClass.c_str());
    EXPECT_LT(OfflineClassOf(0x8394), Offline().ClassCount() - 1) << "renumbered in code order";
    EXPECT_EQ(DictionaryClassCounts(), std::vector<int>(4, Offline().ClassCount()));
    EXPECT_EQ(TopCode(*recognizer_, kVee), 0x8394) << "its own sample";
    EXPECT_EQ(TopCode(*recognizer_, one), kOne);
}

// An index whose classes the dictionaries do not all hold (their edited files lost, the images
// read) cannot be restricted with them: the models keep every class, and the filter alone admits
// the characters of the text.
TEST_F(PrivateRegistrationTest, ModelsThatDisagreeAreFilteredRatherThanRestricted) {
    ASSERT_TRUE(Register(kVee, kFirstFree, kPunctuation));
    for (const char* name :
         {kOfflineFineFileName, kOfflineCoarseFileName, kOfflineCoarseCFileName, kOfflineCoarseDCFileName})
        std::filesystem::remove(models_.File(name));
    Reload();
    const int classes = Offline().ClassCount();
    ASSERT_EQ(Offline().Dictionary(OfflineDictionary::Fine).ClassCount(), classes - 1);

    recognizer_->SetRecognitionCodes("\x88\xEA\x8F\x5C\xF0\x41");  // one, ten and the registered character
    EXPECT_EQ(Offline().ClassCount(), classes);
    EXPECT_EQ(DictionaryClassCounts(), std::vector<int>(4, classes - 1));
    const std::vector<Stroke> one = StrokesOf({{{10, 50}, {90, 50}}});
    recognizer_->RecognizeStrokes(one.data(), static_cast<int>(one.size()));
    EXPECT_EQ(static_cast<std::uint16_t>(recognizer_->Candidates()[0].code), kOne);
    for (const RecognizerCandidate& c : recognizer_->Candidates()) {
        const auto code = static_cast<std::uint16_t>(c.code);
        EXPECT_TRUE(code == 0 || code == kOne || code == 0x8F5C || code == kFirstFree) << std::hex << code;
    }
}

// Models restricted to a character set hold only those classes: a registration or removal then
// would write them over the full model files.
TEST_F(PrivateRegistrationTest, WhileTheModelsAreRestrictedNothingIsRegisteredOrRemoved) {
    ASSERT_TRUE(Register(kVee, kFirstFree, kPunctuation));
    const char* const files[] = {kOfflineIndexFileName, kOfflineFineFileName, kOnlineClassMapFileName,
                                 kPrivateCharacterFileName};
    std::vector<std::vector<std::uint8_t>> before;
    for (const char* name : files) before.push_back(ModelFile(name));
    const std::vector<std::uint8_t> image = ModelFile(ImageFileName());

    recognizer_->SetRecognitionCodes("\x88\xEA\xF0\x41");  // one and the registered character
    const std::vector<Stroke> zed = StrokesOf(kZed);
    EXPECT_FALSE(Register(kZed, 0xF042, kPunctuation));
    EXPECT_FALSE(recognizer_->RegisterNewCharacter(zed.data(), static_cast<int>(zed.size()), 0xE383B4, 0x8394));
    EXPECT_FALSE(recognizer_->RegisterCharacterSample(zed.data(), static_cast<int>(zed.size()), kOne));
    EXPECT_FALSE(recognizer_->UnregisterPrivateCharacter(kFirstFree));
    for (std::size_t f = 0; f < before.size(); ++f) EXPECT_EQ(ModelFile(files[f]), before[f]) << files[f];
    EXPECT_EQ(ModelFile(ImageFileName()), image);
    EXPECT_EQ(RegisteredCodes(), std::vector<std::uint16_t>{kFirstFree});

    Reload();  // the full models again
    EXPECT_TRUE(Register(kZed, 0xF042, kPunctuation));
    EXPECT_TRUE(recognizer_->UnregisterPrivateCharacter(kFirstFree));
}

}  // namespace
}  // namespace velmora
