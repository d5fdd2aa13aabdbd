/*
 * Writes one names file and one or two pictures files in step: add appends a name record, then the
 * same encoded picture to each pictures file that opened. Once construction is over nothing sets
 * ok_ back to true, so the result of close covers creation, headers, records and the last flush.
 */
#include "library/library_writer.h"

namespace {

std::FILE* create(const std::string& host_dir, const std::string& base, const char* ext) {
    return std::fopen((host_dir + "/" + base + ext).c_str(), "wb");
}

}  // namespace

LibraryWriter::LibraryWriter(const std::string& host_dir, const std::string& base,
                             WrittenFamilies families)
    : family_(families.first) {
    names_ = create(host_dir, base, family_->names_ext);
    ok_ = names_ != nullptr;
    for (const library_family* family : {families.first, families.second}) {
        if (!family) continue;
        std::FILE* file = create(host_dir, base, family->pictures_ext);
        ok_ = ok_ && file;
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
    // Encoded once, by the first family, so a second family must use the same record layout.
    const std::vector<uint8_t> record = family_->encode_picture(picture);
    for (std::FILE* file : pictures_) write(file, record);
}

bool LibraryWriter::close() {
    // fclose flushes buffered bytes, so a full disk may show only here. Clearing the handles lets
    // the destructor call close again.
    if (names_ && std::fclose(names_) != 0) ok_ = false;
    names_ = nullptr;
    for (std::FILE* file : pictures_)
        if (std::fclose(file) != 0) ok_ = false;
    pictures_.clear();
    return ok_;
}
