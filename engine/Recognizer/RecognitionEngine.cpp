/*
 * Joins a lattice manager and a search into one engine and keeps the two in step. Both
 * constructors end by giving each part two weight sets, one for ink without writing boxes and one
 * for ink with them. The ink-set list is only borrowed: binding another list or clearing the
 * lattices also makes the search forget its lattice nodes, so that it does not go on using nodes
 * of a lattice that has been replaced.
 */
#include "Recognizer/RecognitionEngine.h"

namespace velmora {

const NodeWeights kNodeWeightsWithoutBox = {.onlineIntercept = -0.2360207595088,
                                            .onlineSlope = -0.20589251646348,
                                            .gapIntercept = 0.747933,
                                            .gapSlope = -0.127463,
                                            .sizeIntercept = 1.442243,
                                            .sizeSlope = -0.033949,
                                            .positionIntercept = -0.004738,
                                            .positionSlope = 0.062267,
                                            .startCut = 1.080499,
                                            .bridgedJoins = 0.322308,
                                            .offlineIntercept = -0.0356339389434,
                                            .offlineSlope = -0.0307920615821};
const NodeWeights kNodeWeightsWithBox = {.onlineIntercept = -0.72931201150192,
                                         .onlineSlope = -0.53740413881224,
                                         .gapIntercept = 1.957625,
                                         .gapSlope = -0.106356,
                                         .sizeIntercept = 2.063553,
                                         .sizeSlope = -0.068336,
                                         .positionIntercept = -0.051673,
                                         .positionSlope = 0.080426,
                                         .startCut = 2.081038,
                                         .bridgedJoins = 1.707783,
                                         .offlineIntercept = -0.0750630037332,
                                         .offlineSlope = -0.0701785063784};
const SearchWeights kSearchWeightsWithoutBox = {.contextIntercept = 0.904495,
                                                .contextSlope = 0.022469,
                                                .geometryIntercept = 0.480194,
                                                .geometrySlope = -0.004057,
                                                .characterBias = 0.929023};
const SearchWeights kSearchWeightsWithBox = {.contextIntercept = 2.521117,
                                             .contextSlope = 0.120679,
                                             .geometryIntercept = 0.670847,
                                             .geometrySlope = 0.09748,
                                             .characterBias = 0.866793};

// The manager starts with no ink list; one is bound later through SetInkSets.
RecognitionEngine::RecognitionEngine()
    : latticeManager_(std::make_unique<LatticeManager>(nullptr)), search_(std::make_unique<Recognizer>()) {
    InstallWeights();
}

// Takes ownership of both parts. Neither may be null, because InstallWeights dereferences them at
// once.
RecognitionEngine::RecognitionEngine(std::unique_ptr<LatticeManager> latticeManager, std::unique_ptr<Recognizer> search)
    : latticeManager_(std::move(latticeManager)), search_(std::move(search)) {
    InstallWeights();
}

void RecognitionEngine::InstallWeights() {
    // A failure in either part marks the whole engine as failed, yet the weights are still
    // installed.
    failed_ = !latticeManager_->Ok() || search_->Failed();
    latticeManager_->SetWeightsWithoutBox(kNodeWeightsWithoutBox);
    // Slot A pairs with the manager's weights without boxes and slot B with those for boxes;
    // swapping them would mix the two cases.
    search_->SetWeightsA(kSearchWeightsWithoutBox);
    latticeManager_->SetWeightsWithBox(kNodeWeightsWithBox);
    search_->SetWeightsB(kSearchWeightsWithBox);
}

std::string RecognitionEngine::LoadFailure() const {
    const std::string lattice = latticeManager_->LoadFailure();
    // The lattice manager's message wins; the pair model is asked only when that one is empty.
    return lattice.empty() ? search_->PairModel().LoadFailure() : lattice;
}

RecognitionEngine::~RecognitionEngine() {
    search_.reset();
    latticeManager_.reset();
}

void RecognitionEngine::SetInkSets(InkSetList* inkSets) {
    // Compared by address, and before the manager is rebound, since afterwards both sides would be
    // equal.
    if (inkSets != latticeManager_->InkSets()) search_->ForgetLatticeNodes();
    latticeManager_->SetInkSets(inkSets);
}

void RecognitionEngine::ReleaseInkSets(const InkSetList* inkSets) {
    // If context A lent its list and B then lent another, A's release changes nothing and B stays
    // bound.
    if (inkSets && inkSets == latticeManager_->InkSets()) SetInkSets(nullptr);
}

void RecognitionEngine::ClearLattices() {
    latticeManager_->ClearLattices();
    search_->ForgetLatticeNodes();
}

}  // namespace velmora
