#include "render/language.h"

#include <cctype>

namespace vexalo::render {

namespace {

struct Named {
    const char* name;
    Language language;
};

const Named kNames[] = {
    {"fx", Language::epson_9pin},      {"epson-fx", Language::epson_9pin},
    {"escp9", Language::epson_9pin},   {"9pin", Language::epson_9pin},
    {"lq", Language::epson_24pin},     {"epson-lq", Language::epson_24pin},
    {"escp24", Language::epson_24pin}, {"24pin", Language::epson_24pin},
    {"ibm", Language::ibm_proprinter}, {"proprinter", Language::ibm_proprinter},
    {"oki", Language::okidata_epson},  {"okidata", Language::okidata_epson},
    {"pcl", Language::hp_pcl},         {"hp", Language::hp_pcl},
    {"laserjet", Language::hp_pcl},
};

const Named kPrinters[] = {
    {"Epson FX 80/100+", Language::epson_9pin},
    {"Epson LX-800/LX-810", Language::epson_9pin},
    {"Epson MX-80/MX-100 (Graftrax)", Language::epson_9pin},
    {"Star NX-10/NL-10 (Epson mode)", Language::epson_9pin},
    {"Epson LQ-500/850/1050 (24-pin)", Language::epson_24pin},
    {"Panasonic KX-P1124 (Epson)", Language::epson_24pin},
    {"IBM Proprinter II/XL", Language::ibm_proprinter},
    {"Okidata Microline (Epson)", Language::okidata_epson},
    {"HP LaserJet/DeskJet (PCL)", Language::hp_pcl},
};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string language_name(Language language) {
    switch (language) {
        case Language::epson_9pin:
            return "fx";
        case Language::epson_24pin:
            return "lq";
        case Language::ibm_proprinter:
            return "ibm";
        case Language::okidata_epson:
            return "oki";
        case Language::hp_pcl:
            return "pcl";
    }
    return "fx";
}

std::string language_description(Language language) {
    switch (language) {
        case Language::epson_9pin:
            return "Epson ESC/P 9-pin (FX, LX, MX, Star NX)";
        case Language::epson_24pin:
            return "Epson ESC/P 24-pin (LQ, Panasonic KX-P1124)";
        case Language::ibm_proprinter:
            return "IBM Proprinter II/XL";
        case Language::okidata_epson:
            return "Okidata Microline in Epson mode";
        case Language::hp_pcl:
            return "HP PCL (LaserJet, DeskJet)";
    }
    return "";
}

std::vector<Language> all_languages() {
    return {Language::epson_9pin, Language::epson_24pin, Language::ibm_proprinter,
            Language::okidata_epson, Language::hp_pcl};
}

std::optional<Language> language_named(const std::string& name) {
    const std::string key = lower(name);
    for (const Named& n : kNames)
        if (key == n.name) return n.language;
    return std::nullopt;
}

std::optional<Language> language_of_printer(const std::string& printer_name) {
    for (const Named& p : kPrinters)
        if (printer_name == p.name) return p.language;
    return std::nullopt;
}

std::vector<std::string> known_printers() {
    std::vector<std::string> names;
    for (const Named& p : kPrinters) names.push_back(p.name);
    return names;
}

Language detect_language(const std::uint8_t* bytes, std::size_t size) {
    // PCL starts with a reset, or its parameterized commands (ESC * or ESC &
    // and a lower-case group letter) come before any ESC/P command settles it.
    if (size >= 2 && bytes[0] == 27 && bytes[1] == 'E') return Language::hp_pcl;
    bool ibm = false, lq = false, nine_pin = false;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (bytes[i] != 27) continue;
        const std::uint8_t c = bytes[i + 1];
        const std::uint8_t n = i + 2 < size ? bytes[i + 2] : 0;
        if ((c == '*' || c == '&') && n >= 'a' && n <= 'z' && !ibm && !lq && !nine_pin)
            return Language::hp_pcl;
        // ESC 3 36 is the 1/6-inch text spacing in 1/216 inch, which a
        // Proprinter is sent because its ESC 2 means something else; ESC :
        // is its 12 cpi.
        if ((c == '3' && n == 36) || c == ':') ibm = true;
        // ESC 3 24 is a pass of 8 dots 1/60 inch apart in 1/180 inch; ESC +
        // and the 24-dot modes exist only on 24-pin printers.
        if ((c == '3' && n == 24) || c == '+' || (c == '*' && n >= 32 && n <= 40)) lq = true;
        // ESC A 8 is a 9-pin printer's pass of 8/72 inch.
        if (c == 'A' && n == 8) nine_pin = true;
        // Data bytes of bit images are skipped, so no pattern in a picture
        // counts. An Okidata sends each data byte 3 as 3 3: where the line
        // ends as counted that way, and not as sent, the printer is one.
        if ((c == 'K' || c == 'L' || c == 'Y' || c == 'Z') && i + 3 < size) {
            const std::size_t columns = bytes[i + 2] + 256u * bytes[i + 3];
            const std::size_t data = i + 4;
            std::size_t oki = data;
            for (std::size_t k = 0; k < columns && oki < size; ++k)
                oki += bytes[oki] == 3 && oki + 1 < size && bytes[oki + 1] == 3 ? 2 : 1;
            const auto ends_line = [&](std::size_t at) { return at < size && bytes[at] == '\r'; };
            if (oki != data + columns && ends_line(oki) && !ends_line(data + columns))
                return Language::okidata_epson;
            i = data + columns - 1;
            continue;
        }
    }
    if (nine_pin) return Language::epson_9pin;
    if (ibm) return Language::ibm_proprinter;
    if (lq) return Language::epson_24pin;
    return Language::epson_9pin;
}

}  // namespace vexalo::render
