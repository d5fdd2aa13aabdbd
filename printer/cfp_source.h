// The readable form of printer definitions, from which VEXALO.CFP is built
// and into which any VEXALO.CFP (or the printer of a VEXALO.CFG) is printed
// back. One section per printer:
//
//   printer "Epson FX 80/100+"
//       graphics_mode     column          # column, raster, or the word's value
//       dots_per_byte     8               # 1..8
//       dot_mask          128 64 32 16 8 4 2 1
//       pics_per_row      7               # 1..7
//       rows_per_page     8               # 1..32767
//       graphics_spacing  ESC "A" 8       # each command slot: up to 24 bytes
//       ...
//       end_of_job        DC2 ESC "P" ESC "2"
//       graphics_cmd[1]   ESC "L" 120 0   # starts a line of 1 picture
//       ...
//       xlat              3 = 3 3         # up to 5: a data byte and up to 4 sent instead
//       language          fx              # the printer language its streams are in
//
// Bytes are written as numbers (0..255, or 0x00..0xFF), as the names of
// control codes (NUL .. US, SP, DEL, with ESC, FF, SI, DC2 ...), or as
// quoted text ("A", "*b15W"; \" \\ and \xNN inside). Everything after # is
// a comment. A slot left out is empty; the six settings and the line-start
// commands for 1 to pics_per_row pictures are required. The language is kept
// in the source only (the record has no room for it): the renderer reads it
// from the shipped source, so it follows a printer's name wherever it goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printer/printer_def.h"
#include "printer/printer_file.h"

// Compiles source text; on failure false, with *error naming the file and
// the line ("printers.txt:12: pics_per_row 9 is outside 1..7").
bool cfp_parse(std::string_view text, const std::string& file_name,
               std::vector<printer_def>* printers, std::string* error);
// The same, with each printer's language word (empty where none is given).
bool cfp_parse(std::string_view text, const std::string& file_name,
               std::vector<printer_def>* printers, std::vector<std::string>* languages,
               std::string* error);

// One printer's section. Values out of the source's range (counts above
// their slot, words out of range) are printed as bounded, with a comment.
std::string cfp_format(const printer_def& def);

// VEXALO.CFP's bytes: "v", 3, then the records.
std::string cfp_image(const std::vector<printer_def>& printers);

// The printers of a VEXALO.CFP image (whole records, at most 40) or, with
// as_config, of a version 3 VEXALO.CFG. False with *error when it is
// neither; *note tells of ignored bytes.
bool cfp_read_image(const std::string& bytes, bool as_config, std::vector<printer_def>* printers,
                    std::string* error, std::string* note);
