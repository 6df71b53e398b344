// The play and stop glyphs of the guide's two glyph buttons, drawn pixel by pixel.
#pragma once

#include <QIcon>
#include <QImage>

namespace guide {

enum class GlyphSign { Play, Stop };

// The 16 x 16 image a glyph button shows normally: cyan ring, black outline, bevel, and the sign
// on a transparent interior.
QImage NormalGlyph(GlyphSign sign);
// The same frame and sign in grey and white, without the cyan ring.
QImage DisabledGlyph(GlyphSign sign);
// Both images, with whole-number enlargements so the glyph stays crisp on high-density screens.
QIcon GlyphIcon(GlyphSign sign);

}  // namespace guide
