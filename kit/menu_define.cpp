// Defining menu trees and handing them to the runner.
#include <algorithm>

#include "kit/headless.h"
#include "kit/menu.h"
#include "kit/menu_tree.h"
#include "kit/screen.h"
#include "kit/werror.h"

// The stack of trees, innermost last: a tree begun inside an action goes on top of the one
// running, and the last entry alone is the one being defined or run next. Each tree sits behind a
// unique_ptr, so a MenuTree pointer or reference stays good while the vector grows.
std::vector<std::unique_ptr<MenuTree>>& menu_trees() {
    static std::vector<std::unique_ptr<MenuTree>> trees;
    return trees;
}

namespace {

// Success passes through here as well, with W_NOERROR, so a define call replaces the last-error
// code whichever way it ends.
int fail(int code) {
    kit_on_reset(menu_reset);
    set_werrno(code);
    return code;
}

// The tree still being defined, or null.
MenuTree* open_tree() {
    auto& trees = menu_trees();
    if (trees.empty() || trees.back()->building == nullptr) return nullptr;
    return trees.back().get();
}

Menu* building_menu() {
    MenuTree* tree = open_tree();
    return tree ? tree->building : nullptr;
}

MenuItem* last_item() {
    Menu* menu = building_menu();
    if (menu == nullptr || menu->items.empty()) return nullptr;
    return &menu->items.back();
}

// Once the top menu has ended, open_tree gives null, so the next menu starts a tree of its own.
// Until then the new menu nests. The raw pointer is taken before the move, which hands over
// ownership but leaves the Menu where it is.
int begin(std::unique_ptr<Menu> menu) {
    MenuTree* tree = open_tree();
    if (tree == nullptr) {
        auto fresh = std::make_unique<MenuTree>();
        fresh->building = menu.get();
        fresh->root = std::move(menu);
        menu_trees().push_back(std::move(fresh));
        return fail(W_NOERROR);
    }
    // A menu begun inside another becomes the pull-down of its last item.
    MenuItem* owner = last_item();
    // An item owns at most one pull-down, so a second one is refused with the same code as a
    // missing item. Building then still points to the enclosing menu.
    if (owner == nullptr || owner->sub) return fail(W_NOITEMS);
    menu->parent = tree->building;
    tree->building = menu.get();
    owner->sub = std::move(menu);
    return fail(W_NOERROR);
}

}  // namespace

int wmenubeg(int srow, int scol, int erow, int ecol, int btype, int battr, int wattr,
             MenuFunc open) {
    // Both corners are inclusive, so erow equal to SCREEN_ROWS is already outside, while a single
    // cell (srow == erow, scol == ecol) passes.
    if (srow < 0 || scol < 0 || erow >= SCREEN_ROWS || ecol >= SCREEN_COLS || srow > erow ||
        scol > ecol)
        return fail(W_INVCOORD);
    if (btype < BOX_SINGLE || btype > BOX_NONE) return fail(W_INVBTYPE);
    auto menu = std::make_unique<Menu>();
    menu->srow = srow;
    menu->scol = scol;
    menu->erow = erow;
    menu->ecol = ecol;
    menu->btype = btype;
    menu->battr = battr;
    menu->wattr = wattr;
    menu->open = open;
    return begin(std::move(menu));
}

int wmenubegc() {
    auto menu = std::make_unique<Menu>();
    menu->own_window = false;
    return begin(std::move(menu));
}

int wmenuitem(int row, int col, const char* text, int schar, int tag, int flags, MenuFunc action,
              int hotkey, int help) {
    Menu* menu = building_menu();
    if (menu == nullptr) return fail(W_NOMNUBEG);
    MenuItem item;
    item.row = row;
    item.col = col;
    item.text = text ? text : "";
    // Keeps the byte value of a character passed as a negative char: -28 becomes 228.
    item.schar = schar & 0xFF;
    item.tag = tag;
    item.flags = flags;
    item.action = action;
    item.hotkey = hotkey;
    item.help = help;
    menu->items.push_back(std::move(item));
    return fail(W_NOERROR);
}

int wmenuitxt(int row, int col, int attr, const char* text) {
    MenuItem* item = last_item();
    // A null item has two causes: a menu without items yet, or no menu begun at all. After a
    // nested wmenuend the last item is again the owner of that pull-down, so it can still be
    // described here.
    if (item == nullptr) return fail(building_menu() ? W_NOITEMS : W_NOMNUBEG);
    item->has_desc = true;
    item->desc_row = row;
    item->desc_col = col;
    item->desc_attr = attr;
    item->desc = text ? text : "";
    return fail(W_NOERROR);
}

int wmenuiba(MenuFunc arrive, MenuFunc leave) {
    MenuItem* item = last_item();
    if (item == nullptr) return fail(building_menu() ? W_NOITEMS : W_NOMNUBEG);
    item->arrive = arrive;
    item->leave = leave;
    return fail(W_NOERROR);
}

int wmenuend(int taginit, int type, int barwidth, int textpos, int textattr, int scharattr,
             int noselattr, int barattr) {
    MenuTree* tree = open_tree();
    if (tree == nullptr) return fail(W_NOMNUBEG);
    Menu* menu = tree->building;
    // A refused empty menu stays the one being built, so items can still be added and wmenuend
    // called again.
    if (menu->items.empty()) return fail(W_NOITEMS);
    menu->taginit = taginit;
    // A type without a movement moves like a pull-down.
    menu->type = type & (MT_HORIZONTAL | MT_VERTICAL | MT_FREE) ? type : type | MT_VERTICAL;
    menu->barwidth = std::max(0, barwidth);
    menu->textpos = std::max(0, textpos);
    menu->textattr = textattr;
    menu->scharattr = scharattr;
    menu->noselattr = noselattr;
    menu->barattr = barattr;
    menu->ended = true;
    // Steps back out to the enclosing menu. The top menu has no parent, and the null stored then
    // is what marks the tree as complete for open_tree and wmenuget.
    tree->building = menu->parent;
    return fail(W_NOERROR);
}

int wmenuget() {
    auto& trees = menu_trees();
    // A running tree on top means an action called wmenuget without defining a tree first; the
    // tree is not entered a second time.
    if (trees.empty() || trees.back()->running) {
        set_werrno(W_NOMNUDEF);
        return -1;
    }
    if (trees.back()->building != nullptr) {
        set_werrno(W_NOMNUEND);
        return -1;
    }
    MenuTree* tree = trees.back().get();
    tree->running = true;
    int result = run_menu_tree(*tree);
    // Frees this tree and any an action defined above it without running.
    auto it = std::find_if(trees.begin(), trees.end(), [&](auto& t) { return t.get() == tree; });
    // The position is searched for after the run because nested definitions may have reallocated
    // the vector. With A and B running and C left above B, the return of B erases B and C and
    // keeps A.
    trees.erase(it, trees.end());
    return result;
}
