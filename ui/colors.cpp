/*
 * Runs the dialogue in which the user changes the program's colours. A table lists the elements
 * with their background, foreground and hilight, and a second window shows a sample in the colours
 * being edited. get_colors() copies the colours out of vexalo_cfg, lets the Dialogue work on the
 * copy, and stores it back when F10 ends the loop; Esc drops it. Drawing goes to the active
 * window, so the sample code activates its window, draws, and hands back to the table.
 */
#include "ui/colors.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"
#include "ui/exits.h"
#include "ui/main_menu.h"
#include "ui/prompts.h"

// Both handles are set while get_colors() runs and are zero again when it returns. The sample
// functions rely on them, so the two windows must be open first.
WINDOW_HANDLE wind_color_set = 0;
WINDOW_HANDLE wind_color_sample = 0;

namespace {

enum Group { MENU, DATA_ENTRY, HELP, PROMPT, OWN };

// Ties a table row to its colours in the configuration. The pointer to member lets one loop load
// or store all the colours without naming the fields.
struct Element {
    const char* name;  // exactly 21 characters
    window_color config_rec::*field;
    Group group;
    // An index into ELEMENTS and the working copy alike: the sample functions receive the records
    // from here on.
    int first;  // the group's first row
};

// The position here is also the table row and the index into the working copy. Moving an entry
// means adjusting the first rows and keeping a group's entries in the order its sample function
// reads them.
constexpr Element ELEMENTS[COLOR_ELEMENTS] = {
    {"Menu Window          ", &config_rec::menu_color, MENU, 0},
    {"  Menu Selection Bar ", &config_rec::menu_bar_color, MENU, 0},
    {"  Disabled Selection ", &config_rec::menu_disabled_color, MENU, 0},
    {"Data Entry Window    ", &config_rec::entry_color, DATA_ENTRY, 3},
    {"  Current Data Field ", &config_rec::entry_current_color, DATA_ENTRY, 3},
    {"  Other Data Field(s)", &config_rec::entry_other_color, DATA_ENTRY, 3},
    {"Help Window          ", &config_rec::help_color, HELP, 6},
    {"  Active See Also Bar", &config_rec::help_see_also_color, HELP, 6},
    {"  Inactive See Also  ", &config_rec::help_inactive_color, HELP, 6},
    {"Prompt Window        ", &config_rec::prompt_color, PROMPT, 9},
    {"  Prompt Answer Bar  ", &config_rec::prompt_answer_color, PROMPT, 9},
    {"Status Window        ", &config_rec::status_color, OWN, 11},
    {"Vexalo Logo Window   ", &config_rec::logo_color, OWN, 12},
};

constexpr int LAST_ROW = COLOR_ELEMENTS - 1;

// The three colour columns and where their cells start in the table.
enum Column { BACKGROUND, FOREGROUND, HILIGHT, COLUMNS };
constexpr int NAME_COL = 1;
// A cell is a blank, a 13-character name and a blank, so 15 columns: Background fills 25 to 39,
// and Foreground starts at 41 after a gap of one.
constexpr int CELL_COL[COLUMNS] = {25, 41, 57};
constexpr int FIRST_ELEMENT_ROW = 2;  // interior rows 0 and 1: header and a blank

// Foreground values index this directly, background values after division by 16. Equal lengths let
// a new name cover the old one completely.
constexpr const char* COLOR_NAMES[16] = {
    "Black        ", "Blue         ", "Green        ", "Cyan         ",
    "Red          ", "Magenta      ", "Brown        ", "Light Grey   ",
    "Dark Grey    ", "Light Blue   ", "Light Green  ", "Light Cyan   ",
    "Light Red    ", "Light Magenta", "Yellow       ", "White        ",
};

// A run of text in one attribute, for the sample lines.
struct Run {
    const char* text;
    int attr;
};

int row_of(int element) {
    return FIRST_ELEMENT_ROW + element;
}

// Writes blank, text, blank at the cell.
void put_cell(int row, int col, const char* text, int attr) {
    std::string cell = std::string(" ") + text + " ";
    wprints(row, col, attr, cell.c_str());
}

// Each run starts where the last one ended. The step is the byte length, so the texts must have
// one byte for each column.
void put_runs(int row, int col, std::initializer_list<Run> runs) {
    for (const Run& run : runs) {
        wprints(row, col, run.attr, run.text);
        col += static_cast<int>(std::strlen(run.text));
    }
}

// The records are packed, so their words are read and written by value.
uint16_t value_of(const window_color& c, int column) {
    return column == BACKGROUND ? c.bg : column == FOREGROUND ? c.fg : c.hilight;
}

void set_value(window_color& c, int column, uint16_t value) {
    if (column == BACKGROUND)
        c.bg = value;
    else if (column == FOREGROUND)
        c.fg = value;
    else
        c.hilight = value;
}

// Every sample redraw: the sample window active, recoloured to the group's
// first triple and titled; draw writes the texts; the table active again.
template <typename Draw>
void redraw_sample(const window_color& first, const std::string& title, Draw draw) {
    // The drawing calls below take no handle and work on the active window, so this has to come
    // first.
    wactiv(wind_color_sample);
    const int attr = normal_attr(first);
    // The new border also wipes the old title.
    wborder(BOX_DOUBLE, attr);
    wcclear(attr);
    wtitle(title.c_str(), TCENTER, attr);
    draw();
    // The dialogue goes on writing table rows after a sample, so the table has to be active again
    // here.
    wactiv(wind_color_set);
}

void draw_sample(int element, const window_color* working) {
    const Element& e = ELEMENTS[element];
    // Points into the working copy, so the sample shows colours not yet saved. For element 4, the
    // current data field, first is 3 and the sample gets records 3, 4 and 5.
    const window_color* group = working + e.first;
    switch (e.group) {
        case MENU:
            sample_wind_menu(group);
            break;
        case DATA_ENTRY:
            sample_wind_data(group);
            break;
        case HELP:
            sample_wind_help(group);
            break;
        case PROMPT:
            sample_wind_prompt(group);
            break;
        case OWN:
            // The two elements of this group have unrelated windows, so the element's own record
            // is passed, not the group's.
            sample_wind_generic(working[element], e.name);
            break;
    }
}

// A group's sample is redrawn when the bar comes into the group or stays on
// its row (after Space or a key without effect); an element with a sample of
// its own is redrawn every time.
bool sample_wanted(int row, int previous) {
    // Rows 11 and 12 share the group OWN, so comparing groups would miss a move between them. A
    // previous of -1 marks the first drawing.
    if (ELEMENTS[row].group == OWN || previous < 0 || previous == row) return true;
    // Going from row 2 to row 3 enters the data entry group and redraws; going from 3 to 4 keeps
    // the sample that is there.
    return ELEMENTS[previous].group != ELEMENTS[row].group;
}

int step_background(int bg) {
    // Steps through 0, 16, 32 and so on up to 112, then back to 0. A value off this scale, such as
    // 128, also goes to 0.
    if (bg % 16 != 0 || bg < 0 || bg >= 112) return 0;
    return bg + 16;
}

int step_foreground(int fg) {
    // Runs from 0 to 15 and round again; larger values also return to 0.
    return fg < 15 ? fg + 1 : 0;
}

// Shows the value in the bar attribute, reads a key and steps on Space.
int get_value(int row, int col, uint16_t* value, int bar_attr, int (*step)(int)) {
    wprints(row_of(row), col, bar_attr, (std::string(" ") + name_colors(*value)).c_str());
    const int key = getxch();
    // The stepped value is not shown here: run() calls again after Space, and that call prints the
    // new name.
    if (key == KEY_SPACE) *value = static_cast<uint16_t>(step(*value));
    return key;
}

// The dialogue's state while it is open.
struct Dialogue {
    // All edits land in this copy, and vexalo_cfg is not touched while the dialogue runs.
    window_color working[COLOR_ELEMENTS];
    int normal = 0, bar = 0;  // menu_color and menu_bar_color as they were at the start
    // previous is the row the bar was on at the last key, -1 before the first. last_key outlives
    // run(), and get_colors() reads it to tell F10 from Esc.
    int row = 0, column = BACKGROUND, previous = -1, last_key = 0;

