/*
 * Builds the list of libraries in a directory and decorates the window it is picked from.
 * init_filelist must run before each fill, because get_library_list ends the list by overwriting a
 * slot pointer with null.
 */
#include "ui/liblist.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/dos_names.h"
#include "config/config_rec.h"
#include "kit/window.h"
#include "ui/prompts.h"

char filetable[FILELIST_ENTRIES][FILENAME_SLOT];
char* filelist[FILELIST_ENTRIES];

void init_filelist() {
    for (int i = 0; i < FILELIST_ENTRIES; ++i) {
        filetable[i][0] = '\0';
        filelist[i] = filetable[i];
    }
}

// Copies text into a list entry, cut to the slot.
static void copy_entry(char* entry, const char* text) {
    std::snprintf(entry, FILENAME_SLOT, "%s", text);
}

static void strip_first(char* name, const char* ext) {
    char* at = std::strstr(name, ext);
    // The moved length includes the NUL. An empty ext would match at the start, so it is left out.
    if (at && *ext) std::memmove(at, at + std::strlen(ext), std::strlen(at + std::strlen(ext)) + 1);
}

void get_library_list(const char* directory, char** list, const char* names_ext,
                      const char* pictures_ext) {
    const std::vector<std::string> found =
        dos_find_files(std::string(directory) + "*" + pictures_ext);
    copy_entry(list[0], NEW_DIR_ENTRY);
    int i = 1;
    // Entries 1 to 148 at most are filled, so the null lands at index 149, the last one.
    for (size_t f = 0; f < found.size() && i < LIBRARIES_MAX + 1; ++f, ++i) {
        copy_entry(list[i], found[f].c_str());
        strip_first(list[i], pictures_ext);
    }
    list[i] = nullptr;
    int w = 1;
    // Closes the gaps left by libraries without a names file: if entry 2 of 3 lacks one, the text
    // of entry 3 moves into slot 2 and the null goes to index 3. Texts move, not pointers.
    for (int r = 1; list[r]; ++r) {
        if (!dos_file_exists(std::string(directory) + list[r] + names_ext)) continue;
        if (w < r) std::memcpy(list[w], list[r], FILENAME_SLOT);
        ++w;
    }
    list[w] = nullptr;
}

void prepick_libs(const char* directory) {
    // A directory field of the configuration need not hold its terminator.
    const std::string text(directory, strnlen(directory, DIR_MAX));
    std::string title = "[ Select Library";
    if (!text.empty()) title += " From " + text;
    title += " ]";
    const int attr = normal_attr(vexalo_cfg.menu_color);
    add_shadow();
    wtitle(title.c_str(), TCENTER, attr);
    wmessage(" [Enter]=Select ", BBOTTOM, 2, attr);
    wmessage(" [Arrows]=Move To Library ", BBOTTOM, 21, attr);
    wmessage(" [Esc]=Cancel ", BBOTTOM, 52, attr);
}

void prepick_nmlibs() {
    prepick_libs(vexalo_cfg.newsmaster_dir);
}
void prepick_pmlibs() {
    prepick_libs(vexalo_cfg.printmaster_dir);
}
void prepick_pslibs() {
    prepick_libs(vexalo_cfg.printshop_dir);
}
