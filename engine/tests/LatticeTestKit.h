#pragma once
// Small stand-ins for the lattice's neighbours: ink laid out stroke by stroke, a segmenter that
// applies scripted cut kinds with the geometry real segmentation would attach, a recognizer that
// answers from a table of stroke runs, and neutral structure and pair models.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LatticeManager/CharacterModelIndex.h"
#include "LatticeManager/CharacterStructureModel.h"
#include "LatticeManager/HypothesisRecognizer.h"
#include "LatticeManager/InkSegmenter.h"
#include "Recognizer/BinaryFeatureModel.h"
#include "Recognizer/Ink/InkSet.h"

namespace velmora::testing {

// Strokes are vertical bars in a 100-unit line: x from left to right, y from 0 to 100.
inline Stroke BarStroke(std::int32_t left, std::int32_t right, std::int32_t top = 0, std::int32_t bottom = 100) {
    Stroke stroke;
    stroke.points = {{left, top}, {right, bottom}};
    return stroke;
}

// What segmentation leaves on the strokes: block boxes, line extent and centre, size and the cut
// and join log-probabilities of every block start; changedStrokes against the last run.
inline void AttachBlockGeometry(InkSet& ink, double characterSize = 100.0) {
    const auto n = static_cast<int>(ink.strokes.size());
    for (int i = 0; i < n; ++i) ink.strokes[i].ComputeBoundingBox();
    for (int i = 0; i < n; ++i) {
        Stroke& start = ink.strokes[i];
        if (i > 0 && start.cutKind == NoCut) continue;
        start.blockBox = Box::Empty();
        for (int j = i; j < n && (j == i || ink.strokes[j].cutKind == NoCut); ++j)
            start.blockBox.Unite(ink.strokes[j].boundingBox);
        start.lineTop = 0;
        start.lineBottom = 100;
        start.lineCentre = 50;
        start.characterSize = characterSize;
        start.cutLogProbability = -0.1 * i;
        start.joinLogProbability = -0.01 * i;
    }
    ink.changedStrokes.clear();
    for (int l = 0; l < n && l < static_cast<int>(ink.previousCutKinds.size()); ++l)
        if (ink.strokes[l].cutKind != ink.previousCutKinds[l]) ink.changedStrokes.push_back(l);
    ink.previousCutKinds.clear();
    for (const Stroke& s : ink.strokes) ink.previousCutKinds.push_back(s.cutKind);
}

// Gives stroke i the cut kind kinds[i] (CandidateCut for strokes beyond the list; the first
// stroke always starts a line).
class ScriptedSegmenter final : public InkSegmenter {
public:
    explicit ScriptedSegmenter(std::vector<std::int32_t>* kinds) : kinds_(kinds) {}
    bool Failed() const override { return false; }
    void SetOneLineRecognition(bool) override {}
    void SetHeavySegmentation(bool) override {}
    void Segment(InkSet& ink) override {
        for (std::size_t i = 0; i < ink.strokes.size(); ++i)
            ink.strokes[i].cutKind = i == 0 ? LineStart : i < kinds_->size() ? (*kinds_)[i] : CandidateCut;
        AttachBlockGeometry(ink);
    }

private:
    std::vector<std::int32_t>* kinds_;
};

struct TableCandidate {
    std::uint16_t code;
    double online;
    double offline = 0.0;
};

// Answers a run of strokes by the left edge of its first stroke and its stroke count; an unknown
// run gets no candidate. Counts the recognitions it was asked for.
class TableRecognizer final : public HypothesisRecognizer {
public:
    using Key = std::pair<std::int32_t, int>;
    std::map<Key, std::vector<TableCandidate>> table;
    std::vector<TableCandidate> fallback;  // the answer for a run the table does not name
    std::vector<Key> recognized;
    std::vector<Box> boxes;

    bool Failed() const override { return false; }
    void SetCandidateCount(int count) override { candidateCount_ = count; }
    void SetCharacterBox(std::int32_t right, std::int32_t bottom, std::int32_t left, std::int32_t top) override {
        boxes.push_back({left, top, right, bottom});
    }
    void RecognizeStrokes(const Stroke* strokes, int count) override {
        current_ = {strokes[0].points.front().x, count};
        recognized.push_back(current_);
    }
    void GetCandidates(std::uint8_t* bytes, std::uint16_t* codes, double* scores) override {
        const int n = candidateCount_;
        const CandidateScoreLayout layout{n};
        for (int j = 0; j < n; ++j) {
            codes[j] = 0;
            bytes[2 * j] = bytes[2 * j + 1] = 0;
            scores[layout.Combined(j)] = scores[layout.Online(j)] = scores[layout.Offline(j)] = 0.0;
        }
        const auto found = table.find(current_);
        const std::vector<TableCandidate>& answer = found == table.end() ? fallback : found->second;
        for (std::size_t j = 0; j < answer.size() && static_cast<int>(j) < n; ++j) {
            const TableCandidate& c = answer[j];
            codes[j] = c.code;
            bytes[2 * j] = static_cast<std::uint8_t>(c.code >> 8);
            bytes[2 * j + 1] = static_cast<std::uint8_t>(c.code & 0xFF);
            scores[layout.Combined(j)] = c.online + c.offline;
            scores[layout.Online(j)] = c.online;
            scores[layout.Offline(j)] = c.offline;
        }
    }

private:
    int candidateCount_ = 0;
    Key current_{};
};

// No gap profile or size model for any character (s1 = s2 = -0.5) and one position Gaussian at
// the origin for every fallback class.
inline CharacterStructureModel NeutralStructureModel() {
    CharacterStructureTables structure;
    structure.gapProfiles.resize(kStructureIndexCount);
    structure.sizeModels.resize(kStructureIndexCount);
    CharacterPositionTables position;
    position.positionClasses.assign(kModelIndexCount, -1);
    position.gaussians.resize(3345);
    return CharacterStructureModel(std::move(structure), std::move(position));
}

// Every character in one group, one unit Gaussian at the origin for every pair.
inline BinaryFeatureModel UnitPairModel() {
    BinaryFeatureTables tables;
    tables.classes.assign(kModelIndexCount, 0);
    tables.groups = {0, 0, 0, 0};
    tables.groupCount = 4;
    tables.pairTable.assign(16, 0);
    tables.gaussians.resize(1);
    return BinaryFeatureModel(std::move(tables));
}

inline std::string SjisText(std::initializer_list<std::uint16_t> codes) {
    std::string text;
    for (std::uint16_t c : codes) {
        text.push_back(static_cast<char>(c >> 8));
        text.push_back(static_cast<char>(c & 0xFF));
    }
    return text;
}

}  // namespace velmora::testing