    void list_row(int element, bool current) {
        int attrs[COLUMNS];
        // On the current row the bar colour marks the name and the one cell that can be edited;
        // other rows are passed current as false and come out plain.
        for (int c = 0; c < COLUMNS; ++c) attrs[c] = current && c == column ? bar : normal;
        list_colors(element, ELEMENTS[element].name, working[element], current ? bar : normal,
                    attrs[BACKGROUND], attrs[FOREGROUND], attrs[HILIGHT]);
    }

    int read_key() {
        // A local copy is handed on because the fields are packed and should not be reached
        // through a pointer; the value is stored back after the key.
        uint16_t value = value_of(working[row], column);
        const int key = column == BACKGROUND ? getbg(row, CELL_COL[column], &value, bar)
                                             : getfg(row, CELL_COL[column], &value, bar);
        set_value(working[row], column, value);
        return key;
    }

    // Moves the bar; false for the keys that end the dialogue.
    bool act(int key) {
        switch (key) {
            case KEY_UP:
                // The bar wraps at both ends, here from the first row to the last.
                row = row == 0 ? LAST_ROW : row - 1;
                break;
            case KEY_DOWN:
            case KEY_ENTER:
                row = row == LAST_ROW ? 0 : row + 1;
                break;
            case KEY_HOME:
                row = 0;
                break;
            case KEY_END:
                row = LAST_ROW;
                break;
            case KEY_LEFT:
            case KEY_SHTAB:
                // The columns wrap as well, so Left on Background goes to Hilight and the row
                // stays.
                column = column == BACKGROUND ? HILIGHT : column - 1;
                break;
            case KEY_RIGHT:
            case KEY_TAB:
                column = column == HILIGHT ? BACKGROUND : column + 1;
                break;
            case KEY_F10:
            case KEY_ESC:
                return false;
        }
        // Keys without a case end up here with row and column unchanged, and run() simply waits
        // for the next one.
        return true;
    }

