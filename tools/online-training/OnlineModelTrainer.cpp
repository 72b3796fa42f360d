/*
 * Turns reference strokes and samples into a model in stages that build on each other: classes are
 * sorted by class index, templates are made from the prepared patterns, rounds of alignment refine
 * them, and a last pass settles the score scale. The WorkClass list carries the state from stage
 * to stage, and a position in it is the class number in the class map, the loaded image and the
 * per-class results alike. Each round aligns against a quantized copy of the templates but records
 * into the working ones, so both must keep the same class and template order.
 */
#include "OnlineModelTrainer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "ParallelFor.h"
#include "TemplateModel.h"

namespace velmora::onlinetraining {
namespace {

// A template's point count is one byte in the files, and the engine keeps it below 128.
constexpr std::size_t kMaxTemplatePointCount = 127;

// One class in training. The samples stay empty when the reference could not be prepared, so
// whenever there are samples, the first is the reference.
struct WorkClass {
    ClassModel model;
    std::vector<PreparedPattern> samples;  // the reference first
    int maxTemplates = 0;                  // 0: the settings' limit
    double variantShare = 0;               // 0: the settings' share
};

// Gives the input positions in ascending order of class index: indexes 7, 3, 5 give the order 1,
// 2, 0. Codes are checked before the sort, so later code can use the class index to address the
// class map without a check of its own.
std::vector<std::size_t> ClassOrder(std::span<const TrainingClass> classes) {
    std::vector<std::size_t> order(classes.size());
    std::iota(order.begin(), order.end(), 0);
    for (const auto& c : classes) {
        if (SjisToClassIndex(c.code) >= kClassIndexCount)
            throw std::invalid_argument("code " + std::to_string(c.code) + " has no class index");
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return SjisToClassIndex(classes[a].code) < SjisToClassIndex(classes[b].code);
    });
    // After the sort, equal indexes are neighbours, so one pass over adjacent pairs finds every
    // duplicate.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (SjisToClassIndex(classes[order[i]].code) == SjisToClassIndex(classes[order[i - 1]].code))
            throw std::invalid_argument("code " + std::to_string(classes[order[i]].code) + " shares its class index");
    }
    return order;
}

// The reference's template, then one per frequent other shape among the samples: the mean
// positions of the samples of that shape, the most frequent shapes first.
void MakeTemplates(WorkClass& work, const OnlineTrainingSettings& settings, TrainingSummary& summary) {
    if (work.samples.empty()) {
        ++summary.classesWithoutTemplates;
        return;
    }
    const PreparedPattern& reference = work.samples.front();
    auto add = [&](const std::vector<Vec2>& positions) {
        // The count tested is one more than the number of positions: 126 positions make 127 points
        // and pass, 127 make 128 and are refused.
        if (positions.size() + 1 > kMaxTemplatePointCount) {
            ++summary.templatesTooLong;
            return false;
        }
        work.model.templates.push_back(TemplateFromPositions(positions));
        return true;
    };
    add(PositionsOf(reference.records));

    std::map<std::vector<int>, std::vector<std::size_t>> byShape;
    // Grouping starts at 1 because the reference already has its template and must not count
    // towards a variant.
    for (std::size_t s = 1; s < work.samples.size(); ++s) byShape[work.samples[s].shape].push_back(s);
    std::vector<const std::pair<const std::vector<int>, std::vector<std::size_t>>*> shapes;
    const double share = work.variantShare > 0 ? work.variantShare : settings.variantShare;
    const int limit = work.maxTemplates > 0 ? work.maxTemplates : settings.maxTemplatesPerClass;
    // The larger of the two limits decides. With a share of 0.15 and a minimum of 3, 40 samples
    // need 6 of one shape, while 10 samples would need 1.5 and so fall back to 3.
    const double needed = std::max<double>(settings.variantMinSamples, share * (work.samples.size() - 1));
    for (const auto& entry : byShape)
        if (entry.first != reference.shape && static_cast<double>(entry.second.size()) >= needed)
            shapes.push_back(&entry);
    // On equal counts the stable sort keeps the map's order of shapes, so the choice of variants
    // is the same on every run.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](auto* a, auto* b) { return a->second.size() > b->second.size(); });
    for (const auto* shape : shapes) {
        // The limit includes the reference's template: a limit of 3 leaves room for two variants
        // beside it.
        if (static_cast<int>(work.model.templates.size()) >= limit) break;
        // Samples of one shape have the same number of feature points per stroke, so record i
        // means the same place in each and can be averaged index by index.
        const std::size_t n = work.samples[shape->second.front()].records.size();
        std::vector<Vec2> mean(n);
        for (std::size_t s : shape->second) {
            for (std::size_t i = 0; i < n; ++i) {
                mean[i].x += work.samples[s].records[i].x;
                mean[i].y += work.samples[s].records[i].y;
            }
        }
        for (auto& v : mean) v = {v.x / double(shape->second.size()), v.y / double(shape->second.size())};
        if (add(mean)) ++summary.variantTemplates;
    }
    if (work.model.templates.empty()) ++summary.classesWithoutTemplates;
}

