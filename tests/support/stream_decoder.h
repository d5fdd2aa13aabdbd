// Reads a printer byte stream back the way a printer would, knowing only the
// printer definition that produced it: the commands it recognises, the text
// lines it prints and the dots of every graphics line, assembled into pages,
// picture rows and captions. Tests compare what comes out with the pictures
// and names that went in, without restating how the stream was made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/bitmap.h"
#include "printer/printer_def.h"

struct StreamToken {
    enum Kind { command, text_run, graphics } kind = text_run;
    std::string name;           // command: its slot name ("form_feed", "graphics_cmd[3]"...)
    std::string text;           // text: the bytes
    int pictures = 0;           // graphics: the n of graphics_cmd[n]
    std::vector<uint8_t> data;  // graphics: the data bytes, translations undone
    size_t sent = 0;            // graphics: the bytes the stream carried for them
    // graphics: the data bytes the line-start command itself announces to the
    // printer (ESC K/L/Y/Z/* nL nH columns, PCL ESC *b#W bytes), -1 when it
    // is no bit-image command the decoder knows.
    long declared = -1;
    // graphics: data bytes that no translation, or more than one reading of
    // the table, explains.
    int unclear = 0;
};

// Splits the stream into commands of the definition (the longest match wins),
// graphics lines (graphics_cmd[n] and its 120 x n or 15 x n data bytes) and
// runs of text. Data bytes are read as the translation table sent them: a
// byte that is the from of an entry only ever appears as that entry's
// replacement, so each data byte is read back as the one unit (a plain byte
// or a replacement) that explains it. A translation into nothing cannot be
// seen in the stream and is not undone.
std::vector<StreamToken> tokenize_stream(const printer_def& def, const std::vector<uint8_t>& bytes);

// The data bytes the bit-image command starting at bytes[at] announces, and
// in *header the length of the command before its data; -1 when no such
// command starts there.
long bit_image_units(const uint8_t* bytes, size_t n, size_t at, size_t* header);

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
    // What a real printer would misread: a graphics line whose command
    // announces another number of data bytes than the line carries (or no
    // number the decoder knows), data bytes the translation table leaves
    // unclear, and a command slot whose bit image reaches beyond the slot.
    // Empty when the stream frames every byte as it was meant.
    std::vector<std::string> framing_faults(const printer_def& def) const;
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
