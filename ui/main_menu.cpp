// The main menu tree is data: one table per menu, each item with its tag
// and naming its pull-down; defining walks the tables in order.
#include "ui/main_menu.h"

#include <span>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "help/help_topics.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "ui/colors.h"
#include "ui/directories.h"
#include "ui/exits.h"
#include "ui/frame.h"
#include "ui/overview.h"
#include "ui/paper_feed.h"
#include "ui/port_select.h"
#include "ui/printer_select.h"
#include "ui/printrun.h"
#include "ui/prompts.h"
#include "ui/shell.h"
#include "ui/startup.h"

// Set to 1 by the colour dialogue and read by main_menu once wmenuget returns; arriving on a
// Config item clears it, so a stale request does not redraw the frame.
int resetcolors = 0;

namespace {

// Menu actions return nothing; these two dialogues' results mean nothing
// to the menu.
void get_prnport_action() {
    get_prnport();
}

void save_config_action() {
    save_config();
}

// Needed ahead of ItemDef because the two types refer to each other: an item points to its
// pull-down, and a menu spans its items.
struct MenuDef;

// An item with neither action nor pulldown is an exit line. The last three members have defaults,
// so a table row may stop after help.
struct ItemDef {
    MenuTag tag;  // what wmenuget returns for it
    int row, col;
    const char* text;
    char hot;
    int flags;
    MenuFunc action;
    HelpTopic help;
    const char* description = nullptr;  // bar items: shown on the row below
    const MenuDef* pulldown = nullptr;
    MenuFunc arrive = nullptr;
};

// For the pull-downs the numbers depend on each other. The rows between srow and erow equal the
// item count, and barwidth is ecol - scol - 1: the Information menu has 13 - 10 - 1 = 2 items and
// a bar of 23 - 3 - 1 = 19. A new item therefore needs a larger erow, and a longer text a larger
// ecol and barwidth.
struct MenuDef {
    int srow, scol, erow, ecol;
    MenuFunc open;
    int type;
    int barwidth;
    int textpos;
    std::span<const ItemDef> items;
};

constexpr int PULLDOWN = MT_VERTICAL | MT_REMEMBER;

const ItemDef INFORMATION_ITEMS[] = {
    {TAG_PRODUCT_OVERVIEW, 0, 0, "Product Overview ", 'O', 0, vexalo_info, HELP_NONE},
    {TAG_INFORMATION_EXIT, 1, 0, "Exit [Esc]       ", 'E', 0, nullptr, HELP_NONE},
};
const MenuDef INFORMATION_MENU{10, 3, 13, 23, pre_menu2, PULLDOWN, 19, 1, INFORMATION_ITEMS};

// Form Feed, Line Feed and Exit appear in the Print menu too, with the same actions but tags of
// their own, so a tag still names one item.
const ItemDef NEW_PRINTSHOP_ITEMS[] = {
    {TAG_ORIGINAL_STYLE, 0, 0, "Original Style Library(s)", 'O', 0, print_printshop_pog,
     HELP_PRINTING},
    {TAG_NEW_STYLE, 1, 0, "New Style Library(s)     ", 'N', 0, print_printshop_png, HELP_PRINTING},
    {TAG_NEW_PRINTSHOP_FORMFEED, 2, 0, "Form Feed                ", 'F', 0, print_formfeed,
     HELP_FORM_FEED},
    {TAG_NEW_PRINTSHOP_LINEFEED, 3, 0, "Line Feed                ", 'L', 0, print_linefeed,
     HELP_LINE_FEED},
    {TAG_NEW_PRINTSHOP_EXIT, 4, 0, "Exit [Esc]               ", 'E', 0, nullptr,
     HELP_LEAVING_PULLDOWN},
};
// Has to stand before PRINT_ITEMS, which takes its address; the other pull-downs precede BAR_ITEMS
// for the same reason.
const MenuDef NEW_PRINTSHOP_MENU{13, 38, 19, 66, pre_menu2, PULLDOWN, 27, 1, NEW_PRINTSHOP_ITEMS};

const ItemDef PRINT_ITEMS[] = {
    {TAG_NEWSMASTER, 0, 0, "NewsMaster(tm) Library(s) ", 'N', 0, print_newsmast, HELP_PRINTING},
    {TAG_PRINTMASTER, 1, 0, "PrintMaster(tm) Library(s)", 'P', 0, print_printmast, HELP_PRINTING},
    {TAG_PRINTSHOP, 2, 0, "Print Shop(tm) Library(s) ", 'S', 0, print_printshop, HELP_PRINTING},
    {TAG_NEW_PRINTSHOP, 3, 0, "NeW Print Shop(tm)        ", 'W', 0, nullptr, HELP_PRINTING, nullptr,
     &NEW_PRINTSHOP_MENU},
    {TAG_FORMFEED, 4, 0, "Form Feed                 ", 'F', 0, print_formfeed, HELP_FORM_FEED},
    {TAG_LINEFEED, 5, 0, "Line Feed                 ", 'L', 0, print_linefeed, HELP_LINE_FEED},
    {TAG_PRINT_EXIT, 6, 0, "Exit [Esc]                ", 'E', 0, nullptr, HELP_LEAVING_PULLDOWN},
};
const MenuDef PRINT_MENU{10, 16, 18, 45, pre_menu2, PULLDOWN, 28, 1, PRINT_ITEMS};

// Every item here has resetcolorsoff as its arrive function, so moving along the menu after the
// colour dialogue would cancel the redraw. The colour item alone carries MI_CLOSE. The port item
// uses 'o' because 'P' already belongs to Printer selection.
const ItemDef CONFIG_ITEMS[] = {
    {TAG_COLORS, 0, 0, "Color selection   ", 'C', MI_CLOSE, get_colors, HELP_COLORS, nullptr,
     nullptr, resetcolorsoff},
    {TAG_PRINTER, 1, 0, "Printer selection ", 'P', 0, get_printer, HELP_PRINTER_SELECTION, nullptr,
     nullptr, resetcolorsoff},
    {TAG_PRINTER_PORT, 2, 0, "Printer Port selection", 'o', 0, get_prnport_action,
     HELP_PRINTER_PORT, nullptr, nullptr, resetcolorsoff},
    {TAG_DIRECTORIES, 3, 0, "Directories       ", 'D', 0, set_directories, HELP_DIRECTORIES,
     nullptr, nullptr, resetcolorsoff},
    {TAG_SAVE_CONFIG, 4, 0, "Save configuration", 'S', 0, save_config_action, HELP_SAVING, nullptr,
     nullptr, resetcolorsoff},
    {TAG_CONFIG_EXIT, 5, 0, "Exit [Esc]        ", 'E', 0, nullptr, HELP_NONE, nullptr, nullptr,
     resetcolorsoff},
};
const MenuDef CONFIG_MENU{10, 23, 17, 48, pre_menu2, PULLDOWN, 24, 1, CONFIG_ITEMS};

// Each column is the one before plus the length of that text: 13 characters of Information put
// Print at 13, and its 7 put Config at 20. Changing a text shifts the items after it.
const ItemDef BAR_ITEMS[] = {
    {TAG_INFORMATION, 0, 0, " Information ", 'I', 0, nullptr, HELP_NONE, " Product Overview",
     &INFORMATION_MENU},
    {TAG_PRINT, 0, 13, " Print ", 'P', 0, nullptr, HELP_PRINTING, " Print Catalog of Graphics",
     &PRINT_MENU},
    {TAG_CONFIG, 0, 20, " Config ", 'C', MI_RETURN, nullptr, HELP_CONFIGURATION,
     " Revise Configuration Parameters (Colors, Printer, Directories)", &CONFIG_MENU},
    {TAG_OS_SHELL, 0, 28, " OS Shell ", 'O', 0, os_shell, HELP_OS_SHELL,
     " Execute DOS commands  (this requires file COMMAND.COM)"},
    {TAG_EXIT, 0, 38, " Exit ", 'E', 0, confirm_quit, HELP_EXIT, " Exit Vexalo, Return to DOS"},
};
const MenuDef BAR_MENU{7, 3, 10, 76, pre_menu1, MT_HORIZONTAL, 0, 0, BAR_ITEMS};

// Defines menu and, depth first, the pull-downs of its items; the bar
// starts on start_tag, every pull-down on its first item.
void define_menu(const MenuDef& menu, int start_tag) {
    // Attributes are taken from the configuration at definition time, so new colours show only in
    // a menu defined afterwards.
    const int attr = normal_attr(vexalo_cfg.menu_color);
    wmenubeg(menu.srow, menu.scol, menu.erow, menu.ecol, BOX_SINGLE, attr, attr, menu.open);
    for (const ItemDef& item : menu.items) {
        // The calls below name no item and apply to the one just defined, so they have to follow
        // it directly, before the next wmenuitem.
        wmenuitem(item.row, item.col, item.text, item.hot, item.tag, item.flags, item.action, 0,
                  item.help);
        if (item.description)
            wmenuitxt(1, 0, normal_attr(vexalo_cfg.menu_bar_color), item.description);
        if (item.arrive) wmenuiba(item.arrive, nullptr);
        // The nested definition runs from its own wmenubeg to its wmenuend before this menu's next
        // item is added.
        if (item.pulldown) define_menu(*item.pulldown, 0);
    }
    // A start_tag of 0 selects the first item, so 0 cannot serve as a tag to start on, and the
    // table must not be empty.
    wmenuend(start_tag ? start_tag : menu.items.front().tag, menu.type, menu.barwidth, menu.textpos,
             attr, hilight_attr(vexalo_cfg.menu_color),
             hilight_attr(vexalo_cfg.menu_disabled_color), normal_attr(vexalo_cfg.menu_bar_color));
}

// After the colour dialogue: the frame and help in the new colours, and the
// Config pull-down opened again by a queued Down arrow.
void redraw_frame() {
    // wclose takes no window, so the status line and the background must be the top two windows
    // here. They are reopened because their attributes are fixed when they open.
    wclose();
    wclose();
    open_back_wind();
    open_stat_wind();
    redefine_help();
    // The key waits for the next wmenuget; main_menu sets start to TAG_CONFIG after this call, so
    // the arrow opens the Config pull-down.
    kbput(KEY_DOWN);
    whelpushc(HELP_MAIN_MENU);
    resetcolors = 0;
}

}  // namespace

