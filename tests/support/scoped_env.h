// Sets an environment variable for one scope and puts the old value back
// (or unsets it again) when the scope ends. Header-only, like the scratch
// folders, for the suites that do not link the test support library.
#pragma once

#include <stdlib.h>

#include <string>

class ScopedEnv {
  public:
    // value nullptr unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : ScopedEnv(name) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Leaves the value as it is, for the scope to change as it likes.
    explicit ScopedEnv(const char* name) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_, old_;
    bool had_ = false;
};
