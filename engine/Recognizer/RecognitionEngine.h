#pragma once
// The object behind a recognizer handle and behind the default engine: one lattice manager and one
// search, both owned. Contexts that share an engine take turns on its lattice and search: the
// engine borrows a context's ink for its searches (the lattice manager holds the binding) and
// each context keeps what its own last search gave.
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
    // Works with the given lattice manager and search; installs the
    // built-in weight sets in them.
    RecognitionEngine(std::unique_ptr<LatticeManager> latticeManager, std::unique_ptr<Recognizer> search);
    ~RecognitionEngine();
    RecognitionEngine(const RecognitionEngine&) = delete;
    RecognitionEngine& operator=(const RecognitionEngine&) = delete;

    // Binds the ink-set list that the next searches work on; a lattice built from another list
    // is dropped.
    void SetInkSets(InkSetList* inkSets);
    InkSetList* InkSets() const { return latticeManager_->InkSets(); }
    // Forgets the list when it is the bound one (its context goes), with the lattice built from it.
    void ReleaseInkSets(const InkSetList* inkSets);
    // Drops the lattices; the search keeps its path's copies but no longer points into them.
    void ClearLattices();
    LatticeManager& Lattice() { return *latticeManager_; }
    const LatticeManager& Lattice() const { return *latticeManager_; }
    Recognizer& Search() { return *search_; }
    bool Failed() const { return failed_; }
    // Why a model did not load, when a reader said so; empty otherwise (a file that is missing
    // leaves no text here).
    std::string LoadFailure() const;

private:
    void InstallWeights();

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
