// The menu trees as the kit holds them between their definition and their
// run; shared by the definition and the running halves of the menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/menu.h"
#include "kit/window.h"

struct Menu;

struct MenuItem {
    int row = 0, col = 0;
    std::string text;
    int schar = 0, tag = 0, flags = 0;
    MenuFunc action = nullptr;
    int hotkey = 0, help = 0;
    bool has_desc = false;
    int desc_row = 0, desc_col = 0, desc_attr = 0;
    std::string desc;
    MenuFunc arrive = nullptr, leave = nullptr;
    std::unique_ptr<Menu> sub;  // the pull-down this item opens
};

struct Menu {
    Menu* parent = nullptr;
    bool own_window = true;
    int srow = 0, scol = 0, erow = 0, ecol = 0, btype = 0, battr = 0, wattr = 0;
    MenuFunc open = nullptr;
    std::vector<MenuItem> items;
    bool ended = false;
    int taginit = 0, type = MT_VERTICAL, barwidth = 0, textpos = 0;
    int textattr = 0, scharattr = 0, noselattr = 0, barattr = 0;
    int remembered = -1;  // the item last highlighted, for MT_REMEMBER
    // While it runs:
    WINDOW_HANDLE win = 0;
    int origin_row = 0, origin_col = 0;  // screen cell of the interior's first cell
    int current = -1;
};

struct MenuTree {
    std::unique_ptr<Menu> root;
    Menu* building = nullptr;  // the innermost menu begun and not yet ended
    bool running = false;
};

// Trees defined and not yet freed, the one defined last at the back.
std::vector<std::unique_ptr<MenuTree>>& menu_trees();

// Forgets every tree and open menu (the kit's reset).
void menu_reset();

// Runs a complete tree and returns wmenuget's result.
int run_menu_tree(MenuTree& tree);
