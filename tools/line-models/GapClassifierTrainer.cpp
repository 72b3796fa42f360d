/*
 * Labels the cuts that the segmenter proposes on synthetic lines and fits an RBF support-vector
 * machine to them. CollectGapSamples converts a line to ink, has the cuts extracted and looks each
 * cut's stroke up in the set from BoundaryStrokes. TrainGapClassifier thins the samples, measures
 * mean and scale per feature, trains on the normalised values and copies the support vectors into
 * the engine's record with the sign turned so that positive means boundary. GapAccuracy then hands
 * that finished model raw features, not normalised ones.
 */
#include "GapClassifierTrainer.h"

#include <libsvm/svm.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "LatticeManager/Segmentation/CharacterSegmenter.h"

namespace velmora::linemodels {

using segmentation::kGapFeatureCount;

namespace {

constexpr double kBoundaryLabel = 1;
constexpr double kJoinLabel = -1;

// Feature extraction never classifies, so the segmenter's model only has to be well formed.
segmentation::GapClassifierModel NeutralModel() {
    segmentation::GapClassifierModel model;
    model.mean.assign(kGapFeatureCount, 0.0);
    model.scale.assign(kGapFeatureCount, 1.0);
    const std::vector<float> zero(kGapFeatureCount, 0.0f);
    segmentation::AddSupportVector(model, zero, 0.0);
    return model;
}

// libsvm prints its training progress to standard output unless it is given a callback; this one
// swallows the text.
void Quiet(const char*) {}

// Owns the arrays that svm_problem only points into. The trained model's support vectors point
// into nodes as well, so this has to live until they are copied out.
struct SvmProblem {
    std::vector<double> labels;
    std::vector<svm_node> nodes;  // kGapFeatureCount + 1 per sample, every index present
    std::vector<svm_node*> rows;
};

}  // namespace

InkSet SegmentationInkOf(const SyntheticLine& line) {
    InkSet ink;
    for (const auto& stroke : line.strokes) {
        Stroke s;
        for (const auto& p : stroke) s.points.push_back({p.x, p.y});
        ink.strokes.push_back(std::move(s));
    }
    return ink;
}

std::set<int> BoundaryStrokes(const SyntheticLine& line) {
    std::set<int> starts;
    // The glyph at stroke 0 is left out because no gap precedes it. Glyphs starting at strokes 0,
    // 3 and 5 give {3, 5}.
    for (const auto& g : line.glyphs)
        if (g.firstStroke > 0) starts.insert(g.firstStroke);
    return starts;
}

std::vector<GapSample> CollectGapSamples(const SyntheticLine& line) {
    std::vector<GapSample> samples;
    // A gap needs a stroke on either side.
    if (line.strokes.size() < 2) return samples;
    const InkSet ink = SegmentationInkOf(line);
    const std::set<int> starts = BoundaryStrokes(line);
    // One segmenter per thread: extraction works on a copy of the ink but keeps scratch state.
    static thread_local segmentation::CharacterSegmenter segmenter(NeutralModel());
    // The lookup compares stroke indices, so the ink must hold the line's strokes in the same
    // order and number; dropping one in SegmentationInkOf would shift the labels after it.
    for (const auto& cut : segmenter.ExtractGapFeatures(ink))
        samples.push_back({cut.values, starts.count(cut.stroke) > 0});
    return samples;
}

segmentation::GapClassifierModel TrainGapClassifier(const std::vector<GapSample>& all,
                                                    const GapTrainingSettings& settings) {
    std::vector<const GapSample*> samples;
    // The division rounds up so that the limit holds: 40,000 samples with a limit of 15,000 give
    // step 54,999 / 15,000 = 3, and indices 0, 3, 6 ... leave 13,334.
    const std::size_t step = std::max<std::size_t>(
        1, (all.size() + settings.maxTrainingSamples - 1) / std::max<std::size_t>(1, settings.maxTrainingSamples));
    for (std::size_t i = 0; i < all.size(); i += step) samples.push_back(&all[i]);
    // Tested after thinning, because the stride can skip the last samples of a rare label. An
    // empty list fails here too, before the division by n.
    const bool both = std::any_of(samples.begin(), samples.end(), [](auto* s) { return s->boundary; }) &&
                      std::any_of(samples.begin(), samples.end(), [](auto* s) { return !s->boundary; });
    if (!both) throw std::invalid_argument("gap samples need boundaries and joins");

    segmentation::GapClassifierModel model;
    model.mean.assign(kGapFeatureCount, 0.0);
    model.scale.assign(kGapFeatureCount, 1.0);
    for (int k = 0; k < kGapFeatureCount; ++k) {
        // The values 2 and 6 give sum 8 and squares 40: mean 4, variance 40 / 2 - 16 = 4, scale 2.
        // A deviation below 1 is raised to 1, so such a feature is centred but not stretched.
        double sum = 0, squares = 0;
        for (auto* s : samples) {
            sum += s->features[static_cast<std::size_t>(k)];
            squares += static_cast<double>(s->features[static_cast<std::size_t>(k)]) *
                       s->features[static_cast<std::size_t>(k)];
        }
        const double n = static_cast<double>(samples.size());
        const double mean = sum / n;
        model.mean[static_cast<std::size_t>(k)] = mean;
        // A constant feature keeps scale 1 instead of dividing by zero.
        model.scale[static_cast<std::size_t>(k)] = std::max(1.0, std::sqrt(std::max(0.0, squares / n - mean * mean)));
    }

    SvmProblem problem;
    problem.nodes.reserve(samples.size() * (kGapFeatureCount + 1));
    for (auto* s : samples) {
        problem.labels.push_back(s->boundary ? kBoundaryLabel : kJoinLabel);
        for (int k = 0; k < kGapFeatureCount; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            // Narrowed to float before training, so that copying the support vectors into the
            // model's float rows later loses nothing.
            const float x = static_cast<float>((s->features[kk] - model.mean[kk]) / model.scale[kk]);
            problem.nodes.push_back({k + 1, x});
        }
        // Index -1 ends a row in libsvm's sparse format.
        problem.nodes.push_back({-1, 0});
    }
    // Taken only once nodes is complete, since a growing vector may move its elements and leave
    // earlier pointers dangling.
    for (std::size_t i = 0; i < samples.size(); ++i) problem.rows.push_back(&problem.nodes[i * (kGapFeatureCount + 1)]);
    svm_problem svmProblem{static_cast<int>(samples.size()), problem.labels.data(), problem.rows.data()};

    svm_parameter parameter{};
    parameter.svm_type = C_SVC;
    parameter.kernel_type = RBF;
    parameter.gamma = settings.gammaPerFeature / kGapFeatureCount;
    parameter.C = settings.cost;
    parameter.cache_size = 200;
    parameter.eps = 1e-3;
    parameter.shrinking = 1;
    parameter.probability = 0;
    // This setting is global to libsvm and also silences later trainings in the process.
    svm_set_print_string_function(Quiet);
    if (const char* error = svm_check_parameter(&svmProblem, &parameter)) throw std::invalid_argument(error);
    svm_model* trained = svm_train(&svmProblem, &parameter);

    // libsvm's decision value is positive for its first label; the engine wants it positive for
    // a boundary.
    const double sign = trained->label[0] == static_cast<int>(kBoundaryLabel) ? 1.0 : -1.0;
    model.gamma = parameter.gamma;
    // libsvm subtracts rho from the kernel sum, so rho and the coefficients must be turned by the
    // same sign.
    model.threshold = sign * trained->rho[0];
    const std::vector<float> unused(kGapFeatureCount, 0.0f);
    segmentation::AddSupportVector(model, unused, 0.0);  // row 0 takes no part in the decision
    for (int i = 0; i < trained->l; ++i) {
        std::vector<float> vector(kGapFeatureCount, 0.0f);
        for (const svm_node* node = trained->SV[i]; node->index != -1; ++node)
            if (node->index >= 1 && node->index <= kGapFeatureCount)
                vector[static_cast<std::size_t>(node->index - 1)] = static_cast<float>(node->value);
        segmentation::AddSupportVector(model, vector, sign * trained->sv_coef[0][i]);
    }
    svm_free_and_destroy_model(&trained);
    return model;
}

// A decision value of exactly 0 counts as a join, and an empty list gives 0 instead of dividing by
// zero.
double GapAccuracy(const segmentation::GapClassifierModel& model, const std::vector<GapSample>& samples) {
    if (samples.empty()) return 0;
    std::size_t right = 0;
    for (const auto& s : samples)
        if ((model.DecisionValue(s.features) > 0) == s.boundary) ++right;
    return static_cast<double>(right) / static_cast<double>(samples.size());
}

}  // namespace velmora::linemodels
