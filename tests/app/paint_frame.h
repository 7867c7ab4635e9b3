// An offscreen frame to paint into: an image, its context scaled to logical units, and a
// canvas over it, as the window host prepares one for each paint.
#pragma once

#include "toolkit/canvas.h"
#include "toolkit/gfx/context.h"
#include "toolkit/gfx/image.h"

#include <cstdint>
#include <memory>

namespace vexospende::testing {

struct PaintFrame {
    PaintFrame(int width, int height, float scale, std::uint32_t background)
        : image(width, height, vexo::gfx::Format::prgb32),
          context(std::make_unique<vexo::gfx::Context>(image)),
          canvas(*context, scale) {
        context->setFillStyle(background);
        context->fillAll();
        context->scale(scale, scale);
    }

    // Ends drawing; the image then holds the finished pixels.
    const vexo::gfx::Image& finish() {
        context->end();
        return image;
    }

    vexo::gfx::Image image;
    std::unique_ptr<vexo::gfx::Context> context;
    vexo::Canvas canvas;
};

} // namespace vexospende::testing
