// The program's icon, built into it as ready pixels.
#pragma once

#include <QIcon>

#include <cstdint>
#include <span>

namespace desktop {

// One size of the icon: premultiplied ARGB words, row by row. The build makes these from the
// program's PNG images (zumo_embed_icon in desktop/CMakeLists.txt), so nothing is decoded when
// the program starts.
struct IconImage {
    int width;
    int height;
    const std::uint32_t* pixels;
};

// The images as one icon, one size each; the sizes are chosen where the images are built in,
// not here. A null icon when there are none.
QIcon ProgramIcon(std::span<const IconImage> images);

}  // namespace desktop
