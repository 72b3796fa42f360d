// Every symbol kind gets its own tile, black on white, so no two tiles can be told apart only by
// their place.
#include "SymbolTiles.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::tools {
namespace {

int InkPixels(const QImage& tile) {
    int ink = 0;
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) ink += qGray(tile.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

TEST(SymbolTilesTest, EachKindIsADistinctBlackShapeOnWhite) {
    std::set<QByteArray> seen;
    for (int digit = 0; digit < kSymbolKinds; ++digit) {
        const QImage tile = SymbolTile(digit);
        EXPECT_EQ(tile.size(), QSize(kTileWidth, kTileHeight));
        EXPECT_GT(InkPixels(tile), 100) << digit;
        // The corners stay white: the lesson shows the tiles transparent.
        EXPECT_EQ(tile.pixel(0, tile.height() - 1) & 0xFFFFFF, 0xFFFFFFu) << digit;
        const QByteArray bits(reinterpret_cast<const char*>(tile.constBits()), static_cast<int>(tile.sizeInBytes()));
        EXPECT_TRUE(seen.insert(bits).second) << digit;
    }
    // The small dot of "っ" is smaller than the circle of a plain mora.
    EXPECT_LT(InkPixels(SymbolTile(3)), InkPixels(SymbolTile(0)));
}

}  // namespace
}  // namespace velmora::tools
