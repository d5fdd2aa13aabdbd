// Arbitrary bytes as VEXALO.HLP: the index look-ups, the line reader, the
// compiler's printing back, and the help window showing the categories with
// a few keys taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "help/help_file.h"
#include "help/help_source.h"
#include "help/help_state.h"
#include "help/help_window.h"
#include "kit/headless.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/window.h"

namespace {

void read_whole_text(FILE* file) {
    HelpLine line;
    for (int guard = 0; guard < 100000 && help_read_line(file, line) != HelpLineKind::end;
         ++guard) {
    }
}

// The help window over the open file: the category shown, then the keys.
void show(FILE* file, int16_t number, const uint8_t* keys, size_t n) {
    static const int table[] = {KEY_PGDN, KEY_PGUP, KEY_ENTER, KEY_RIGHT, KEY_DOWN,
                                KEY_UP,   KEY_LEFT, KEY_HOME,  KEY_END,   'a'};
    HeadlessKit kit;
    static char name[] = "VEXALO.HLP";
    whelpdef(name, KEY_F1, 0x1F, 0x1E, 0x17, 0x70, nullptr, help_key_handler);
    for (size_t i = 0; i < n; ++i) kit.backend().key(table[keys[i] % std::size(table)]);
    // The script runs dry into Esc keys, which end every wait of the window.
    if (wopen(3, 8, 21, 71, 0, 0x1F, 0x1F) == 0) return;
    help_file_handle = file;
    if (help_find_number(number)) help_show_text();
    help_file_handle = nullptr;
    wclose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes choose the category and the keys; the rest is the file.
    if (size < 4) return 0;
    int16_t number = static_cast<int16_t>(data[0] | data[1] << 8);
    size_t nkeys = data[2] % 16;
    if (size < 3 + nkeys) return 0;
    const uint8_t* keys = data + 3;
    std::string bytes(reinterpret_cast<const char*>(data + 3 + nkeys), size - 3 - nkeys);

    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) return 0;
    if (help_seek_number(file, number)) read_whole_text(file);
    help_index_entry entry;
    if (help_index_read(file, 0, entry)) {
        char cat_name[HELP_NAME_MAX + 2];
        help_entry_name(entry, cat_name);
        if (help_seek_name(file, cat_name)) read_whole_text(file);
    }
    std::string text, error;
    help_file_to_source(bytes, text, error);
    show(file, number, keys, nkeys);
    std::fclose(file);
    return 0;
}
