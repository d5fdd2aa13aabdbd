// A headless backend that keeps a copy of the screen each time the program
// waits for a key, so a test can look at a dialog that is closed again by
// the time the call returns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"

class SnapshotBackend : public HeadlessBackend {
  public:
    using Screen = std::vector<std::string>;  // 25 rows of CP437 text
    InputEvent read_input(int timeout_ms) override;
    std::vector<Screen> snapshots;
    // Runs at every wait for a key, after the snapshot (null: nothing).
    std::function<void()> on_wait;
    // The first snapshot holding text, or nullptr.
    const Screen* first_with(const std::string& text) const;
};

bool contains(const SnapshotBackend::Screen& screen, const std::string& text);

// A fresh kit on a SnapshotBackend for the life of the object.
class SnapshotKit {
  public:
    SnapshotKit();
    ~SnapshotKit();
    SnapshotBackend& backend() { return backend_; }

  private:
    HeadlessKit kit_;
    SnapshotBackend backend_;
};
