// The built-in Epson FX 80/100+ definition, the printer every new
// configuration starts with.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "printer/printer_def.h"

namespace {

// The list must fit the slot's 24 bytes, as nothing here checks it. Bytes past the new count keep
// their old contents.
void set_command(prn_command& slot, std::initializer_list<uint8_t> bytes) {
    slot.count = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), slot.bytes);
}

}  // namespace

void initepson(printer_def* def) {
    static const char name[] = "Epson FX 80/100+";
    // sizeof counts the closing NUL, so 17 bytes go into the 31-byte field and the rest stays as
    // it was.
    std::memcpy(def->name, name, sizeof name);

    def->graphics_mode = 1;
    def->dots_per_byte = 8;
    for (int k = 0; k < 8; ++k) def->dot_mask[k] = static_cast<uint8_t>(0x80 >> k);

    def->pics_per_row = 7;
    def->rows_per_page = 8;

    set_command(def->graphics_spacing, {27, 'A', 8});
    set_command(def->text_spacing, {27, '2'});
    set_command(def->form_feed, {12});
    set_command(def->bold_on, {27, 'E'});
    set_command(def->bold_off, {27, 'F'});
    set_command(def->condensed_on, {15});
    set_command(def->condensed_off, {18});
    set_command(def->elite_pitch, {27, 'M'});
    set_command(def->pica_pitch, {27, 'P'});
    // A one-column bit image whose single data byte is 0, so the head moves 1/120 inch and prints
    // nothing.
    set_command(def->caption_gap, {27, 'L', 1, 0, 0});
    def->graphics_line_end.count = 0;
    set_command(def->graphics_cmd[0], {18, 27, 'P', 27, '2'});

    // ESC L: 120-per-inch bit image, 120 columns per picture, low byte first.
    for (int i = 0; i < def->pics_per_row; ++i) {
        // The count goes out as two bytes: 3 pictures make 360 columns, sent as 104 and 1 (104 + 1
        // * 256). Slot 0 holds the end-of-job command, hence i + 1.
        const int columns = 120 * (i + 1);
        set_command(def->graphics_cmd[i + 1], {27, 'L', static_cast<uint8_t>(columns % 256),
                                               static_cast<uint8_t>(columns / 256)});
    }

    def->xlat_count = 0;
}
