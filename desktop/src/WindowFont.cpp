// The font both windows are laid out for, with a metric-compatible stand-in where it is missing.
#include "desktop/WindowFont.h"

#include <QFontDatabase>

namespace desktop {

QFont WindowFont() {
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    // Without a Japanese stand-in Qt falls back to a Latin font and the fixed-size window grows.
    // The stand-in is named itself rather than as a substitute: a family missing from the
    // database makes Qt look for fallbacks at its first use, a millisecond before the first paint.
    QFont font(QFontDatabase::hasFamily(family) ? family : QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    return font;
}

}  // namespace desktop
