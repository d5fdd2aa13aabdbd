// Reads a printer byte stream back the way a printer would, knowing only the
// printer definition that produced it: the commands it recognises, the text
// lines it prints and the dots of every graphics line, assembled into pages,
// picture rows and captions. Tests compare what comes out with the pictures
// and names that went in, without restating how the stream was made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/library_writer.h"
#include "printer/printer_def.h"

struct StreamToken {
    enum Kind { command, text_run, graphics } kind = text_run;
    std::string name;           // command: its slot name ("form_feed", "graphics_cmd[3]"...)
    std::string text;           // text: the bytes
    int pictures = 0;           // graphics: the n of graphics_cmd[n]
    std::vector<uint8_t> data;  // graphics: the data bytes
};

// Splits the stream into commands of the definition (the longest match wins),
// graphics lines (graphics_cmd[n] and its 120 x n or 15 x n data bytes) and
// runs of text. Data bytes are taken as sent (no translation undone).
std::vector<StreamToken> tokenize_stream(const printer_def& def, const std::vector<uint8_t>& bytes);

struct PrintedRow {
    int pictures = 0;
    std::vector<Bitmap> cells;          // 120 x 64 dots each
    std::vector<std::string> captions;  // 17 characters each, as printed
    int graphics_lines = 0;
};

struct PrintedPage {
    std::vector<std::string> text_lines;  // every text line outside the picture rows, as printed
    std::vector<PrintedRow> rows;
    bool form_feed = false;  // the page ended with a form feed
};

struct Printout {
    std::vector<StreamToken> tokens;
    std::vector<PrintedPage> pages;
    // The command names of the stream's last tokens, in order (for the end of
    // a catalogue: "form_feed", "text_spacing", "graphics_cmd[0]").
    std::vector<std::string> last_commands(size_t n) const;
};

Printout decode_stream(const printer_def& def, const std::vector<uint8_t>& bytes);

// A text line without its surrounding blanks.
std::string trimmed(const std::string& line);
// The non-blank text lines of a page, trimmed.
std::vector<std::string> page_text(const PrintedPage& page);
// The bitmap as a picture placed in a cell of 120 x 64 at the given margins,
// clipped to the cell: what a printed cell must show.
Bitmap expected_cell(const Bitmap& picture, int row_bits, int left, int top);
// Reads a whole file's bytes ("" when missing).
std::vector<uint8_t> read_file_bytes(const std::string& path);
