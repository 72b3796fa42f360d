#pragma once
// The template image "ja_JP_w_onlineFine.res.mmf": a 92-byte header of int32 words (offsets count
// from the body, which follows the header), a class table, each class's template offset list,
// point counts and points, and the parameter block. The reader checks every count, offset and
// table index against the file before the model is used; the writer lays out the same image.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Common/ModelImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"

namespace velmora {

namespace online_image {
constexpr std::size_t kHeaderSize = 92;
constexpr std::size_t kClassCountField = 0;
constexpr std::size_t kClassTableField = 4;
constexpr std::size_t kBodySizeField = 12;
constexpr std::size_t kParameterBlockField = 16;
// Nine words, one per parameter table: the offset of an area of one 32-bit slot per entry. A
// 32-bit reader stores the entries' addresses there; this engine computes them instead, but the
// writer still provides the areas so that the files keep their layout.
constexpr std::size_t kScratchAreaFields = 56;
constexpr std::size_t kClassEntrySize = 12;
}  // namespace online_image

// Class numbers are int16 throughout the engine (class maps, candidate lists).
constexpr std::int32_t kMaxOnlineClasses = 32767;
constexpr int kMaxTemplatePoints = 255;

struct OnlineTemplateImage {
    std::unique_ptr<const ModelImage> image;  // owns the bytes that the templates point into
    // Every template's points decoded, template after template; the templates point into it
    // (a moved vector keeps its storage, so the views stay valid when the model is moved).
    std::vector<TemplatePoint> decodedPoints;
    std::vector<OnlineClass> classes;
    OnlineParameters parameters;
};

// Raises ModelFileError for a truncated or inconsistent image: a header or table outside the
// file, a negative count, more than kMaxOnlineClasses classes, or a template point whose index
// lies outside its table.
OnlineTemplateImage ParseOnlineTemplateImage(std::vector<std::uint8_t> bytes, std::string name);

// One class as a model builder hands it to the writer: its code and its templates' points.
struct OnlineClassTemplates {
    std::uint16_t code = 0;
    std::vector<std::vector<TemplatePoint>> templates;
};

// Lays out the image; raises std::invalid_argument for a model that the reader would reject
// (too many classes or templates, a template longer than kMaxTemplatePoints points, an index
// that does not fit its table).
std::vector<std::uint8_t> BuildOnlineTemplateImage(std::span<const OnlineClassTemplates> classes,
                                                   const OnlineParameters& parameters);

}  // namespace velmora
