#include "kit/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "kit/terminal_curses.h"

namespace {

// xterm's metaSendsEscape: saved and switched on at start, put back at exit.
constexpr const char* kMetaEscapeOff = "\033[?1036r";

volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_stop = 0;
bool g_installed = false;
bool g_have_termios = false;
struct termios g_termios;

// Written by the crash handler, which may call nothing that allocates.
char g_reset[512];
size_t g_reset_len = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process. Nothing in the
// program waits for them, so they end it at once, the terminal given back.
constexpr int kFatalSignals[] = {
    SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGPIPE,   SIGXCPU, SIGSYS,  SIGTRAP, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
struct sigaction g_previous[NSIG];
std::terminate_handler g_previous_terminate = nullptr;
// What else must happen before a signal ends the process at once.
void (*volatile g_last_action)() = nullptr;

void run_last_action() {
    void (*action)() = g_last_action;
    if (action != nullptr) action();
}

void append_reset(const char* s) {
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
    size_t n = strlen(s);
    if (g_reset_len + n >= sizeof g_reset) return;
    memcpy(g_reset + g_reset_len, s, n);
    g_reset_len += n;
}

void on_stop_signal(int sig) {
    g_signal = sig;
}

void on_stop_request(int) {
    g_stop = 1;
}

// Only async-signal-safe calls: the precomputed reset string and the saved
// tty modes.
void restore_from_handler() {
    if (!g_active) return;
    g_active = 0;
    ssize_t ignored = write(STDOUT_FILENO, g_reset, g_reset_len);
    (void)ignored;
    if (g_have_termios) tcsetattr(STDIN_FILENO, TCSANOW, &g_termios);
}

void on_fatal_signal(int sig) {
    restore_from_handler();
    run_last_action();
    // Blocked while the handler runs: delivered with the default action as
    // soon as it returns, so the process ends by this very signal.
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_crash_signal(int sig, siginfo_t* info, void*) {
    restore_from_handler();
    run_last_action();
    // Hand the signal on to whoever had it before (the default action, or a
    // sanitizer's report). A fault the kernel raised recurs on return.
    sigaction(sig, &g_previous[sig], nullptr);
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

void on_terminate() {
    terminal_restore();
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
}

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &g_previous[sig]);
}

// A signal the program was started with ignored stays ignored (a SIGPIPE
// or SIGALRM its parent turned off is not ours to turn on). Each is swapped
// in one call, and one that had another action gets it back; with every
// signal held back meanwhile, one that came for an ignored signal is dropped
// as it would have been.
void install_fatal(int sig) {
    struct sigaction sa {};
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    struct sigaction previous {};
    if (sigaction(sig, &sa, &previous) == 0 && previous.sa_handler != SIG_DFL)
        sigaction(sig, &previous, nullptr);
}

void install_fatal_signals() {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (int sig : kFatalSignals) install_fatal(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install_fatal(sig);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void install_crash(int sig) {
    struct sigaction sa {};
    sa.sa_sigaction = on_crash_signal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &g_previous[sig]);
}

}  // namespace

bool terminal_active() {
    return g_active != 0;
}

void terminal_write(const char* sequence) {
    size_t n = strlen(sequence);
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, sequence, n);
        if (w <= 0) return;
        sequence += w;
        n -= static_cast<size_t>(w);
    }
}

bool terminal_is_xterm() {
    const char* term = getenv("TERM");
    return term != nullptr && strncmp(term, "xterm", 5) == 0;
}

void terminal_restore_on_fatal_signal(void (*action)()) {
    g_last_action = action;
}

void terminal_restore_install() {
    g_have_termios = tcgetattr(STDIN_FILENO, &g_termios) == 0;
    if (g_installed) return;
    g_installed = true;
    for (int sig : kStopSignals) install(sig, on_stop_signal);
    for (int sig : kCrashSignals) install_crash(sig);
    install_fatal_signals();
    // Taken before curses starts, which then leaves SIGTSTP to the program:
    // back from a stop, curses would repaint only what it drew itself.
    struct sigaction tstp {};
    if (sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler == SIG_DFL)
        install(SIGTSTP, on_stop_request);
    // A write past the file-size limit then fails with EFBIG and is reported
    // like a full disk, instead of killing the program mid-save.
    signal(SIGXFSZ, SIG_IGN);
    g_previous_terminate = std::set_terminate(on_terminate);
    atexit(terminal_restore);
}

void terminal_restore_arm() {
    g_reset_len = 0;
    // What endwin would send: attributes off, keypad and mouse off, cursor
    // shown, the user's screen back.
    append_reset(tigetstr(const_cast<char*>("sgr0")));
    if (terminal_is_xterm()) append_reset("\033[?2026l");  // a frame cut short
    append_reset(tigetstr(const_cast<char*>("rmkx")));
    append_reset("\033[?1006;1000l");
    append_reset(tigetstr(const_cast<char*>("cnorm")));
    append_reset(tigetstr(const_cast<char*>("rmcup")));
    if (terminal_is_xterm()) append_reset(kMetaEscapeOff);
    g_active = 1;
}

void terminal_restore() {
    if (!g_active) return;
    g_active = 0;
    if (!isendwin()) {
        // The kit's own frames hide the cursor without curses knowing it.
        const char* cnorm = tigetstr(const_cast<char*>("cnorm"));
        if (cnorm != nullptr && cnorm != reinterpret_cast<const char*>(-1)) terminal_write(cnorm);
        endwin();
    }
    if (terminal_is_xterm()) terminal_write(kMetaEscapeOff);
    fflush(stdout);
    if (g_have_termios) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_termios);
}

void terminal_note_hangup() {
    g_signal = SIGHUP;
}

void terminal_note_interrupt() {
    g_signal = SIGINT;
}

bool terminal_stop_requested() {
    if (!g_stop) return false;
    g_stop = 0;
    return true;
}

void terminal_stop_now() {
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    install(SIGTSTP, on_stop_request);
}

void terminal_check_signals() {
    int sig = g_signal;
    if (sig == 0) return;
    terminal_restore();
    std::exit(128 + sig);
}
