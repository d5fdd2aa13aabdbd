// The main menu: the bar with its pull-downs from which every action starts.
#pragma once

// Set by the colour dialogue when it ends: the menu then redraws the frame
// in the new colours and reopens the Config pull-down.
extern int resetcolors;

void main_menu();  // returns only after the kit reported an error other than Esc
void pre_menu1();  // the bar's window has opened
void pre_menu2();  // a pull-down's window has opened
void resetcolorsoff();

// The tags of the items, each given to its item in the menu tables.
enum MenuTag : int {
    TAG_INFORMATION = 1,
    TAG_PRODUCT_OVERVIEW,
    TAG_INFORMATION_EXIT,
    TAG_PRINT,
    TAG_NEWSMASTER,
    TAG_PRINTMASTER,
    TAG_PRINTSHOP,
    TAG_NEW_PRINTSHOP,
    TAG_ORIGINAL_STYLE,
    TAG_NEW_STYLE,
    TAG_NEW_PRINTSHOP_FORMFEED,
    TAG_NEW_PRINTSHOP_LINEFEED,
    TAG_NEW_PRINTSHOP_EXIT,
    TAG_FORMFEED,
    TAG_LINEFEED,
    TAG_PRINT_EXIT,
    TAG_CONFIG,
    TAG_COLORS,
    TAG_PRINTER,
    TAG_PRINTER_PORT,
    TAG_DIRECTORIES,
    TAG_SAVE_CONFIG,
    TAG_CONFIG_EXIT,
    TAG_OS_SHELL,
    TAG_EXIT,
};

// Defines the whole menu tree with the bar starting on start_tag, ready for
// wmenuget.
void define_main_menu(int start_tag);
