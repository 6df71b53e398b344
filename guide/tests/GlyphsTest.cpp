// The two glyphs: their frame, their signs, their disabled images and their crisp enlargements.
#include <gtest/gtest.h>

#include <QPixmap>

#include "guide/Glyphs.h"

namespace guide {
namespace {

const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);

bool IsTransparent(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).alpha() == 0;
}

// The black pixels inside the bevel, column by column (x 3..12).
std::vector<int> SignColumnHeights(const QImage& image, const QColor& ink) {
    std::vector<int> heights;
    for (int x = 3; x <= 12; ++x) {
        int height = 0;
        for (int y = 3; y <= 12; ++y) {
            height += image.pixelColor(x, y) == ink ? 1 : 0;
        }
        heights.push_back(height);
    }
    return heights;
}

// Both normal images share the frame: cyan ring, black outline, white top-left and grey
// bottom-right bevel, transparent corners of the interior.
TEST(Glyphs, NormalFrame) {
    for (GlyphSign sign : {GlyphSign::Play, GlyphSign::Stop}) {
        const QImage image = NormalGlyph(sign);
        ASSERT_EQ(image.size(), QSize(16, 16));
        const struct {
            int x, y;
            QColor colour;
        } pixels[] = {
            {0, 0, kCyan},   {15, 7, kCyan}, {7, 15, kCyan}, {1, 1, kBlack},
            {14, 8, kBlack}, {2, 6, kWhite}, {6, 2, kWhite}, {13, 6, kGrey},
            {6, 13, kGrey},  {13, 2, kGrey}, {2, 13, kGrey},
        };
        for (const auto& pixel : pixels) {
            EXPECT_EQ(image.pixelColor(pixel.x, pixel.y), pixel.colour)
                << pixel.x << "," << pixel.y;
        }
        for (int corner : {3, 12}) {
            EXPECT_TRUE(IsTransparent(image, corner, corner));
            EXPECT_TRUE(IsTransparent(image, corner, 15 - corner));
        }
    }
}

// The play sign is a right-pointing triangle 7 px tall and 4 px wide; the stop sign a 5 x 5 square.
TEST(Glyphs, Signs) {
    const QImage play = NormalGlyph(GlyphSign::Play);
    EXPECT_EQ(SignColumnHeights(play, kBlack), (std::vector<int>{0, 0, 0, 7, 5, 3, 1, 0, 0, 0}));
    EXPECT_EQ(play.pixelColor(9, 7), kBlack);  // the tip sits on the middle row
    EXPECT_TRUE(IsTransparent(play, 9, 6));

    const QImage stop = NormalGlyph(GlyphSign::Stop);
    EXPECT_EQ(SignColumnHeights(stop, kBlack), (std::vector<int>{0, 0, 5, 5, 5, 5, 5, 0, 0, 0}));
    EXPECT_EQ(stop.pixelColor(5, 5), kBlack);
    EXPECT_EQ(stop.pixelColor(9, 9), kBlack);
    EXPECT_TRUE(IsTransparent(stop, 4, 4));
}

// The disabled images lose the cyan ring and draw the sign in grey over a white shadow.
TEST(Glyphs, DisabledImages) {
    for (GlyphSign sign : {GlyphSign::Play, GlyphSign::Stop}) {
        const QImage image = DisabledGlyph(sign);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(IsTransparent(image, i, 0));
            EXPECT_TRUE(IsTransparent(image, 15, i));
        }
        EXPECT_EQ(image.pixelColor(1, 1), kGrey);
        EXPECT_EQ(image.pixelColor(2, 6), kWhite);
        EXPECT_EQ(SignColumnHeights(image, kBlack), std::vector<int>(10, 0));
    }
    const QImage stop = DisabledGlyph(GlyphSign::Stop);
    EXPECT_EQ(stop.pixelColor(7, 7), kGrey);
    EXPECT_EQ(stop.pixelColor(10, 10), kWhite);
}

// At twice the size every designed pixel becomes a sharp 2 x 2 block, with no blended colours.
TEST(Glyphs, IconStaysCrispWhenEnlarged) {
    const QImage large = GlyphIcon(GlyphSign::Play).pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(large.size(), QSize(32, 32));
    const QImage small = NormalGlyph(GlyphSign::Play);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(large.pixelColor(x, y).rgba(), small.pixelColor(x / 2, y / 2).rgba())
                << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace guide
