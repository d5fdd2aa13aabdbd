// Writes graphics libraries of every family from bitmaps: the demo libraries,
// the benchmark's library and the tests' fixtures are made with it. Pictures
// are appended one at a time, so a library of any size is written without
// holding it in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A picture as dots: row-major, non-zero = a dot to print.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), dots(static_cast<size_t>(w) * h, 0) {}
    int width = 0, height = 0;
    std::vector<uint8_t> dots;
    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               dots[static_cast<size_t>(y) * width + x];
    }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            dots[static_cast<size_t>(y) * width + x] = on;
    }
};

// The 16-byte name record: the name cut to 16 characters, NUL-padded.
std::vector<uint8_t> encode_name(std::string_view name);
// The 572-byte Print Shop picture: the bitmap's top-left 88 x 52 dots.
std::vector<uint8_t> encode_ps_picture(const Bitmap& picture);
// A PrintMaster/NewsMaster shape record: header (bytes per row, rows, width,
// 0), the rows, and the trailing byte. Sizes above 255 are cut to 255 (rows)
// and 2040 dots (width, whose byte then says 255).
std::vector<uint8_t> encode_shape(const Bitmap& picture);

// The 10-byte header of a New Print Shop pictures file, which nothing reads.
std::vector<uint8_t> encode_new_ps_header();

enum class LibraryKind {
    print_shop,          // .NAM and .DAT
    new_print_shop,      // .PNM with .POG and .PNG (both styles, same pictures)
    new_print_shop_pog,  // .PNM with .POG only
    new_print_shop_png,  // .PNM with .PNG only
    print_master,        // .SDR and .SHP (PrintMaster and NewsMaster)
};

class LibraryWriter {
  public:
    // Creates the library's files in the host directory, named base (an
    // upper-case 8.3 base name) with the kind's extensions.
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

    LibraryKind kind_;
    std::FILE* names_ = nullptr;
    std::vector<std::FILE*> pictures_;
    bool ok_ = true;
};