// Joins each class's code with its quantized points. Templates keep their order, which lets
// AlignSamples use a template index of the loaded image on the working model.
std::vector<OnlineClassTemplates> TemplatesOf(std::span<const WorkClass> classes, const QuantizedModel& quantized) {
    std::vector<OnlineClassTemplates> out(classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c) {
        out[c].code = classes[c].model.code;
        out[c].templates = quantized.points[c];
    }
    return out;
}

// The model as the engine reads it, so that alignment and scoring run on exactly what the
// recognizer will load.
OnlineTemplateImage LoadedModel(const std::vector<OnlineClassTemplates>& templates,
                                const OnlineParameters& parameters) {
    return ParseOnlineTemplateImage(BuildOnlineTemplateImage(templates, parameters), "trained model");
}

// Sums of one class or of a whole round. Samples that fit no template count in notAligned alone,
// so the mean per record covers aligned samples only.
struct RoundResult {
    double logLikelihood = 0;
    double records = 0;
    int notAligned = 0;
};

// Aligns every sample with the best template of its class and records what each point saw.
// Classes are independent, so they are shared out among the threads; the totals are added up in
// class order afterwards.
RoundResult AlignSamples(std::vector<WorkClass>& classes, const OnlineTemplateImage& loaded, int threads) {
    std::vector<RoundResult> perClass(classes.size());
    tools::ParallelForRanges(classes.size(), threads, 1, [&](std::size_t begin, std::size_t end) {
        TemplateMatcher matcher;
        std::vector<int> states, bestStates;
        for (std::size_t c = begin; c < end; ++c) {
            WorkClass& work = classes[c];
            RoundResult& result = perClass[c];
            // Observations of the previous round are dropped, so that each round estimates from
            // its own alignments alone.
            for (auto& t : work.model.templates) ClearObservations(t);
            const OnlineClass& record = loaded.classes[c];
            for (const auto& sample : work.samples) {
                float best = kUnmatchedScore;
                std::size_t bestTemplate = 0;
                for (std::size_t t = 0; t < record.templates.size(); ++t) {
                    const float score = matcher.Align(sample.records, record.templates[t], record.IsKanji(),
                                                      loaded.parameters, MatchWeights{}, states);
                    // Starting from the unmatched score with a strict comparison means a template
                    // that does not fit is never chosen, and that the earlier template wins a tie.
                    if (score > best) {
                        best = score;
                        bestTemplate = t;
                        bestStates = states;
                    }
                }
                if (best <= kUnmatchedScore) {
                    ++result.notAligned;
                    continue;
                }
                AddAlignment(work.model.templates[bestTemplate], sample.records, bestStates);
                result.logLikelihood += best;
                result.records += static_cast<double>(sample.records.size());
            }
            // Re-estimation waits until all samples of the class are recorded. The alignments read
            // the loaded copy, so changing the working templates here cannot disturb them.
            for (auto& t : work.model.templates) Reestimate(t);
        }
    });
    RoundResult total;
    // Floating-point sums depend on the order of addition; adding in class order keeps the total
    // independent of the thread count.
    for (const auto& r : perClass) {
        total.logLikelihood += r.logLikelihood;
        total.records += r.records;
        total.notAligned += r.notAligned;
    }
    return total;
}

// The online score the recognizer gives each sample for its own class, in class and sample order.
std::vector<int> OwnScores(const std::vector<WorkClass>& classes, const OnlineTemplateImage& loaded, int threads) {
    std::vector<std::vector<int>> perClass(classes.size());
    tools::ParallelForRanges(classes.size(), threads, 1, [&](std::size_t begin, std::size_t end) {
        TemplateMatcher matcher;
        for (std::size_t c = begin; c < end; ++c) {
            const OnlineClass& record = loaded.classes[c];
            for (const auto& sample : classes[c].samples) {
                float best = kUnmatchedScore;
                for (const auto& t : record.templates)
                    best = std::max(best, matcher.Match(sample.records, t, record.IsKanji(), loaded.parameters,
                                                        MatchWeights{}, kUnmatchedScore));
                // A sample that fits no template adds no score, so the list can be shorter than
                // the number of samples.
                if (best <= kUnmatchedScore) continue;
                const double n = static_cast<double>(sample.records.size());
                // The negated log-likelihood, times four, per record, cut to a whole number: -600
                // over 40 records gives 60. A better fit therefore gives a lower score.
                perClass[c].push_back(static_cast<int>(-static_cast<double>(best) * 4.0 / n));
            }
        }
    });
    std::vector<int> scores;
    for (const auto& s : perClass) scores.insert(scores.end(), s.begin(), s.end());
    return scores;
}

