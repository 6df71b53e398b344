// The program's icon from the pixels built into it.
#include "desktop/ProgramIcon.h"

#include <QImage>
#include <QPixmap>

namespace desktop {

QIcon ProgramIcon(std::span<const IconImage> images) {
    QIcon icon;
    for (const IconImage& image : images) {
        // The image only borrows the built-in pixels; the pixmap takes its own copy.
        const QImage pixels(reinterpret_cast<const uchar*>(image.pixels), image.width, image.height,
                            image.width * int(sizeof(std::uint32_t)),
                            QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

}  // namespace desktop
