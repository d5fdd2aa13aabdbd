// Menus: a horizontal bar or vertical pull-downs in windows of their own (or
// a menu drawn inside the active window), trees of nested pull-downs, hot
// letters, item descriptions, and the free four-direction movement of a menu
// whose items lie anywhere in a window.
//
// A tree is defined, then run once:
//   wmenubeg(...)                      the top menu (bar or pull-down)
//     wmenuitem(...)                   an item
//     wmenuitxt(...) / wmenuiba(...)   optional, for the item just defined
//     wmenuitem(...)                   an item that owns a pull-down:
//       wmenubeg(...)                  a menu begun before the enclosing menu
//         wmenuitem(...) ...           has ended belongs to its last item
//       wmenuend(...)
//     ...
//   wmenuend(...)                      ends the top menu: the tree is complete
//   wmenuget()                         runs the tree, frees it, returns a tag
//
// Running a tree:
// - The bar (or the item) that the selection arrives on makes its help
//   category current (0 included) and runs its "arrive" function; leaving it
//   runs its "leave" function. Its description is shown and cleared to the
//   end of its row.
// - Enter, a hot letter (matched without regard to case), the item's hot key
//   or a left click on the item chooses it: an item with a pull-down opens
//   it (Down does too on a horizontal bar); an item with an action runs it
//   and its menu stays open, unless the item has MI_CLOSE; an item with
//   neither closes its menu. Closing the top menu ends wmenuget with the tag
//   of the item that closed it.
// - Esc closes a pull-down back to its parent item; Esc on the top menu ends
//   wmenuget with -1 and last-error code 1.
// - Left and Right in a pull-down of a horizontal bar close it and open the
//   pull-down of the neighbouring bar item (or only highlight that item when
//   it has none); in a pull-down of a pull-down they return to the parent.
// - A pull-down whose parent item carries MI_RETURN ends the whole wmenuget
//   with that parent's tag whenever it closes by Esc, by an item without
//   action or after an MI_CLOSE action (not when Left or Right leave it).
// - Opening a pull-down pushes the current help category (whelpush), closing
//   it pops it back (whelpop).
// - Every menu window saves what is under it and gives it back when it
//   closes; its open function runs right after it opens.
//
// Trees nest: an action or a hot key (the help window) may define and run a
// tree of its own while another runs; wmenuget puts the previous current
// menu back when it returns.
#pragma once

using MenuFunc = void (*)();

// Item kind flags for wmenuitem, combined with |.
constexpr int MI_NOSELECT = 0x01;  // drawn in the disabled attribute; the bar skips it
constexpr int MI_CLOSE = 0x02;     // its menu closes after its action has run
constexpr int MI_RETURN = 0x04;    // wmenuget returns this item's tag when its pull-down closes

// Menu types for wmenuend: one of the movements (vertical when none is
// given), with options added by |.
constexpr int MT_HORIZONTAL = 0x01;  // Left and Right move; Down opens a pull-down
constexpr int MT_VERTICAL = 0x02;    // Up and Down move
constexpr int MT_FREE = 0x04;        // items anywhere: arrows move in all four directions
constexpr int MT_REMEMBER = 0x10;    // reopens on the item last highlighted while the tree exists
// A typed character only moves the bar, to the next item whose text starts
// with it (without regard to case, wrapping), and chooses nothing.
constexpr int MT_CHARMOVE = 0x20;

// Begins a menu in a window of its own over the screen rectangle (inclusive)
// with box type btype, border attribute battr and interior attribute wattr;
// open runs right after the window opens (null for none). The window opens
// only while the menu runs. Begun while another menu of the tree is still
// open, it becomes the pull-down of that menu's last item. 0, or the
// last-error code (2 no memory, 5 invalid coordinates, 9 invalid box type,
// 14 the enclosing menu has no item to own it).
int wmenubeg(int srow, int scol, int erow, int ecol, int btype, int battr, int wattr,
             MenuFunc open);
// Begins a menu inside the window that is active when it runs; no window of
// its own is opened or closed.
int wmenubegc();

// Adds an item to the menu being defined. row, col: where the item's bar
// starts, relative to the menu window's interior; text: copied; schar: the
// hot letter (0 for none), drawn at its first case-sensitive occurrence in
// the text; tag: returned by wmenuget; flags: MI_*; action: run when the
// item is chosen (null for none); hotkey: a key code choosing the item while
// its menu is active (0 for none); help: its help category.
// 0, or 17 when no menu is begun, 2 for no memory.
int wmenuitem(int row, int col, const char* text, int schar, int tag, int flags, MenuFunc action,
              int hotkey, int help);
// The description of the item just defined: shown at row, col of its menu
// in attr while the bar is on the item, cleared to the end of the row.
int wmenuitxt(int row, int col, int attr, const char* text);
// Functions of the item just defined: arrive runs when the bar moves onto
// it, leave when the bar leaves it (either null).
int wmenuiba(MenuFunc arrive, MenuFunc leave);

// Ends the menu being defined. taginit: the item the bar starts on (the
// first selectable one when no item has it); type: MT_*; barwidth: the width
// of every item's bar, 0 for the item's text only; textpos: where the text
// starts inside a bar of barwidth > 0; textattr, scharattr, noselattr,
// barattr: item text, hot letter, disabled item, selection bar.
// 0, or 17 with no menu begun, 14 for a menu without items.
int wmenuend(int taginit, int type, int barwidth, int textpos, int textattr, int scharattr,
             int noselattr, int barattr);

// Runs the tree completed last and frees it. Returns the tag that ended it,
// or -1 with the last-error code: 1 Esc on the top menu, 16 no menu defined,
// 15 the tree is not ended, 13 no selectable item, 2 a window could not be
// opened.
int wmenuget();

// While a tree runs (in an action or an arrive function): the tag of the
// item under the bar of the innermost open menu; -1 when no menu runs.
int wmenutag();
