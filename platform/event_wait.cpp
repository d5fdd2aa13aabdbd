#include "platform/event_wait.h"

#include <chrono>

namespace {

InputSource* program_input = nullptr;

constexpr int MAX_WAITED = 8;

bool any_events(const pollfd* fds, int n) {
    for (int i = 0; i < n; ++i)
        if (fds[i].revents) return true;
    return false;
}

}  // namespace

void wait_set_input(InputSource* input) {
    program_input = input;
}

bool wait_has_input() {
    return program_input != nullptr;
}

Woken wait_for(pollfd* fds, int n, int ms, InputWake wake) {
    if (n < 0 || n >= MAX_WAITED) n = n < 0 ? 0 : MAX_WAITED - 1;
    InputSource* input = wake == InputWake::none ? nullptr : program_input;
    const bool already = input && input->waiting();
    if (already && wake == InputWake::at_once) return Woken::input;
    // With keys already waiting the terminal would wake nothing new, or wake
    // for ever past the kit's read-ahead: poll the descriptors alone.
    const int input_fd = input && !already ? input->descriptor() : -1;
    pollfd all[MAX_WAITED];
    for (int i = 0; i < n; ++i) all[i] = {fds[i].fd, fds[i].events, 0};
    const int count = n + (input_fd >= 0 ? 1 : 0);
    if (input_fd >= 0) all[n] = {input_fd, POLLIN, 0};
    const auto start = std::chrono::steady_clock::now();
    poll(all, static_cast<nfds_t>(count), ms);
    for (int i = 0; i < n; ++i) fds[i].revents = all[i].revents;
    if (any_events(fds, n)) return Woken::ready;
    if (input_fd >= 0 && all[n].revents) {
        if (input->waiting()) return Woken::input;
        // Half a key or a hang-up: the rest of the time goes to the other
        // descriptors, or a loop of waits would spin.
        const auto spent = std::chrono::steady_clock::now() - start;
        const int left =
            ms -
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
        if (left > 0) poll(fds, static_cast<nfds_t>(n), left);
        return any_events(fds, n) ? Woken::ready : Woken::timeout;
    }
    return input && input->waiting() ? Woken::input : Woken::timeout;
}
