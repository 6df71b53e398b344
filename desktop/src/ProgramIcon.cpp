// The program's icon from the images built into it.
#include "desktop/ProgramIcon.h"

#include <QDir>

namespace desktop {

QIcon ProgramIcon(const QString& resourceFolder) {
    QIcon icon;
    const QDir folder(resourceFolder);
    for (const QString& image : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        icon.addFile(folder.filePath(image));
    }
    return icon;
}

}  // namespace desktop
