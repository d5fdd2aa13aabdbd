// What the printing tests set up: a temporary directory that goes away with
// the test, the built-in printer in the configuration, and LPT1 pointed at a
// file of that directory whose bytes the test reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

class TempDir {
  public:
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes into a file of the directory.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;

  private:
    ScratchFolder folder_;
    std::string path_ = folder_.path().string();
};

// The default configuration (built-in Epson printer, LPT1) and LPT1's target
// set to a file of the directory; the previous target comes back afterwards.
class PrinterCapture {
  public:
    explicit PrinterCapture(const TempDir& dir);
    PrinterCapture(const PrinterCapture&) = delete;
    PrinterCapture& operator=(const PrinterCapture&) = delete;
    // What LPT1 received so far (from finished printing operations).
    std::vector<uint8_t> bytes() const;
    void clear() const;

  private:
    std::string target_;
    ScopedEnv lpt1_{"VEXALO_LPT1", target_.c_str()};
};

// The default configuration (built-in Epson printer, LPT1) for a test that
// prints into memory.
struct DefaultConfig {
    DefaultConfig();
};

// Concatenation helper for expected byte strings.
std::vector<uint8_t> bytes_of(const std::string& text);
