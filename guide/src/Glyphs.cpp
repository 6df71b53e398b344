// The play and stop glyphs of the guide's two glyph buttons, drawn pixel by pixel.
#include "guide/Glyphs.h"

#include <QPixmap>

namespace guide {
namespace {

constexpr int kSide = 16;

// Colours of the classic 16-colour palette the glyphs are designed in.
const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);

// Pixels of the sign inside the 10 x 10 interior (3..12 on both axes), centred on row 7.
bool IsSignPixel(GlyphSign sign, int x, int y) {
    if (sign == GlyphSign::Stop) {
        return x >= 5 && x <= 9 && y >= 5 && y <= 9;  // a 5 x 5 square
    }
    // A right-pointing triangle 4 columns wide: its columns are 7, 5, 3 and 1 pixels tall.
    const int column = x - 6;
    if (column < 0 || column > 3) {
        return false;
    }
    const int halfHeight = 3 - column;
    return y >= 7 - halfHeight && y <= 7 + halfHeight;
}

void DrawRing(QImage& image, int inset, const QColor& topLeft, const QColor& bottomRight) {
    const int last = kSide - 1 - inset;
    for (int i = inset; i <= last; ++i) {
        image.setPixelColor(i, inset, topLeft);
        image.setPixelColor(inset, i, topLeft);
    }
    // The bottom and right edges are drawn last so that they own the two shared corners.
    for (int i = inset; i <= last; ++i) {
        image.setPixelColor(i, last, bottomRight);
        image.setPixelColor(last, i, bottomRight);
    }
}

QImage TransparentImage() {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void AddScaledCopies(QIcon& icon, const QImage& image, QIcon::Mode mode) {
    for (int factor = 1; factor <= 3; ++factor) {
        // Nearest-neighbour enlargement keeps every designed pixel a sharp square.
        const QImage scaled = image.scaled(kSide * factor, kSide * factor, Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
        icon.addPixmap(QPixmap::fromImage(scaled), mode);
    }
}

}  // namespace

QImage NormalGlyph(GlyphSign sign) {
    QImage image = TransparentImage();
    DrawRing(image, 0, kCyan, kCyan);
    DrawRing(image, 1, kBlack, kBlack);
    DrawRing(image, 2, kWhite, kGrey);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (IsSignPixel(sign, x, y)) {
                image.setPixelColor(x, y, kBlack);
            }
        }
    }
    return image;
}

QImage DisabledGlyph(GlyphSign sign) {
    QImage image = TransparentImage();
    DrawRing(image, 1, kGrey, kGrey);
    DrawRing(image, 2, kWhite, kGrey);
    // The engraved look of a disabled sign: a white copy one pixel down and right, grey on top.
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (IsSignPixel(sign, x - 1, y - 1) && !IsSignPixel(sign, x, y)) {
                image.setPixelColor(x, y, kWhite);
            }
            if (IsSignPixel(sign, x, y)) {
                image.setPixelColor(x, y, kGrey);
            }
        }
    }
    return image;
}

QIcon GlyphIcon(GlyphSign sign) {
    QIcon icon;
    AddScaledCopies(icon, NormalGlyph(sign), QIcon::Normal);
    AddScaledCopies(icon, DisabledGlyph(sign), QIcon::Disabled);
    return icon;
}

}  // namespace guide
