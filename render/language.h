// The printer languages the renderer reads, chosen by name (a program's
// --model), by the printer definition that made the stream, or from the
// stream's first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/diagnostics.h"
#include "render/interpreter.h"
#include "render/page_model.h"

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
// The reader of the language's streams, printing on the page model.
std::unique_ptr<Interpreter> make_interpreter(Language language, PageModel& page,
                                              Diagnostics& diagnostics);
// By its name or one of its other names (any case): "fx", "epson-fx",
// "escp9", "9pin"; "lq", "epson-lq", "escp24", "24pin"; "ibm", "proprinter";
// "oki", "okidata"; "pcl", "hp", "laserjet".
std::optional<Language> language_named(const std::string& name);
// The source of the shipped printer definitions; each section names its
// printer's language ("language lq").
extern const char* const kShippedPrinterSource;
// The language of a shipped printer definition by its name, as the source
// names it.
std::optional<Language> language_of_printer(const std::string& printer_name);
// The shipped printers that name a language, in the source's order.
std::vector<std::string> known_printers();
// A set of languages, one bit each (1 << the enumerator).
using LanguageSet = unsigned;
inline constexpr LanguageSet kEveryLanguage = 0x1F;
constexpr LanguageSet language_bit(Language language) {
    return 1u << static_cast<unsigned>(language);
}

// What the bytes from a possible start of a job show of its language: the
// set of languages they are consistent with (every one when they cannot
// tell), and whether that is settled (more bytes would not change it).
struct LanguageEvidence {
    LanguageSet shown = kEveryLanguage;
    bool settled = false;
    std::size_t job_from = 0;  // where the job that shows it begins, when not at once
    std::size_t read = 0;      // the bytes looked at
};
// The spacing and text commands each language's printers are sent, read up
// to the job's first graphics command or its first page's end. A command of
// another language than the ones seen so far starts a new job: the later
// one counts. With keep_looking, graphics commands do not settle a 9-pin
// stream yet, so that an Okidata's doubled bytes can show.
LanguageEvidence language_evidence(const std::uint8_t* bytes, std::size_t size, bool keep_looking);
// The language of the set a stream is read in when nothing else decides:
// Epson 9-pin before 24-pin, IBM, Okidata and PCL.
Language preferred_language(LanguageSet shown);
// Guessed from the stream's first bytes (a few KiB are plenty).
Language detect_language(const std::uint8_t* bytes, std::size_t size);

}  // namespace vexalo::render
