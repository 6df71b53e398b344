// Build tool: turns PNG images into a C++ header of ready pixels, so that a program shows its
// icon without decoding an image at start-up (the toolkit's image reader first looks through
// every image plug-in installed, a millisecond or more before the first paint).
//
// Usage: icon_pixels OUTPUT.h NAME IMAGE.png...
// The header defines NAME, a constexpr array of desktop::IconImage, one per image, in order.
#include <QImage>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

void WritePixels(std::ofstream& out, const std::string& array, const QImage& image) {
    out << "alignas(4) inline constexpr std::uint32_t " << array << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            char word[16];
            std::snprintf(word, sizeof word, "0x%08xu,", unsigned(line[x]));
            out << ((x % 8) == 0 ? "\n    " : " ") << word;
        }
    }
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.h NAME IMAGE.png...\n", argv[0]);
        return 2;
    }
    const std::string name = argv[2];
    std::ofstream out(argv[1]);
    out << "// Made by the build from the program's icon images: not to be edited.\n"
        << "#pragma once\n\n#include <cstdint>\n\n#include \"desktop/ProgramIcon.h\"\n\n"
        << "namespace desktop::embedded {\n\n";
    std::string entries;
    for (int i = 3; i < argc; ++i) {
        QImage image(QString::fromLocal8Bit(argv[i]), "png");
        if (image.isNull()) {
            std::fprintf(stderr, "%s: %s is not a PNG image that can be read\n", argv[0], argv[i]);
            return 1;
        }
        // The form the toolkit's pixmaps keep on every raster platform: no conversion at use.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const std::string array = name + "Pixels" + std::to_string(i - 3);
        WritePixels(out, array, image);
        entries += "    {" + std::to_string(image.width()) + ", " + std::to_string(image.height()) +
                   ", " + array + "},\n";
    }
    out << "\ninline constexpr IconImage " << name << "[] = {\n"
        << entries << "};\n\n"
        << "}  // namespace desktop::embedded\n";
    out.close();
    return out ? 0 : 1;
}
