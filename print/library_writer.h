// Writes libraries of every family from bitmaps, through the families'
// descriptors (the demo libraries, the benchmark's and the tests' fixtures).
// Pictures are appended one at a time, so memory stays flat.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "print/bitmap.h"
#include "print/families.h"

enum class LibraryKind {
    print_shop,          // .NAM and .DAT
    new_print_shop,      // .PNM with .POG and .PNG (both styles, same pictures)
    new_print_shop_pog,  // .PNM with .POG only
    new_print_shop_png,  // .PNM with .PNG only
    print_master,        // .SDR and .SHP (PrintMaster and NewsMaster)
};

class LibraryWriter {
  public:
    // Creates the files base (an upper-case 8.3 base name) plus the kind's
    // extensions in the host directory.
    LibraryWriter(const std::string& host_dir, const std::string& base, LibraryKind kind);
    ~LibraryWriter();
    LibraryWriter(const LibraryWriter&) = delete;
    LibraryWriter& operator=(const LibraryWriter&) = delete;

    bool ok() const { return ok_; }
    void add(std::string_view name, const Bitmap& picture);
    // Closes the files; false when any write failed.
    bool close();

  private:
    void write(std::FILE* file, const std::vector<uint8_t>& bytes);

    const library_family* family_;  // the first style: its names, its encoder
    std::FILE* names_ = nullptr;
    std::vector<std::FILE*> pictures_;
    bool ok_ = true;
};
