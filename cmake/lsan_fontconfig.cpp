// Sanitizer builds only. fontconfig, which cairo's text setup starts, keeps
// its configuration in memory until the process ends, by design; without
// this LeakSanitizer reports it at every exit of a program or test that
// drew text. Leaks of our own are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
