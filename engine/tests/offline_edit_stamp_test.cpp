// Which offline dictionaries start-up reads after class edits: the edited files beside the
// images when they carry the index's edit stamp, whatever the file times say; the images after a
// model set was installed over edited files; and, for a folder edited before stamps were written,
// the edited files as before, also when a copy left them older than the images.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"
#include "LatticeManager/VelmoraCharacterRecognizer/ModelEditStamp.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"
#include "SyntheticOfflineModel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::ScopedResourceDirectory;
using testing::SyntheticCode;
using testing::SyntheticOfflineModel;

// Installed classes take the indices 0 to 3, so a class added by an edit gets index 4, which
// equals this constant.
constexpr int kInstalledClasses = 4;
constexpr std::uint16_t kRegistered = 0xF040;
// The index file is left out on purpose: MakeLater and the clean-up of the last test work on
// dictionaries alone, and code that needs the index too names it itself.
const char* const kDictionaryFiles[] = {kOfflineFineFileName, kOfflineCoarseFileName, kOfflineCoarseCFileName,
                                        kOfflineCoarseDCFileName};
constexpr OfflineDictionary kDictionaries[] = {OfflineDictionary::Fine, OfflineDictionary::Coarse,
                                               OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC};

// Five body bytes become 21 with the 16-byte trailer, and splitting gives the five bytes and the
// stamp back. A body written with no stamp stays as it was.
TEST(ModelEditStamp, TheTrailerComesOffAsItWentOn) {
    const std::vector<std::uint8_t> body = {1, 2, 3, 4, 5};
    const std::vector<std::uint8_t> stamped = WithEditStamp(body, EditStamp{0x0123456789ABCDEF});
    EXPECT_EQ(stamped.size(), body.size() + 16);
    const StampedFile split = SplitEditStamp(stamped);
    EXPECT_EQ(std::vector<std::uint8_t>(split.body.begin(), split.body.end()), body);
    EXPECT_EQ(split.stamp, EditStamp{0x0123456789ABCDEF});
    EXPECT_EQ(WithEditStamp(body, std::nullopt), body);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    std::vector<std::uint8_t> wrongMark = stamped;
    // Index 5 is the first byte after the body, so this flips one bit at the start of the trailer.
    // The split must then find no stamp.
    wrongMark[body.size()] ^= 1;
    const Case unstamped[] = {{"no trailer", body}, {"shorter than a trailer", {}}, {"another mark", wrongMark}};
    for (const Case& c : unstamped) {
        const StampedFile file = SplitEditStamp(c.file);
        EXPECT_FALSE(file.stamp.has_value()) << c.name;
        // When no trailer is recognised the body has the file's full length, 21 bytes for the
        // altered mark and 0 for the empty file, so a reader loses nothing of an unstamped file.
        EXPECT_EQ(file.body.size(), c.file.size()) << c.name;
    }
    EXPECT_NE(NewEditStamp(), NewEditStamp());
    EXPECT_NE(NewEditStamp(), 0u);
}

// The readers as they were before stamps take a stamped file for the file without its trailer.
TEST(ModelEditStamp, ReadersWithoutStampsReadStampedFilesAlike) {
    const OfflineModel model = SyntheticOfflineModel(5);
    const EditStamp stamp = 77;
    const auto index = WriteOfflineIndex(model.index);
    // Reading the stamped bytes and writing them again must give the unstamped bytes, which shows
    // that the trailer neither fails the read nor ends up in the tables.
    EXPECT_EQ(WriteOfflineIndex(ReadOfflineIndex(WithEditStamp(index, stamp), "index")), index);
    MqdfTables withAdded = model.fine;
    // One prototype is added to class 2. The arrays below must match that single entry: one mean
    // of the full dimension, one vector per eigenvector, one eigenvalue each and one residual.
    withAdded.indexMap.push_back(2);
    withAdded.added.means.assign(static_cast<std::size_t>(withAdded.dimension), 5);
    withAdded.added.vectors.assign(static_cast<std::size_t>(withAdded.dimension * withAdded.eigenvectors), 0);
    withAdded.added.eigenvalues.assign(static_cast<std::size_t>(withAdded.eigenvectors), 100);
    withAdded.added.residuals = {100};
    // Files with and without an added prototype are both tried, since the trailer follows
    // different content in each.
    for (const MqdfTables& tables : {model.fine, withAdded}) {
        const auto streamed = WriteStreamedMqdf(tables);
        EXPECT_EQ(WriteStreamedMqdf(ReadStreamedMqdf(WithEditStamp(streamed, stamp), "fine")), streamed);
    }
    const auto mean = WriteStreamedMean(model.coarse);
    EXPECT_EQ(WriteStreamedMean(ReadStreamedMean(WithEditStamp(mean, stamp), "coarse")), mean);
}

