#include "print/output.h"

#include "config/config_rec.h"
#include "print/rowprint.h"
#include "printer/prn_channel.h"

static int port() {
    return vexalo_cfg.prn_port;
}

void send_command(const prn_command& cmd) {
    prn_print_pas(port(), &cmd);
}

void send_text(const char* text) {
    prn_printf(port(), "%s", text);
}

void send_blanks(int n) {
    for (int i = 0; i < n; ++i) prn_putc(port(), ' ');
}

void send_data_byte(uint8_t byte) {
    prn_putc(port(), byte);
}

void send_data(const uint8_t* bytes, int n) {
    const int p = port();
    if (vexalo_cfg.printer.xlat_count <= 0) {
        for (int i = 0; i < n; ++i) prn_putc(p, bytes[i]);  // nothing to translate
        return;
    }
    for (int i = 0; i < n; ++i) sendprnxlat(bytes[i]);
}
