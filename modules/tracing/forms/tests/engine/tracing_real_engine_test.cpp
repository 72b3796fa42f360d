// The tracing task on the real engine: a program folder whose Recog/ holds the engine library
// and a small model set built from KanjiVG in this test process, and whose traces/ holds the
// KanjiVG characters of that set. A character's strokes are written on the task screen with the
// mouse and checked; the engine's reading decides between the match and the mismatch.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "BolventFixture.h"
#include "Common/ModelFileNames.h"
#include "StandardErrorCapture.h"
#include "make-traces/StrokeTrace.h"
#include "TestModelSet.h"
#include "kanjivg/KanjiVgReader.h"

namespace velmora::tracing::testing {
using modules::StrokePoint;
using modules::StrokePoints;
namespace {

using ui::TPoint;

class RealEngineTracingTest : public BolventTest {
protected:
    void SetUp() override {
        BolventTest::SetUp();
        const std::filesystem::path recog = std::filesystem::path(folder.Path()) / "Recog";
        modelbuilder::testing::SharedSmallModelSet().CopyInto(recog.string());
        // A copy, not a link: the engine takes the folder of its own file as its model folder.
        std::filesystem::copy_file(VELMORA_ENGINE_LIBRARY_PATH, recog / "libVelmoraRecognizer.so");
        enginePath_ = (recog / "libVelmoraRecognizer.so").string();
    }

    TBolvent& OpenOnRealEngine(const QString& chars) { return Open(chars, enginePath_); }
    const std::string& EnginePath() const { return enginePath_; }

    // Whether the built set has a class for the character, so the engine can read it at all.
    static bool InModelSet(char32_t character) {
        const auto& classes = modelbuilder::testing::SharedSmallModelSet().Result().classes;
        return std::any_of(classes.begin(), classes.end(), [&](const auto& k) { return k.codePoint == character; });
    }

    // The KanjiVG drawing of `character` as its trace in the 4000-unit square.
    static std::vector<Stroke4000> KanjiVgTrace(const std::string& character) {
        const char32_t codePoint = platform::DecodeUtf8(character).at(0);
        std::vector<Stroke4000> strokes;
        for (const auto& stroke : traces::MakeTraceStrokes(kanjivg::LoadCharacter(VELMORA_KANJIVG_DIR, codePoint))) {
            strokes.emplace_back();
            for (const auto& p : stroke) strokes.back().emplace_back(p.x, p.y);
        }
        return strokes;
    }

    // The strokes scaled to the writing area as the model is drawn there (width / 4000).
    std::vector<std::vector<TPoint>> OnWritingArea(const std::vector<Stroke4000>& strokes) const {
        const int w = Bolvent->PB1->Width();
        std::vector<std::vector<TPoint>> out;
        for (const auto& stroke : strokes) {
            out.emplace_back();
            for (const auto& [x, y] : stroke) out.back().push_back({x * w / 4000, y * w / 4000});
        }
        return out;
    }

    // Writes every stroke with the mouse, a second apart.
    void WriteAll(const std::vector<std::vector<TPoint>>& strokes) {
        std::uint32_t start = 500;
        for (const auto& stroke : strokes) {
            Write(stroke, start);
            start += 1000;
        }
    }

    // Points on the ring's circle that neither the written strokes nor the model (with its red
    // start marks) come near, so that the ring alone can colour them red.
    std::vector<TPoint> RingPointsClearOf(const std::vector<std::vector<TPoint>>& ink) const {
        std::vector<std::vector<TPoint>> drawn = ink;
        for (const StrokePoints& stroke : Bolvent->modelStrokes) {
            drawn.emplace_back();
            for (const StrokePoint& p : stroke) drawn.back().push_back({p.x, p.y});
        }
        const int m = Bolvent->PB1->Width();
        const double clearance = 2.0 * Bolvent->S(20);
        std::vector<TPoint> clear;
        for (int step = 0; step < 16; ++step) {
            const double angle = step * 2 * M_PI / 16;
            const TPoint p{m / 2 + static_cast<int>(std::lround(m / 3 * std::cos(angle))),
                           m / 2 + static_cast<int>(std::lround(m / 3 * std::sin(angle)))};
            bool near = false;
            for (const auto& stroke : drawn) {
                for (const TPoint& q : stroke) near = near || std::hypot(p.X - q.X, p.Y - q.Y) < clearance;
            }
            if (!near) clear.push_back(p);
        }
        return clear;
    }

    int RedPoints(const std::vector<TPoint>& points) const {
        const QImage area = Bolvent->PB1->Image();
        int red = 0;
        for (const TPoint& p : points) red += At(area, p) == QColor(Qt::red) ? 1 : 0;
        return red;
    }

    // The record's model character and the stroke count lines "NO.i,n" that it holds.
    std::vector<std::string> RecordSummary() const {
        const std::vector<std::string> texts = RecordFiles(".txt");
        if (texts.size() != 1) return {"records: " + std::to_string(texts.size())};
        std::vector<std::string> summary;
        for (const std::string& line : Cp932Lines(texts[0])) {
            if (line.rfind("見本漢字,", 0) == 0 || line.rfind("NO.", 0) == 0) summary.push_back(line);
        }
        return summary;
    }

