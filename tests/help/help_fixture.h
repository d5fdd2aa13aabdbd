// Small help files built in memory for the tests.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "help/help_file.h"

struct FixtureCategory {
    int number;
    std::string name;
    std::string text;     // the bytes at its offset
    int32_t offset = -2;  // -2: where the text lands; anything else is written as is
};

// Header, index (with its -1 end), then the texts in order.
inline std::string help_bytes(const std::vector<FixtureCategory>& cats,
                              const std::string& header = "*I\n") {
    std::string out = header;
    size_t at = header.size() + (cats.size() + 1) * sizeof(help_index_entry);
    std::vector<help_index_entry> index;
    for (const auto& c : cats) {
        help_index_entry e{};
        e.cat_number = static_cast<int16_t>(c.number);
        std::memcpy(e.cat_name, c.name.data(), std::min(c.name.size(), sizeof e.cat_name));
        e.text_offset = c.offset == -2 ? static_cast<int32_t>(at) : c.offset;
        at += c.text.size();
        out.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    help_index_entry end{};
    end.text_offset = -1;
    out.append(reinterpret_cast<const char*>(&end), sizeof end);
    for (const auto& c : cats) out += c.text;
    return out;
}

// A temporary file holding the bytes, closed with the object.
class MemoryFile {
  public:
    explicit MemoryFile(const std::string& bytes) : file_(std::tmpfile()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::rewind(file_);
    }
    ~MemoryFile() { std::fclose(file_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    FILE* get() const { return file_; }

  private:
    FILE* file_;
};