    void run() {
        for (;;) {
            // The row just left is redrawn without the bar before the new one gets it.
            if (previous >= 0 && previous != row) list_row(previous, false);
            list_row(row, true);
            int key;
            // Space stays in this inner loop: the row does not move, so just the cell and the
            // sample need drawing again.
            do {
                // After a sideways move previous equals row, which sample_wanted() would take as a
                // reason to redraw. No colour has changed, so the sample is left alone.
                const bool moved_column = last_key == KEY_SHTAB || last_key == KEY_TAB ||
                                          last_key == KEY_LEFT || last_key == KEY_RIGHT;
                if (!moved_column) draw_sample_if_wanted();
                // Set after the sample test, which needs the old row, and before the key is read,
                // so that later moves compare with this one.
                previous = row;
                key = read_key();
                last_key = key;
            } while (key == KEY_SPACE);
            if (!act(key)) return;
        }
    }

    void draw_sample_if_wanted() {
        if (sample_wanted(row, previous)) draw_sample(row, working);
    }
};

void open_table(const Dialogue& d) {
    wind_color_set = wopen(6, 2, 22, 76, BOX_DOUBLE, d.normal, d.normal);
    if (!wind_color_set) error_exit(1);
    add_shadow();
    wtitle("[ Use Arrows To Pick Color, Space Bar To Change It ]", TCENTER, d.normal);
    wmessage(" [F10]=Finished ", BBOTTOM, 4 - 2, d.normal);
    wmessage(" [Esc]=Cancel ", BBOTTOM, 60 - 2, d.normal);
    wprints(0, NAME_COL, d.normal, " Color Setting");
    wprints(0, CELL_COL[BACKGROUND], d.normal, " Background");
    wprints(0, CELL_COL[FOREGROUND], d.normal, " Foreground");
    wprints(0, CELL_COL[HILIGHT], d.normal, " Hilight");
    for (int e = 0; e < COLOR_ELEMENTS; ++e)
        list_colors(e, ELEMENTS[e].name, d.working[e], d.normal, d.normal, d.normal, d.normal);
}

void open_sample(const Dialogue& d) {
    wind_color_sample = wopen(0, 2, 3, 76, BOX_DOUBLE, d.normal, d.normal);
    if (!wind_color_sample) error_exit(1);
    add_shadow();
    // run() writes its rows to the active window, so the table must be the active one when this
    // returns.
    wactiv(wind_color_set);
}

}  // namespace

// Names foreground and background values alike: 4 and 64 are both "Red", the second through 64 /
// 16. The results for 128 and for values off both scales are padded to the same 13 characters.
const char* name_colors(int value) {
    if (value == 128) return "Blinking     ";
    if (value >= 0 && value < 16) return COLOR_NAMES[value];
    if (value >= 16 && value <= 112 && value % 16 == 0) return COLOR_NAMES[value / 16];
    return "Unknown      ";
}

// The row is the element's index, and row_of() moves it below the header. The separate attributes
// let the caller put the bar on the name and one cell.
void list_colors(int row, const char* name, const window_color& colors, int name_attr, int bg_attr,
                 int fg_attr, int hilight_attr) {
    const int r = row_of(row);
    put_cell(r, NAME_COL, name, name_attr);
    put_cell(r, CELL_COL[BACKGROUND], name_colors(colors.bg), bg_attr);
    put_cell(r, CELL_COL[FOREGROUND], name_colors(colors.fg), fg_attr);
    put_cell(r, CELL_COL[HILIGHT], name_colors(colors.hilight), hilight_attr);
}

// Here row is the element's index, while col is a column of the window. The key is returned and
// *bg changes on Space alone; getfg() works the same way.
int getbg(int row, int col, uint16_t* bg, int bar_attr) {
    return get_value(row, col, bg, bar_attr, step_background);
}

int getfg(int row, int col, uint16_t* fg, int bar_attr) {
    return get_value(row, col, fg, bar_attr, step_foreground);
}

