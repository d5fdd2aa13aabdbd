#include "print/output.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "print/limits.h"

namespace {

// The replacement of a graphics byte: the first translation entry for it.
const xlat_entry* translation_of(const printer_def& def, int entries, uint8_t byte) {
    for (int i = 0; i < entries; ++i)
        if (def.xlat[i].from == byte) return &def.xlat[i];
    return nullptr;
}

using bytes16 = uint8_t __attribute__((vector_size(16)));

// The lanes of a mask vector (each 0 or 255), one bit each.
unsigned lane_bits(bytes16 mask) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
    unsigned bits = 0;
    for (int i = 0; i < 16; ++i) bits |= (mask[i] & 1u) << i;
    return bits;
#endif
}

// The lanes of v, its control bytes (0 to 31, 127) and the lanes of also
// made blanks.
bytes16 blank_controls(bytes16 v, bytes16 also = bytes16{}) {
    const bytes16 blanked = reinterpret_cast<bytes16>((v < 0x20) | (v == 0x7F)) | also;
    return (v & ~blanked) | (blanked & ' ');
}

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

size_t centre_text(char* out, const char* text, int width) {
    size_t begin = 0, end = std::strlen(text);
    while (begin < end && is_white(text[begin])) ++begin;
    while (end > begin && is_white(text[end - 1])) --end;
    size_t len = std::min<size_t>(end - begin, CENTRED_MAX);
    const size_t target = static_cast<size_t>(std::clamp(width, 0, CENTRED_MAX));
    const size_t front = len < target ? (target - len) / 2 : 0;
    // Blanks over the whole buffer, a fixed size set in a few moves, then
    // the text among them.
    std::memset(out, ' ', CENTRED_MAX);
    std::memcpy(out + front, text + begin, len);
    len = std::max(len + front, target);
    out[len] = '\0';
    return len;
}

void OutputRun::add_long(const void* bytes, size_t n) {
    if (n > CAPACITY) {
        send();
        sink_.write(bytes, n);
        return;
    }
    open_room();
    std::memcpy(out_, bytes, n);
    used_ = n;
}

void OutputRun::open_room() {
    send();
    uint8_t* queued = reinterpret_cast<uint8_t*>(sink_.reserve(CAPACITY));
    out_ = queued ? queued : own_;
    room_ = CAPACITY;
}

// Room in the queue is handed back even when nothing was added to it.
void OutputRun::send() {
    if (out_ != own_)
        sink_.commit(used_);
    else if (used_ > 0)
        sink_.write(out_, used_);
    out_ = own_;
    room_ = used_ = 0;
}

// Texts from library files (picture names, folder names) reach the printer
// only as text: a control byte left after the trimming would be obeyed as a
// command (ESC @ resets, a form feed breaks the page, ESC K swallows what
// follows as graphics), so it goes as a blank. The centring is kept.
// The bytes are looked at 16 at a time, up to the run's spare room for it.
void OutputRun::centred(const char* text, int width) {
    if (room_ - used_ < CENTRED_ROOM) open_room();
    uint8_t* out = out_ + used_;
    const size_t n = centre_text(reinterpret_cast<char*>(out), text, width);
    for (size_t i = 0; i < n; i += sizeof(bytes16)) {
        bytes16 v;
        std::memcpy(&v, out + i, sizeof v);
        v = blank_controls(v);
        std::memcpy(out + i, &v, sizeof v);
    }
    used_ += n;
}

void OutputRun::centred_name(const char (&name)[NAME_FIELD], int width) {
    constexpr int LANES = 16;
    bytes16 v;
    std::memcpy(&v, name, sizeof v);
    const unsigned ends = lane_bits(v == 0);
    // A text not ended in its field, or with more leading blanks than the
    // centring leaves room for, takes the general way.
    if ((ends == 0 && name[LANES] != 0) || width < 0 || width > 2 * LANES)
        return centred(name, width);
    // The lanes before its end: all 16 when it ends with the field.
    const unsigned text = ends ? (ends & (0u - ends)) - 1 : 0xFFFFu;
    const bytes16 white = (v == ' ') | ((v >= '\t') & (v <= '\r'));
    const unsigned solid = text & ~lane_bits(white);
    const int begin = solid ? __builtin_ctz(solid) : 0;
    const int end = solid ? 32 - __builtin_clz(solid) : 0;
    const int len = end - begin;
    const int front = len < width ? (width - len) / 2 : 0;
    if (begin > front) return centred(name, width);
    if (room_ - used_ < CENTRED_ROOM) open_room();
    // Blanks over the width, then the text's lanes (the others blanked,
    // control bytes too) written so that lane begin lands at front.
    const bytes16 blank = bytes16{} + ' ';
    const bytes16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    v = blank_controls(v,
                       (lane < static_cast<uint8_t>(begin)) | (lane >= static_cast<uint8_t>(end)));
    uint8_t* out = out_ + used_;
    std::memcpy(out, &blank, sizeof blank);
    std::memcpy(out + LANES, &blank, sizeof blank);
    std::memcpy(out + front - begin, &v, sizeof v);
    used_ += static_cast<size_t>(std::max(len + front, width));
}

void OutputRun::blanks_long(int n) {
    static const char blanks[] = "                                ";
    constexpr int run = sizeof blanks - 1;
    for (int done = 0; done < n; done += run)
        add(blanks, static_cast<size_t>(std::min(run, n - done)));
}

// Bytes without a translation are added in runs between the translated ones.
void OutputRun::data_translated(const uint8_t* bytes, int n) {
    const printer_def& def = def_;
    const int entries = def.xlat_count;
    int plain_from = 0;
    for (int i = 0; i < n && entries > 0; ++i) {
        const xlat_entry* entry = translation_of(def, entries, bytes[i]);
        if (!entry) continue;
        add(bytes + plain_from, static_cast<size_t>(i - plain_from));
        add(entry->to + 1, static_cast<size_t>(pas_send_count(entry->to[0], XLAT_TO_MAX)));
        plain_from = i + 1;
    }
    if (n > plain_from) add(bytes + plain_from, static_cast<size_t>(n - plain_from));
}

void send_command(const CatalogJob& job, const prn_command& cmd) {
    OutputRun run(job);
    run.command(cmd);
}

void send_text(const CatalogJob& job, const char* text) {
    OutputRun run(job);
    run.text(text);
}

void send_blanks(const CatalogJob& job, int n) {
    OutputRun run(job);
    run.blanks(n);
}

void send_data(const CatalogJob& job, const uint8_t* bytes, int n) {
    OutputRun run(job);
    run.data(bytes, n);
}
