// The library families, one descriptor each in one table: every tool, the
// menu and the collection scanner reach a family's files, reader and writer
// only through its descriptor.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_rec.h"
#include "print/new_printshop.h"
#include "print/printmaster.h"
#include "print/printshop.h"
#include "print/readers.h"

struct library_family {
    const char* kind;           // shown to the user; its catalog_title is printed in the header
    const char* word;           // its name on a command line: "printshop", "pog", ...
    const char* names_ext;      // ".SDR", ".NAM", ".PNM"
    const char* pictures_ext;   // ".SHP", ".DAT", ".POG", ".PNG"
    int header_bytes;           // skipped at the start of the pictures file
    int picture_bytes;          // every picture's record; 0: each shape gives its own size
    int picture_header_bytes;   // of a record's own header, which holds its geometry
    picture_geometry geometry;  // every picture's; zero: each shape gives its own
    row_reader reader;
    picture_reader read_picture;
    picture_encoder encode_picture;
    std::vector<uint8_t> (*encode_header)();  // null: the pictures file has none
    record_sizer record_bytes;
    // The family whose files these are when another's (NewsMaster's are
    // PrintMaster's); null for a family of its own files.
    const library_family* files_of;
    char (config_rec::*directory)[DIR_MAX + 1];

    bool shapes() const { return picture_bytes == 0; }
    bool own_files() const { return files_of == nullptr; }
    // The family whose files these are.
    const library_family& stored_as() const { return files_of ? *files_of : *this; }
};

constexpr int LIBRARY_FAMILY_COUNT = 5;
extern const library_family family_table[LIBRARY_FAMILY_COUNT];

extern const library_family& family_printshop;
extern const library_family& family_printshop_pog;  // New Print Shop "Original" style
extern const library_family& family_printshop_png;  // New Print Shop "New" style
extern const library_family& family_printmaster;
extern const library_family& family_newsmaster;

// The family of a command-line word, in any case; null for anything else.
const library_family* family_named(std::string_view word);
// "printshop, pog, png, printmaster or newsmaster", for messages.
const char* family_word_list();

// Identifies a file by its name. The family whose pictures file this is,
// else null; PrintMaster stands for NewsMaster, whose files are its own.
const library_family* family_of_pictures_file(std::string_view name);
// Whether it is the names file of some family.
bool is_names_file(std::string_view name);
// Whether the name ends with the extension, in any case (and is longer).
bool has_extension(std::string_view name, const char* ext);

// Reads past the family's pictures header; false when the file is shorter,
// *got the bytes that were there.
bool skip_pictures_header(const library_family& family, std::FILE* pictures, size_t* got = nullptr);
