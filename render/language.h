// The printer languages the renderer reads, chosen by name (a program's
// --model), by the printer definition that made the stream, or from the
// stream's first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexalo::render {

enum class Language {
    epson_9pin,      // Epson ESC/P, FX family: 1/72 and 1/216 inch
    epson_24pin,     // Epson ESC/P, LQ family: 1/60, 1/180 and 1/360 inch
    ibm_proprinter,  // IBM Proprinter II/XL
    okidata_epson,   // Okidata Microline in Epson mode: graphics byte 3 sent as 3 3
    hp_pcl,          // HP PCL: raster graphics, cursor moves, text
};

// The language's own name ("fx", "lq", "ibm", "oki", "pcl").
std::string language_name(Language language);
// A short description for usage texts.
std::string language_description(Language language);
// Every language, in the order of the enumeration.
std::vector<Language> all_languages();
// By its name or one of its other names (any case): "fx", "epson-fx",
// "escp9", "9pin"; "lq", "epson-lq", "escp24", "24pin"; "ibm", "proprinter";
// "oki", "okidata"; "pcl", "hp", "laserjet".
std::optional<Language> language_named(const std::string& name);
// The language of a printer definition by its name, as in the printer file.
std::optional<Language> language_of_printer(const std::string& printer_name);
// The printer definition names that language_of_printer knows.
std::vector<std::string> known_printers();
// Guessed from the stream's first bytes (a few KiB are plenty): the
// spacing and text commands each language's printers are sent.
Language detect_language(const std::uint8_t* bytes, std::size_t size);

}  // namespace vexalo::render
