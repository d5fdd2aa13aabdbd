/*
 * Works out which item the bar goes to for a key or a typed character, without changing the menu.
 * Both entry points first list the selectable items in visiting order, then walk that list with
 * wrapping; Up and Down in a free menu compare rows and bar centres instead. Results are indexes
 * into the menu's items, not positions in the list, and -1 means no move.
 */
#include "kit/menu_move.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "kit/keys.h"

namespace {

bool selectable(const MenuItem& item) {
    return !(item.flags & MI_NOSELECT);
}

// Selectable items in the order the bar visits them: reading order (row,
// then column) for free menus, the definition order otherwise.
std::vector<int> visiting_order(const Menu& m) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i)
        if (selectable(m.items[i])) order.push_back(i);
    // The sort is stable, so items at the same row and column keep their definition order.
    if (m.type & MT_FREE)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const MenuItem &x = m.items[a], &y = m.items[b];
            return x.row != y.row ? x.row < y.row : x.col < y.col;
        });
    return order;
}

// The order must not be empty, since its size is the divisor. A cur that is not in it, such as a
// disabled item, counts as position 0.
int step(const std::vector<int>& order, int cur, int delta) {
    auto it = std::find(order.begin(), order.end(), cur);
    int n = static_cast<int>(order.size());
    int pos = it == order.end() ? 0 : static_cast<int>(it - order.begin());
    // The remainder of a negative number is negative in C++, hence the added n: from position 0 of
    // 4, delta -1 gives -1, then 3.
    return order[((pos + delta) % n + n) % n];
}

int centre(const Menu& m, const MenuItem& item) {
    return item.col + item_width(m, item) / 2;
}

// Free menus: the nearest row below (or above) that holds an item, wrapping
// round to the top (or bottom); there the item whose centre is closest.
int vertical_free(const Menu& m, const std::vector<int>& order, int cur, bool down) {
    int row = m.items[cur].row;
    // INT_MIN stands for no row found yet. With rows 2, 5 and 9, Down from 5 finds target 9; from
    // 9 nothing lies beyond, so wrap, the topmost row 2, is used.
    int target = INT_MIN, wrap = INT_MIN;
    for (int i : order) {
        int r = m.items[i].row;
        bool beyond = down ? r > row : r < row;
        if (beyond && (target == INT_MIN || (down ? r < target : r > target))) target = r;
        if (wrap == INT_MIN || (down ? r < wrap : r > wrap)) wrap = r;
    }
    if (target == INT_MIN) target = wrap;
    int from = centre(m, m.items[cur]);
    int best = -1, best_distance = INT_MAX;
    for (int i : order) {
        if (m.items[i].row != target) continue;
        int distance = std::abs(centre(m, m.items[i]) - from);
        // The strict comparison lets the earlier item, the one further left, win a tie.
        if (distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

}  // namespace

int item_width(const Menu& m, const MenuItem& item) {
    int text = static_cast<int>(item.text.size());
    // A long text widens its bar: barwidth 10, textpos 2 and 12 characters give 14.
    return m.barwidth > 0 ? std::max(m.barwidth, m.textpos + text) : text;
}

int neighbour(const Menu& m, int cur, int key) {
    std::vector<int> order = visiting_order(m);
    if (order.empty()) return -1;
    if (key == KEY_HOME) return order.front();
    if (key == KEY_END) return order.back();
    // MT_FREE overrides the other movements. Left and Right then follow reading order, so Right at
    // the end of a row goes on to the next row.
    bool is_free = m.type & MT_FREE;
    bool horizontal = is_free || (m.type & MT_HORIZONTAL);
    bool vertical = !is_free && (m.type & MT_VERTICAL);
    if (horizontal && (key == KEY_RIGHT || key == KEY_LEFT))
        return step(order, cur, key == KEY_RIGHT ? 1 : -1);
    if (vertical && (key == KEY_DOWN || key == KEY_UP))
        return step(order, cur, key == KEY_DOWN ? 1 : -1);
    if (is_free && (key == KEY_DOWN || key == KEY_UP))
        return vertical_free(m, order, cur, key == KEY_DOWN);
    return -1;
}

int next_starting_with(const Menu& m, int cur, int ch) {
    std::vector<int> order = visiting_order(m);
    int lower = std::tolower(ch);
    // Starting at 1 and ending at the full size tries cur last: with three items and cur in the
    // middle, positions 2, 0, 1.
    for (size_t k = 1; k <= order.size(); ++k) {
        int i = step(order, cur, static_cast<int>(k));
        const std::string& text = m.items[i].text;
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == lower) return i;
    }
    return -1;
}
