/*
 * Copies the screen's text before each read that may wait, so a test can search dialogs that have
 * since closed; a poll with a zero timeout leaves no copy.
 */
#include "tests/ui/screen_snapshots.h"

#include "kit/backend.h"
#include "kit/screen.h"

InputEvent SnapshotBackend::read_input(int timeout_ms) {
    if (timeout_ms != 0) {
        Screen screen;
        for (int row = 0; row < SCREEN_ROWS; ++row) screen.push_back(screen_text(row));
        snapshots.push_back(std::move(screen));
        if (on_wait) on_wait();
    }
    return HeadlessBackend::read_input(timeout_ms);
}

bool contains(const SnapshotBackend::Screen& screen, const std::string& text) {
    for (const std::string& row : screen)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

const SnapshotBackend::Screen* SnapshotBackend::first_with(const std::string& text) const {
    for (const Screen& screen : snapshots)
        if (contains(screen, text)) return &screen;
    return nullptr;
}

SnapshotKit::SnapshotKit() {
    kit_set_backend(&backend_);
}

SnapshotKit::~SnapshotKit() {
    // The backend_ member is destroyed before kit_, so the kit must stop pointing at it first.
    kit_set_backend(&kit_.backend());
}
