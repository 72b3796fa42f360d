/*
 * Turns font glyphs into centreline strokes in KanjiVG's coordinates. Render draws a glyph as a
 * black and white bitmap, PixelStrokes thins and traces it into lines on the font's pixel canvas,
 * and Strokes maps those onto the reference frame. The constructor derives that mapping from one
 * fitting character, so it applies alike to every glyph of the font. The other functions list the
 * fonts, find the installed ones and fingerprint their contents.
 */
#include "FontGlyphs.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "BuildStamp.h"
#include "Common/FileIO.h"
#include "kanjivg/KanjiVgReader.h"

namespace velmora::modelbuilder {

namespace {

// The canvas: the pen's origin this far from the left, the baseline this far from the top.
constexpr int kOriginX = kGlyphEmPixels / 4;
// Multiplies before dividing: in integers 11 / 10 alone would be 1.
constexpr int kBaseline = kGlyphEmPixels * 11 / 10;
// Serifs and the corners of thick strokes leave spurs shorter than this; real strokes are longer.
constexpr double kMinSpur = kGlyphEmPixels * 0.08;
constexpr double kMinPiece = kGlyphEmPixels * 0.03;
// The traced strokes keep a point every this many pixels (about 2.5 of KanjiVG's units).
constexpr double kPointSpacing = 3.0;
// Measured both in KanjiVG and in each font; a font without it is refused by the constructor.
constexpr char32_t kFittingCharacter = U'国';

}  // namespace

BoundsF KanjiVgFittingBounds(const std::string& kanjivgDir) {
    const auto character = kanjivg::LoadCharacter(kanjivgDir, kFittingCharacter);
    StrokeSet strokes;
    for (const auto& stroke : character.strokes) {
        Polyline line;
        for (const auto& p : stroke.points) line.push_back({p.x, p.y});
        strokes.push_back(std::move(line));
    }
    return StrokeBounds(strokes);
}

const std::vector<TrainingFont>& TrainingFonts() {
    static const std::vector<TrainingFont> fonts{
        {"klee", "fonts-klee", "/usr/share/fonts/truetype/klee/KleeOne-Regular.ttf", 0},
        {"ipag", "fonts-ipafont-gothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0},
        {"ipam", "fonts-ipafont-mincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", 0},
        {"ipaexg", "fonts-ipaexfont-gothic", "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf", 0},
        {"ipaexm", "fonts-ipaexfont-mincho", "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf", 0},
        {"notosans", "fonts-noto-cjk", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
        {"notoserif", "fonts-noto-cjk", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 0},
        {"maruberi", "fonts-motoya-l-maruberi", "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf", 0},
        {"hanazono", "fonts-hanazono", "/usr/share/fonts/truetype/hanazono/HanaMinA.ttf", 0},
        {"takao", "fonts-takao-gothic", "/usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf", 0},
        {"vlgothic", "fonts-vlgothic", "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf", 0},
        {"umeplus", "fonts-umeplus-cl", "/usr/share/fonts/truetype/umeplus-cl/umeplus-cl-gothic.ttf", 0},
        {"bizudm", "fonts-morisawa-bizud-mincho", "/usr/share/fonts/truetype/bizud-mincho/BIZUDMincho-Regular.ttf", 0},
    };
    return fonts;
}

std::vector<TrainingFont> InstalledTrainingFonts() {
    std::vector<TrainingFont> out;
    for (const auto& f : TrainingFonts()) {
        std::error_code error;
        // The error code form does not throw for a path that cannot be examined; such a font
        // simply counts as not installed.
        if (std::filesystem::is_regular_file(f.path, error)) out.push_back(f);
    }
    return out;
}

// One line per font with name, face, size and content hash. The path is left out, so the same file
// elsewhere gives the same listing, while a changed file gives another.
std::string FontListing(const std::vector<TrainingFont>& fonts) {
    std::string listing;
    for (const auto& f : fonts) {
        const auto bytes = ReadWholeFile(f.path);
        if (!bytes) throw std::runtime_error("cannot read the font " + f.path);
        // Sixteen hex digits and the terminating null take 17 of these bytes.
        char hash[20];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(Fnv1a(std::string(bytes->begin(), bytes->end()))));
        listing += f.name + ":" + std::to_string(f.face) + ":" + std::to_string(bytes->size()) + ":" + hash + "\n";
    }
    return listing;
}

struct FontGlyphs::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, because closing the library also destroys its faces. The null checks
    // serve a constructor that throws halfway: ft_ is already built by then, so this still runs
    // and releases what was opened.
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontGlyphs::FontGlyphs(const TrainingFont& font, const BoundsF& reference) : ft_(std::make_unique<FreeType>()) {
    if (FT_Init_FreeType(&ft_->library) != 0) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(ft_->library, font.path.c_str(), font.face, &ft_->face) != 0)
        throw std::runtime_error("not a font that FreeType reads: " + font.path);
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(ft_->face, 0, kGlyphEmPixels) != 0)
        throw std::runtime_error("cannot size the font " + font.path);
    // PixelStrokes rather than Strokes, because the scale and centres that Strokes needs are only
    // derived from this result.
    const StrokeSet fitting = PixelStrokes(kFittingCharacter);
    const BoundsF own = StrokeBounds(fitting);
    if (fitting.empty() || own.Width() <= 0 || own.Height() <= 0)
        throw std::runtime_error("the font " + font.path + " has no 国 to fit its glyphs by");
    // One scale for both axes keeps the glyphs' proportions. A reference of 90 x 90 against an own
    // size of 200 x 160 gives 180 / 360 = 0.5.
    scale_ = (reference.Width() + reference.Height()) / (own.Width() + own.Height());
    fromX_ = (own.left + own.right) / 2;
    fromY_ = (own.top + own.bottom) / 2;
    toX_ = (reference.left + reference.right) / 2;
    toY_ = (reference.top + reference.bottom) / 2;
}

