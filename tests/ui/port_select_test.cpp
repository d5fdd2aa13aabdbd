/*
 * Drives the printer port menu with queued keys and checks the port stored in vexalo_cfg, the
 * cfgchanged flag and the texts shown. Both are globals, so each run sets them before it calls
 * get_prnport(). Keys are queued before the call, and none may be left over or asked for in vain.
 */
#include "ui/port_select.h"

#include <gtest/gtest.h>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "tests/support/error_boxes.h"

namespace {

class PortSelection : public ScratchFolderTest {
  protected:
    void run_menu(int loaded_port, std::initializer_list<int> keys) {
        init_config(&vexalo_cfg);
        vexalo_cfg.prn_port = static_cast<int16_t>(loaded_port);
        cfgchanged = 0;
        boxes.keys(keys);
        get_prnport();
        EXPECT_EQ(boxes.pending(), 0u);
        EXPECT_EQ(boxes.overruns(), 0);
    }
};

TEST_F(PortSelection, KeysChooseOrKeepThePort) {
    // Ports are stored from 0, so the digit 3 gives 2. Enter on the port already set still counts
    // as a change, while cancelling does not. A loaded 5 or -1 is replaced by 0 and flagged as
    // changed, even when Esc follows.
    const struct {
        const char* what;
        int loaded;
        std::vector<int> keys;
        int port;
        int changed;
    } cases[] = {
        {"digit 3", 0, {char_key('3')}, 2, 1},
        {"digit 2", 2, {char_key('2')}, 1, 1},
        {"right arrow and Enter", 0, {KEY_RIGHT, KEY_ENTER}, 1, 1},
        {"the port already set", 1, {KEY_ENTER}, 1, 1},
        {"Cancel by its letter", 1, {char_key('C')}, 1, 0},
        {"Cancel by the bar", 0, {KEY_LEFT, KEY_ENTER}, 0, 0},
        {"Esc", 2, {KEY_ESC}, 2, 0},
        {"a port of 5, then Esc", 5, {KEY_ESC}, 0, 1},
        {"a port of -1, then Enter", -1, {KEY_ENTER}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        init_config(&vexalo_cfg);
        vexalo_cfg.prn_port = static_cast<int16_t>(c.loaded);
        cfgchanged = 0;
        for (int key : c.keys) boxes.key(key);
        get_prnport();
        EXPECT_EQ(boxes.pending(), 0u);
        EXPECT_EQ(+vexalo_cfg.prn_port, c.port);
        EXPECT_EQ(cfgchanged, c.changed);
    }
    EXPECT_EQ(boxes.overruns(), 0);
}

TEST_F(PortSelection, OpensOnThePortSetWithItsDescription) {
    run_menu(2, {KEY_ESC});
    EXPECT_TRUE(boxes.seen("[ Use Arrows To Move To Printer Port, Press Enter to Select It ]"));
    EXPECT_TRUE(boxes.seen(" LPT3 - parallel port #3"));
    // This has to come before the second run, which does show port #1.
    EXPECT_FALSE(boxes.seen("parallel port #1"));

    run_menu(5, {KEY_ESC});
    EXPECT_TRUE(boxes.seen(" LPT1 - parallel port #1, usually same as \"PRN\""));
}

}  // namespace
