// The configuration record: every user setting, stored byte for byte behind a
// two-byte header in VEXALO.CFG.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printer/printer_def.h"
#include "printer/printer_file.h"

constexpr int DIR_MAX = 60;  // characters of a library directory text

#pragma pack(push, 1)

// bg is the background colour already shifted (colour * 16); fg and hilight
// are foreground colours 0..15.
struct window_color {
    uint16_t bg;
    uint16_t fg;
    uint16_t hilight;
};

struct config_rec {
    char printmaster_dir[DIR_MAX + 1];
    char newsmaster_dir[DIR_MAX + 1];
    char printshop_dir[DIR_MAX + 1];
    int16_t pics_per_row;
    int16_t rows_per_page;
    window_color logo_color;
    window_color menu_color;
    window_color menu_bar_color;
    window_color menu_disabled_color;
    window_color entry_color;
    window_color entry_current_color;
    window_color entry_other_color;
    window_color help_color;
    window_color help_see_also_color;
    window_color help_inactive_color;
    window_color status_color;
    window_color prompt_color;
    window_color prompt_answer_color;
    window_color spare_color;
    int16_t prn_port;  // 0 = LPT1, 1 = LPT2, 2 = LPT3
    printer_def printer;
};

#pragma pack(pop)

static_assert(sizeof(window_color) == 6);
static_assert(sizeof(config_rec) == 827);
static_assert(offsetof(config_rec, newsmaster_dir) == 61);
static_assert(offsetof(config_rec, printshop_dir) == 122);
static_assert(offsetof(config_rec, pics_per_row) == 183);
static_assert(offsetof(config_rec, rows_per_page) == 185);
static_assert(offsetof(config_rec, logo_color) == 187);
static_assert(offsetof(config_rec, menu_color) == 193);
static_assert(offsetof(config_rec, status_color) == 247);
static_assert(offsetof(config_rec, prompt_answer_color) == 259);
static_assert(offsetof(config_rec, spare_color) == 265);
static_assert(offsetof(config_rec, prn_port) == 271);
static_assert(offsetof(config_rec, printer) == 273);
static_assert(2 + offsetof(config_rec, printer) == CFG_PRINTER_OFFSET);
static_assert(2 + sizeof(config_rec) == CFG_FILE_BYTES);

// The normal and highlight attributes of a window kind.
inline int normal_attr(const window_color& c) {
    return (c.bg | c.fg) & 0xFF;
}
inline int hilight_attr(const window_color& c) {
    return (c.bg | c.hilight) & 0xFF;
}

extern config_rec vexalo_cfg;
extern int cfgchanged;

// Makes def the printer of cfg, with its pictures per row and rows per page:
// how the printer selection and vexalo-catalog's --printer install one.
void install_printer(config_rec* cfg, const printer_def& def);

// The defaults, the built-in Epson printer among them.
int init_config(config_rec* cfg);
