/*
 * Creates a names file and one or two pictures files, then appends each picture to all of them.
 * Each add() writes one name and one record per pictures file, so both keep the same order. A
 * failed create, write or close clears ok_ for good, so a caller may add everything and look once
 * at what close() returns.
 */
#include "print/library_writer.h"

namespace {

// The families whose pictures files a kind writes; they share a names file.
std::vector<const library_family*> families_of(LibraryKind kind) {
    switch (kind) {
        case LibraryKind::print_shop:
            return {&family_printshop};
        case LibraryKind::new_print_shop:
            return {&family_printshop_pog, &family_printshop_png};
        case LibraryKind::new_print_shop_pog:
            return {&family_printshop_pog};
        case LibraryKind::new_print_shop_png:
            return {&family_printshop_png};
        case LibraryKind::print_master:
            break;
    }
    return {&family_printmaster};
}

std::FILE* create(const std::string& host_dir, const std::string& base, const char* ext) {
    return std::fopen((host_dir + "/" + base + ext).c_str(), "wb");
}

}  // namespace

LibraryWriter::LibraryWriter(const std::string& host_dir, const std::string& base,
                             LibraryKind kind) {
    const std::vector<const library_family*> families = families_of(kind);
    family_ = families.front();
    names_ = create(host_dir, base, family_->names_ext);
    ok_ = names_ != nullptr;
    for (const library_family* family : families) {
        std::FILE* file = create(host_dir, base, family->pictures_ext);
        ok_ = ok_ && file;
        // A file that could not be created stays out of pictures_, so the loops over it meet no
        // null.
        if (!file) continue;
        pictures_.push_back(file);
        if (family->encode_header) write(file, family->encode_header());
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
    // Encoded once for all the pictures files, so families listed together in families_of must
    // share one record format.
    const std::vector<uint8_t> record = family_->encode_picture(picture);
    for (std::FILE* file : pictures_) write(file, record);
}

bool LibraryWriter::close() {
    if (names_ && std::fclose(names_) != 0) ok_ = false;
    // The destructor calls close() again, so the closed handle must be forgotten; a later add()
    // finds null and clears ok_.
    names_ = nullptr;
    for (std::FILE* file : pictures_)
        if (std::fclose(file) != 0) ok_ = false;
    pictures_.clear();
    return ok_;
}
