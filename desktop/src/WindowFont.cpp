// The font both windows are laid out for, with a metric-compatible stand-in where it is missing.
#include "desktop/WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace desktop {

QFont WindowFont() {
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    // Without a Japanese stand-in Qt falls back to a Latin font and the fixed-size window grows.
    if (!QFontDatabase::families().contains(family)) {
        QFont::insertSubstitution(family, QStringLiteral("IPAPGothic"));
    }
    QFont font(family);
    font.setPixelSize(12);
    return font;
}

}  // namespace desktop