// Install and the edits change the folder through the engine's own writers, while MakeLater and
// RemoveStamps alter the files behind the recognizer's back. Their effect shows only after another
// Open, which plays the part of a new start-up.
class StartUpChoiceTest : public ::testing::Test {
protected:
    void Install() { ASSERT_TRUE(WriteOfflineModel(dir_.Directory(), SyntheticOfflineModel(kInstalledClasses))); }
    void Open() {
        // The new recognizer is built before the assignment destroys the previous one, so both
        // exist for a moment while the files are read.
        recognizer_ = std::make_unique<MQDFOfflineRecognizer>(
            dir_.File(kOfflineFineFileName), dir_.File(kOfflineCompressionFileName), dir_.File(kOfflineIndexFileName));
        ASSERT_TRUE(recognizer_->IsLoaded());
    }
    // The length comes from the dictionary itself, because one fixed size need not fit all four.
    std::vector<std::int16_t> Mean(OfflineDictionary which) const {
        return std::vector<std::int16_t>(static_cast<std::size_t>(recognizer_->Dictionary(which).GetDimension()), 50);
    }
    // A registration's edits: a new class in every dictionary.
    void AddClass() {
        // Two eigenvectors of the fine dimension, to go with the two eigenvalues passed below.
        std::vector<std::int16_t> vectors(2 * testing::kFineDimension, 0);
        ASSERT_TRUE(recognizer_->AddFineClass(Mean(OfflineDictionary::Fine), {{30000, 10000}}, vectors, 4000,
                                              kRegistered));
        // The coarse dictionaries get a mean only: no eigenvalues, no vectors and a residual of 0.
        // The code is the same as in the fine dictionary, so that the class exists in all of them.
        for (auto which : {OfflineDictionary::Coarse, OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC})
            ASSERT_TRUE(recognizer_->AddCoarseClass(which, Mean(which), {}, {}, 0, kRegistered));
    }
    // Further samples of a class: the class count stays.
    void AddPrototypes() {
        std::vector<std::int16_t> vectors(2 * testing::kFineDimension, 0);
        for (auto which : kDictionaries)
            ASSERT_TRUE(recognizer_->AddPrototypeForCode(which, Mean(which), {{30000, 10000}}, vectors, 4000,
                                                         SyntheticCode(1)));
    }
    // The index's count comes first, then the four dictionaries' counts. Comparing with Counts,
    // five equal numbers, also catches a dictionary that disagrees with the index.
    std::vector<int> ClassCounts() const {
        std::vector<int> counts{recognizer_->ClassCount()};
        for (auto which : kDictionaries) counts.push_back(recognizer_->Dictionary(which).ClassCount());
        return counts;
    }
    // Further samples leave the class counts alone, so the prototypes of class 1 are what tells
    // edited files from images.
    std::size_t FinePrototypesOfClassOne() const {
        return recognizer_->Dictionary(OfflineDictionary::Fine).PrototypesOf(1).size();
    }
    // Gives every image (or every edited file) a time an hour after the other files.
    void MakeLater(bool images) {
        const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
        for (const char* name : kDictionaryFiles)
            fs::last_write_time(dir_.File(images ? ModelImagePath(name) : std::string(name)), later);
    }
    // The folder as an edit before stamps left it.
    void RemoveStamps() {
        for (const std::string& name : {std::string(kOfflineIndexFileName), std::string(kOfflineFineFileName),
                                        std::string(kOfflineCoarseFileName), std::string(kOfflineCoarseCFileName),
                                        std::string(kOfflineCoarseDCFileName)}) {
            const std::vector<std::uint8_t> bytes = ReadWholeFile(dir_.File(name)).value();
            const StampedFile file = SplitEditStamp(bytes);
            // Checks on the way that the edit had stamped the index and all four dictionaries.
            ASSERT_TRUE(file.stamp.has_value()) << name;
            // Writing the file gives it a new time, so RemoveStamps has to run before MakeLater.
            ASSERT_TRUE(WriteFileAtomically(dir_.File(name), {file.body.begin(), file.body.end()}));
        }
    }
    static std::vector<int> Counts(int classes) { return std::vector<int>(5, classes); }

    // Declared before recognizer_, so it is destroyed after it and the folder outlives the
    // recognizer that uses it.
    ScopedResourceDirectory dir_;
    std::unique_ptr<MQDFOfflineRecognizer> recognizer_;
};

