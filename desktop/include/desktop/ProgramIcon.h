// The program's icon from the images built into it.
#pragma once

#include <QIcon>
#include <QString>

namespace desktop {

// Every PNG image in that resource folder (e.g. ":/icons"), one size each, as one icon; the
// sizes are chosen where the images are built in, not here. A null icon when there are none.
QIcon ProgramIcon(const QString& resourceFolder);

}  // namespace desktop
