// Writes libraries of every family from bitmaps, through the families'
// descriptors: the demo libraries, the benchmarks' and the tests' fixtures.
// Pictures are appended one at a time, so memory stays flat.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "print/bitmap.h"
#include "print/families.h"

// The families a writer makes pictures files of, sharing one names file:
// one family, or both New Print Shop styles.
struct WrittenFamilies {
    // Implicit, so that a family is written by naming it.
    constexpr WrittenFamilies(const library_family& family) : first(&family) {}
    constexpr WrittenFamilies(const library_family& one, const library_family& other)
        : first(&one), second(&other) {}
    bool shapes() const { return first->shapes(); }
    const library_family* first;
    const library_family* second = nullptr;
};

// .PNM with both .POG and .PNG, the same pictures in each.
// (By place in the table: the references are not constants elsewhere.)
inline constexpr WrittenFamilies new_print_shop_styles{family_table[1], family_table[2]};

class LibraryWriter {
  public:
    // Creates the files base (an upper-case 8.3 base name) plus the
    // families' extensions in the host directory.
    LibraryWriter(const std::string& host_dir, const std::string& base, WrittenFamilies families);
    ~LibraryWriter();
    LibraryWriter(const LibraryWriter&) = delete;
    LibraryWriter& operator=(const LibraryWriter&) = delete;

    bool ok() const { return ok_; }
    void add(std::string_view name, const Bitmap& picture);
    // Closes the files; false when any write failed.
    bool close();

  private:
    void write(std::FILE* file, const std::vector<uint8_t>& bytes);

    const library_family* family_;  // the first: its names, its encoder
    std::FILE* names_ = nullptr;
    std::vector<std::FILE*> pictures_;
    bool ok_ = true;
};
