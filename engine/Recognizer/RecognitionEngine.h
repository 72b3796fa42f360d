#pragma once
// The object behind a recognizer handle and behind the default engine: the ink of the context
// that recognises at the moment, one lattice manager and one search. Contexts that share an
// engine share its lattice, search and last results.
#include <memory>

#include "LatticeManager/LatticeManager.h"
#include "Recognizer/Ink/InkSet.h"
#include "Recognizer/Recognizer.h"

namespace velmora {

class RecognitionEngine {
public:
    // Builds everything, also when a model fails to load; Failed() then tells the caller to
    // release it. Installs the built-in weight sets.
    RecognitionEngine();
    // Works with the given lattice manager and search (made for that manager); installs the
    // built-in weight sets in them.
    RecognitionEngine(std::unique_ptr<LatticeManager> latticeManager, std::unique_ptr<Recognizer> search);
    ~RecognitionEngine();
    RecognitionEngine(const RecognitionEngine&) = delete;
    RecognitionEngine& operator=(const RecognitionEngine&) = delete;

    // Binds the ink-set list in the engine, the lattice manager and the search.
    void SetInkSets(InkSetList* inkSets);
    InkSetList* InkSets() const { return inkSets_; }
    LatticeManager& Lattice() { return *latticeManager_; }
    const LatticeManager& Lattice() const { return *latticeManager_; }
    Recognizer& Search() { return *search_; }
    bool Failed() const { return failed_; }

private:
    void InstallWeights();

    InkSetList* inkSets_ = nullptr;
    std::unique_ptr<LatticeManager> latticeManager_;
    std::unique_ptr<Recognizer> search_;
    bool failed_ = true;
};

// The trained weight sets: node weights (lattice manager) and search weights, for ink without and
// with writing boxes.
extern const NodeWeights kNodeWeightsWithoutBox;
extern const NodeWeights kNodeWeightsWithBox;
extern const SearchWeights kSearchWeightsWithoutBox;
extern const SearchWeights kSearchWeightsWithBox;

}  // namespace velmora
