#include "print/output.h"

#include <algorithm>
#include <cstring>

#include "print/limits.h"
#include "printer/prn_channel.h"

namespace {

// The replacement of a graphics byte: the first translation entry for it.
const xlat_entry* translation_of(const printer_def& def, int entries, uint8_t byte) {
    for (int i = 0; i < entries; ++i)
        if (def.xlat[i].from == byte) return &def.xlat[i];
    return nullptr;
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
        prn_write(port_, bytes, n);
        return;
    }
    open_room();
    std::memcpy(out_, bytes, n);
    used_ = n;
}

void OutputRun::open_room() {
    send();
    out_ = reinterpret_cast<uint8_t*>(prn_reserve(port_, CAPACITY));
    in_queue_ = out_ != nullptr;
    if (!in_queue_) out_ = own_;
    room_ = CAPACITY;
}

void OutputRun::send() {
    if (in_queue_)
        prn_commit(port_, used_);
    else if (used_ > 0)
        prn_write(port_, out_, used_);
    out_ = nullptr;
    room_ = used_ = 0;
    in_queue_ = false;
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
    using bytes16 = uint8_t __attribute__((vector_size(16)));
    for (size_t i = 0; i < n; i += sizeof(bytes16)) {
        bytes16 v;
        std::memcpy(&v, out + i, sizeof v);
        const bytes16 control = reinterpret_cast<bytes16>((v < 0x20) | (v == 0x7F));
        v = (v & ~control) | (control & ' ');
        std::memcpy(out + i, &v, sizeof v);
    }
    used_ += n;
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
