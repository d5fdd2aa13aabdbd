// Upgrades VEXALO.CFG versions 1 and 2 into the current record. Values are
// kept as they stand, but each copy is cut to its field, so an unended text
// or an oversized count never reaches outside the record.
#include "config/config_upgrade.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/user_message.h"
#include "printer/pas_string.h"

namespace {

const char* const MSG_READ = "Error reading Configuration File";

constexpr int OLD_COMMAND_SIZE = 11;  // count byte and at most 10 bytes
constexpr int OLD_COMMAND_MAX = OLD_COMMAND_SIZE - 1;

struct V1Layout {
    static constexpr int size = 392;
    static constexpr int directory = 0, directory_size = 68;
    static constexpr int help = 68, entry_current = 74, entry = 80, bar = 86, menu = 92,
                         status = 104;
    static constexpr int name = 110, name_size = 31;
    static constexpr int dots_per_byte = 141, dot_mask = 143;
    static constexpr int commands = 151, graphics_cmds = 272;
    static constexpr int xlat_count = 360, xlat = 362;
};

struct V2Layout {
    static constexpr int size = 557;
    static constexpr int printmaster = 0, newsmaster = 61, printshop = 122, directory_size = 61;
    static constexpr int colors = 187, colors_size = 14 * sizeof(window_color);
    static constexpr int name = 271, name_size = 31;
    static constexpr int dots_per_byte = 302, dot_mask = 304, pics_per_row = 312,
                         rows_per_page = 314;
    static constexpr int commands = 316, graphics_cmds = 437;
    static constexpr int xlat_count = 525, xlat = 527;
};

int16_t word_at(const uint8_t* old, int offset) {
    int16_t value;
    std::memcpy(&value, old + offset, sizeof value);
    return value;
}

window_color color_at(const uint8_t* old, int offset) {
    window_color value;
    std::memcpy(&value, old + offset, sizeof value);
    return value;
}

// A NUL-terminated text of at most src_size bytes, cut to fit dst.
template <size_t N>
void copy_text(char (&dst)[N], const uint8_t* src, size_t src_size) {
    const size_t room = std::min(N - 1, src_size);
    const size_t len = strnlen(reinterpret_cast<const char*>(src), room);
    std::memcpy(dst, src, len);
    dst[len] = 0;
}

// Turns the length-prefixed text of a field of field_size bytes into a
// NUL-terminated one in place, its count cut to what the field holds.
void field_to_c(uint8_t* field, int field_size) {
    field[0] = static_cast<uint8_t>(std::min(pas_length(field), field_size - 1));
    pas_to_c(field);
}

// The old command strings into their slots; what follows a slot's bytes
// keeps what it held.
void copy_command(prn_command& slot, const uint8_t* old) {
    uint8_t bounded[OLD_COMMAND_SIZE];
    std::memcpy(bounded, old, OLD_COMMAND_SIZE);
    bounded[0] = static_cast<uint8_t>(std::min(pas_length(bounded), OLD_COMMAND_MAX));
    strcpypas(&slot.count, bounded);
}

void copy_printer_commands(printer_def* def, const uint8_t* commands,
                           const uint8_t* graphics_cmds) {
    for (int i = 0; i < COMMAND_SLOTS; ++i)
        copy_command(command_slot(*def, i), commands + i * OLD_COMMAND_SIZE);
    for (int i = 0; i < GRAPHICS_CMDS; ++i)
        copy_command(def->graphics_cmd[i], graphics_cmds + i * OLD_COMMAND_SIZE);
}

void copy_xlat(printer_def* def, const uint8_t* old, int count_offset, int entries_offset) {
    // The count is clamped in a local: read back from the packed record the
    // optimiser no longer knows its bound and warns of copies past the table.
    const int count = std::clamp<int>(word_at(old, count_offset), 0, XLAT_ENTRIES);
    def->xlat_count = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        std::memcpy(&def->xlat[i], old + entries_offset + i * sizeof(xlat_entry),
                    sizeof(xlat_entry));
        def->xlat[i].to[0] =
            static_cast<uint8_t>(std::min(pas_length(def->xlat[i].to), XLAT_TO_MAX));
    }
}

bool read_old(DosFile& file, uint8_t* old, size_t size) {
    if (file.read(old, size) == size) return true;
    show_message(MSG_READ);
    return false;
}

}  // namespace

int get_configv01(DosFile& file, config_rec* cfg) {
    using L = V1Layout;
    if (!file.rewind()) {
        show_message(MSG_READ);
        init_config(cfg);
        return -1;
    }
    uint8_t old[L::size];
    if (!read_old(file, old, sizeof old)) return -1;
    field_to_c(old + L::directory, L::directory_size);
    field_to_c(old + L::name, L::name_size);

    cfg->prn_port = 0;
    copy_text(cfg->newsmaster_dir, old + L::directory, L::directory_size);
    copy_text(cfg->printmaster_dir, old + L::directory, L::directory_size);
    copy_text(cfg->printshop_dir, old + L::directory, L::directory_size);
    cfg->pics_per_row = 7;
    cfg->rows_per_page = 8;
    cfg->logo_color = {32, 1, 0};
    cfg->help_color = color_at(old, L::help);
    cfg->entry_current_color = color_at(old, L::entry_current);
    cfg->entry_color = cfg->entry_other_color = color_at(old, L::entry);
    cfg->menu_bar_color = cfg->help_see_also_color = cfg->prompt_answer_color =
        color_at(old, L::bar);
    cfg->menu_color = cfg->menu_disabled_color = cfg->help_inactive_color = cfg->prompt_color =
        color_at(old, L::menu);
    cfg->status_color = color_at(old, L::status);
    cfg->spare_color = cfg->menu_color;

    printer_def* def = &cfg->printer;
    copy_text(def->name, old + L::name, L::name_size);
    def->dots_per_byte = word_at(old, L::dots_per_byte);
    def->graphics_mode = 1;
    def->pics_per_row = 7;
    def->rows_per_page = 8;
    std::memcpy(def->dot_mask, old + L::dot_mask, sizeof def->dot_mask);
    copy_printer_commands(def, old + L::commands, old + L::graphics_cmds);
    copy_xlat(def, old, L::xlat_count, L::xlat);
    return 0;
}

int get_configv02(DosFile& file, config_rec* cfg) {
    using L = V2Layout;
    uint8_t old[L::size];
    if (!read_old(file, old, sizeof old)) return -1;

    copy_text(cfg->printmaster_dir, old + L::printmaster, L::directory_size);
    copy_text(cfg->newsmaster_dir, old + L::newsmaster, L::directory_size);
    copy_text(cfg->printshop_dir, old + L::printshop, L::directory_size);
    cfg->prn_port = 0;
    static_assert(offsetof(config_rec, logo_color) == L::colors);
    std::memcpy(&cfg->logo_color, old + L::colors, L::colors_size);

    printer_def* def = &cfg->printer;
    copy_text(def->name, old + L::name, L::name_size);
    def->dots_per_byte = word_at(old, L::dots_per_byte);
    def->graphics_mode = 1;
    def->pics_per_row = word_at(old, L::pics_per_row);
    def->rows_per_page = word_at(old, L::rows_per_page);
    std::memcpy(def->dot_mask, old + L::dot_mask, sizeof def->dot_mask);
    copy_printer_commands(def, old + L::commands, old + L::graphics_cmds);
    copy_xlat(def, old, L::xlat_count, L::xlat);
    return 0;
}
