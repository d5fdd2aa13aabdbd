// Running a menu tree: drawing, moving the bar, choosing, opening and closing
// pull-downs, and the help categories that follow the bar.
#include <cctype>

#include "kit/help_category.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/menu_move.h"
#include "kit/menu_pointer.h"
#include "kit/menu_tree.h"
#include "kit/werror.h"

namespace {

// STAY keeps run_menu's loop going; each other value ends that menu and goes back to
// open_pulldown, or to run_menu_tree for the root.
enum class Exit { STAY, ESC, CLOSE, LEFT, RIGHT, RETURN, CLICK, FAIL };

// What one key or one pull-down led to. tag has meaning with CLOSE and RETURN, click with CLICK; a
// default Outcome means the menu just carries on.
struct Outcome {
    Exit how = Exit::STAY;
    int tag = -1;
    MouseClick click{};
};

// Stack of running menus, innermost at the back. The pointers don't own: the trees do, so run_menu
// has to pop its entry before it returns.
std::vector<Menu*>& open_menus() {
    static std::vector<Menu*> menus;
    return menus;
}

// Drawing goes to the active window, and item callbacks may have activated another one, so the
// drawing helpers call this first.
void make_active(const Menu& m) {
    if (m.win != 0 && whandle() != m.win) wactiv(m.win);
}

bool selectable(const MenuItem& item) {
    return !(item.flags & MI_NOSELECT);
}

int blank_attr(const Menu& m) {
    return m.own_window ? m.wattr : m.textattr;
}

// The test on n matters: a negative count would turn into a huge string length. Blanks take the
// window's own attribute, or the text attribute in a borrowed window.
void clear_to_eol(const Menu& m, int row, int col) {
    int n = wcols() - col;
    if (n > 0) wprints(row, col, blank_attr(m), std::string(n, ' ').c_str());
}

// With barwidth 12, textpos 2 and an item at column 1, the blanks fill columns 1 to 12 and the
// text starts at column 3. Without a barwidth the bar is as wide as the text. The hot letter is
// coloured last, over the text, and not under the bar.
void draw_item(const Menu& m, int i, bool bar) {
    const MenuItem& item = m.items[i];
    int attr = bar ? m.barattr : selectable(item) ? m.textattr : m.noselattr;
    int text_col = item.col;
    if (m.barwidth > 0) {
        wprints(item.row, item.col, attr, std::string(m.barwidth, ' ').c_str());
        text_col += m.textpos;
    }
    wprints(item.row, text_col, attr, item.text.c_str());
    if (bar || !selectable(item) || item.schar == 0) return;
    // The hot letter shows at its first occurrence, exactly as given.
    size_t at = item.text.find(static_cast<char>(item.schar));
    if (at == std::string::npos) return;
    char letter[2] = {item.text[at], 0};
    wprints(item.row, text_col + static_cast<int>(at), m.scharattr, letter);
}

void draw_menu(const Menu& m) {
    make_active(m);
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) draw_item(m, i, i == m.current);
}

// Clearing to the end of the line removes the tail of a longer description shown there before.
void show_description(const Menu& m, int i) {
    const MenuItem& item = m.items[i];
    if (!item.has_desc) return;
    wprints(item.desc_row, item.desc_col, item.desc_attr, item.desc.c_str());
    clear_to_eol(m, item.desc_row, item.desc_col + static_cast<int>(item.desc.size()));
}

// Shows item i as current without running its arrive callback, so it also serves to restore the
// bar and help category after a pull-down or an action.
void mark_current(Menu& m, int i) {
    m.current = i;
    m.remembered = i;
    set_current_help_category(m.items[i].help);
    make_active(m);
    draw_item(m, i, true);
    show_description(m, i);
}

void arrive(Menu& m, int i) {
    mark_current(m, i);
    if (m.items[i].arrive) m.items[i].arrive();
}

// The callback runs before the redraw, since it may switch windows; make_active then brings the
// menu back. The item's description is wiped as well.
void leave(Menu& m) {
    if (m.current < 0) return;
    MenuItem& item = m.items[m.current];
    if (item.leave) item.leave();
    make_active(m);
    draw_item(m, m.current, false);
    if (item.has_desc) clear_to_eol(m, item.desc_row, item.desc_col);
}

