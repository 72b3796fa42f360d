#pragma once
// The sound-symbol lesson's tile pictures, one per symbol kind, drawn the way teachers write
// them on the board: ○ a plain mora, ▲ "ん", a bar for a long vowel, a small dot for "っ" and a
// pair of small circles for a contracted mora. Black on white, so the white is transparent.
#include <QImage>

namespace velmora::tools {

constexpr int kSymbolKinds = 5;
constexpr int kTileWidth = 120;
constexpr int kTileHeight = 80;

// The tile of symbol `digit` (0 to 4).
QImage SymbolTile(int digit);

}  // namespace velmora::tools
