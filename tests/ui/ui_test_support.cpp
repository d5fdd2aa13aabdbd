/*
 * Supports the ui tests with two records of the screen: full snapshots with attributes, taken when
 * F2 is pressed, and plain text, kept by the backend before each blocking read. Both are filled
 * while a prompt is open and read after it has closed.
 */
#include "ui_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "config/config_rec.h"
#include "kit/help_category.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"

std::vector<Snapshot>& snapshots() {
    static std::vector<Snapshot> list;
    return list;
}

namespace {

void take_snapshot() {
    Snapshot snap{wmenutag(), current_help_category(), {}, {}};
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        snap.rows.push_back(screen_text(row));
        std::string attrs;
        for (int col = 0; col < SCREEN_COLS; ++col)
            attrs.push_back(static_cast<char>(screen_cell(row, col).attr));
        snap.attrs.push_back(attrs);
    }
    std::fprintf(stderr, "[tag %d help %d]", snap.tag, snap.help);
    std::fflush(stderr);
    snapshots().push_back(snap);
}

}  // namespace

void install_snapshot_key() {
    snapshots().clear();
    setonkey(KEY_F2, take_snapshot, 0);
}

InputEvent RecordingBackend::read_input(int timeout_ms) {
    // A zero timeout is only a poll and is not recorded, so indexes into screens count real waits.
    if (timeout_ms != 0) {
        std::vector<std::string> rows;
        for (int row = 0; row < SCREEN_ROWS; ++row) rows.push_back(screen_text(row));
        screens.push_back(rows);
    }
    return HeadlessBackend::read_input(timeout_ms);
}

UiTest::UiTest() {
    kit_set_backend(&backend_);
    init_config(&vexalo_cfg);
    cfgchanged = 0;
}

void limit_child_time() {
    // The alarm signal kills the child, so it fails the expected exit code instead of hanging the
    // run.
    alarm(10);
}
