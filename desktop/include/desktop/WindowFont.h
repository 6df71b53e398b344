// The font both windows are laid out for, with a metric-compatible stand-in where it is missing.
#pragma once

#include <QFont>

namespace desktop {

// "ＭＳ Ｐゴシック" at 12 pixels; IPAPGothic takes its place where it is not installed.
QFont WindowFont();

}  // namespace desktop
