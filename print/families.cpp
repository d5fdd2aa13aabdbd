/*
 * Holds the descriptor table and the lookups that turn a command-line word or a file name into an
 * answer from it. They go through the rows in order, ignoring case, and stop at the first match.
 * The order of the rows matters: the references below and NewsMaster's files_of pick them by
 * index.
 */
#include "print/families.h"

#include <strings.h>

#include <cstring>

const library_family family_table[LIBRARY_FAMILY_COUNT] = {
    {"Print Shop(tm)", "printshop", ".NAM", ".DAT", 0, PS_PICTURE_BYTES, 0, PS_GEOMETRY,
     getpixrowps, read_ps_picture, encode_ps_picture, nullptr, ps_record_bytes, nullptr,
     &config_rec::printshop_dir},
    {"New Print Shop(tm) \"Original\" Style", "pog", ".PNM", ".POG", NEW_PS_HEADER_BYTES,
     PS_PICTURE_BYTES, 0, PS_GEOMETRY, getpixrowps, read_ps_picture, encode_ps_picture,
     encode_new_ps_header, ps_record_bytes, nullptr, &config_rec::printshop_dir},
    {"New Print Shop(tm) \"New\" Style", "png", ".PNM", ".PNG", NEW_PS_HEADER_BYTES,
     PS_PICTURE_BYTES, 0, PS_GEOMETRY, getpixrowps, read_ps_picture, encode_ps_picture,
     encode_new_ps_header, ps_record_bytes, nullptr, &config_rec::printshop_dir},
    {"PrintMaster(tm)", "printmaster", ".SDR", ".SHP", 0, 0, SHAPE_HEADER_BYTES, picture_geometry(),
     getpixrownm, read_nm_shape, encode_shape, nullptr, shape_record_bytes, nullptr,
     &config_rec::printmaster_dir},
    {"NewsMaster(tm)", "newsmaster", ".SDR", ".SHP", 0, 0, SHAPE_HEADER_BYTES, picture_geometry(),
     getpixrownm, read_nm_shape, encode_shape, nullptr, shape_record_bytes, &family_table[3],
     &config_rec::newsmaster_dir},
};

const library_family& family_printshop = family_table[0];
const library_family& family_printshop_pog = family_table[1];
const library_family& family_printshop_png = family_table[2];
const library_family& family_printmaster = family_table[3];
const library_family& family_newsmaster = family_table[4];

namespace {

// Joins the words in table order: nothing before the first, " or " before the last, ", " before
// the others.
std::string make_word_list() {
    std::string list;
    for (int i = 0; i < LIBRARY_FAMILY_COUNT; ++i) {
        if (i > 0) list += i + 1 == LIBRARY_FAMILY_COUNT ? " or " : ", ";
        list += family_table[i].word;
    }
    return list;
}

}  // namespace

const library_family* family_named(std::string_view word) {
    // The lengths must agree first: strncasecmp over word.size() characters alone would take
    // "print" for "printshop".
    for (const library_family& family : family_table)
        if (word.size() == std::strlen(family.word) &&
            strncasecmp(word.data(), family.word, word.size()) == 0)
            return &family;
    return nullptr;
}

const char* family_word_list() {
    // Built on the first call and kept, so the returned pointer stays valid after the call.
    static const std::string list = make_word_list();
    return list.c_str();
}

bool has_extension(std::string_view name, const char* ext) {
    const size_t n = std::strlen(ext);
    // "BIRDS.SHP" with ".SHP" compares its last four characters; ".SHP" alone fails, as no library
    // name would be left.
    return name.size() > n && strncasecmp(name.data() + name.size() - n, ext, n) == 0;
}

const library_family* family_of_pictures_file(std::string_view name) {
    for (const library_family& family : family_table)
        if (family.own_files() && has_extension(name, family.pictures_ext)) return &family;
    return nullptr;
}

bool is_names_file(std::string_view name) {
    for (const library_family& family : family_table)
        if (has_extension(name, family.names_ext)) return true;
    return false;
}

bool skip_pictures_header(const library_family& family, std::FILE* pictures, size_t* got) {
    uint8_t header[NEW_PS_HEADER_BYTES];
    // The cap keeps fread inside the buffer. A family without a header gives n = 0: nothing is
    // read, and 0 == 0 reports success.
    const size_t n = static_cast<size_t>(std::min(family.header_bytes, NEW_PS_HEADER_BYTES));
    const size_t read = n ? std::fread(header, 1, n, pictures) : 0;
    if (got) *got = read;
    return read == n;
}
