// What the ui tests share: a fresh kit with the default configuration, and
// a snapshot key (F2) the scripts press to record where the menu stands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "tests/support/scratch_dir.h"

struct Snapshot {
    int tag;   // the item under the bar of the innermost open menu, -1 for none
    int help;  // the help category in force
    std::vector<std::string> rows;   // the screen's text
    std::vector<std::string> attrs;  // the screen's attributes, one byte per cell
};

std::vector<Snapshot>& snapshots();
// F2 records a snapshot and also writes "[tag N help H]" to standard error,
// which the tests of the program's exits read from the ended process.
void install_snapshot_key();

// The headless backend that also keeps the screen's text as it stood at
// every blocking key read: what the user saw when typing each key, even
// inside prompts where no hot key runs.
class RecordingBackend : public HeadlessBackend {
  public:
    InputEvent read_input(int timeout_ms) override;
    std::vector<std::vector<std::string>> screens;
};

// A fresh kit on a recording headless backend, the default configuration
// and a clean working folder of its own (removed afterwards).
class UiTest {
  public:
    UiTest();
    RecordingBackend& backend() { return backend_; }
    const std::string& folder() const { return folder_; }

  private:
    HeadlessKit kit_;
    RecordingBackend backend_;
    ScratchWorkFolder work_folder_{"vexalo-ui"};
    std::string folder_ = work_folder_.path().string();
};

// Called first in a child process the test expects to end: kills it after
// a few seconds should its key script loop.
void limit_child_time();
