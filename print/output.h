// What the catalogue code sends, on the configured port through the printer
// output channel: commands of the printer definition (bounded to their slot),
// plain text (never interpreted as a format) and graphics data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "printer/printer_def.h"

void send_command(const prn_command& cmd);
void send_text(const char* text);
void send_blanks(int n);
void send_data_byte(uint8_t byte);
// A run of graphics data bytes, each through the translation table.
void send_data(const uint8_t* bytes, int n);

// Output gathered in memory and handed to the channel in one call: a whole
// graphics line with its commands costs the port one call, not one per byte.
// The bytes are those the send_ functions above would send, in the order
// added; they reach the channel at send(), when the run is full, and at the
// latest when it goes away. The printing loops send a run before they poll.
class OutputRun {
  public:
    OutputRun() = default;
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;
    ~OutputRun() { send(); }

    void command(const prn_command& cmd);
    void text(const char* text);
    void blanks(int n);
    void data(const uint8_t* bytes, int n);
    void send();

  private:
    void add(const void* bytes, size_t n) {
        if (n > CAPACITY - used_) return add_long(bytes, n);
        std::memcpy(bytes_ + used_, bytes, n);
        used_ += n;
    }
    // What does not fit: the run is sent first.
    void add_long(const void* bytes, size_t n);

    // A graphics line of seven cells, each byte translated to its longest
    // replacement, with its commands and margin fits.
    static constexpr size_t CAPACITY = 4096;
    uint8_t bytes_[CAPACITY];
    size_t used_ = 0;
};
