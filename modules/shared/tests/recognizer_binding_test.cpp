/*
 * Binds a table of engine functions from a shared library, empties it again, and compares the
 * calls that reached a fake engine with the expected ones. LoadRecognizer fills the table and
 * starts the engine, returning 1 or 0; UnloadRecognizer closes the engine and clears the table.
 * The probe scripts what the fake engine answers and reads back its call record, which keeps
 * growing until Reset. AllExportedEntries is the shared list that tests walk to ask whether
 * entries are bound or to call through them. Tests with a probe call probe.Release() before they
 * check that the library has left the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "FakeEngineProbe.h"
#include "RecognizerBinding.h"

namespace velmora::modules {
namespace {

using testing::FakeEngineProbe;

const std::string kFakeEngine = VELMORA_FAKE_ENGINE_PATH;

// Every entry that the binding can fill, paired with a call through the table, so a test can
// see which engine function each entry really reaches.
struct BoundEntry {
    // Compared with the name the fake engine records, so it must be spelled exactly like the
    // engine function.
    const char* name;
    std::function<bool(const RecognizerApi&)> isBound;
    std::function<void(const RecognizerApi&)> call;
};

// Builds the name, the null check and the call from one token, so the three cannot drift apart.
// The lambdas capture nothing, so arguments must be constants that can be written in place; an
// entry that needs a local object is spelled out by hand.
#define ENTRY(Name, ...)                                                                                               \
    BoundEntry {                                                                                                       \
#Name,                                                                                                         \
            [](const RecognizerApi& a) { return a.Name != nullptr; },                                                  \
                                                                   [](const RecognizerApi& a) { a.Name(__VA_ARGS__); } \
    }

// VelmoraGetLoadFailure is left out on purpose: an engine may lack it and still bind, so tests
// check that entry separately. The stroke entry captures its point by value, because the lambda
// passes the point's address and runs after this function has returned.
std::vector<BoundEntry> AllExportedEntries() {
    const InkPoint point{1, 2};
    return {
        ENTRY(VelmoraInitialize),
        ENTRY(VelmoraClose),
        ENTRY(VelmoraAddBoundingBox, 1, 2, 3, 4),
        ENTRY(VelmoraClearBoundingBox),
        ENTRY(VelmoraInitializeDirectory, "/tmp"),
        BoundEntry{"VelmoraAddStroke", [](const RecognizerApi& a) { return a.VelmoraAddStroke != nullptr; },
                   [point](const RecognizerApi& a) { a.VelmoraAddStroke(&point, 1); }},
        ENTRY(VelmoraClearAll),
        ENTRY(VelmoraRecognize),
        ENTRY(VelmoraSetRecognitionCode, "a"),
        ENTRY(VelmoraWriteDictionaries, "/tmp"),
        ENTRY(VelmoraSetOnlyOneLineRecognition, 1),
        ENTRY(VelmoraSetCustomFilterCode, "a"),
        ENTRY(VelmoraClearCustomFilter),
        ENTRY(VelmoraGetCustomFilter),
        ENTRY(VelmoraGetRecognitionResult),
        ENTRY(VelmoraSetHiragana, 1),
        ENTRY(VelmoraSetKatakana, 1),
        ENTRY(VelmoraSetAlphabet, 1),
        ENTRY(VelmoraSetJis1Kanji, 1),
        ENTRY(VelmoraSetJis2Kanji, 1),
        ENTRY(VelmoraSetNumeric, 1),
        ENTRY(VelmoraSetSymbol, 1),
        ENTRY(VelmoraSetGreek, 1),
        ENTRY(VelmoraSetPunctuation, 1),
        ENTRY(VelmoraGetHiragana),
        ENTRY(VelmoraGetKatakana),
        ENTRY(VelmoraGetAlphabet),
        ENTRY(VelmoraGetJis1Kanji),
        ENTRY(VelmoraGetJis2Kanji),
        ENTRY(VelmoraGetNumeric),
        ENTRY(VelmoraGetSymbol),
        ENTRY(VelmoraGetGreek),
        ENTRY(VelmoraGetPunctuation),
        ENTRY(VelmoraPrivateCharacterRegister, 0x8140, 1),
        ENTRY(VelmoraPrivateCharacterUnregister, 0x8140),
        ENTRY(VelmoraGetPrivateCharacterRegister),
        ENTRY(VelmoraGetOnePrivateCharacterRegister, 0),
        ENTRY(VelmoraGetPrivateCharacterRegisterCount),
    };
}
#undef ENTRY

// Checks the optional load failure entry and the library handle as well as the list, so a table
// with cleared pointers but a library still held does not count as empty.
bool NothingBound(const RecognizerApi& api) {
    for (const BoundEntry& entry : AllExportedEntries()) {
        if (entry.isBound(api)) return false;
    }
    return api.VelmoraGetLoadFailure == nullptr && !api.library.IsLoaded();
}

// The probe is declared before the table, so it is built first and destroyed last. TearDown
// unloads whatever a test left bound, even after a failed ASSERT. For a test that has already
// unloaded, this is a second unload, which must call nothing.
class RecognizerBindingTest : public ::testing::Test {
protected:
    void TearDown() override { UnloadRecognizer(api); }

    FakeEngineProbe probe{kFakeEngine};
    RecognizerApi api;
};

// The file names are compared as text, but the last path check uses equivalent, which asks whether
// both paths lead to the same file and so accepts different spellings of it.
TEST_F(RecognizerBindingTest, DefaultPathIsTheRecogFolderBesideTheProgram) {
    const std::filesystem::path path = DefaultRecognizerPath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "libVelmoraRecognizer.so");
    EXPECT_EQ(path.parent_path().filename(), "Recog");
    // The build places the fake engine exactly there, so loading without an argument finds it.
    EXPECT_TRUE(std::filesystem::equivalent(path, kFakeEngine));
    EXPECT_EQ(LoadRecognizer(api), 1);
    EXPECT_TRUE(api.library.IsLoaded());
}

// The call record must hold VelmoraInitialize alone: looking up the other functions must not run
// them, and no category is switched at this stage.
TEST_F(RecognizerBindingTest, LoadingBindsEveryExportAndOnlyInitializes) {
    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    EXPECT_EQ(probe.CallNames(), std::vector<std::string>{"VelmoraInitialize"});
    for (const BoundEntry& entry : AllExportedEntries()) EXPECT_TRUE(entry.isBound(api)) << entry.name;
}

TEST_F(RecognizerBindingTest, EachEntryReachesTheEngineFunctionOfItsName) {
    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    // Many entries share a signature, so the compiler would accept VelmoraSetHiragana bound to the
    // Katakana function. Clearing the record before each call and expecting exactly one name
    // exposes such a swap.
    for (const BoundEntry& entry : AllExportedEntries()) {
        probe.Reset();
        entry.call(api);
        EXPECT_EQ(probe.CallNames(), std::vector<std::string>{entry.name});
    }
}

// Negative numbers, values beyond 0 and 1, and text bytes outside ASCII would show any clamping,
// conversion to bool or re-encoding on the way to the engine.
TEST_F(RecognizerBindingTest, ArgumentsPassThroughUnchanged) {
    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    probe.Reset();
    api.VelmoraAddBoundingBox(-5, 7, 640, 480);
    api.VelmoraSetHiragana(0);
    api.VelmoraSetKatakana(1);
    // The switches take an int: a value other than 0 and 1 reaches the engine as it is.
    api.VelmoraSetOnlyOneLineRecognition(7);
    api.VelmoraSetGreek(-2);
    api.VelmoraSetRecognitionCode("\x82\xa0");
    const auto calls = probe.Calls();
    // An ASSERT, because the checks below index calls[0] to calls[5] and would read past the end
    // of a shorter record.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::int64_t>{-5, 7, 640, 480}));
    EXPECT_EQ(calls[1].arguments, std::vector<std::int64_t>{0});
    EXPECT_EQ(calls[2].arguments, std::vector<std::int64_t>{1});
    EXPECT_EQ(calls[3].arguments, std::vector<std::int64_t>{7});
    EXPECT_EQ(calls[4].arguments, std::vector<std::int64_t>{-2});
    EXPECT_EQ(calls[5].text, "\x82\xa0");
}

// VelmoraClose has to be called while the library is still loaded, so the record shows it after
// VelmoraInitialize, and only then may the table be empty.
TEST_F(RecognizerBindingTest, UnloadClosesTheEngineAndEmptiesTheTable) {
    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    UnloadRecognizer(api);
    EXPECT_EQ(probe.CallNames(), (std::vector<std::string>{"VelmoraInitialize", "VelmoraClose"}));
    EXPECT_TRUE(NothingBound(api));
    probe.Release();
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

TEST_F(RecognizerBindingTest, UnloadOfAnUnboundTableCallsNothing) {
    UnloadRecognizer(api);
    EXPECT_TRUE(probe.Calls().empty());
    EXPECT_TRUE(NothingBound(api));
}

// The record is not reset between rounds, so it shows both full pairs in order. A leaked library
// reference from either round would keep the library loaded at the final check.
TEST_F(RecognizerBindingTest, OpeningTwiceBindsAndReleasesTwice) {
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
        UnloadRecognizer(api);
    }
    EXPECT_EQ(probe.CallNames(),
              (std::vector<std::string>{"VelmoraInitialize", "VelmoraClose", "VelmoraInitialize", "VelmoraClose"}));
    probe.Release();
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

// Loading over a bound table must close the old engine before starting the new one, hence the
// order initialize, close, initialize. One unload then has to be enough to free the library, which
// proves the first reference was dropped.
TEST_F(RecognizerBindingTest, LoadingABoundTableReleasesTheFirstBinding) {
    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    EXPECT_EQ(probe.CallNames(), (std::vector<std::string>{"VelmoraInitialize", "VelmoraClose", "VelmoraInitialize"}));
    UnloadRecognizer(api);
    probe.Release();
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

// An engine that never started must not be closed, so VelmoraClose is absent from the record, yet
// the library reference still has to be given up.
TEST_F(RecognizerBindingTest, FailedInitializationReleasesTheLibraryWithoutClosing) {
    probe.ScriptInitialize(0);
    EXPECT_EQ(LoadRecognizer(api, kFakeEngine), 0);
    EXPECT_TRUE(NothingBound(api));
    EXPECT_EQ(probe.CallNames(), std::vector<std::string>{"VelmoraInitialize"});
    probe.Release();
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

TEST_F(RecognizerBindingTest, AFailedInitializationHandsOnTheEnginesText) {
    // "モデル" in the folder name, and a text far longer than any first guess of its size.
    const std::string named = "model file is missing: /opt/\u30E2\u30C7\u30EB/Recog/context.mmf";
    const std::string longText = "cannot be opened: /" + std::string(5000, 'a') + "\u30E2.mmf";
    // The last round scripts an empty text. It must arrive as an engaged optional holding "",
    // which differs from nullopt: the engine did fail, it just said nothing.
    for (const std::string& text : {named, longText, std::string()}) {
        SCOPED_TRACE(text.substr(0, 40));
        // The record would otherwise grow by one VelmoraInitialize per round, and the comparison
        // with a single name would fail from the second round on.
        probe.Reset();
        probe.ScriptInitialize(0);
        probe.ScriptLoadFailure(text.c_str());
        std::optional<std::string> failure;
        EXPECT_EQ(LoadRecognizer(api, kFakeEngine, &failure), 0);
        EXPECT_EQ(failure, std::optional<std::string>(text));
        EXPECT_TRUE(NothingBound(api));
        EXPECT_EQ(probe.CallNames(), std::vector<std::string>{"VelmoraInitialize"});
    }
    probe.Release();
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

// The optional starts with an old text in all three parts, so nullopt afterwards proves that
// LoadRecognizer clears it even when it has nothing to report. In the first part the engine does
// have a text ready, but a successful start must not pass it on.
TEST_F(RecognizerBindingTest, OnlyAFailedInitializationGivesAFailureText) {
    probe.ScriptLoadFailure("model file is missing: /old/failure.mmf");
    std::optional<std::string> failure = "left from before";
    EXPECT_EQ(LoadRecognizer(api, kFakeEngine, &failure), 1);
    EXPECT_EQ(failure, std::nullopt) << "the engine initialised";
    EXPECT_NE(api.VelmoraGetLoadFailure, nullptr);
    UnloadRecognizer(api);

    failure = "left from before";
    EXPECT_EQ(LoadRecognizer(api, "/nonexistent/Recog/libVelmoraRecognizer.so", &failure), 0);
    EXPECT_EQ(failure, std::nullopt) << "no library, no initialisation";

    failure = "left from before";
    EXPECT_EQ(LoadRecognizer(api, VELMORA_NOT_AN_ENGINE_PATH, &failure), 0);
    EXPECT_EQ(failure, std::nullopt) << "no VelmoraInitialize to call";
}

// Stands outside the fixture because its probe must watch another library. The missing entry stays
// null while all listed entries bind, so callers have to check VelmoraGetLoadFailure before using
// it.
TEST(RecognizerBindingOlderEngine, WithoutTheLoadFailureEntryTheEngineStillBinds) {
    const std::string olderEngine = VELMORA_FAKE_ENGINE_WITHOUT_LOAD_FAILURE_PATH;
    FakeEngineProbe probe{olderEngine};
    RecognizerApi api;
    ASSERT_EQ(LoadRecognizer(api, olderEngine), 1);
    for (const BoundEntry& entry : AllExportedEntries()) EXPECT_TRUE(entry.isBound(api)) << entry.name;
    EXPECT_EQ(api.VelmoraGetLoadFailure, nullptr);
    UnloadRecognizer(api);

    probe.Reset();
    probe.ScriptInitialize(0);
    probe.ScriptLoadFailure("not exported, never read");
    std::optional<std::string> failure;
    EXPECT_EQ(LoadRecognizer(api, olderEngine, &failure), 0);
    // Expects an engaged but empty text: initialization ran and returned 0, which nullopt would
    // deny.
    EXPECT_EQ(failure, std::optional<std::string>("")) << "initialisation failed, the text is not available";
    EXPECT_TRUE(NothingBound(api));
    EXPECT_EQ(probe.CallNames(), std::vector<std::string>{"VelmoraInitialize"});
}

// No probe is used here, since the last check expects the fake engine not to be loaded at all.
TEST(RecognizerBindingFailure, UnusablePathsLeaveNothingBound) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "no-such-dir" / "libVelmoraRecognizer.so";
    // Leads to an engine that exists, so the refusal comes from the path being relative and not
    // from a missing file.
    const std::filesystem::path relative = std::filesystem::relative(kFakeEngine);
    const std::filesystem::path notALibrary =
        std::filesystem::path(kFakeEngine).parent_path().parent_path() / "CMakeFiles";
    for (const std::string& path : {missing.string(), relative.string(), notALibrary.string(), std::string()}) {
        RecognizerApi api;
        EXPECT_EQ(LoadRecognizer(api, path), 0) << path;
        EXPECT_TRUE(NothingBound(api)) << path;
    }
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

TEST(RecognizerBindingFailure, LibraryWithoutTheEngineIsReleased) {
    const std::string notAnEngine = VELMORA_NOT_AN_ENGINE_PATH;
    // Loads through a temporary that is gone at the end of the statement. Without this check, a
    // library that could not be loaded at all would also make the 0 below look right.
    ASSERT_TRUE(platform::DynamicLibrary().Load(notAnEngine)) << "the library itself loads";
    RecognizerApi api;
    EXPECT_EQ(LoadRecognizer(api, notAnEngine), 0);
    EXPECT_TRUE(NothingBound(api));
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(notAnEngine));
}

// The setters are listed in the order in which the calls are expected.
struct ProfileCase {
    CategoryProfile profile;
    std::vector<std::string> setters;
};

TEST_F(RecognizerBindingTest, CategoryProfilesSwitchTheirCategoriesOffInOrder) {
    const std::vector<std::string> tracingTask{"VelmoraSetAlphabet", "VelmoraSetJis2Kanji", "VelmoraSetNumeric",
                                               "VelmoraSetSymbol",   "VelmoraSetGreek",     "VelmoraSetPunctuation"};
    // InputPad is the tracing list with VelmoraSetKatakana in front, so it makes seven calls where
    // TracingTask makes six.
    std::vector<std::string> inputPad{"VelmoraSetKatakana"};
    inputPad.insert(inputPad.end(), tracingTask.begin(), tracingTask.end());
    const ProfileCase cases[] = {{CategoryProfile::TracingTask, tracingTask}, {CategoryProfile::InputPad, inputPad}};

    ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
    for (const ProfileCase& c : cases) {
        probe.Reset();
        SwitchCategoriesOff(api, c.profile);
        const auto calls = probe.Calls();
        // Equal sizes are required first, because the loop uses the index of the recorded calls to
        // read the expected names.
        ASSERT_EQ(calls.size(), c.setters.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].name, c.setters[i]);
            EXPECT_EQ(calls[i].arguments, std::vector<std::int64_t>{0}) << calls[i].name;
        }
    }
}

}  // namespace
}  // namespace velmora::modules
