/*
 * Assembles a PDF as a growing byte stream and remembers where each object went, so the closing
 * cross-reference stream can find them all. Small bodies gather in memory and go out together as a
 * compressed object stream, while streams and plain objects are written at once, and both paths
 * record an entry in the shared table. All bytes pass through one buffer that advances the running
 * offset. Numbers come from reserve() before an object is written, and finish() comes last, since
 * it flushes what waits and then writes the table.
 */
#include "render/pdf_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexalo::render {

namespace {

constexpr std::size_t kOutputChunk = 64 * 1024;
// Objects gathered before their stream goes out: enough for the dictionary
// words to repeat within it, few enough to keep memory flat.
constexpr int kObjectsPerStream = 200;
constexpr std::size_t kObjectBytesPerStream = 64 * 1024;

// The bytes a field of the cross-reference stream needs for value.
int bytes_for(std::uint64_t value) {
    // Zero still takes one byte; 255 gives 1 and 256 gives 2.
    int n = 1;
    while (value >>= 8) ++n;
    return n;
}

void put_big_endian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

PdfFile::PdfFile(Output out, Packing packing) : out_(std::move(out)), flate_(packing) {
    // PDF 1.5 is the first version with object and cross-reference streams. The comment's bytes
    // above 127 mark the file as binary.
    write("%PDF-1.5\n%\xB5\xED\xAE\xFB\n");
}

int PdfFile::reserve() {
    // The table starts with one free entry, so the first number handed out is 1 and 0 never names
    // a real object.
    entries_.emplace_back();
    return static_cast<int>(entries_.size() - 1);
}

PdfFile::Entry& PdfFile::entry(int number) {
    return entries_.at(static_cast<std::size_t>(number));
}

void PdfFile::object(int number, const std::string& body) {
    offsets_ += std::to_string(number) + " " + std::to_string(objects_.size()) + " ";
    objects_ += body;
    objects_ += '\n';
    // A zero in the second field means the object stream has no number yet; flush_objects() fills
    // it in.
    entry(number) = {2, 0, static_cast<std::uint16_t>(waiting_)};
    if (++waiting_ >= kObjectsPerStream || objects_.size() >= kObjectBytesPerStream)
        flush_objects();
}

// The waiting objects as one object stream; their entries learn its number.
void PdfFile::flush_objects() {
    if (waiting_ == 0) return;
    const int number = reserve();
    // Entries of earlier object streams hold a nonzero number already, so only the waiting ones
    // match.
    for (Entry& e : entries_)
        if (e.type == 2 && e.where == 0) e.where = static_cast<std::uint64_t>(number);
    const std::string entries = "/Type /ObjStm /N " + std::to_string(waiting_) + " /First " +
                                std::to_string(offsets_.size());
    flate_stream(number, entries, offsets_ + objects_);
    offsets_.clear();
    objects_.clear();
    waiting_ = 0;
}

void PdfFile::begin_object(int number) {
    // The offset must be taken before the header is written, as it points at the object's number.
    entry(number) = {1, offset_, 0};
    write(std::to_string(number) + " 0 obj\n");
}

void PdfFile::plain_object(int number, const std::string& body) {
    begin_object(number);
    write(body + "\nendobj\n");
}

void PdfFile::stream(int number, const std::string& entries, const std::uint8_t* data,
                     std::size_t n) {
    begin_object(number);
    write("<< " + entries + " /Length " + std::to_string(n) + " >>\nstream\n");
    write(data, n);
    write("\nendstream\nendobj\n");
}

void PdfFile::flate_stream(int number, const std::string& entries, const std::string& data) {
    std::vector<std::uint8_t> packed;
    // When compression fails the bytes go out as they are, without a /Filter.
    if (!flate_.compress(data.data(), data.size(), packed)) {
        stream(number, entries, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        return;
    }
    stream(number, entries + " /Filter /FlateDecode", packed.data(), packed.size());
}

bool PdfFile::finish(int root, int info) {
    flush_objects();
    const int xref = reserve();
    // Entered before the widths are worked out, so that the table's own offset, the largest, fits
    // its field. Nothing may be written between here and flate_stream().
    entry(xref) = {1, offset_, 0};
    std::uint64_t most = 0;
    for (const Entry& e : entries_) most = std::max(most, e.where);
    // One type byte, the offset and two index bytes: a largest value of 70000 needs 3, so a row is
    // 6.
    const int width = bytes_for(most), row = 1 + width + 2;
    // Each row as the difference from the row above (the PNG "up" filter):
    // offsets that grow slowly compress to almost nothing.
    std::string rows, previous(static_cast<std::size_t>(row), '\0');
    for (const Entry& e : entries_) {
        std::string r;
        r += static_cast<char>(e.type);
        put_big_endian(r, e.type == 0 ? 0 : e.where, width);
        // Entry 0 heads the free list, with generation 65535 by convention.
        put_big_endian(r, e.type == 0 && &e == &entries_[0] ? 0xFFFF : e.index, 2);
        rows += '\x02';
        for (int i = 0; i < row; ++i)
            rows += static_cast<char>(
                static_cast<unsigned char>(r[static_cast<std::size_t>(i)]) -
                static_cast<unsigned char>(previous[static_cast<std::size_t>(i)]));
        previous = r;
    }
    const std::string entries =
        "/Type /XRef /Size " + std::to_string(entries_.size()) + " /Root " + std::to_string(root) +
        " 0 R /Info " + std::to_string(info) + " 0 R /W [1 " + std::to_string(width) +
        " 2] /DecodeParms << /Predictor 12 /Columns " + std::to_string(row) + " >>";
    const std::uint64_t at = offset_;
    flate_stream(xref, entries, rows);
    write("startxref\n" + std::to_string(at) + "\n%%EOF\n");
    flush_output();
    return !failed_;
}

void PdfFile::write(const std::string& bytes) {
    write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void PdfFile::write(const std::uint8_t* bytes, std::size_t n) {
    // Counted even after a failure.
    offset_ += n;
    if (failed_) return;
    buffer_.append(reinterpret_cast<const char*>(bytes), n);
    if (buffer_.size() >= kOutputChunk) flush_output();
}

void PdfFile::flush_output() {
    if (!failed_ && !buffer_.empty() &&
        !out_(reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size()))
        failed_ = true;
    buffer_.clear();
}

std::string pdf_text_string(const std::string& utf8) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    auto unit = [&](unsigned u) {
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 << 6 | 0x29 = E9.
        unsigned c = extra == 0 ? b : b & (0x3Fu >> extra);
        std::size_t k = 1;
        for (; k <= static_cast<std::size_t>(extra) && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += k;
        // Beyond 16 bits a surrogate pair is needed: 1F600 becomes D83D DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out + ">";
}

std::string pdf_number(double value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    // Six decimals ensure a point that stops the zero stripping: 2.500000 becomes 2.5, and
    // 100.000000 becomes 100.
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative value rounds to -0.000000 and is stripped to -0.
    return s == "-0" ? "0" : s;
}

}  // namespace vexalo::render