void define_main_menu(int start_tag) {
    define_menu(BAR_MENU, start_tag);
}

void pre_menu1() {
    hidecur();
    wtitle("[ Select Processing Option ]", TCENTER, normal_attr(vexalo_cfg.menu_color));
    add_shadow();
}

void pre_menu2() {
    hidecur();
    add_shadow();
}

void resetcolorsoff() {
    resetcolors = 0;
}

// Defines the menu anew for every round, which picks up changed colours and lets the bar start on
// a chosen item. The loop goes on while the kit reports no error or just an Esc.
void main_menu() {
    whelpushc(HELP_MAIN_MENU);
    resetcolors = 0;
    int start = TAG_INFORMATION;
    while (werrno() == W_NOERROR || werrno() == W_ESCPRESS) {
        resetcolors = 0;
        define_main_menu(start);
        const int result = wmenuget();
        // -1 covers both a kit error and Esc. A real error ends the program, while Esc asks about
        // quitting; if confirm_quit returns, the bar starts on Information again.
        if (result == -1) {
            if (werrno() > W_ESCPRESS) error_exit(1);
            confirm_quit();
        }
        if (result == TAG_CONFIG) {
            // The flag has to be tested here, since the top of the next round clears it.
            if (resetcolors == 1) redraw_frame();
            start = TAG_CONFIG;
        } else if (result == TAG_OS_SHELL || result == TAG_EXIT) {
            // Coming back from the shell or from a declined exit leaves the bar on the item that
            // was chosen.
            start = result;
        } else {
            start = TAG_INFORMATION;
        }
    }
    whelpopc();
}
