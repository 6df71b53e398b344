// The program's icon from the images built into it.
#include "desktop/ProgramIcon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace desktop {

namespace {

// Read with the toolkit's own PNG reader alone. A reader left to find the format asks every image
// plug-in first, and loads each of them (GIF, ICO, JPEG and their libraries) to do so, before
// the first window can show.
QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon ProgramIcon(const QString& resourceFolder) {
    QIcon icon;
    const QDir folder(resourceFolder);
    for (const QString& image : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QPixmap pixmap = ReadPng(folder.filePath(image));
        if (!pixmap.isNull()) {
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

}  // namespace desktop
