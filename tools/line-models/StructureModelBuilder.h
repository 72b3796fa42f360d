#pragma once
// Estimates the character structure model (gap profile and size model per character) and the
// position model (one Gaussian per character over the placement of its ink bottom and top
// relative to the line centre) from glyphs seen in synthetic lines.
#include <cstdint>
#include <map>
#include <vector>

#include "Common/ModelFormat.h"
#include "Gaussian2.h"
#include "LatticeManager/CharacterSegmenterAdapter.h"
#include "LatticeManager/CharacterStructureModel.h"
#include "LatticeManager/CharacterStructureModelFiles.h"
#include "LineGeometry.h"
#include "PenInputRenderer.h"
#include "SyntheticLine.h"

namespace velmora::linemodels {

// Characters below the kanji area are numbered onto the classes whose built-in expectations of
// size and placement (which the engine keeps for classes 0 ... 379) match their samples. The
// engine's fall-back classes (kSymbolFallbackPositionClass, kGeneralFallbackPositionClass) hold
// pooled Gaussians and no character is numbered onto them.

// Where the samples in lines put the characters, pooled over the symbols and kana (codes below the
// kanji area), the kanji, and all characters.
struct PositionPools {
    Moments2 symbols;
    Moments2 kanji;
    Moments2 all;
};

class StructureModelBuilder {
public:
    // codes: every character that gets entries (sorted and numbered into position classes).
    explicit StructureModelBuilder(std::vector<std::uint16_t> codes);

    // Takes every glyph of the line as one sample of its character.
    void AddLine(const SyntheticLine& line, const LineValues& values);
    // One character written into a writing box at (0, 0), measured as the engine measures boxed
    // ink: the engine's segmentation of the box gives the size and line centre. It teaches the gap
    // profile and the size model; ink measured against itself says nothing of where a character
    // sits in a line, so the position model and the expected size and placement come from lines.
    void AddBoxedCharacter(std::uint16_t code, const modelbuilder::PenCharacter& pen);

    CharacterStructureTables StructureTables() const;
    CharacterPositionTables PositionTables() const;

    // The quantised gap profile of the ink, as the engine's scoring computes it.
    static std::array<int, 6> QuantisedGapProfile(const std::vector<Stroke>& strokes, int characterSize);

private:
    // strokes: the character's own; ink: their union box; size and centre: what the engine scores
    // against; inLine: the sample sits in a line, and so also tells its placement.
    void AddSample(std::uint16_t code, const std::vector<Stroke>& strokes, const Box& ink, std::int32_t size,
                   std::int32_t centre, bool inLine);

    struct CharacterStatistics {
        std::array<std::array<double, 11>, 6> profileCounts{};
        Moments2 size;      // qw, qh
        Moments2 lineSize;  // qw, qh of the samples in lines
        Moments2 position;  // p0, p1 of the samples in lines
    };

    // The position model's steps: the pools every fit is drawn toward; the median over the
    // characters of the larger of their mean width and height in lines; the characters below the
    // kanji area numbered onto the tabulated classes that match their samples, with the Gaussian
    // of each class taken (the codes left over go to `later`); the codes left over numbered after
    // the tabulated classes, each with its own Gaussian.
    PositionPools PoolPositions() const;
    double MedianLineExtent() const;
    std::map<int, PlaneGaussian> ClaimTabledClasses(const PositionPools& pools, std::vector<std::int16_t>& positionClasses,
                                                    std::vector<std::uint16_t>& later) const;
    void NumberAfterTabledClasses(const PositionPools& pools, const std::vector<std::uint16_t>& later,
                                  std::vector<std::int16_t>& positionClasses,
                                  std::vector<PlaneGaussian>& gaussians) const;

    std::vector<std::uint16_t> codes_;
    std::map<std::uint16_t, CharacterStatistics> statistics_;
    // Boxed ink takes the boxed path of segmentation, which never asks the gap classifier.
    CharacterSegmenterAdapter boxedSegmentation_{segmentation::GapClassifierModel{}};
};

}  // namespace velmora::linemodels
