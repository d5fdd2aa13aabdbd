#include "print/output.h"

#include <algorithm>
#include <cstring>

#include "config/config_rec.h"
#include "print/limits.h"
#include "printer/prn_bulk.h"
#include "printer/prn_channel.h"

namespace {

int port() {
    return vexalo_cfg.prn_port;
}

// The replacement of a graphics byte: the first translation entry for it.
const xlat_entry* translation_of(const printer_def& def, int entries, uint8_t byte) {
    for (int i = 0; i < entries; ++i)
        if (def.xlat[i].from == byte) return &def.xlat[i];
    return nullptr;
}

void send_replacement(int p, const xlat_entry& entry) {
    prn_write(p, entry.to + 1, static_cast<size_t>(pas_send_count(entry.to[0], XLAT_TO_MAX)));
}

}  // namespace

void send_command(const prn_command& cmd) {
    prn_write(port(), cmd.bytes, static_cast<size_t>(command_length(cmd)));
}

void send_text(const char* text) {
    prn_write(port(), text, std::strlen(text));
}

void send_blanks(int n) {
    static const char blanks[] = "                                ";
    constexpr int run = sizeof blanks - 1;
    for (int sent = 0; sent < n; sent += run)
        prn_write(port(), blanks, static_cast<size_t>(std::min(run, n - sent)));
}

void send_data_byte(uint8_t byte) {
    prn_putc(port(), byte);
}

// Bytes without a translation go out in runs between the translated ones.
void send_data(const uint8_t* bytes, int n) {
    const int p = port();
    const printer_def& def = vexalo_cfg.printer;
    const int entries = bounded_xlat_count(def);
    int run_start = 0;
    for (int i = 0; i < n && entries > 0; ++i) {
        const xlat_entry* entry = translation_of(def, entries, bytes[i]);
        if (!entry) continue;
        prn_write(p, bytes + run_start, static_cast<size_t>(i - run_start));
        send_replacement(p, *entry);
        run_start = i + 1;
    }
    if (n > run_start) prn_write(p, bytes + run_start, static_cast<size_t>(n - run_start));
}