// Defined here, where FreeType is a complete type that the pointer can delete.
FontGlyphs::~FontGlyphs() = default;

// Returns an empty bitmap when the character is missing or has no ink. Loading overwrites the
// face's single glyph slot even though the method is const, so one object must not be used by two
// threads at once.
GlyphBitmap FontGlyphs::Render(char32_t c) const {
    FT_Face face = ft_->face;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is the font's missing-glyph sign, often a box, which would otherwise be traced as if
    // it were the character.
    if (index == 0) return {};
    // Unhinted: the same outline at every size, nothing snapped to the pixel grid.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return {};
    // The glyph's own pixels with a blank margin, placed on the font's canvas: thinning costs
    // by the pixel.
    GlyphBitmap out;
    // One blank pixel on each side: a 100 x 80 bitmap becomes 102 x 82.
    out.width = static_cast<int>(bitmap.width) + 2;
    out.height = static_cast<int>(bitmap.rows) + 2;
    // The 1 taken off makes up for the margin: with bitmap_left 5 the first glyph column is column
    // 1 here and lands at kOriginX + 5.
    out.left = kOriginX + face->glyph->bitmap_left - 1;
    // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
    // subtraction.
    out.top = kBaseline - face->glyph->bitmap_top - 1;
    out.ink.assign(static_cast<std::size_t>(out.width * out.height), 0);
    bool any = false;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Rows are pitch bytes apart, which may be more than the width.
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            // Grey levels run from 0 to 255; a pixel covered by about half or more is ink.
            if (line[column] < 128) continue;
            out.ink[static_cast<std::size_t>((static_cast<int>(row) + 1) * out.width + static_cast<int>(column) + 1)] = 1;
            any = true;
        }
    }
    // A glyph so faint that no pixel reaches the threshold counts as missing.
    return any ? out : GlyphBitmap{};
}

StrokeSet FontGlyphs::PixelStrokes(char32_t c) const {
    const GlyphBitmap glyph = Render(c);
    if (glyph.ink.empty()) return {};
    StrokeSet strokes = TraceSkeleton(ThinToSkeleton(glyph), kMinSpur, kMinPiece);
    for (auto& line : strokes) {
        line = ResampleByLength(line, kPointSpacing);
        // Moves from bitmap to canvas coordinates, so that glyphs with differently cropped bitmaps
        // share one origin.
        for (auto& p : line) p = {p.x + glyph.left, p.y + glyph.top};
    }
    return strokes;
}

// Maps the font's fitting centre onto the reference centre. At scale 0.5 a point 40 pixels right
// of fromX_ lands 20 units right of toX_. As the glyph's own bounds play no part, small or
// off-centre characters stay so.
StrokeSet FontGlyphs::Strokes(char32_t c) const {
    StrokeSet strokes = PixelStrokes(c);
    for (auto& line : strokes)
        for (auto& p : line) p = {toX_ + (p.x - fromX_) * scale_, toY_ + (p.y - fromY_) * scale_};
    return strokes;
}

}  // namespace velmora::modelbuilder
