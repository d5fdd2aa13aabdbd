// Arbitrary bytes as VEXALO.CFP, read from memory, for the printer
// selection, as a file the printer-definition tool prints back, and as
// source text it compiles: nothing is read or written outside a record, a
// printer installed is one of the file's records byte for byte, and what
// the tool prints compiles.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "platform/dos_file.h"
#include "printer/cfp_source.h"
#include "ui/printer_select.h"

namespace {

void select_from(const std::string& bytes) {
    DosFile file;
    if (!file.open_bytes(bytes.data(), bytes.size())) std::abort();
    HeadlessKit kit;  // a fresh key script: the last entry, chosen and confirmed
    kit.backend().keys({KEY_END, KEY_ENTER, char_key('Y')});
    init_config(&vexalo_cfg);
    const config_rec before = vexalo_cfg;
    get_printer_from(file);
    if (std::memcmp(&before, &vexalo_cfg, sizeof before) == 0) return;
    bool from_file = false;
    for (size_t at = 2; at + sizeof(printer_def) <= bytes.size(); at += sizeof(printer_def))
        if (std::memcmp(bytes.data() + at, &vexalo_cfg.printer, sizeof(printer_def)) == 0)
            from_file = true;
    if (!from_file) std::abort();
}

void print_back(const std::string& bytes) {
    std::vector<printer_def> printers, again;
    std::string error, note, text;
    if (!cfp_read_image(bytes, bytes.size() == 829, &printers, &error, &note)) return;
    for (const printer_def& def : printers) text += cfp_format(def) + "\n";
    cfp_parse(text, "printed", &again, &error);  // may refuse values beyond the bounds, never crash
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    select_from(bytes);
    print_back(bytes);
    std::vector<printer_def> printers;
    std::string error;
    cfp_parse(bytes, "fuzz", &printers, &error);
    return 0;
}
