#include "ModelBuild.h"

#include <stdexcept>

#include "ModelStrokes.h"
#include "ModelFolderWriter.h"
#include "ProgressBar.h"
#include "kanjivg/KanjiVgReader.h"

namespace velmora::modelbuilder {

namespace {

// Held-out and test samples draw from seeds of their own.
constexpr std::uint64_t kHeldOutSeedOffset = 0x486F6C64;
constexpr std::uint64_t kEvaluationSeedOffset = 0x4A756467;

}  // namespace

BuildResult BuildModels(const BuildSettings& settings) {
    ProgressBar progress(settings.showProgress);
    BuildResult result;
    std::vector<CharacterClass> listed = ListClasses(settings.kanjivgDir, settings.classSet);
    if (!settings.onlyCharacters.empty()) {
        std::erase_if(listed, [&](const CharacterClass& k) {
            return settings.onlyCharacters.find(k.codePoint) == std::u32string::npos;
        });
    }

    std::vector<ClassModel> models;
    progress.Start("reading KanjiVG", static_cast<long>(listed.size()));
    for (const auto& k : listed) {
        try {
            ClassModel model{LoadModelStrokes(settings.kanjivgDir, k), k.sjis};
            if (!model.strokes.empty()) {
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
    progress.Start("training samples", classCount);
    const auto training = CollectFeatures(
        models, {settings.trainingSamples, settings.seed, SampleKind::Training, 0.3}, settings.threads, progress);
    progress.Finish();
    progress.Start("held-out samples", classCount);
    const auto heldOut = CollectFeatures(
        models, {settings.heldOutSamples, settings.seed + kHeldOutSeedOffset, SampleKind::Training, 0.3}, settings.threads,
        progress);
    progress.Finish();

    auto offlineSettings = settings.offline;
    offlineSettings.threads = settings.threads;
    TrainedOfflineModel trained = TrainOfflineModel(training, heldOut, classCount, offlineSettings, progress);
    WriteModelFolder(settings.outputDir, std::move(trained.model), result.classes);
    // The online templates are made from the same classes (same numbering) by the online half of
    // the builder; until it exists the online index alone is written.
    result.ruleDelta = trained.ruleDelta;
    result.delta = trained.delta;
    result.heldOutTop1 = trained.heldOutTop1;
    return result;
}

std::vector<LabelledSample> MakeEvaluationSamples(const std::string& kanjivgDir, const std::vector<CharacterClass>& classes,
                                                  int perClass, std::uint64_t seed, SampleKind kind) {
    std::vector<LabelledSample> out;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const StrokeSet strokes = LoadModelStrokes(kanjivgDir, classes[c]);
        for (auto& sample : SynthesizeSamples(strokes, classes[c].sjis, {perClass, seed + kEvaluationSeedOffset, kind}))
            out.push_back({std::move(sample), static_cast<int>(c)});
    }
    return out;
}

}  // namespace velmora::modelbuilder
