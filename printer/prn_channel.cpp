// The printer output channel over the platform's printer ports.
#include "printer/prn_channel.h"

#include <cstdarg>
#include <cstdio>

#include "platform/lpt.h"
#include "platform/user_message.h"
#include "printer/pas_string.h"

namespace {

constexpr int FORMAT_BUFFER_SIZE = 2000;
char format_buffer[FORMAT_BUFFER_SIZE];

// A port that fails is shown to the user, once per job.
void report_port_failures() {
    static bool installed = false;
    if (installed) return;
    lpt_set_failure_handler([](const std::string& message) { show_message(message.c_str()); });
    installed = true;
}

void send_bytes(int port, const uint8_t* bytes, int n) {
    for (int i = 0; i < n; ++i) prn_putc(port, bytes[i]);
}

}  // namespace

int prn_putc(int port, int byte) {
    report_port_failures();
    return lpt_putc(port, byte & 0xFF);
}

const char* prn_printf(int port, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(format_buffer, sizeof format_buffer, format, args);
    va_end(args);
    for (const char* p = format_buffer; *p; ++p) prn_putc(port, static_cast<unsigned char>(*p));
    return format_buffer;
}

void prn_print_pas(int port, const uint8_t* pas) {
    send_bytes(port, pas + 1, pas_length(pas));
}

void prn_print_pas(int port, const prn_command* cmd) {
    send_bytes(port, cmd->bytes, command_length(*cmd));
}

int prn_init(int port) {
    return lpt_init(port);
}

const char* prnport_name(int port) {
    static const char* const names[] = {"LPT1", "LPT2", "LPT3"};
    return port >= 0 && port < 3 ? names[port] : nullptr;
}

void prn_flush() {
    lpt_flush();
}

void prn_begin_job() {
    report_port_failures();
    lpt_begin();
}

void prn_end_job() {
    lpt_end();
}
