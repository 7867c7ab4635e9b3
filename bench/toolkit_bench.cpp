// Frame-sized drawing costs of the toolkit: filling the frame, drawing 200 short labels,
// pushing and popping 50 layers, and painting the sample window through the Root whole and
// after one button changed, each against a plain memcpy of the frame. Prints the median of
// repeated runs.
#include "sample_tree.h"
#include "toolkit/canvas.h"
#include "toolkit/font.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLogicalWidth = 900;
constexpr int kLogicalHeight = 660;
constexpr int kRepeats = 41;

double medianMs(const std::function<void()>& work) {
  work();  // warm-up: caches, first-use allocations
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::nth_element(times.begin(), times.begin() + kRepeats / 2, times.end());
  return times[kRepeats / 2];
}

void report(const char* what, double ms, double memcpyMs) {
  std::printf("  %-28s %8.3f ms  (%6.1f x memcpy)\n", what, ms, ms / memcpyMs);
}

void benchmarkScale(float scale) {
  const int width = static_cast<int>(kLogicalWidth * scale);
  const int height = static_cast<int>(kLogicalHeight * scale);
  vexo::gfx::Image frame(width, height, vexo::gfx::Format::prgb32);
  vexo::gfx::Context context(frame);
  context.scale(scale, scale);
  vexo::Canvas canvas(context, scale);

  const size_t bytes = static_cast<size_t>(frame.stride()) * height;
  std::vector<uint8_t> copy(bytes);
  const uint8_t* pixels = frame.data();
  const double memcpyMs = medianMs([&] {
    std::memcpy(copy.data(), pixels, bytes);
    // Keeps the copy from being optimised away.
    copy[bytes / 2] ^= 1;
  });

  const double fillMs = medianMs([&] {
    context.setFillStyle(0xff1e2026);
    context.fillRect(0, 0, kLogicalWidth, kLogicalHeight);
  });

  static const char* const kWords[] = {"Knob 1", "Fader 12", "Pad 7", "Start", "Back", "CC 74", "Ch 10", "Wheel"};
  vexo::Font& font = vexo::regularFont();
  const double labelsMs = medianMs([&] {
    for (int i = 0; i < 200; ++i) {
      const float x = 10.0f + static_cast<float>(i % 8) * 110.0f;
      const float y = 20.0f + static_cast<float>(i / 8) * 25.0f;
      font.draw(canvas, kWords[i % 8], x, y, 14.0f, 0xffe6e6e6);
    }
  });

  const double layersMs = medianMs([&] {
    for (int i = 0; i < 50; ++i) {
      const vexo::Rect r{10.0f + static_cast<float>(i % 7) * 125.0f, 10.0f + static_cast<float>(i / 7) * 80.0f, 120.0f, 40.0f};
      canvas.pushLayer(r, 0.9f);
      canvas.context().setFillStyle(0xff3d7eff);
      canvas.context().fillRect(r);
      canvas.popLayer(0.9f);
    }
  });

  // The sample window of the toolkit tests, painted the way the host paints a frame.
  auto sample = vexo::testing::buildSampleTree();
  vexo::Root& root = *sample->root;
  auto paintRoot = [&] {
    vexo::Canvas frameCanvas(context, scale);
    root.paint(frameCanvas);
  };
  const double fullMs = medianMs([&] {
    root.invalidateAll();
    paintRoot();
  });
  const double oneButtonMs = medianMs([&] {
    sample->refresh->pressed = !sample->refresh->pressed;
    sample->refresh->repaint();
    paintRoot();
  });

  std::printf("frame %d x %d at scale %.0f (%zu bytes)\n", width, height, scale, bytes);
  report("memcpy of the frame", memcpyMs, memcpyMs);
  report("fill the frame", fillMs, memcpyMs);
  report("200 labels, 14 px", labelsMs, memcpyMs);
  report("50 layers pushed and popped", layersMs, memcpyMs);
  report("sample window, full repaint", fullMs, memcpyMs);
  report("sample window, one button", oneButtonMs, memcpyMs);
}

}  // namespace

int main() {
  std::printf("median of %d runs\n", kRepeats);
  benchmarkScale(1.0f);
  benchmarkScale(2.0f);
  return 0;
}
