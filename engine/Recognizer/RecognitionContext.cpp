/*
 * Collects a caller's ink, runs it through the engine and hands out the readings. Strokes and
 * boxes wait in pending lists until a recognition or registration commits them to ink set 0. A
 * search then lends the ink sets to the engine and stores what it found in outcome_, from which
 * the text and block results are built on request. Settings kept here are passed to the engine
 * before each search, because other contexts may use the same engine in between. Returned pointers
 * lead into members that later calls overwrite.
 */
#include "Recognizer/RecognitionContext.h"

#include <algorithm>
#include <cstring>

#include "Common/FileIO.h"
#include "Common/ResourceDirectory.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/HypothesisSelection.h"
#include "Recognizer/OneCharacterPlacement.h"

namespace velmora {

// Starts with one empty ink set and with whichever dictionary the engine's search has attached at
// this moment. The engine is held by reference and must outlive the context, whose destructor may
// still call it.
RecognitionContext::RecognitionContext(RecognitionEngine& engine)
    : inkSets_(1), attachedDictionary_(engine.Search().AttachedDictionary()), engine_(engine) {}

RecognitionContext::~RecognitionContext() { ReleaseEngineInk(); }

// The engine was given the address of inkSets_, a member, so it has to let go before this object
// disappears. inkLent_ skips the call for a context that never searched.
void RecognitionContext::ReleaseEngineInk() {
    if (!inkLent_) return;
    engine_.ReleaseInkSets(&inkSets_);
    inkLent_ = false;
}

// The engine's lattice is this context's only while its ink is the bound one; another context's
// lattice is left to that context.
void RecognitionContext::ClearOwnLattice() {
    if (engine_.InkSets() == &inkSets_) engine_.ClearLattices();
    outcome_.DropBlocks();
}

// Clear and ClearInkSets leave the list empty, so a set is created on demand. The reference lasts
// until the list next grows or is cleared.
InkSet& RecognitionContext::FirstInkSet() {
    if (inkSets_.empty()) inkSets_.emplace_back();
    return inkSets_.front();
}

InkSet& RecognitionContext::LastInkSet() {
    if (inkSets_.empty()) inkSets_.emplace_back();
    return inkSets_.back();
}

int RecognitionContext::SetWritingArea(int width, int height) {
    LastInkSet().SetWritingArea(width, height);
    return 1;
}

void RecognitionContext::SetOneLineRecognition(bool on) { engine_.Lattice().SetOneLineRecognition(on); }

// The search may still carry another context's dictionary, so this context's own is attached
// before the restriction is applied.
void RecognitionContext::SetRecognitionCodes(const char* sjisText) {
    Recognizer& search = engine_.Search();
    search.AttachDictionary(attachedDictionary_);
    search.RestrictDictionary(sjisText);
    engine_.Lattice().CharacterRecognizer().SetRecognitionCodes(sjisText);
}

int RecognitionContext::WriteDictionaries(const char* directory) {
    if (!directory || !DirectoryExists(directory)) return 0;
    std::string folder = directory;
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (folder.size() + 1 > kMaxPath) return 0;
    Recognizer& search = engine_.Search();
    search.AttachDictionary(attachedDictionary_);
    search.WriteContextDictionary(folder);
    engine_.Lattice().CharacterRecognizer().WriteDictionaries(folder.c_str());
    return 0;
}

int RecognitionContext::AddBoundingBox(int left, int top, int right, int bottom) {
    pendingBoxes_.push_back({left, top, right, bottom});
    return 1;
}

void RecognitionContext::ClearBoundingBoxes() {
    LastInkSet().writingBoxes.clear();
    pendingBoxes_.clear();
}

// Null points or a count below 1 still queue an empty stroke. RemoveLastStroke can take it back
// and AddPoint can fill it; if it stays empty, CommitPendingInk drops it.
int RecognitionContext::AddStroke(const InkPoint* points, int count) {
    Stroke stroke;
    if (points && count > 0) stroke.points.assign(points, points + count);
    pendingStrokes_.push_back(std::move(stroke));
    return 1;
}

// Strokes still pending are discarded here, not moved into the new set.
int RecognitionContext::NewInkSet() {
    inkSets_.emplace_back();
    pendingStrokes_.clear();
    return 1;
}

int RecognitionContext::BeginStroke() {
    pendingStrokes_.emplace_back();
    return 1;
}

// The point joins the newest pending stroke, whether BeginStroke or AddStroke made it. With none
// pending, 0 is returned and the point is not stored.
int RecognitionContext::AddPoint(int x, int y) {
    if (pendingStrokes_.empty()) return 0;
    pendingStrokes_.back().points.push_back({x, y});
    return 1;
}

// Reaches pending strokes only; once committed to an ink set, a stroke can no longer be taken back
// here.
int RecognitionContext::RemoveLastStroke() {
    if (pendingStrokes_.empty()) return 0;
    pendingStrokes_.pop_back();
    return 1;
}

void RecognitionContext::Clear() {
    inkSets_.clear();
    // The ownership test inside compares the address of the ink list, not its content, so emptying
    // the list first does not disturb it.
    ClearOwnLattice();
    // The last reading goes with the ink it was made of: a later result must never show it.
    outcome_ = {};
    pendingStrokes_.clear();
    ClearResult();
}

// Unlike Clear, this leaves outcome_ and the result records alone, so the last reading can still
// be fetched.
void RecognitionContext::ClearInkSets() {
    inkSets_.clear();
    pendingStrokes_.clear();
}

void RecognitionContext::ClearLattice() { ClearOwnLattice(); }

// Only the pointers and the block count are reset; the storage they led to stays with the context
// until a later result replaces it.
int RecognitionContext::ClearResult() {
    textResult_ = {nullptr, nullptr, 0};
    blockResult_.text = nullptr;
    blockResult_.blockIds = nullptr;
    blockResult_.blocks = nullptr;
    blockResult_.cursor = nullptr;
    blockResult_.blockCount = 0;
    return 0;
}

void RecognitionContext::CommitPendingInk() {
    InkSet& ink = FirstInkSet();
    // Room first: should memory run out, the pending ink stays pending for the next attempt.
    ink.strokes.reserve(ink.strokes.size() + pendingStrokes_.size());
    ink.writingBoxes.reserve(ink.writingBoxes.size() + pendingBoxes_.size());
    for (Stroke& pending : pendingStrokes_) {
        // An empty stroke would do harm later: as the first stroke it makes ScaleCoordinates
        // return early, and its centroid of (0, 0) could place it in a wrong writing box.
        if (pending.points.empty()) continue;
        Stroke stroke;
        stroke.points = std::move(pending.points);
        ink.strokes.push_back(std::move(stroke));
    }
    pendingStrokes_.clear();
    ink.writingBoxes.insert(ink.writingBoxes.end(), pendingBoxes_.begin(), pendingBoxes_.end());
    pendingBoxes_.clear();
}

// Returns false when there is no ink to work on. Committed strokes remain in ink set 0, so a
// second sample without clearing in between would include the strokes of the first.
bool RecognitionContext::PrepareInk() {
    CommitPendingInk();
    InkSet& ink = FirstInkSet();
    ink.ScaleCoordinates();
    return !ink.strokes.empty();
}

// Registrations learn from all ink of ink set 0 as one sample of the character.
bool RecognitionContext::RegisterPrivateCharacter(int code, int value) {
    if (!PrepareInk()) return false;
    const InkSet& ink = FirstInkSet();
    return engine_.Lattice().CharacterRecognizer().RegisterPrivateCharacter(
        ink.strokes.data(), static_cast<int>(ink.strokes.size()), code, value);
}

bool RecognitionContext::UnregisterPrivateCharacter(int code) {
    return engine_.Lattice().CharacterRecognizer().UnregisterPrivateCharacter(code);
}

int RecognitionContext::GetPrivateCharacterCount() {
    const PrivateCharacterList* list = GetPrivateCharacterList();
    return list ? list->count : 0;
}

// Valid indices run from 0 to count - 1; anything else gives null. The entry belongs to the
// recognizer's list, not to this context.
PrivateCharacterEntry* RecognitionContext::GetPrivateCharacter(int index) {
    PrivateCharacterList* list = GetPrivateCharacterList();
    if (!list || index < 0 || index >= list->count) return nullptr;
    return &list->entries[index];
}

PrivateCharacterList* RecognitionContext::GetPrivateCharacterList() {
    return engine_.Lattice().CharacterRecognizer().GetRegisteredList();
}

bool RecognitionContext::RegisterNewCharacter(int characterBytes, int code) {
    if (!PrepareInk()) return false;
    const InkSet& ink = FirstInkSet();
    return engine_.Lattice().CharacterRecognizer().RegisterNewCharacter(
        ink.strokes.data(), static_cast<int>(ink.strokes.size()), characterBytes, code);
}

bool RecognitionContext::RegisterCharacterSample(int code) {
    if (!PrepareInk()) return false;
    const InkSet& ink = FirstInkSet();
    return engine_.Lattice().CharacterRecognizer().RegisterCharacterSample(ink.strokes.data(),
                                                                           static_cast<int>(ink.strokes.size()), code);
}

// When the models are unavailable, out stays as the caller built it, so its initial values stand
// for no candidates.
void RecognitionContext::RecognizeAsOneCharacter(InkSet& ink, OneCharacterCandidates& out) {
    VelmoraCharacterRecognizer& recognizer = engine_.Lattice().CharacterRecognizer();
    // A recognizer whose models could not be read again (after a fixed character set) keeps
    // its last candidates; they do not belong to this ink.
    if (recognizer.HasLoadFailed()) return;
    recognizer.SetCandidateCount(kCandidateCount);
    recognizer.RecognizeStrokes(ink.strokes.data(), static_cast<int>(ink.strokes.size()));
    recognizer.GetCandidates(out.codeBytes, out.codes, out.scores);
}

// Bypasses the lattice search: all ink of set 0 is taken as one character. outcome_ is not
// touched, and the result has candidates but a null text.
TextResult* RecognitionContext::RecognizeOneCharacter() {
    textResult_ = {nullptr, nullptr, 0};
    if (!PrepareInk()) return &textResult_;
    InkSet& ink = FirstInkSet();
    const int n = static_cast<int>(ink.strokes.size());
    const Box box = UnionStrokeBoxes(ink.strokes.data(), n);
    const InkPlacement placement = ClassifyInkPlacement(box, inputLineTop_, inputLineBottom_);
    // The reference has to be in place before the strokes are recognised below. It is the line
    // height when the ink lies within the input line, otherwise the ink's own larger side.
    engine_.Lattice().CharacterRecognizer().SetReferenceSize(placement.reference);
    OneCharacterCandidates candidates;
    RecognizeAsOneCharacter(ink, candidates);

    const CharacterStructureModel& structure = engine_.Lattice().StructureModel();
    int distances[kCandidateCount];
    for (int i = 0; i < kCandidateCount; ++i) {
        const std::uint16_t code = candidates.codes[i];
        // Distances are computed for the whole list before any code moves, so each one starts at
        // the index of its code.
        distances[i] =
            PlacementDistance(structure.ExpectedSizeClass(code), structure.ExpectedPositionClass(code), placement);
    }
    ReorderByPlacement(candidates.scores, candidates.codes, distances);

    const CharacterCodeConverter& converter = engine_.Lattice().CodeConverter();
    characterResults_.assign(1, CharacterResult{});
    CharacterResult& result = characterResults_.front();
    result.firstStroke = 0;
    result.lastStroke = n;  // the stroke count, as one-character results report it
    for (int i = 0; i < kCandidateCount; ++i) {
        const std::uint16_t code = candidates.codes[i];
        // The high byte goes first: code 0x82A0 is stored as 0x82, 0xA0.
        result.codeBytes[2 * i] = static_cast<char>(code >> 8);
        result.codeBytes[2 * i + 1] = static_cast<char>(code & 0xFF);
        result.scores[i] = candidates.scores[i];
        result.codes[i] = code;
        converter.CodeToUtf8(code, result.texts[i]);
    }
    result.left = box.left;
    result.top = box.top;
    result.right = box.right;
    result.bottom = box.bottom;
    textResult_ = {nullptr, &result, 1};
    return &textResult_;
}

// Both edges belong to the line, so equal values are accepted and make a line one unit high. A
// reversed pair is refused and the old line stays.
bool RecognitionContext::SetInputLinePosition(std::int16_t top, std::int16_t bottom) {
    if (bottom < top) return false;
    inputLineTop_ = top;
    inputLineBottom_ = bottom;
    return true;
}

void RecognitionContext::SetGuideLines(std::int16_t first, std::int16_t second) {
    guideLineFirst_ = first;
    guideLineSecond_ = second;
    guideLinesOn_ = true;
}

int RecognitionContext::Recognize() {
    // Marked unfinished before the commit, so that if memory runs out there, no earlier reading is
    // taken for this ink.
    outcome_ = SearchOutcome::Unfinished();
    CommitPendingInk();
    SearchCommittedInk(true);
    return 0;
}

// The engine setup comes first, then the lattice is built, and only then can the search run on it.
// outcome_ is replaced at the end, so a search broken off by an exception leaves it unfinished.
void RecognitionContext::SearchCommittedInk(bool storeCommittedBoundaries) {
    outcome_ = SearchOutcome::Unfinished();
    FirstInkSet().ScaleCoordinates();
    Recognizer& search = engine_.Search();
    LatticeManager& lattice = engine_.Lattice();
    // The dictionary, the ink and the heavy segmentation flag are set anew each time because
    // another context may have left its own in the engine.
    search.AttachDictionary(attachedDictionary_);
    engine_.SetInkSets(&inkSets_);
    inkLent_ = true;
    if (guideLinesOn_) lattice.SetGuideLines(guideLineFirst_, guideLineSecond_);
    lattice.SetHeavySegmentation(heavySegmentation_);
    lattice.Process(0);
    search.Search(lattice.FirstLattice());
    outcome_ = TakeSearchOutcome(search, lattice.FirstLattice());
    if (!storeCommittedBoundaries) return;
    std::vector<std::int32_t> boundaries;
    // Each best-path character contributes its first stroke: characters made of strokes 0-1, 2 and
    // 3-5 commit the boundaries 0, 2, 3.
    for (int i = 0; i < search.BestPathLength(); ++i) boundaries.push_back(search.BestPath()[i].firstStroke);
    lattice.SetCommittedBoundaries(0, boundaries.data(), static_cast<int>(boundaries.size()));
}

// Builds the records from outcome_ without searching again, so it may be called repeatedly. Each
// call reuses characterResults_ and resultText_, which ends the use of pointers from the previous
// result.
TextResult* RecognitionContext::GetRecognitionResult() {
    const CharacterCodeConverter& converter = engine_.Lattice().CodeConverter();
    const std::vector<PathCharacter>& path = outcome_.path;
    const int n = static_cast<int>(path.size());
    characterResults_.assign(static_cast<std::size_t>(n), CharacterResult{});
    for (int i = 0; i < n; ++i) {
        const PathCharacter& node = path[i];
        CharacterResult& r = characterResults_[i];
        r.firstStroke = node.firstStroke;
        r.lastStroke = node.lastStroke;
        std::memcpy(r.codeBytes, node.candidateBytes, sizeof r.codeBytes);
        r.codeBytesEnd = 0;
        for (int c = 0; c < kCandidateCount; ++c) {
            r.scores[c] = node.total[c];
            r.codes[c] = node.codes[c];
            converter.CodeToUtf8(node.codes[c], r.texts[c]);
        }
        r.left = node.unionBox.left;
        r.top = node.unionBox.top;
        r.right = node.unionBox.right;
        r.bottom = node.unionBox.bottom;
    }
    // A failed search has no text at all. The text is the context's own copy: neither another
    // context's search nor this one's next Recognize moves it.
    resultText_ = outcome_.text;
    // Without text the character records are still returned if the path has any, so callers must
    // test the two pointers separately.
    char* text = engine_.Search().Failed() || outcome_.failed ? nullptr : resultText_.data();
    textResult_ = {text, n > 0 ? characterResults_.data() : nullptr, n};
    return &textResult_;
}

// The exported values differ from CutKind: LineStart, NoCut, CertainCut comes out as 3, 0, 2 and a
// closing 0. Since 0 also means no cut, the length must come from the stroke count, not from the
// first zero. The pointer holds until the next call.
const char* RecognitionContext::GetSegmentationResult() {
    segmentation_.clear();
    if (!inkSets_.empty()) {
        for (const Stroke& stroke : inkSets_.front().strokes) {
            switch (stroke.cutKind) {
                case CandidateCut:
                    segmentation_.push_back(1);
                    break;
                case CertainCut:
                    segmentation_.push_back(2);
                    break;
                case LineStart:
                    segmentation_.push_back(3);
                    break;
                default:
                    segmentation_.push_back(0);
                    break;
            }
        }
    }
    segmentation_.push_back(0);
    return segmentation_.data();
}

// Rebuilds blockResult_ and its storage on each call, overwriting the blocks handed out before.
// Null means the outcome has no blocks.
RecognitionResult* RecognitionContext::GetCharacterBlocks() {
    if (!outcome_.hasBlocks) return nullptr;
    const SelectedHypotheses& selected = outcome_.blocks;
    BuildBlockResult(selected.kept, selected.pathBlocks, engine_.Lattice().CodeConverter(), blockStorage_,
                     blockResult_);
    return &blockResult_;
}

void RecognitionContext::AddCustomFilterCodes(const char* sjisText) {
    engine_.Lattice().CharacterRecognizer().AddCustomFilterCodes(sjisText);
}

void RecognitionContext::ClearCustomFilter() { engine_.Lattice().CharacterRecognizer().ClearCustomFilter(); }

const char* RecognitionContext::GetCustomFilter() { return engine_.Lattice().CharacterRecognizer().GetCustomFilter(); }

void RecognitionContext::SetCategory(int category, bool on) {
    engine_.Lattice().CharacterRecognizer().SetCategory(category, on);
}

int RecognitionContext::GetCategory(int category) {
    return engine_.Lattice().CharacterRecognizer().GetCategory(category) ? 1 : 0;
}

// A failed search loads nothing. Otherwise the dictionary the search has attached after the call
// becomes this context's, so later searches attach it again.
void RecognitionContext::LoadContextDictionary(const char* fileName) {
    Recognizer& search = engine_.Search();
    if (search.Failed()) return;
    search.LoadContextDictionary(fileName);
    attachedDictionary_ = search.AttachedDictionary();
}

// Only the pointer is kept, and the engine receives it at the next search. The caller must keep
// the dictionary alive while it is attached; null is answered with 4.
int RecognitionContext::AttachDictionary(ContextDictionary* dictionary) {
    if (!dictionary) return 4;
    attachedDictionary_ = dictionary;
    return 0;
}

int RecognitionContext::DetachDictionary(ContextDictionary* dictionary) {
    if (!dictionary) return 4;
    if (dictionary == attachedDictionary_) {
        Recognizer& search = engine_.Search();
        attachedDictionary_ = search.OwnDictionary();
        // Attached at once rather than at the next search, so the engine does not keep pointing to
        // a dictionary its owner may now delete.
        search.AttachDictionary(attachedDictionary_);
    }
    return 0;
}

// Sends the complete list each time. If the engine has failed nothing is sent, but filters_ keeps
// its entries for a later call.
void RecognitionContext::ApplyFilters() {
    if (engine_.Failed()) return;
    std::vector<FilterRequest> requests;
    for (const RecognitionFilter* filter : filters_) requests.push_back({filter->kind, filter->codes});
    engine_.Lattice().CharacterRecognizer().ApplyFilters(requests);
}

// The word goes into the attached dictionary itself, so other contexts using the same one share
// it.
void RecognitionContext::RegisterWord(const char* sjisWord) { attachedDictionary_->AddWord(sjisWord); }

// Takes effect at the next search, which passes the flag to the lattice.
void RecognitionContext::SetHeavySegmentation(bool on) { heavySegmentation_ = on; }

// A filter is listed once, but the list is applied even for a repeat, so attaching again passes on
// its current kind and codes. Filters are held by pointer and must live until they are detached.
void RecognitionContext::AttachFilter(RecognitionFilter* filter) {
    if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) filters_.push_back(filter);
    ApplyFilters();
}

void RecognitionContext::DetachAllFilters() {
    filters_.clear();
    // Applying the now empty list is what tells the recognizer that the filters are gone.
    ApplyFilters();
}

}  // namespace velmora
