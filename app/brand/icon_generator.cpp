// Writes app/brand/icon_pixels.cpp and the executable's icon file anew from the logo path.
// Run it by hand under Wine after the logo changes, with the files to write as arguments
// (one command line):
//   build/windows/wine-run build/windows/app/vexospende_icon_generator.exe
//       app/brand/icon_pixels.cpp app/brand/program_icon.ico
// The brand tests fail while either file differs from what this renders.
#include "app/brand/icon_file.h"
#include "app/brand/icons.h"

#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr int kValuesPerLine = 8;

bool writeArray(std::FILE* file, int size) {
    const std::vector<std::uint32_t> pixels = vexospende::renderIcon(size);
    if (pixels.size() != static_cast<std::size_t>(size) * size) {
        return false;
    }
    std::fprintf(file, "\nconst std::uint32_t kIconPixels%d[%d * %d] = {\n", size, size, size);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const bool lineStart = i % kValuesPerLine == 0;
        const bool lineEnd = i % kValuesPerLine == kValuesPerLine - 1 || i + 1 == pixels.size();
        std::fprintf(file, "%s0x%08" PRIx32 ",%s", lineStart ? "    " : "", pixels[i], lineEnd ? "\n" : " ");
    }
    std::fprintf(file, "};\n");
    return true;
}

bool writeIconFile(const char* path) {
    const std::vector<int> sizes(std::begin(vexospende::kStoredIconSizes), std::end(vexospende::kStoredIconSizes));
    const std::vector<std::uint8_t> bytes = vexospende::iconFile(sizes, vexospende::renderIcon);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vexospende_icon_generator <icon_pixels.cpp to write> <.ico to write>\n");
        return 2;
    }
    if (!writeIconFile(argv[2])) {
        std::fprintf(stderr, "vexospende_icon_generator: writing %s failed\n", argv[2]);
        return 1;
    }
    // Binary mode keeps the line ends of the source file as they are in the repository.
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "vexospende_icon_generator: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(file,
                 "// The stored window icons: the logo at 16, 24, 32, 48 and 64 pixels, 0xAARRGGBB, rows\n"
                 "// top to bottom. Written by app/brand/icon_generator.cpp from the logo path; do not edit.\n"
                 "#include \"app/brand/icon_pixels.h\"\n"
                 "\n"
                 "namespace vexospende {\n");
    bool written = true;
    for (const int size : vexospende::kStoredIconSizes) {
        written = writeArray(file, size) && written;
    }
    std::fprintf(file, "\n} // namespace vexospende\n");
    // A full disk shows only when the buffered bytes are flushed at close.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed || !written) {
        std::fprintf(stderr, "vexospende_icon_generator: writing %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
