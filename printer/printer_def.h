// The printer definition: one printer model's graphics geometry, its control
// sequences and its graphics byte translation table. The layout is an on-disk
// format (VEXALO.CFG, VEXALO.CFP), so it is packed and checked byte for byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "records are stored as little-endian words, as held in memory");

constexpr int PRN_COMMAND_MAX = 24;  // bytes a command slot can hold
constexpr int XLAT_TO_MAX = 4;       // bytes a translation can send instead
constexpr int XLAT_ENTRIES = 5;
constexpr int PRINTER_NAME_MAX = 30;
constexpr int GRAPHICS_CMDS = 8;  // end-of-job, then one per pictures count 1..7
constexpr int MAX_PICS_PER_ROW = 7;

#pragma pack(push, 1)

// A length-prefixed byte string: count 0..24, then the bytes.
struct prn_command {
    uint8_t count;
    uint8_t bytes[PRN_COMMAND_MAX];
};

struct xlat_entry {
    uint8_t from;
    uint8_t to[1 + XLAT_TO_MAX];  // length-prefixed replacement
};

struct printer_def {
    char name[PRINTER_NAME_MAX + 1];
    int16_t dots_per_byte;
    int16_t graphics_mode;  // 1 = column graphics, anything else = raster
    uint8_t dot_mask[8];
    int16_t pics_per_row;
    int16_t rows_per_page;
    prn_command graphics_spacing;
    prn_command text_spacing;
    prn_command form_feed;
    prn_command bold_on;
    prn_command bold_off;
    prn_command condensed_on;
    prn_command condensed_off;
    prn_command elite_pitch;
    prn_command pica_pitch;
    prn_command caption_gap;
    prn_command graphics_line_end;
    prn_command graphics_cmd[GRAPHICS_CMDS];
    int16_t xlat_count;
    xlat_entry xlat[XLAT_ENTRIES];
};

#pragma pack(pop)

static_assert(sizeof(prn_command) == 25);
static_assert(sizeof(xlat_entry) == 6);
static_assert(sizeof(printer_def) == 554);
static_assert(offsetof(printer_def, dots_per_byte) == 31);
static_assert(offsetof(printer_def, graphics_mode) == 33);
static_assert(offsetof(printer_def, dot_mask) == 35);
static_assert(offsetof(printer_def, pics_per_row) == 43);
static_assert(offsetof(printer_def, rows_per_page) == 45);
static_assert(offsetof(printer_def, graphics_spacing) == 47);
static_assert(offsetof(printer_def, text_spacing) == 72);
static_assert(offsetof(printer_def, form_feed) == 97);
static_assert(offsetof(printer_def, condensed_on) == 172);
static_assert(offsetof(printer_def, caption_gap) == 272);
static_assert(offsetof(printer_def, graphics_line_end) == 297);
static_assert(offsetof(printer_def, graphics_cmd) == 322);
static_assert(offsetof(printer_def, xlat_count) == 522);
static_assert(offsetof(printer_def, xlat) == 524);

// Writes the built-in Epson FX 80/100+ definition into def.
void initepson(printer_def* def);

constexpr int COMMAND_SLOTS = 11;  // graphics_spacing .. graphics_line_end

// Command slot i (0..10) in record order.
inline prn_command& command_slot(printer_def& def, int i) {
    static constexpr prn_command printer_def::*slots[COMMAND_SLOTS] = {
        &printer_def::graphics_spacing, &printer_def::text_spacing,      &printer_def::form_feed,
        &printer_def::bold_on,          &printer_def::bold_off,          &printer_def::condensed_on,
        &printer_def::condensed_off,    &printer_def::elite_pitch,       &printer_def::pica_pitch,
        &printer_def::caption_gap,      &printer_def::graphics_line_end,
    };
    return def.*slots[i];
}
inline const prn_command& command_slot(const printer_def& def, int i) {
    return command_slot(const_cast<printer_def&>(def), i);
}

// Bounds on what a definition read from a file may hold, applied before
// anything is indexed: command bytes (signed count, <= 24), translations
// in use (0..5), bytes per translation (<= 4), pictures per row (1..7).
inline int command_length(const prn_command& c) {
    const int n = static_cast<int8_t>(c.count);
    return n < 0 ? 0 : (n > PRN_COMMAND_MAX ? PRN_COMMAND_MAX : n);
}
inline int xlat_entries_used(const printer_def& def) {
    return def.xlat_count < 0 ? 0 : (def.xlat_count > XLAT_ENTRIES ? XLAT_ENTRIES : def.xlat_count);
}
inline int xlat_length(const xlat_entry& e) {
    const int n = static_cast<int8_t>(e.to[0]);
    return n < 0 ? 0 : (n > XLAT_TO_MAX ? XLAT_TO_MAX : n);
}
inline int pics_per_row_used(const printer_def& def) {
    return def.pics_per_row < 1
               ? 1
               : (def.pics_per_row > MAX_PICS_PER_ROW ? MAX_PICS_PER_ROW : def.pics_per_row);
}