// A target of -1 (nothing found) or the current item changes nothing and runs no callbacks, so
// callers can pass a search result straight in.
void move_to(Menu& m, int i) {
    if (i == m.current || i < 0) return;
    leave(m);
    arrive(m, i);
}

// Order of preference: the remembered item under MT_REMEMBER, the selectable item tagged taginit,
// the first selectable item. -1 means the bar has nowhere to stand.
int start_item(const Menu& m) {
    if ((m.type & MT_REMEMBER) && m.remembered >= 0) return m.remembered;
    int first = -1;
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
        if (!selectable(m.items[i])) continue;
        if (m.items[i].tag == m.taginit) return i;
        if (first < 0) first = i;
    }
    return first;
}

// The item of m under a screen cell, or -1.
int item_at(const Menu& m, int row, int col) {
    // Items are placed relative to the window, clicks to the screen. With origin (5, 10), an item
    // at (2, 1) of width 8 answers on screen row 7, columns 11 to 18.
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
        const MenuItem& item = m.items[i];
        int width = item_width(m, item);
        int r = m.origin_row + item.row, c = m.origin_col + item.col;
        if (row == r && col >= c && col < c + width && selectable(item)) return i;
    }
    return -1;
}

// The innermost menu, from m outwards, with an item under the click.
const Menu* menu_clicked(const Menu& m, const MouseClick& click) {
    for (const Menu* p = &m; p != nullptr; p = p->parent)
        if (item_at(*p, click.row, click.col) >= 0) return p;
    return nullptr;
}

int item_with_hotkey(const Menu& m, int key) {
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i)
        if (m.items[i].hotkey == key && selectable(m.items[i])) return i;
    return -1;
}

// Ignores case here, while draw_item looks for the letter exactly as given. When two items share a
// letter, the first selectable one wins.
int item_with_letter(const Menu& m, int ch) {
    int lower = std::tolower(ch);
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
        const MenuItem& item = m.items[i];
        if (item.schar != 0 && std::tolower(item.schar) == lower && selectable(item)) return i;
    }
    return -1;
}

// Declared ahead because menus nest by recursion: run_menu reaches open_pulldown through choose,
// and that runs the submenu.
Outcome run_menu(Menu& m);

// Opens the pull-down of item i and carries on in m when it closes; Left
// and Right out of a pull-down of a horizontal bar travel along the bar.
Outcome open_pulldown(Menu& m, int i) {
    for (;;) {
        MenuItem& item = m.items[i];
        // The pull-down gets its own help level. It is popped only if the push worked, or a level
        // belonging to someone else would go.
        int pushed = whelpush();
        Outcome o = run_menu(*item.sub);
        if (pushed == W_NOERROR) whelpop();
        mark_current(m, i);
        switch (o.how) {
            case Exit::FAIL:
            case Exit::RETURN:
            case Exit::CLICK:
                return o;
            case Exit::ESC:
            case Exit::CLOSE:
                // The result carries the tag of this item, not that of the item chosen in the
                // pull-down.
                if (item.flags & MI_RETURN) return {Exit::RETURN, item.tag, {}};
                return {};
            case Exit::LEFT:
            case Exit::RIGHT:
                if (!(m.type & MT_HORIZONTAL)) return {};
                // If neighbour gives -1 the bar stays and the same pull-down opens again. On an
                // item without a pull-down, travelling stops and the bar waits there.
                move_to(m, neighbour(m, i, o.how == Exit::RIGHT ? KEY_RIGHT : KEY_LEFT));
                i = m.current;
                if (!m.items[i].sub) return {};
                break;
            default:
                return {};
        }
    }
}

// i must be a valid index. The bar moves first, so leave and arrive callbacks run before the
// pull-down or action. An item with neither closes the menu with its tag.
Outcome choose(Menu& m, int i) {
    move_to(m, i);
    MenuItem& item = m.items[i];
    if (item.sub) return open_pulldown(m, i);
    if (!item.action) return {Exit::CLOSE, item.tag, {}};
    item.action();
    if (item.flags & MI_CLOSE) return {Exit::CLOSE, item.tag, {}};
    // The action may have drawn over the menu or changed the category.
    draw_menu(m);
    mark_current(m, m.current);
    return {};
}