// Sorts its own copy, so the caller's list keeps its order. An even count averages the middle pair
// (10, 20, 40, 50 give 30), and an empty list gives 0, which ends the scale correction in
// TrainOnlineModel.
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

}  // namespace

TrainedOnlineModel TrainOnlineModel(std::span<const TrainingClass> input, const OnlineTrainingSettings& settings) {
    TrainedOnlineModel trained;
    TrainingSummary& summary = trained.summary;
    const std::vector<std::size_t> order = ClassOrder(input);

    std::vector<WorkClass> classes(order.size());
    // Codes that are not trained must read as having no class, so the map is filled before any
    // class is entered.
    trained.classMap.fill(kNoClass);
    for (std::size_t c = 0; c < order.size(); ++c) {
        const TrainingClass& source = input[order[c]];
        WorkClass& work = classes[c];
        work.model.code = source.code;
        work.maxTemplates = source.maxTemplates;
        work.variantShare = source.variantShare;
        trained.classMap[SjisToClassIndex(source.code)] = static_cast<std::int16_t>(c);
        // The reference is the first observation; without it the class gets no template.
        if (auto reference = PreparePattern(source.reference)) {
            work.samples.push_back(std::move(*reference));
            for (const auto& sample : source.samples) {
                if (auto prepared = PreparePattern(sample)) {
                    work.samples.push_back(std::move(*prepared));
                } else {
                    ++summary.samplesNotPrepared;
                }
            }
        }
        // Counts what was given, whether or not it could be prepared.
        summary.samples += 1 + static_cast<int>(source.samples.size());
        MakeTemplates(work, settings, summary);
    }
    summary.classes = static_cast<int>(classes.size());

    std::vector<ClassModel> models(classes.size());
    auto quantize = [&] {
        // Quantize needs the class models side by side, without the samples. They are copied
        // afresh on each call because every round changes the templates.
        for (std::size_t c = 0; c < classes.size(); ++c) models[c] = classes[c].model;
        return Quantize(models, settings.priors, settings.seed, settings.threads);
    };
    // The first round needs tables to align against, so the untrained templates are quantized
    // before it.
    QuantizedModel quantized = quantize();
    for (int round = 0; round < settings.reestimationRounds; ++round) {
        // The rounds run at scale 1, which keeps their log-likelihoods comparable with each other;
        // the score scale is applied only afterwards.
        const auto loaded = LoadedModel(TemplatesOf(classes, quantized), Materialize(quantized, settings.priors, 1.0));
        const RoundResult result = AlignSamples(classes, loaded, settings.threads);
        summary.logLikelihoodPerRecord.push_back(result.records > 0 ? result.logLikelihood / result.records : 0);
        // Overwritten each round, so the summary keeps the count of the last one.
        summary.samplesNotAligned = result.notAligned;
        // Brings the tables up to date with the re-estimated templates, for the next round or,
        // after the last, for the final model.
        quantized = quantize();
    }

    double scale = settings.scoreScale;
    auto templates = TemplatesOf(classes, quantized);
    // Measured even without a target, because the summary reports the median of these scores.
    std::vector<int> own =
        OwnScores(classes, LoadedModel(templates, Materialize(quantized, settings.priors, scale)), settings.threads);
    // Scores grow in proportion to the scale except where the matcher's floor cuts a term off
    // (more often the larger the scale), so the scale is corrected until the median is within 1%.
    constexpr int kMaxCorrections = 8;
    for (int step = 0; step < kMaxCorrections && settings.targetMedianScore > 0; ++step) {
        const double median = Median(own);
        // A median of 0 gives no ratio to correct by, so the scale then stays as it is. For a
        // target of 120 the loop stops between 118.8 and 121.2.
        if (median <= 0 || std::abs(median - settings.targetMedianScore) <= 0.01 * settings.targetMedianScore) break;
        // A proportional step: at scale 2 with a median of 80 and a target of 120, the next scale
        // is 3.
        scale *= settings.targetMedianScore / median;
        // Only the parameters are built again. The scale does not affect the clustering, so the
        // templates and their table indexes stay valid.
        own = OwnScores(classes, LoadedModel(templates, Materialize(quantized, settings.priors, scale)),
                        settings.threads);
    }

    // The templates are moved out only here, after the last OwnScores call that needs them.
    trained.classes = std::move(templates);
    trained.parameters = Materialize(quantized, settings.priors, scale);
    summary.scoreScale = scale;
    summary.medianOwnScore = Median(own);
    for (int set = 0; set < 2; ++set) {
        summary.positionEntriesUsed[set] = quantized.sets[set].positionsUsed;
        summary.pairEntriesUsed[set] = quantized.sets[set].stepsUsed;
    }
    summary.transitionRowsUsed = quantized.transitionsUsed;
    for (const auto& c : trained.classes) summary.templates += static_cast<int>(c.templates.size());
    return trained;
}

}  // namespace velmora::onlinetraining
