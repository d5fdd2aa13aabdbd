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

}  // namespace

void OutputRun::add_long(const void* bytes, size_t n) {
    send();
    if (n > CAPACITY) {
        prn_write(port(), bytes, n);
        return;
    }
    std::memcpy(bytes_, bytes, n);
    used_ = n;
}

void OutputRun::send() {
    if (used_ == 0) return;
    prn_write(port(), bytes_, used_);
    used_ = 0;
}

// The whole slot is copied, a fixed size the compiler copies in a few
// moves; only its command's bytes count.
void OutputRun::command(const prn_command& cmd) {
    const size_t n = static_cast<size_t>(command_length(cmd));
    if (CAPACITY - used_ < sizeof cmd.bytes) return add_long(cmd.bytes, n);
    std::memcpy(bytes_ + used_, cmd.bytes, sizeof cmd.bytes);
    used_ += n;
}

void OutputRun::text(const char* text) {
    add(text, std::strlen(text));
}

void OutputRun::blanks(int n) {
    static const char blanks[] = "                                ";
    constexpr int run = sizeof blanks - 1;
    for (int done = 0; done < n; done += run)
        add(blanks, static_cast<size_t>(std::min(run, n - done)));
}

// Bytes without a translation are added in runs between the translated ones.
void OutputRun::data(const uint8_t* bytes, int n) {
    const printer_def& def = vexalo_cfg.printer;
    const int entries = def.xlat_count > 0 ? bounded_xlat_count(def) : 0;
    int plain_from = 0;
    for (int i = 0; i < n && entries > 0; ++i) {
        const xlat_entry* entry = translation_of(def, entries, bytes[i]);
        if (!entry) continue;
        add(bytes + plain_from, static_cast<size_t>(i - plain_from));
        add(entry->to + 1, static_cast<size_t>(pas_send_count(entry->to[0], XLAT_TO_MAX)));
        plain_from = i + 1;
    }
    if (n > plain_from) add(bytes + plain_from, static_cast<size_t>(n - plain_from));
}

void send_command(const prn_command& cmd) {
    OutputRun run;
    run.command(cmd);
}

void send_text(const char* text) {
    OutputRun run;
    run.text(text);
}

void send_blanks(int n) {
    OutputRun run;
    run.blanks(n);
}

void send_data_byte(uint8_t byte) {
    prn_putc(port(), byte);
}

void send_data(const uint8_t* bytes, int n) {
    OutputRun run;
    run.data(bytes, n);
}
