// Dragging files out of a window through the system's drag and drop: the file list as a
// shell file drop, and the running flag of the window's drag.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexo {

// The platform drag object of one window; its flag is set only while a drag runs.
struct DragState {
  std::unique_ptr<bool> running;
};

void createDragState(DragState& state);
void destroyDragState(DragState& state);
bool isDragRunning(const DragState& state);
// The per-update look at a running drag: the system's drag loop needs none here.
int pollDragState();

// Runs the whole drag and returns when it has ended; `done` then learns whether the files
// were dropped. False, without calling `done`, for no paths, a drag already running, no
// left button held (with `needButton`) or no drag and drop system.
bool startFileDrag(DragState& state, const std::vector<std::string>& paths, std::function<void(bool)> done,
                   bool needButton);

// The shell's file-drop record (DROPFILES) for the paths: wide characters, backslashes,
// each path ended by a zero unit and the list by one more.
std::vector<std::uint8_t> dropFilesBlock(const std::vector<std::string>& paths);

}  // namespace vexo
