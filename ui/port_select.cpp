// The printer port menu.
#include "ui/port_select.h"

#include "config/config_rec.h"
#include "help/help_topics.h"
#include "kit/menu.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "ui/exits.h"
#include "ui/prompts.h"

namespace {

// Lies outside 0 to 2, so choosing Cancel passes neither test after the menu and leaves the port
// alone.
constexpr int TAG_CANCEL = 12;

struct PortItem {
    int col;
    const char* text;
    char schar;
    // For a port this is also the value stored in prn_port: LPT2 has tag 1.
    int tag;
    const char* description;
};

constexpr PortItem ITEMS[] = {
    {0, " LPT1", '1', 0, " LPT1 - parallel port #1, usually same as \"PRN\""},
    {8, " LPT2", '2', 1, " LPT2 - parallel port #2"},
    {16, " LPT3", '3', 2, " LPT3 - parallel port #3"},
    {24, "Cancel", 'C', TAG_CANCEL, " Cancel (<Esc>), revert to the previous port setting"},
};

}  // namespace

void pre_prnport() {
    const int attr = normal_attr(vexalo_cfg.menu_color);
    wtitle("[ Use Arrows To Move To Printer Port, Press Enter to Select It ]", TCENTER, attr);
    add_shadow();
    wmessage(" [Enter]=Select ", BBOTTOM, 2, attr);
    wmessage(" [Esc]=Cancel ", BBOTTOM, 52, attr);
}

void get_prnport() {
    config_rec& cfg = vexalo_cfg;
    // The port is also the tag the menu starts on, so a value without a port item, such as 5,
    // becomes 0 (LPT1) first. That change stays even if the user then cancels.
    if (cfg.prn_port < 0 || cfg.prn_port > 2) {
        cfg.prn_port = 0;
        cfgchanged = 1;
    }
    const int menu = normal_attr(cfg.menu_color);
    wmenubeg(14, 3, 17, 76, BOX_SINGLE, menu, menu, pre_prnport);
    for (const PortItem& item : ITEMS) {
        wmenuitem(0, item.col, item.text, item.schar, item.tag, 0, nullptr, 0, HELP_PRINTER_PORT);
        // Carries no tag of its own: it applies to the item defined just before, so the two calls
        // stay paired.
        wmenuitxt(1, 0, normal_attr(cfg.menu_bar_color), item.description);
    }
    wmenuend(cfg.prn_port, MT_HORIZONTAL, 8, 1, menu, hilight_attr(cfg.menu_color),
             hilight_attr(cfg.menu_disabled_color), normal_attr(cfg.menu_bar_color));
    const int choice = wmenuget();
    // Esc also gives a negative choice but just keeps the port; another kit error ends the
    // program.
    if (choice < 0 && werrno() != W_ESCPRESS) error_exit(1);
    if (choice >= 0 && choice <= 2) {
        cfg.prn_port = static_cast<int16_t>(choice);
        cfgchanged = 1;
    }
}