// Handles a click: chooses the item under it in m, or hands it outwards
// when it lies on an item of an enclosing menu; elsewhere it is ignored.
Outcome clicked(Menu& m, const MouseClick& click) {
    const Menu* target = menu_clicked(m, click);
    if (target == nullptr) return {};
    // This menu ends and passes the click up; each enclosing run_menu tests whether the click lies
    // on its own items.
    if (target != &m) return {Exit::CLICK, -1, click};
    return choose(m, item_at(m, click.row, click.col));
}

// The order decides: a click reads as Enter, so it is tested before plain Enter, and hot keys come
// before movement and letters, so an item may claim an arrow key.
Outcome on_key(Menu& m, int key) {
    MouseClick click;
    if (key == KEY_ENTER && last_key_was_click(&click)) return clicked(m, click);
    if (key == KEY_ESC) return {Exit::ESC, -1, {}};
    if (key == KEY_ENTER) return choose(m, m.current);
    int hot = item_with_hotkey(m, key);
    if (hot >= 0) return choose(m, hot);
    // In a vertical pull-down Left and Right go to the parent and never reach neighbour.
    if (m.parent && (m.type & MT_VERTICAL) && (key == KEY_LEFT || key == KEY_RIGHT))
        return {key == KEY_LEFT ? Exit::LEFT : Exit::RIGHT, -1, {}};
    if ((m.type & MT_HORIZONTAL) && key == KEY_DOWN && m.items[m.current].sub)
        return choose(m, m.current);
    int target = neighbour(m, m.current, key);
    if (target >= 0) {
        move_to(m, target);
        return {};
    }
    int ch = key & 0xFF;
    if (ch < ' ' || ch == 0x7F) return {};
    if (m.type & MT_CHARMOVE) {
        move_to(m, next_starting_with(m, m.current, ch));
        return {};
    }
    int letter = item_with_letter(m, ch);
    if (letter >= 0) return choose(m, letter);
    return {};
}

// A menu without its own window borrows the active one. The origin is read before the open
// callback, which might activate another window.
bool open_window(Menu& m) {
    if (m.own_window) {
        m.win = wopen(m.srow, m.scol, m.erow, m.ecol, m.btype, m.battr, m.wattr);
        if (m.win == 0) return false;
    } else {
        m.win = whandle();
    }
    wscreen_origin(&m.origin_row, &m.origin_col);
    if (m.own_window && m.open) m.open();
    return true;
}

// A borrowed window stays open. Resetting current makes wmenutag and leave treat the menu as
// having no item.
void close_window(Menu& m) {
    if (m.own_window && m.win != 0) {
        make_active(m);
        wclose();
    }
    m.win = 0;
    m.current = -1;
}

Outcome run_menu(Menu& m) {
    int first = start_item(m);
    // Tested before the window opens, so failing here leaves nothing to undo.
    if (first < 0) {
        set_werrno(W_NOSELECT);
        return {Exit::FAIL, -1, {}};
    }
    if (!open_window(m)) return {Exit::FAIL, -1, {}};
    open_menus().push_back(&m);
    PointerWhileWaiting pointer;
    m.current = -1;
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) draw_item(m, i, false);
    arrive(m, first);
    Outcome o;
    while (o.how == Exit::STAY) {
        o = on_key(m, getxch());
        // A click handed out by a pull-down is replayed here if it hits this menu. The replay may
        // yield STAY, and then the loop goes on.
        if (o.how == Exit::CLICK && menu_clicked(m, o.click) == &m) o = clicked(m, o.click);
    }
    // leave needs both the window and current, so it comes before close_window resets them.
    leave(m);
    close_window(m);
    open_menus().pop_back();
    return o;
}

}  // namespace

// -1 covers both Esc and failure; the last-error code tells them apart.
int run_menu_tree(MenuTree& tree) {
    Outcome o = run_menu(*tree.root);
    switch (o.how) {
        case Exit::CLOSE:
        case Exit::RETURN:
            set_werrno(W_NOERROR);
            return o.tag;
        case Exit::ESC:
            set_werrno(W_ESCPRESS);
            return -1;
        default:  // FAIL: the code is already set
            return -1;
    }
}

void menu_reset() {
    // The menu pointers go before the trees that own the menus, so none is left dangling.
    open_menus().clear();
    menu_trees().clear();
}

// Callbacks can ask this while a menu runs; it answers for the innermost menu.
int wmenutag() {
    auto& menus = open_menus();
    if (menus.empty()) return -1;
    const Menu* m = menus.back();
    return m->current >= 0 ? m->items[m->current].tag : -1;
}
