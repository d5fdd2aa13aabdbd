// The printer output channel over the platform's printer ports.
#include "printer/prn_channel.h"

#include "platform/lpt_target.h"

int prn_write(int port, const void* bytes, size_t n) {
    return lpt_write(port, bytes, n);
}

const char* prnport_name(int port) {
    static const char* const names[] = {"LPT1", "LPT2", "LPT3"};
    // The range test keeps a bad port number from indexing the table; the literals outlive the
    // call, so callers need not copy them.
    return port >= 0 && port < 3 ? names[port] : nullptr;
}

void prn_flush() {
    lpt_flush();
}

void prn_hurry_job() {
    lpt_hurry();
}

void prn_set_failure_handler(LptFailureHandler handler) {
    lpt_set_failure_handler(std::move(handler));
}

void prn_set_keyboard(LptInputWaiting input_waiting, LptEndWait end_wait) {
    lpt_set_input_waiting(input_waiting);
    lpt_set_end_wait(end_wait);
}

void prn_end_open_job() {
    // Hurrying has to come first: lpt_end waits for the queued bytes, and a stalled port would
    // otherwise hold up the program's exit.
    lpt_hurry();
    lpt_end();
}

void prn_kill_commands() {
    lpt_kill_commands();
}
