#include "render/language.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "printer/cfp_source.h"
#include "render/escp.h"
#include "render/pcl.h"

namespace vexalo::render {

namespace {

// Everything the program knows of each language, in the order of the
// enumeration: its names (its own first), its description and the reader
// that takes its streams.
struct LanguageFacts {
    Language language;
    const char* names[4];  // unused slots are null
    const char* description;
    bool pcl;
    EscpDialect dialect;  // when not pcl
};

const LanguageFacts kLanguages[] = {
    {Language::epson_9pin,
     {"fx", "epson-fx", "escp9", "9pin"},
     "Epson ESC/P 9-pin (FX, LX, MX, Star NX)",
     false,
     {}},
    {Language::epson_24pin,
     {"lq", "epson-lq", "escp24", "24pin"},
     "Epson ESC/P 24-pin (LQ, Panasonic KX-P1124)",
     false,
     {EscpFamily::twenty_four_pin, false}},
    {Language::ibm_proprinter,
     {"ibm", "proprinter"},
     "IBM Proprinter II/XL",
     false,
     {EscpFamily::proprinter, false}},
    {Language::okidata_epson,
     {"oki", "okidata"},
     "Okidata Microline in Epson mode",
     false,
     {EscpFamily::nine_pin, true}},
    {Language::hp_pcl, {"pcl", "hp", "laserjet"}, "HP PCL (LaserJet, DeskJet)", true, {}},
};

const LanguageFacts& facts(Language language) {
    for (const LanguageFacts& f : kLanguages)
        if (f.language == language) return f;
    return kLanguages[0];
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string language_name(Language language) {
    return facts(language).names[0];
}

std::string language_description(Language language) {
    return facts(language).description;
}

std::vector<Language> all_languages() {
    std::vector<Language> languages;
    for (const LanguageFacts& f : kLanguages) languages.push_back(f.language);
    return languages;
}

std::optional<Language> language_named(const std::string& name) {
    const std::string key = lower(name);
    for (const LanguageFacts& f : kLanguages)
        for (const char* n : f.names)
            if (n && key == n) return f.language;
    return std::nullopt;
}

std::unique_ptr<Interpreter> make_interpreter(Language language, PageModel& page,
                                              Diagnostics& diagnostics) {
    const LanguageFacts& f = facts(language);
    if (f.pcl) return make_pcl_interpreter(page, diagnostics);
    return make_escp_interpreter(f.dialect, page, diagnostics);
}

namespace {

struct PrinterLanguage {
    std::string name;
    Language language;
};

// Read once from the built-in source, which the build checks as it compiles
// VEXALO.CFP from the same text.
const std::vector<PrinterLanguage>& shipped_printers() {
    static const std::vector<PrinterLanguage> printers = [] {
        std::vector<printer_def> defs;
        std::vector<std::string> words;
        std::string error;
        std::vector<PrinterLanguage> found;
        if (!cfp_parse(kShippedPrinterSource, "printers.txt", &defs, &words, &error)) return found;
        for (std::size_t i = 0; i < defs.size(); ++i)
            if (const auto language = language_named(words[i]))
                found.push_back(
                    {{defs[i].name, strnlen(defs[i].name, sizeof defs[i].name)}, *language});
        return found;
    }();
    return printers;
}

}  // namespace

std::optional<Language> language_of_printer(const std::string& printer_name) {
    for (const PrinterLanguage& p : shipped_printers())
        if (printer_name == p.name) return p.language;
    return std::nullopt;
}

std::vector<std::string> known_printers() {
    std::vector<std::string> names;
    for (const PrinterLanguage& p : shipped_printers()) names.push_back(p.name);
    return names;
}

namespace {

constexpr LanguageSet kFx = language_bit(Language::epson_9pin),
                      kLq = language_bit(Language::epson_24pin),
                      kIbm = language_bit(Language::ibm_proprinter),
                      kOki = language_bit(Language::okidata_epson),
                      kPcl = language_bit(Language::hp_pcl);

// Reads the evidence one command at a time, skipping the data of graphics
// commands so that no pattern in a picture counts.
class EvidenceScan {
  public:
    EvidenceScan(const std::uint8_t* bytes, std::size_t size, bool keep_looking)
        : b_(bytes), size_(size), keep_looking_(keep_looking) {}

    LanguageEvidence run() {
        std::size_t i = 0;
        for (; i < size_ && !ev_.settled; ++i) {
            if (b_[i] == 12 && ev_.shown != kEveryLanguage) ev_.settled = true;  // a page's end
            if (b_[i] == 27 && i + 1 < size_) {
                at_ = i;
                i = command(i);
            }
        }
        ev_.read = std::min(i, size_);
        return ev_;
    }

  private:
    // Within the set so far, or the first of a new job.
    void show(LanguageSet set) {
        if (!(ev_.shown & set)) ev_.job_from = at_;
        ev_.shown = (ev_.shown & set) ? ev_.shown & set : set;
    }
    std::uint8_t at(std::size_t i) const { return i < size_ ? b_[i] : 0; }
    void graphics() {
        if (ev_.shown != kEveryLanguage && !(keep_looking_ && (ev_.shown & kOki)))
            ev_.settled = true;
    }
    // The command at i (an ESC); the index of its last byte read.
    std::size_t command(std::size_t i) {
        const std::uint8_t c = b_[i + 1], n = at(i + 2);
        if ((c == '*' || c == '&') && n >= 'a' && n <= 'z') return pcl(i);
        if ((c == '3' && n == 36) || c == ':') show(kIbm);
        // ESC 2 is the 1/6-inch spacing of every Epson printer; a
        // Proprinter is sent ESC 3 36 instead, as its ESC 2 means another.
        if (c == '2') show(kFx | kLq | kOki);
        // ESC 3 24: a pass of 8 dots 1/60 inch apart (or the Proprinter's
        // 8/72 inch); ESC + and the 24-dot modes only on 24-pin printers.
        if (c == '3' && n == 24) show(kLq | kIbm);
        if (c == '+') show(kLq);
        // ESC A 8 is a pass of 8 dots on an Epson: 8/72 inch on 9 pins,
        // 8/60 on 24; a Proprinter only stores it.
        if (c == 'A' && n == 8) show(kFx | kLq | kOki);
        if (c == 'K' || c == 'L' || c == 'Y' || c == 'Z') return eight_dot(i);
        if (c == '*') return bit_image(i);
        return i + 1;
    }
    // ESC K/L/Y/Z nL nH and the columns. An Okidata sends each data byte 3
    // as 3 3: where the line ends as counted that way, and not as sent,
    // the printer is one.
    std::size_t eight_dot(std::size_t i) {
        if (i + 3 >= size_) return size_;
        const std::size_t columns = b_[i + 2] + 256u * b_[i + 3];
        const std::size_t data = i + 4;
        std::size_t oki = data;
        for (std::size_t k = 0; k < columns && oki < size_; ++k)
            oki += b_[oki] == 3 && oki + 1 < size_ && b_[oki + 1] == 3 ? 2 : 1;
        const auto ends_line = [&](std::size_t end) { return end < size_ && b_[end] == '\r'; };
        if (oki != data + columns && ends_line(oki) && !ends_line(data + columns)) show(kOki);
        graphics();
        return data + columns - 1;
    }
    // ESC * m nL nH and the columns: 1 byte each, 3 in the 24-dot modes.
    std::size_t bit_image(std::size_t i) {
        const std::uint8_t m = at(i + 2);
        if (m >= 32 && m <= 40) show(kLq);
        if (i + 4 >= size_) return size_;
        const std::size_t columns = b_[i + 3] + 256u * b_[i + 4];
        graphics();
        return i + 4 + columns * (m >= 32 ? 3 : 1);
    }
    // A PCL command ESC * or ESC & with its group; ESC *b#W carries a row.
    std::size_t pcl(std::size_t i) {
        show(kPcl);
        std::size_t k = i + 3;
        long long value = 0;
        while (k < size_ && ((b_[k] >= '0' && b_[k] <= '9') || b_[k] == '.')) {
            if (b_[k] != '.' && value < 1000000) value = value * 10 + (b_[k] - '0');
            ++k;
        }
        if (b_[i + 1] == '*' && b_[i + 2] == 'b' && k < size_ && b_[k] == 'W') {
            graphics();
            return k + static_cast<std::size_t>(value);
        }
        return k > i + 3 ? k - 1 : i + 2;
    }

    const std::uint8_t* b_;
    std::size_t size_;
    bool keep_looking_;
    std::size_t at_ = 0;  // the command being read
    LanguageEvidence ev_;
};

}  // namespace

LanguageEvidence language_evidence(const std::uint8_t* bytes, std::size_t size, bool keep_looking) {
    return EvidenceScan(bytes, size, keep_looking).run();
}

Language preferred_language(LanguageSet shown) {
    for (Language language : all_languages())
        if (shown & language_bit(language)) return language;
    return Language::epson_9pin;
}

Language detect_language(const std::uint8_t* bytes, std::size_t size) {
    return preferred_language(language_evidence(bytes, size, true).shown);
}

}  // namespace vexalo::render
