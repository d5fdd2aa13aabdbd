// What the catalogue code sends into the job's sink: commands of the printer definition (bounded to
// their slot), plain text (never interpreted as a format) and graphics data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "print/catalog_job.h"
#include "printer/printer_def.h"

void send_command(const CatalogJob& job, const prn_command& cmd);
void send_text(const CatalogJob& job, const char* text);
void send_blanks(const CatalogJob& job, int n);
// A run of graphics data bytes, each through the translation table.
void send_data(const CatalogJob& job, const uint8_t* bytes, int n);

// The text trimmed of surrounding white space and padded with blanks on both
// sides to width (the odd blank goes behind), written to out, which holds
// CENTRED_MAX + 1 bytes, with its terminating zero; a text longer than
// CENTRED_MAX characters is cut there. Its length.
constexpr int CENTRED_MAX = 150;
size_t centre_text(char* out, const char* text, int width);

// The send_ functions' bytes gathered so that a graphics line costs the sink
// one call. Flushed at send(), when full and on destruction; the loops send
// before they poll. Built in the sink's own buffer where it allows (no
// second copy), so nothing else may write to the sink until send().
class OutputRun {
  public:
    explicit OutputRun(const CatalogJob& job)
        : def_(job.printer.def()), translated_(def_.xlat_count > 0), sink_(job.sink) {}
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;
    ~OutputRun() { send(); }

    // The whole slot is copied, a fixed size the compiler copies in a few
    // moves; only its command's bytes count.
    void command(const prn_command& cmd) {
        if (room_ - used_ < sizeof cmd.bytes) open_room();
        std::memcpy(out_ + used_, cmd.bytes, sizeof cmd.bytes);
        used_ += static_cast<size_t>(command_length(cmd));
    }
    void text(const char* text) { add(text, std::strlen(text)); }
    // The text as centre_text makes it, centred in the run itself, each
    // control byte (0 to 31, 127) that remains sent as a blank.
    void centred(const char* text, int width);
    // The same for a picture's name in a NAME_FIELD-byte field, readable
    // whole: it ends within 16 bytes, so one vector trims and centres it.
    static constexpr size_t NAME_FIELD = 17;
    void centred_name(const char (&name)[NAME_FIELD], int width);
    void blanks(int n) {
        if (n <= 0) return;
        if (static_cast<size_t>(n) > room_ - used_) return blanks_long(n);
        std::memset(out_ + used_, ' ', static_cast<size_t>(n));
        used_ += static_cast<size_t>(n);
    }
    void data(const uint8_t* bytes, int n) {
        if (translated_) return data_translated(bytes, n);
        if (n > 0) add(bytes, static_cast<size_t>(n));
    }
    // A slice of N graphics data bytes, N known where the slice is taken (a
    // pass of a cell, a dot row): copied in a few moves when nothing is
    // translated.
    template <size_t N>
    void data_slice(const uint8_t* bytes) {
        if (translated_ || room_ - used_ < N) return data(bytes, static_cast<int>(N));
        std::memcpy(out_ + used_, bytes, N);
        used_ += N;
    }
    // count slices of N graphics data bytes, slice i at source(i), one after
    // the other: a graphics line gathered from its cells in one go.
    template <size_t N, typename Source>
    void data_slices(int count, Source source) {
        const size_t n = N * static_cast<size_t>(count);
        if (translated_ || room_ - used_ < n) {
            for (int i = 0; i < count; ++i) data_slice<N>(source(i));
            return;
        }
        uint8_t* at = out_ + used_;
        for (int i = 0; i < count; ++i, at += N) std::memcpy(at, source(i), N);
        used_ += n;
    }
    void send();

  private:
    void add(const void* bytes, size_t n) {
        if (n > room_ - used_) return add_long(bytes, n);
        std::memcpy(out_ + used_, bytes, n);
        used_ += n;
    }
    // What does not fit: the run is sent first.
    void add_long(const void* bytes, size_t n);
    // Sends what the run holds and starts it anew with CAPACITY bytes of room.
    void open_room();
    // Blanks that do not fit, in pieces.
    void blanks_long(int n);
    // Each byte through the translation table.
    void data_translated(const uint8_t* bytes, int n);

    // A graphics line of seven cells, each byte translated to its longest
    // replacement, with its commands and margin fits.
    static constexpr size_t CAPACITY = 4096;
    // What centred() may write past the run: a whole text and its
    // terminating zero, rounded up to whole vectors of 16 bytes.
    static constexpr size_t CENTRED_ROOM = (CENTRED_MAX + 1 + 15) / 16 * 16;
    const printer_def& def_;
    bool translated_;  // the definition has a translation table
    ByteSink& sink_;
    uint8_t* out_ = own_;  // where the run is built: in the sink, or own_
    size_t room_ = 0;      // bytes out_ holds; none until the first byte comes
    size_t used_ = 0;
    uint8_t own_[CAPACITY];
};
