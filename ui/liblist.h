// The library list of a family's directory: "(New Dir)" first, then the base
// names of the libraries whose pictures file and names file both exist, then
// a null entry; and the pick list's open functions that decorate its window.
#pragma once

constexpr int FILELIST_ENTRIES = 150;
constexpr int FILENAME_SLOT = 13;  // an 8.3 name and its NUL
constexpr int LIBRARIES_MAX = 148;
constexpr const char* NEW_DIR_ENTRY = "(New Dir)";

extern char filetable[FILELIST_ENTRIES][FILENAME_SLOT];
extern char* filelist[FILELIST_ENTRIES];

// Points every entry of filelist at its filetable slot and empties the slots.
void init_filelist();

// Fills list (entries pointing at filetable slots) for the directory text.
void get_library_list(const char* directory, char** list, const char* names_ext,
                      const char* pictures_ext);

void prepick_libs(const char* directory);
void prepick_nmlibs();
void prepick_pmlibs();
void prepick_pslibs();
