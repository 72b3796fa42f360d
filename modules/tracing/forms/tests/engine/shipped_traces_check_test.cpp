// Every stroke trace the program folder ships, written exactly along its model and checked the way
// the task checks a writing: the engine bound with the task's category switches, the whole
// writing area as one box, every third point sent, the first recognised character compared with
// the item's. A child who traces a model perfectly must never be told it is wrong.
//
// With the full model set in the program folder every shipped trace is checked; without it the
// test says so and skips. The small model set, which every test run builds, checks the shipped
// traces of the characters it knows (apart from the small kana: see below).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CharacterText.h"
#include "PickerCharacters.h"
#include "RecognizerSession.h"
#include "StrokeTrace.h"
#include "TracingVerdict.h"
#include "TestModelSet.h"
#include "platform/core/TextEncoding.h"
#include "platform/testing/TempFolder.h"

namespace velmora::tracing::testing {
namespace {

namespace fs = std::filesystem;
using modules::CategoryProfile;
using modules::RecognizerSession;
using modules::StrokeList;
using modules::TraceKind;
using modules::WritingArea;

// The writing area of the task screen on a client area 1024 pixels high: S(720).
constexpr int kWritingArea = 720;

struct ShippedTrace {
    std::string character;  // UTF-8, the file name without ".txt"
    TraceKind kind;
};

// Whether the engine's Shift-JIS result text can carry the character at all. KanjiVG draws a few
// hiragana that Shift-JIS lacks (ゔ, ゕ, ゖ): no reading can match them, and no task list can hold
// them either (the picker offers none, and the settings are Shift-JIS text).
bool InShiftJis(const std::string& character) {
    const std::string sjis = platform::Utf8ToCp932(character);
    return sjis.size() == 2 && platform::Cp932ToUtf8(sjis) == character;
}

// The model characters of traces/ and traces/Kana/ in the program folder that a task can ask
// for, in file-name order.
std::vector<ShippedTrace> ShippedTraces() {
    std::vector<ShippedTrace> traces;
    const std::pair<const char*, TraceKind> folders[] = {{"traces", TraceKind::Kanji},
                                                         {"traces/Kana", TraceKind::Kana}};
    for (const auto& [folder, kind] : folders) {
        std::set<std::string> names;
        const fs::path path = fs::path(VELMORA_DIST_DIR) / folder;
        if (!fs::is_directory(path)) continue;
        for (const auto& entry : fs::directory_iterator(path)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
            const std::string name = entry.path().stem().string();
            // The grouping file sits beside the traces; it names no character.
            if (platform::DecodeUtf8(name).size() == 1 && InShiftJis(name)) names.insert(name);
        }
        for (const std::string& name : names) traces.push_back({name, kind});
    }
    return traces;
}

// Checks each trace through the bound engine; returns one line per trace that does not pass,
// naming the character and what was read.
std::vector<std::string> FailingTraces(RecognizerSession& session, const std::vector<ShippedTrace>& traces) {
    std::vector<std::string> failures;
    for (const ShippedTrace& trace : traces) {
        StrokeList strokes;
        const auto load =
            modules::LoadStrokeTrace(trace.character, kWritingArea, strokes, trace.kind, VELMORA_DIST_DIR);
        if (!load.loaded || strokes.empty()) {
            failures.push_back(trace.character + ": the trace does not load (" + load.message + ")");
            continue;
        }
        const auto text = session.Recognize(strokes, WritingArea{kWritingArea, kWritingArea});
        if (!text) {
            failures.push_back(trace.character + ": no result");
        } else if (!AnswerMatches(*text, trace.character)) {
            failures.push_back(trace.character + " read as \"" + std::string(modules::FirstCharacter(*text)) + "\"");
        }
    }
    return failures;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(ShippedTracesCheck, TheProgramFolderShipsTheKanaAndKanjiTraces) {
    const std::vector<ShippedTrace> traces = ShippedTraces();
    std::set<std::string> names;
    for (const ShippedTrace& t : traces) names.insert(t.character);
    for (const char* expected : {"あ", "ぃ", "っ", "ゃ", "ゎ", "ゝ", "一", "二", "力", "口", "八"})
        EXPECT_EQ(names.count(expected), 1u) << expected << " has no shipped trace";
    EXPECT_GT(traces.size(), 1000u);
}

TEST(ShippedTracesCheck, OnlyCharactersOutsideShiftJisAreLeftOutAndNoTaskListOffersThem) {
    EXPECT_TRUE(InShiftJis("あ") && InShiftJis("っ") && InShiftJis("ヴ") && InShiftJis("一"));
    EXPECT_FALSE(InShiftJis("ゔ") || InShiftJis("ゕ") || InShiftJis("ゖ"));
    for (const auto& list : modules::kPickerLists)
        for (const char32_t c : platform::DecodeUtf8(list.characters))
            EXPECT_TRUE(InShiftJis(platform::EncodeUtf8(c))) << platform::EncodeUtf8(c) << " in " << list.caption;
}

TEST(ShippedTracesCheck, EveryShippedTracePassesWithTheFullModels) {
    const fs::path engine = fs::path(VELMORA_DIST_DIR) / "Recog" / "libVelmoraRecognizer.so";
    // The model build leaves both stamps once the whole set is there; a set that is there and
    // does not load is a fault, not a reason to skip.
    const fs::path models = engine.parent_path();
    if (!fs::exists(models / "model-builder.stamp") || !fs::exists(models / "line-models.stamp"))
        GTEST_SKIP() << "no full model set in " << models
                     << " (cmake --build build --target models builds it); the small set's test still runs";
    RecognizerSession session;
    ASSERT_TRUE(session.Open(CategoryProfile::TracingTask, engine.string()))
        << "the full model set in " << models << " does not load";
    const std::vector<ShippedTrace> traces = ShippedTraces();
    ASSERT_FALSE(traces.empty());
    const std::vector<std::string> failures = FailingTraces(session, traces);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << traces.size() << " traces fail:\n" << Lines(failures);
}

TEST(ShippedTracesCheck, TheShippedTracesOfTheSmallSetsCharactersPass) {
    const auto& set = modelbuilder::testing::SharedSmallModelSet();
    velmora::testing::TempFolder folder;
    const fs::path recog = fs::path(folder.Path()) / "Recog";
    set.CopyInto(recog.string());
    // A copy, not a link: the engine takes the folder of its own file as its model folder.
    fs::copy_file(VELMORA_ENGINE_LIBRARY_PATH, recog / "libVelmoraRecognizer.so");

    std::set<std::string> known;
    for (const auto& k : set.Result().classes) known.insert(platform::EncodeUtf8(k.codePoint));
    // The small set has the builder's neutral line models: no size model tells a small kana from
    // its large form, which the classifiers read as one shape. Those pairs are the full set's.
    const auto sizeDecides = [&](const std::string& character) {
        const std::string_view pairs = "っつゃやゅゆょよ";  // small, large, small, large …
        const std::size_t at = pairs.find(character);
        if (at == std::string_view::npos || at % 3 != 0) return false;
        const std::size_t partner = at % 6 == 0 ? at + 3 : at - 3;
        return known.count(std::string(pairs.substr(partner, 3))) > 0;
    };
    std::vector<ShippedTrace> covered;
    for (const ShippedTrace& trace : ShippedTraces())
        if (known.count(trace.character) > 0 && !sizeDecides(trace.character)) covered.push_back(trace);
    // The small set's hiragana and kanji, the kanji with katakana look-alikes among them.
    ASSERT_GE(covered.size(), 60u);

    RecognizerSession session;
    ASSERT_TRUE(session.Open(CategoryProfile::TracingTask, (recog / "libVelmoraRecognizer.so").string()));
    const std::vector<std::string> failures = FailingTraces(session, covered);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << covered.size() << " traces fail:\n"
                                  << Lines(failures);
}

}  // namespace
}  // namespace velmora::tracing::testing
