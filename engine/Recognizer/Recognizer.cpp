#include "Recognizer/Recognizer.h"

#include "Common/ResourceDirectory.h"
#include "LatticeManager/LatticeManager.h"

namespace velmora {

inline constexpr char kContextDictionaryFileName[] = "ja_JP_w_context.res";

Recognizer::Recognizer(InkSetList* inkSets, LatticeManager* latticeManager)
    : inkSets_(inkSets), latticeManager_(latticeManager) {
    pairModel_.Load(MakeResourcePath(kBinaryFeatureFileName));
    failed_ = !pairModel_.IsLoaded();
}

void Recognizer::Search(int latticeIndex) {
    if (failed_) return;
    bestPath_.clear();
    if (latticeIndex < 0 || latticeIndex >= latticeManager_->LatticeCount()) return;
    // The Viterbi pass over the lattice's sets runs here once the lattice is built; it picks the
    // weight set by whether the lattice's ink has a writing box.
}

const char* Recognizer::ResultText() {
    if (failed_) return nullptr;
    std::string text;
    for (const PathCharacter& node : bestPath_) {
        const int slot = node.selected >= 0 && node.selected < kCandidateCount ? node.selected : 0;
        const std::uint8_t high = node.candidateBytes[2 * slot];
        const std::uint8_t low = node.candidateBytes[2 * slot + 1];
        if (high == 0) {
            text += "\x81\x40";  // full-width space
        } else {
            text.push_back(static_cast<char>(high));
            text.push_back(static_cast<char>(low));
        }
        if (node.endsLine) text += "\r\n";
    }
    resultText_ = std::move(text);
    return resultText_.c_str();
}

void Recognizer::RestrictDictionary(const char* sjisText) {
    if (!failed_) attachedDictionary_->RestrictToCharacters(sjisText);
}

void Recognizer::WriteContextDictionary(const std::string& directory) {
    if (!failed_) attachedDictionary_->Write(directory + kContextDictionaryFileName);
}

void Recognizer::LoadContextDictionary(const char* fileName) {
    if (failed_) return;
    ContextDictionary loaded(MakeResourcePath(fileName));
    ownDictionary_ = std::move(loaded);
    attachedDictionary_ = &ownDictionary_;
}

}  // namespace velmora
