// The objects of one PDF document written one after another: streams go out
// as they come, the small objects wait in an object stream that is
// compressed and written once it holds enough of them, and the
// cross-reference table is a stream of its own, so that the many little
// dictionaries of a document cost what they hold compressed. Bytes leave in
// large writes; memory stays the table of offsets, a few bytes an object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/pdf_flate.h"

namespace vexalo::render {

class PdfFile {
  public:
    // Receives the document's bytes in order; false when they could not be
    // written, after which nothing more is written.
    using Output = std::function<bool(const unsigned char* bytes, std::size_t n)>;

    explicit PdfFile(Output out, Packing packing = Packing::quick);

    // A number for an object written later.
    int reserve();
    // A dictionary, array or other object that is not a stream.
    void object(int number, const std::string& body);
    // The same written as it is, outside any object stream, where a reader
    // of the file's bytes finds it.
    void plain_object(int number, const std::string& body);
    // A stream of bytes already encoded; entries are its dictionary's
    // (/Filter among them), without /Length.
    void stream(int number, const std::string& entries, const std::uint8_t* data, std::size_t n);
    // The same, compressed here.
    void flate_stream(int number, const std::string& entries, const std::string& data);

    // Writes the objects still waiting, the cross-reference stream and the
    // trailer naming the catalogue and the information dictionary; false
    // when a write failed.
    bool finish(int root, int info);
    bool failed() const { return failed_; }

  private:
    struct Entry {
        std::uint8_t type = 0;    // 0 free, 1 at an offset, 2 in an object stream
        std::uint64_t where = 0;  // offset, or the object stream's number
        std::uint16_t index = 0;  // the place within the object stream
    };

    Entry& entry(int number);
    void write(const std::string& bytes);
    void write(const std::uint8_t* bytes, std::size_t n);
    void begin_object(int number);
    void flush_objects();
    void flush_output();

    Output out_;
    Flate flate_;
    std::vector<Entry> entries_{1};
    std::uint64_t offset_ = 0;
    std::string buffer_;
    // The object stream being filled: each object's number and offset in
    // objects_, and their bodies.
    std::string offsets_, objects_;
    int waiting_ = 0;
    bool failed_ = false;
};

// A PDF string of UTF-8 text as UTF-16 with its byte-order mark, in hex.
std::string pdf_text_string(const std::string& utf8);

// A number as PDF writes it: at most six decimals, no trailing zeros.
std::string pdf_number(double value);

}  // namespace vexalo::render
