/*
 * Packs bitmaps into records and appends them to a names file and one or two picture files. The
 * constructor opens the files and writes the header where the kind has one, each add() then
 * appends one name and its picture, so the nth name goes with the nth picture, and close() reports
 * the result. They share ok_, which once false stays false, so a caller may check it just once at
 * the end.
 */
#include "print/library_writer.h"

#include <algorithm>
#include <cstring>

std::vector<uint8_t> encode_name(std::string_view name) {
    std::vector<uint8_t> record(16, 0);
    // A name of 16 characters or more fills the record and leaves no terminating NUL.
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), 16));
    return record;
}

// Rows of row_bytes bytes, most significant bit leftmost.
static void pack_rows(const Bitmap& picture, int row_bytes, int rows, uint8_t* out) {
    // Bits are only ever set, so out must come zeroed; dots outside the picture read as clear. Dot
    // x = 10 sets 0x20 in byte 1 of its row.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < row_bytes * 8; ++x)
            if (picture.get(x, y))
                out[y * row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

std::vector<uint8_t> encode_ps_picture(const Bitmap& picture) {
    std::vector<uint8_t> record(572, 0);
    pack_rows(picture, 11, 52, record.data());
    return record;
}

std::vector<uint8_t> encode_shape(const Bitmap& picture) {
    const int width = std::min(picture.width, 255 * 8);
    const int rows = std::min(picture.height, 255);
    const int row_bytes = (width + 7) / 8;
    std::vector<uint8_t> record(4 + static_cast<size_t>(row_bytes) * rows + 1, 0);
    record[0] = static_cast<uint8_t>(row_bytes);
    record[1] = static_cast<uint8_t>(rows);
    // A width of 300 dots takes 38 bytes a row but is stored as 255; byte 3 keeps its initial 0.
    record[2] = static_cast<uint8_t>(std::min(width, 255));
    pack_rows(picture, row_bytes, rows, record.data() + 4);
    return record;
}

std::vector<uint8_t> encode_new_ps_header() {
    return {'V', 'E', 'X', 'A', 'L', 'O', ' ', 'N', 'P', 'S'};
}

static std::FILE* create(const std::string& host_dir, const std::string& base, const char* ext) {
    return std::fopen((host_dir + "/" + base + ext).c_str(), "wb");
}

LibraryWriter::LibraryWriter(const std::string& host_dir, const std::string& base, LibraryKind kind)
    : kind_(kind) {
    std::vector<const char*> picture_exts;
    const char* names_ext = ".PNM";
    switch (kind) {
        case LibraryKind::print_shop:
            names_ext = ".NAM", picture_exts = {".DAT"};
            break;
        case LibraryKind::new_print_shop:
            picture_exts = {".POG", ".PNG"};
            break;
        case LibraryKind::new_print_shop_pog:
            picture_exts = {".POG"};
            break;
        case LibraryKind::new_print_shop_png:
            picture_exts = {".PNG"};
            break;
        case LibraryKind::print_master:
            names_ext = ".SDR", picture_exts = {".SHP"};
            break;
    }
    names_ = create(host_dir, base, names_ext);
    ok_ = names_ != nullptr;
    for (const char* ext : picture_exts) {
        std::FILE* file = create(host_dir, base, ext);
        ok_ = ok_ && file;
        // A file that did not open is left out, so pictures_ holds no null while ok_ keeps the
        // failure.
        if (file) pictures_.push_back(file);
    }
    if (kind != LibraryKind::print_shop && kind != LibraryKind::print_master) {
        for (std::FILE* file : pictures_) write(file, encode_new_ps_header());
    }
}

LibraryWriter::~LibraryWriter() {
    close();
}

void LibraryWriter::write(std::FILE* file, const std::vector<uint8_t>& bytes) {
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ok_ = false;
}

void LibraryWriter::add(std::string_view name, const Bitmap& picture) {
    write(names_, encode_name(name));
    const std::vector<uint8_t> record =
        kind_ == LibraryKind::print_master ? encode_shape(picture) : encode_ps_picture(picture);
    for (std::FILE* file : pictures_) write(file, record);
}

bool LibraryWriter::close() {
    // Buffered bytes may be written out only in fclose, so its result counts too. Clearing the
    // handles lets the destructor call this again without closing twice.
    if (names_ && std::fclose(names_) != 0) ok_ = false;
    names_ = nullptr;
    for (std::FILE* file : pictures_)
        if (std::fclose(file) != 0) ok_ = false;
    pictures_.clear();
    return ok_;
}
