#pragma once
// How well a candidate character fits the ink of a character hypothesis beyond what the
// one-character recognizer sees: s1 scores the blank columns and rows inside the ink, s2 the ink's
// width and height relative to the character size, s3 its vertical placement relative to the
// text line's centre. It also gives the expected size and position class of a character.
#include <cstdint>
#include <string>

#include "LatticeManager/CharacterStructureModelFiles.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora {

constexpr double kNeutralModelScore = -0.5;  // no model entry, or a user-defined character
constexpr double kLowestModelScore = -25.5;

class CharacterStructureModel {
public:
    // Reads both files; Failed() stays true unless both were read (a missing or broken position
    // file releases what the structure file gave).
    CharacterStructureModel(const std::string& structurePath, const std::string& positionPath);
    CharacterStructureModel(CharacterStructureTables structure, CharacterPositionTables position);

    bool Failed() const { return failed_; }
    // Why the files were not read; empty when they were or when the model was given its tables.
    const std::string& LoadFailure() const { return loadFailure_; }

    // Writes s1, s2, s3 of each of the count candidates into out (3 x count doubles, in candidate
    // order). The ink box comes from the strokes' bounding boxes; characterSize is the integer
    // character size S (values below 1 count as 1).
    void StructureScores(const Stroke* strokes, int strokeCount, int characterSize, int lineCentre,
                         const std::uint16_t* codes, double* out, int count) const;

    // 0 small, 1 middle, 2 full size.
    int ExpectedSizeClass(std::uint16_t code) const;
    // 0, 1 or 2, the scale of the ink placement classes of one-character recognition.
    int ExpectedPositionClass(std::uint16_t code) const;

private:
    // The position class of a code below the JIS kanji area, or -1 when it has none.
    int PositionClassOf(std::uint16_t code) const;

    CharacterStructureTables structure_;
    CharacterPositionTables position_;
    bool failed_ = true;
    std::string loadFailure_;
};

}  // namespace velmora
