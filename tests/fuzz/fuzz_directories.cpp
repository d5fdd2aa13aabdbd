// The Directories form driven by arbitrary keys, each input byte one key of
// a table: typing (valid and invalid characters), editing, moving between
// the fields, F10, Enter, Esc and the answers to the question. Whatever the
// form stores passes its own check unchanged, and nothing is written outside
// the three fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "ui/directories.h"

namespace {

constexpr int kKeys[] = {
    'A',       'b',     'Z',       '9',           ':',     '\\',    '.',      ' ',
    '$',       '*',     '/',       '_',           'Y',     'N',     'y',      'n',
    KEY_ENTER, KEY_TAB, KEY_SHTAB, KEY_BACKSPACE, KEY_DEL, KEY_INS, KEY_LEFT, KEY_RIGHT,
    KEY_HOME,  KEY_END, KEY_UP,    KEY_DOWN,      KEY_F10, KEY_ESC, KEY_F1,   0x1C0A,
};

void expect_valid(const char* stored) {
    if (std::strlen(stored) > DIR_MAX) std::abort();
    char field[DIR_MAX + 1];
    std::memset(field, ' ', DIR_MAX);
    field[DIR_MAX] = '\0';
    std::memcpy(field, stored, std::strlen(stored));
    if (check_directory(field) != 0) std::abort();
    std::string again(field);
    again.erase(again.find_last_not_of(' ') + 1);
    if (again != stored) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 120) return 0;
    HeadlessKit kit;  // a fresh script; when it runs dry the reads get Esc
    for (size_t i = 0; i < size; ++i) {
        const int key = kKeys[data[i] % std::size(kKeys)];
        kit.backend().key(key < 0x100 ? char_key(static_cast<char>(key)) : key);
    }
    init_config(&vexalo_cfg);
    const config_rec before = vexalo_cfg;
    set_directories();
    // Only the three directory fields may change.
    config_rec masked = vexalo_cfg;
    std::memcpy(masked.printmaster_dir, before.printmaster_dir, sizeof masked.printmaster_dir);
    std::memcpy(masked.newsmaster_dir, before.newsmaster_dir, sizeof masked.newsmaster_dir);
    std::memcpy(masked.printshop_dir, before.printshop_dir, sizeof masked.printshop_dir);
    if (std::memcmp(&masked, &before, sizeof masked) != 0) std::abort();
    for (const char* dir :
         {vexalo_cfg.printmaster_dir, vexalo_cfg.newsmaster_dir, vexalo_cfg.printshop_dir})
        expect_valid(dir);
    return 0;
}