TEST_F(StartUpChoiceTest, EditedFilesWithTheIndexStampAreReadWhateverTheirTimes) {
    Install();
    Open();
    EXPECT_FALSE(recognizer_->Stamp().has_value()) << "installed, never edited";
    AddClass();
    ASSERT_TRUE(recognizer_->Stamp().has_value());
    for (const bool imagesLater : {false, true}) {
        SCOPED_TRACE(imagesLater ? "images later, as a copy may leave them" : "edited files later");
        MakeLater(imagesLater);
        Open();
        EXPECT_EQ(ClassCounts(), Counts(kInstalledClasses + 1));
        EXPECT_EQ(recognizer_->ClassToCode(kInstalledClasses), kRegistered);
    }
    // The next edit builds on them and keeps the folder's stamp.
    const auto stamp = recognizer_->Stamp();
    ASSERT_TRUE(recognizer_->RemoveClassForCode(kRegistered));
    EXPECT_EQ(ClassCounts(), Counts(kInstalledClasses));
    EXPECT_EQ(recognizer_->Stamp(), stamp);
    Open();
    EXPECT_EQ(ClassCounts(), Counts(kInstalledClasses));
}

TEST_F(StartUpChoiceTest, FurtherSamplesLastAcrossACopyAndEndWithANewInstall) {
    Install();
    Open();
    const std::size_t installed = FinePrototypesOfClassOne();
    AddPrototypes();
    // Going by file times would now pick the images and lose the added sample.
    MakeLater(true);
    Open();
    EXPECT_EQ(FinePrototypesOfClassOne(), installed + 1);
    // The same set installed again, the edited files left beside it and newer.
    Install();
    // The reverse: file times would now favour the edited files, but a freshly installed index has
    // no stamp for them to match.
    MakeLater(false);
    Open();
    EXPECT_EQ(FinePrototypesOfClassOne(), installed);
    EXPECT_EQ(ClassCounts(), Counts(kInstalledClasses));
}

TEST_F(StartUpChoiceTest, AnEditedFileOfAnotherEditIsNotRead) {
    Install();
    Open();
    AddClass();
    // The fine dictionary's file as another edit wrote it.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(dir_.File(kOfflineFineFileName)).value();
    const StampedFile file = SplitEditStamp(bytes);
    // The body stays the same and only the stamp differs by one, so the stamp alone decides the
    // outcome.
    ASSERT_TRUE(WriteFileAtomically(dir_.File(kOfflineFineFileName),
                                    WithEditStamp({file.body.begin(), file.body.end()}, *file.stamp + 1)));
    Open();
    // The choice is made for each file: the fine dictionary falls back to its image with 4
    // classes, while the coarse one keeps its edited 5.
    EXPECT_EQ(recognizer_->Dictionary(OfflineDictionary::Fine).ClassCount(), kInstalledClasses) << "the image";
    EXPECT_EQ(recognizer_->Dictionary(OfflineDictionary::Coarse).ClassCount(), kInstalledClasses + 1);
}

// Without stamps the file times decide, except where the index holds 5 classes and the images only
// 4: then the edited files are read even if older.
TEST_F(StartUpChoiceTest, AFolderEditedBeforeStampsIsReadAsBefore) {
    struct Case {
        const char* name;
        bool newClass;  // else further samples
        bool imagesLater;
        bool editsRead;
    };
    const Case cases[] = {
        {"new class, edited files later", true, false, true},
        {"new class, images later: the images cannot hold the index's classes", true, true, true},
        {"further samples, edited files later", false, false, true},
        {"further samples, images later", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install();
        Open();
        const std::size_t installed = FinePrototypesOfClassOne();
        if (c.newClass) {
            AddClass();
        } else {
            AddPrototypes();
        }
        // This order matters, because removing the stamps rewrites the files and would undo the
        // times set next.
        RemoveStamps();
        MakeLater(c.imagesLater);
        Open();
        EXPECT_FALSE(recognizer_->Stamp().has_value());
        if (c.newClass) {
            EXPECT_EQ(ClassCounts(), Counts(kInstalledClasses + (c.editsRead ? 1 : 0)));
        } else {
            EXPECT_EQ(FinePrototypesOfClassOne(), installed + (c.editsRead ? 1 : 0));
        }
        // The first edit gives every file the folder's stamp.
        AddPrototypes();
        const auto stamp = recognizer_->Stamp();
        // Needed before the comparison below, where two empty optionals would count as equal.
        ASSERT_TRUE(stamp.has_value());
        for (const char* name : {kOfflineIndexFileName, kOfflineFineFileName, kOfflineCoarseFileName,
                                 kOfflineCoarseCFileName, kOfflineCoarseDCFileName})
            EXPECT_EQ(SplitEditStamp(ReadWholeFile(dir_.File(name)).value()).stamp, stamp) << name;
        // Installing does not clear edited files away, so they are removed here to let the next
        // case start from the images alone.
        for (const char* name : kDictionaryFiles) fs::remove(dir_.File(name));
    }
}

}  // namespace
}  // namespace velmora
