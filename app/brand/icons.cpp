// Icons come from the stored pixels when their size is stored, else from the logo path.
#include "app/brand/icons.h"

#include "app/brand/icon_pixels.h"
#include "app/brand/logo.h"
#include "app/brand/logo_path.h"
#include "toolkit/canvas.h"
#include "toolkit/gfx/context.h"
#include "toolkit/gfx/image.h"

#include <cstring>

namespace vexospende {

// Only the five sizes of kStoredIconSizes have stored arrays; any other size, including zero or a
// negative one, gives null, and iconImage then renders that size instead.
const std::uint32_t* storedIconPixels(int size) {
    switch (size) {
    case 16:
        return kIconPixels16;
    case 24:
        return kIconPixels24;
    case 32:
        return kIconPixels32;
    case 48:
        return kIconPixels48;
    case 64:
        return kIconPixels64;
    default:
        return nullptr;
    }
}

std::vector<std::uint32_t> renderIcon(int size) {
    if (size < 1) {
        return {};
    }
    vexo::gfx::Image image(size, size, vexo::gfx::Format::prgb32);
    if (image.empty()) {
        return {};
    }
    vexo::gfx::Context context(image);
    // srcCopy makes the opaque background replace the new image's contents instead of blending
    // with them, so every pixel ends opaque; the logo is then blended on top with srcOver.
    context.setCompOp(vexo::gfx::CompOp::srcCopy);
    context.setFillStyle(kIconBackground);
    context.fillAll();
    context.setCompOp(vexo::gfx::CompOp::srcOver);
    vexo::Canvas canvas(context, 1.0f);
    // Two thirds of the side high, centred.
    const float side = static_cast<float>(size);
    // For size 32: height 21.12, width about 26.24, so the logo's top-left is at about (2.88,
    // 5.44).
    const float height = 0.66f * side;
    drawLogo(canvas, (side - kLogoAspect * height) / 2.0f, (side - height) / 2.0f, height, kIconForeground);
    context.end();

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const std::uint8_t* rows = image.data();
    for (int y = 0; y < size; ++y) {
        // Copied row by row because the image's stride may be longer than size * 4 bytes.
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * size,
                    rows + static_cast<std::size_t>(y) * image.stride(), static_cast<std::size_t>(size) * 4);
    }
    return pixels;
}

std::vector<std::uint32_t> iconImage(int size) {
    if (const std::uint32_t* stored = storedIconPixels(size)) {
        return {stored, stored + static_cast<std::size_t>(size) * size};
    }
    return renderIcon(size);
}

} // namespace vexospende
