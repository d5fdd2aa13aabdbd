// Between vexalo-catalog and its page renderer, a module of its own loaded
// only when the catalogues go to a PDF or PNG file, so that a plain
// catalogue never pays for loading the drawing libraries. Plain C across
// the boundary: each side has its own C++ runtime.
#pragma once

#include <stddef.h>

extern "C" {

struct vexalo_pages;

// Raised whenever the table below changes.
#define VEXALO_PAGES_VERSION 2

// The sheet, in the renderer's units (10800 an inch), and the PNG pages'
// resolution.
struct vexalo_pages_layout {
    long long width, height, left_margin, top_margin;
    int dpi;
};

struct vexalo_pages_api {
    int version;
    // Pages of the coming stream into output (FILE.pdf, or FILE.png for
    // FILE-001.png...) laid out as layout says; where the stream is
    // ambiguous, read in the named printer's language if the renderer knows
    // it. Null with the reason in error when the writer cannot start.
    vexalo_pages* (*open)(const char* output, const char* printer,
                          const vexalo_pages_layout* layout, char* error, size_t error_size);
    // The bytes fed from now on are the catalogue of this library: its first
    // page gets a bookmark of the title.
    void (*library)(vexalo_pages* pages, const char* title);
    void (*feed)(vexalo_pages* pages, const unsigned char* bytes, size_t n);
    // Completes the file, or with stopped nonzero leaves none (the PNG pages
    // written whole are kept); each message goes to say. Frees pages. 0 when
    // the pages are written, else nonzero.
    int (*finish)(vexalo_pages* pages, int stopped, void (*say)(const char* message));
};

// The module's one exported symbol.
const vexalo_pages_api* vexalo_pages_entry(void);
}