    // The lines RecordSummary should find for the item `model` after the test wrote `written`:
    // every point the mouse passed through, the press point included, is one point of the record.
    static std::vector<std::string> ExpectedSummary(const std::string& model,
                                                    const std::vector<std::vector<TPoint>>& written) {
        std::vector<std::string> lines{"見本漢字," + model};
        for (std::size_t i = 0; i < written.size(); ++i)
            lines.push_back("NO." + std::to_string(i) + "," + std::to_string(written[i].size()));
        return lines;
    }

private:
    std::string enginePath_;
};

TEST_F(RealEngineTracingTest, AMissingModelFileIsNamedOnTheStandardErrorAndTheTaskRunsOn) {
    const std::filesystem::path missing =
        std::filesystem::path(EnginePath()).parent_path() / kCharacterStructureFileName;
    ASSERT_TRUE(std::filesystem::remove(missing));
    WriteTrace("水", KanjiVgTrace("水"));
    modules::testing::StandardErrorCapture standardError;
    TBolvent& form = OpenOnRealEngine(QStringLiteral("水"));
    EXPECT_FALSE(form.RecognizerReady());
    // One line: the framing, then the engine's own text, which names the file.
    const std::string printed = standardError.Text();
    EXPECT_EQ(printed.rfind("認識エンジンのモデルを読み込めませんでした: ", 0), 0u) << printed;
    EXPECT_NE(printed.find(missing.string()), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    Run([&] {
        Present(form.btStart);
        WriteAll(OnWritingArea(KanjiVgTrace("水")));
        ClickOn(form.btCompl);
        EXPECT_TRUE(services.sound.played.isEmpty()) << "no feedback without recognition";
        form.btEnd->Click();
    });
}

TEST_F(RealEngineTracingTest, TheModelCharacterWrittenMatches) {
    ASSERT_TRUE(InModelSet(U'水'));
    WriteTrace("水", KanjiVgTrace("水"));
    TBolvent& form = OpenOnRealEngine(QStringLiteral("水"));
    ASSERT_TRUE(form.RecognizerReady()) << "the engine did not load the built models";
    std::vector<std::vector<TPoint>> ink;  // what the mouse writes, at the writing area's size when shown
    Run([&] {
        Present(form.btStart);
        ASSERT_EQ(form.modelStrokes.size(), 4u) << "the model comes from the KanjiVG trace";
        ink = OnWritingArea(KanjiVgTrace("水"));
        const std::vector<TPoint> ring = RingPointsClearOf(ink);
        ASSERT_GE(ring.size(), 4u);
        WriteAll(ink);
        ASSERT_EQ(form.inkStrokes.size(), 4u);
        EXPECT_EQ(RedPoints(ring), 0) << "no ring before the check";

        ClickOn(form.btCompl);
        EXPECT_EQ(services.sound.played, QStringList{"snd1.wav"});
        EXPECT_EQ(RedPoints(ring), static_cast<int>(ring.size())) << "the ring is drawn";
        EXPECT_FALSE(form.lbL->Visible());
        EXPECT_EQ(form.lbL->Caption(), QStringLiteral("水"));
        form.btEnd->Click();
    });
    EXPECT_EQ(RecordSummary(), ExpectedSummary("水", ink));
}

TEST_F(RealEngineTracingTest, AnotherCharacterWrittenShowsWhatWasRead) {
    ASSERT_TRUE(InModelSet(U'水') && InModelSet(U'山'));
    WriteTrace("水", KanjiVgTrace("水"));
    TBolvent& form = OpenOnRealEngine(QStringLiteral("水"));
    ASSERT_TRUE(form.RecognizerReady()) << "the engine did not load the built models";
    std::vector<std::vector<TPoint>> ink;  // what the mouse writes, at the writing area's size when shown
    Run([&] {
        Present(form.btStart);
        ink = OnWritingArea(KanjiVgTrace("山"));
        const std::vector<TPoint> ring = RingPointsClearOf(ink);
        ASSERT_GE(ring.size(), 4u);
        WriteAll(ink);

        ClickOn(form.btCompl);
        EXPECT_EQ(services.sound.played, QStringList{"snd2.wav"});
        EXPECT_EQ(RedPoints(ring), 0) << "no ring after a mismatch";
        EXPECT_TRUE(form.lbL->Visible());
        EXPECT_EQ(form.lbL->Caption(), QStringLiteral("山"));
        form.btEnd->Click();
    });
    EXPECT_EQ(RecordSummary(), ExpectedSummary("水", ink));
}

// Kanji whose katakana look-alike the set also knows: a perfect tracing is accepted whichever of
// the two the engine reads, and the label keeps what it read.
TEST_F(RealEngineTracingTest, KanjiTracedAlongTheirModelAreAcceptedBesideTheirKatakanaLookAlikes) {
    const std::vector<std::pair<std::string, std::string>> items = {
        {"力", "カ"}, {"二", "ニ"}, {"口", "ロ"}, {"工", "エ"}, {"夕", "タ"}};
    QString chars;
    for (const auto& [kanji, katakana] : items) {
        ASSERT_TRUE(InModelSet(platform::DecodeUtf8(kanji).at(0)) && InModelSet(platform::DecodeUtf8(katakana).at(0)))
            << kanji;
        WriteTrace(kanji, KanjiVgTrace(kanji));
        chars += QString::fromStdString(kanji);
    }
    TBolvent& form = OpenOnRealEngine(chars);
    ASSERT_TRUE(form.RecognizerReady()) << "the engine did not load the built models";
    Run([&] {
        for (const auto& [kanji, katakana] : items) {
            services.sound.played.clear();
            Present(form.btStart);
            WriteAll(OnWritingArea(KanjiVgTrace(kanji)));
            ClickOn(form.btCompl);
            const QString read = form.lbL->Caption();
            EXPECT_TRUE(read == QString::fromStdString(kanji) || read == QString::fromStdString(katakana))
                << kanji << " read as " << read.toStdString();
            EXPECT_EQ(services.sound.played, QStringList{"snd1.wav"}) << kanji << " read as " << read.toStdString();
            EXPECT_FALSE(form.lbL->Visible()) << kanji;
        }
        form.btEnd->Click();
    });
}

}  // namespace
}  // namespace velmora::tracing::testing