void sample_wind_menu(const window_color* t) {
    // The caller must pass three records in a row: the window, its selection bar and the disabled
    // selection.
    const window_color &menu = t[0], &bar = t[1], &disabled = t[2];
    // The lambda may capture by reference because redraw_sample() calls it before returning.
    redraw_sample(menu, "[ Sample Menu ]", [&] {
        put_runs(0, 0,
                 {{" Current selection ", normal_attr(bar)},
                  {" ", normal_attr(menu)},
                  {"A", hilight_attr(menu)},
                  {"vailable selection ", normal_attr(menu)},
                  {" Disabled selection ", normal_attr(disabled)}});
        put_runs(1, 0, {{" Optional Description Of Current Selection ", normal_attr(bar)}});
    });
}

void sample_wind_data(const window_color* t) {
    const int window = normal_attr(t[0]), current = normal_attr(t[1]), other = normal_attr(t[2]);
    redraw_sample(t[0], "[ Sample Data Entry Window ]", [&] {
        put_runs(0, 1,
                 {{"Data Field #1: ", window},
                  {"Current Data ", current},
                  {"  Data Field #2: ", window},
                  {"Data         ", other}});
        put_runs(1, 1,
                 {{"Data Field #3: ", window},
                  {"Data         ", other},
                  {"  Data Field #4: ", window},
                  {"Data         ", other}});
    });
}

void sample_wind_help(const window_color* t) {
    const int window = normal_attr(t[0]), active = normal_attr(t[1]), inactive = normal_attr(t[2]);
    redraw_sample(t[0], "[ Sample Help Window ]", [&] {
        put_runs(0, 1, {{"Sample Help Text.", window}});
        put_runs(1, 1,
                 {{"See Also:  ", window},
                  {"Related Topic", active},
                  {"  ", window},
                  {"Another Topic", inactive},
                  {"  ", window},
                  {"Help Index", inactive}});
    });
}

void sample_wind_prompt(const window_color* t) {
    // The prompt group has two rows, so just two records are read here.
    const int window = normal_attr(t[0]), key = hilight_attr(t[0]), answer = normal_attr(t[1]);
    static constexpr const char* QUESTION = "Do you want to answer this question? ";
    redraw_sample(t[0], "[ Sample Prompt Window ]", [&] {
        // Row 1 first, so that the cursor ends on the answer field.
        put_runs(1, 1,
                 {{"Press: ", window},
                  {"Y", key},
                  {" for ", window},
                  {"Y", key},
                  {"es or ", window},
                  {"N", key},
                  {" for ", window},
                  {"N", key},
                  {"o.", window}});
        put_runs(0, 1, {{QUESTION, window}, {"Y", answer}});
        // Writing the runs does not settle where the cursor ends, so it is placed by hand: the
        // question starts at column 1 and is 37 characters long, which puts the answer at column
        // 38.
        wgotoxy(0, 1 + static_cast<int>(std::strlen(QUESTION)));
    });
}

void sample_wind_generic(const window_color& colors, const char* name) {
    std::string trimmed(name);
    // Element names are padded for the table, and the blanks would show in the title: "Status
    // Window" and its blanks become "[ Sample Status Window ]". For a name of blanks alone, npos +
    // 1 is 0 and the whole text is erased.
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    redraw_sample(colors, "[ Sample " + trimmed + " ]", [&] {
        wcenters(0, normal_attr(colors), "Sample Window Text");
        wcenters(1, hilight_attr(colors), "Hilighted Text");
    });
}

void get_colors() {
    Dialogue d;
    for (int e = 0; e < COLOR_ELEMENTS; ++e) d.working[e] = vexalo_cfg.*ELEMENTS[e].field;
    // Taken once at the start, so the table keeps its look while the menu colours themselves are
    // being edited.
    d.normal = normal_attr(vexalo_cfg.menu_color);
    d.bar = normal_attr(vexalo_cfg.menu_bar_color);
    // Saved before the two windows cover the screen, for srestore() at the end.
    ScreenImage* screen = ssave();
    if (!screen) error_exit(3);
    open_table(d);
    open_sample(d);
    d.run();
    // run() ends on F10 or Esc, so anything but F10 here is a cancel and leaves the configuration
    // as it was.
    if (d.last_key == KEY_F10) {
        for (int e = 0; e < COLOR_ELEMENTS; ++e) vexalo_cfg.*ELEMENTS[e].field = d.working[e];
        cfgchanged = 1;
    }
    // Set after a cancel too, unlike cfgchanged.
    resetcolors = 1;
    // wclose() takes no handle and closes the active window, so each window is activated just
    // before its call.
    wactiv(wind_color_sample);
    wclose();
    wactiv(wind_color_set);
    wclose();
    wind_color_sample = wind_color_set = 0;
    srestore(screen);
}
