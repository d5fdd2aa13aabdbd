/*
 * Turns the characters a document prints into one-byte codes and, at the end, embeds the face that
 * draws them. PdfFont::open resolves the face and notes whether it has TrueType outlines; codes()
 * then gives each new glyph the next free code, growing the subset kept in glyphs_ and unicode_.
 * write() reads those two lists, so every call of codes() has to come before it. A TrueType face
 * goes through truetype_subset, which rebuilds its tables around the chosen glyphs, and font_file,
 * which joins them; any other face goes to write_type3_font. Both ways share to_unicode_cmap for
 * the table back to text.
 */
#include "render/pdf_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "base/cp437.h"
#include "render/pdf_type3.h"

namespace vexalo::render {

namespace {

// Big-endian, as sfnt files store numbers. A read that would pass the end gives 0, so a table cut
// short reads as zeros instead of overrunning.
std::uint32_t get32(const std::string& s, std::size_t at) {
    if (at + 4 > s.size()) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(s.data() + at);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
}

std::uint16_t get16(const std::string& s, std::size_t at) {
    if (at + 2 > s.size()) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(s.data() + at);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

// Overwrites two bytes in place with no bounds check: the caller must already know that the string
// reaches at + 2.
void set16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>((v >> 8) & 0xFF);
    s[at + 1] = static_cast<char>(v & 0xFF);
}

void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}

void put32(std::string& s, std::uint32_t v) {
    put16(s, v >> 16);
    put16(s, v & 0xFFFF);
}

// Sum of the big-endian 32-bit words, wrapping at 32 bits. A short last word counts as if filled
// with zeros, so the sum is the same before and after pad4: 01 02 03 04 05 gives 0x01020304 +
// 0x05000000 = 0x06020304.
std::uint32_t checksum(const std::string& s) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < s.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr std::uint16_t kArgsAreWords = 0x0001, kHasScale = 0x0008, kMoreComponents = 0x0020,
                        kHasXYScale = 0x0040, kHasTwoByTwo = 0x0080, kHasInstructions = 0x0100;

// The glyph without its instructions, components renamed by rename(); the
// glyph as it is when it cannot be read.
std::string plain_glyph(std::string g, const std::function<std::uint16_t(std::uint16_t)>& rename) {
    // The glyph header is ten bytes, the contour count and four bounds. An empty result makes the
    // caller store a glyph of no length, which draws nothing.
    if (g.size() < 10) return {};
    const auto contours = static_cast<std::int16_t>(get16(g, 0));
    if (contours >= 0) {
        // In a simple glyph two bytes per contour follow the header, then the instruction length:
        // with 2 contours it stands at 14. The length is written back as zero and the instructions
        // are cut out, while the flags and coordinates behind them are kept.
        const std::size_t at = 10 + 2 * static_cast<std::size_t>(contours);
        const std::size_t length = get16(g, at);
        if (at + 2 + length > g.size()) return {};
        return g.substr(0, at) + std::string(2, '\0') + g.substr(at + 2 + length);
    }
    // A negative count marks a composite: a list of components, each with flags, a glyph number,
    // offsets and perhaps a transform, going on while kMoreComponents is set.
    std::size_t at = 10;
    for (std::uint16_t flags = kMoreComponents; flags & kMoreComponents;) {
        if (at + 4 > g.size()) return {};
        flags = get16(g, at);
        // Only the copy in the glyph loses the instruction flag; the local flags still steer the
        // step size and the loop. The flag must go because the instructions after the last
        // component are dropped below.
        set16(g, at, flags & ~kHasInstructions);
        set16(g, at + 2, rename(get16(g, at + 2)));
        // Steps over one component: flags and number take 4 bytes, the offsets 2 or 4, the
        // transform 0, 2, 4 or 8. Word offsets with separate x and y scales make 4 + 4 + 4 = 12.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        at += (flags & kHasTwoByTwo) ? 8 : (flags & kHasXYScale) ? 4 : (flags & kHasScale) ? 2 : 0;
    }
    return at <= g.size() ? g.substr(0, at) : std::string();
}

void pad4(std::string& s) {
    while (s.size() % 4) s += '\0';
}

// The font file of the tables, in tag order as they are given.
std::string font_file(std::vector<std::pair<std::string, std::string>> tables) {
    // Expects a "head" table among the tables, at least 12 bytes long and with its checksum field
    // at zero, since the adjustment is worked out from the file as it stands and then written
    // there.
    const std::size_t n = tables.size();
    std::string out;
    put32(out, 0x00010000);
    put16(out, static_cast<std::uint32_t>(n));
    // Search hints of the table directory, from the largest power of two not above n. For 7
    // tables: power 4 and log 2, so 64, 2 and 112 - 64 = 48.
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= n) power *= 2, ++log;
    put16(out, power * 16);
    put16(out, log);
    put16(out, static_cast<std::uint32_t>(n * 16 - power * 16));
    // The first table starts right after the 12-byte header and the 16-byte directory entries, at
    // 124 for 7 tables.
    std::size_t offset = 12 + 16 * n;
    for (auto& [tag, bytes] : tables) {
        out += tag;
        put32(out, checksum(bytes));
        put32(out, static_cast<std::uint32_t>(offset));
        // The true length is recorded before padding; the padding only moves the offset of the
        // next table to a multiple of four.
        put32(out, static_cast<std::uint32_t>(bytes.size()));
        pad4(bytes);
        offset += bytes.size();
    }
    // Adds up the padded sizes before "head" to find where it lies in the finished file.
    std::size_t head_at = 12 + 16 * n;
    for (auto& [tag, bytes] : tables) {
        if (tag == "head") break;
        head_at += bytes.size();
    }
    for (const auto& table : tables) out += table.second;
    // The whole file sums to the constant the format fixes.
    const std::uint32_t adjust = 0xB1B0AFBAu - checksum(out);
    out[head_at + 8] = static_cast<char>(adjust >> 24);
    out[head_at + 9] = static_cast<char>((adjust >> 16) & 0xFF);
    set16(out, head_at + 10, adjust & 0xFFFF);
    return out;
}

}  // namespace

std::string truetype_subset(const std::function<std::string(const char tag[4])>& table,
                            const std::vector<std::uint16_t>& glyphs) {
    std::string head = table("head"), hhea = table("hhea"), maxp = table("maxp");
    const std::string loca = table("loca"), glyf = table("glyf"), hmtx = table("hmtx");
    // The least sizes that cover each fixed field read or overwritten below, such as the location
    // format at 50 in head and the metric count at 34 in hhea.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return {};
    const std::size_t count = get16(maxp, 4), metrics = get16(hhea, 34);
    const bool long_loca = get16(head, 50) != 0;
    if (metrics == 0 || hmtx.size() < 4 * metrics ||
        loca.size() < (long_loca ? 4 : 2) * (count + 1))
        return {};
    // Short locations are stored halved, so a stored 150 means byte 300; long ones are byte
    // offsets as they are.
    auto location = [&](std::size_t g) {
        return long_loca ? std::size_t{get32(loca, 4 * g)} : std::size_t{get16(loca, 2 * g)} * 2;
    };
    std::vector<std::uint16_t> order;
    std::vector<int> renamed(count, -1);
    // Gives a glyph its number in the new font on first sight and queues it in order; later calls
    // return the same number. A glyph the face does not have becomes glyph 0.
    auto rename = [&](std::uint16_t g) -> std::uint16_t {
        if (g >= count) g = 0;
        if (renamed[g] < 0) {
            renamed[g] = static_cast<int>(order.size());
            order.push_back(g);
        }
        return static_cast<std::uint16_t>(renamed[g]);
    };
    // The requested glyphs are numbered before any composite is opened, so they keep their places
    // in the list and a code stays equal to its glyph number. This needs a list without
    // duplicates, as a repeated glyph would shift those after it.
    for (std::uint16_t g : glyphs) rename(g);
    std::string new_glyf, new_loca, new_hmtx;
    // order may grow during the loop, since plain_glyph calls rename for each component. The size
    // is therefore read afresh on each pass, and components of components are reached too.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t g = order[i], from = location(g), to = location(g + 1);
        put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
        // An empty range, as a space has, or one outside glyf adds no bytes, so this glyph's
        // location equals the next one's.
        if (from < to && to <= glyf.size())
            new_glyf += plain_glyph(glyf.substr(from, to - from), rename);
        pad4(new_glyf);
        // Glyphs past the last full metric share its advance and store only their own side
        // bearing. With 3 metrics, glyph 5 takes its advance at 4 * 2 = 8 and its bearing at 12 +
        // 2 * 2 = 16.
        const std::size_t m = std::min(g, metrics - 1);
        put16(new_hmtx, get16(hmtx, 4 * m));
        put16(new_hmtx,
              g < metrics ? get16(hmtx, 4 * g + 2) : get16(hmtx, 4 * metrics + 2 * (g - metrics)));
    }
    // One location more than there are glyphs, so that the last glyph has an end as well.
    put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
    const auto n = static_cast<std::uint32_t>(order.size());
    // A one-byte code is the glyph of that number: a (1,0) table of 256
    // bytes, glyphs past it (those composites are made of) not coded.
    std::string cmap;
    // Version 0, one table, platform 1, encoding 0, then the offset 12 as two halves; the table
    // itself has format 0, length 6 + 256 = 262 and language 0.
    for (const std::uint32_t v : {0u, 1u, 1u, 0u, 0u, 12u, 0u, 262u, 0u}) put16(cmap, v);
    for (std::uint32_t code = 0; code < 256; ++code)
        cmap += static_cast<char>(code < std::min<std::uint32_t>(n, 256) ? code : 0);
    // Clears the checksum adjustment, which font_file needs at zero when it sums the file.
    set16(head, 8, 0);
    set16(head, 10, 0);
    // The new locations are written as 32-bit offsets, whatever form the face used, so the format
    // field has to say long.
    set16(head, 50, 1);
    // Each new glyph has a full four-byte metric, so the metric count equals the glyph count.
    set16(hhea, 34, n);
    set16(maxp, 4, n);
    return font_file({{"cmap", cmap},
                      {"glyf", new_glyf},
                      {"head", head},
                      {"hhea", hhea},
                      {"hmtx", new_hmtx},
                      {"loca", new_loca},
                      {"maxp", maxp}});
}

namespace {

// The face cairo resolves for the style, as a font of unit size measured
// as the PNG pages measure it.
cairo_scaled_font_t* unit_font(bool bold, bool italic) {
    cairo_font_face_t* face = cairo_toy_font_face_create(
        kTextFamily, italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // With hinting off, the measures scale evenly and are not snapped to pixels at this tiny size.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_matrix_t unit;
    cairo_matrix_init_identity(&unit);
    // Both matrices are the identity, so one unit is one em. The scaled font keeps what it needs
    // of the face and options, which are released here; the caller owns the result and must check
    // its status.
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &unit, &unit, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    return font;
}

std::string sfnt_table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    // The first call, without a buffer, only asks for the length; the second fills the string. A
    // missing, empty or unreadable table comes back as an empty string.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
    std::string bytes(length, '\0');
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0)
        return {};
    return bytes;
}

// The face's own measures, in thousandths of its em, for the descriptor.
struct Outline {
    std::string postscript_name;
    double bbox[4] = {}, ascent = 0, descent = 0, cap_height = 0, italic_angle = 0;
};

Outline outline_of(FT_Face face) {
    Outline o;
    const char* name = FT_Get_Postscript_Name(face);
    o.postscript_name = name ? name : "Font";
    const double em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    // Font units to thousandths: with 2048 units to the em, an ascender of 1901 becomes about 928.
    const double k = 1000 / em;
    o.bbox[0] = static_cast<double>(face->bbox.xMin) * k;
    o.bbox[1] = static_cast<double>(face->bbox.yMin) * k;
    o.bbox[2] = static_cast<double>(face->bbox.xMax) * k;
    o.bbox[3] = static_cast<double>(face->bbox.yMax) * k;
    o.ascent = face->ascender * k;
    o.descent = face->descender * k;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The cap height exists only from version 2 of the OS/2 table on; the ascent stands in for it
    // otherwise.
    o.cap_height = os2 && os2->version >= 2 ? os2->sCapHeight * k : o.ascent;
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // The angle is 16.16 fixed point: -786432 is -12 degrees.
    o.italic_angle = post ? static_cast<double>(post->italicAngle) / 65536.0 : 0;
    return o;
}

// Keeps a name to the letters, digits and few signs a PDF name takes bare.
std::string bare_name(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += c;
    return out.empty() ? "Font" : out;
}

std::string hex(unsigned v, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    // Highest digit first, padded with zeros to the width asked for: hex(0x41, 4) gives 0041.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) s += hex[(v >> shift) & 0xF];
    return s;
}

// The table from codes of `bytes` bytes to their characters.
std::string to_unicode_cmap(const std::vector<char32_t>& unicode, int bytes) {
    std::string entries;
    int in_block = 0;
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<" +
        hex(0, 2 * bytes) + "> <" + hex(bytes == 1 ? 0xFF : 0xFFFF, 2 * bytes) +
        ">\nendcodespacerange\n";
    // Each block states its number of entries ahead of them, so they are gathered first and
    // written out together.
    auto flush = [&] {
        if (in_block == 0) return;
        cmap += std::to_string(in_block) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        in_block = 0;
    };
    // Code 0 is the missing glyph and stands for no character. Characters above 0xFFFF are left
    // out, since four hex digits hold a single UTF-16 unit.
    for (std::size_t code = 1; code < unicode.size(); ++code) {
        const char32_t u = unicode[code];
        if (u == 0 || u > 0xFFFF) continue;
        entries += "<" + hex(static_cast<unsigned>(code), 2 * bytes) + "> <" + hex(u, 4) + ">\n";
        // A block may hold at most 100 entries; 255 codes make blocks of 100, 100 and 55.
        if (++in_block == 100) flush();
    }
    flush();
    return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

std::unique_ptr<PdfFont> PdfFont::open(bool bold, bool italic, std::string* error) {
    cairo_scaled_font_t* font = unit_font(bold, italic);
    FT_Face face = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS
                       ? cairo_ft_scaled_font_lock_face(font)
                       : nullptr;
    bool truetype = false;
    if (face) {
        FT_ULong length = 0;
        // An sfnt face can carry its outlines in another form, so the presence of a glyf table
        // decides, not the container alone.
        truetype = FT_IS_SFNT(face) &&
                   FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 && length > 0;
        cairo_ft_scaled_font_unlock_face(font);
    }
    // The status is what counts as failure here. A null face with the font in good order only
    // leaves truetype false, and write() then draws the glyphs as Type 3.
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        *error = std::string("no font for printed text (") + kTextFamily + ")";
        cairo_scaled_font_destroy(font);
        return nullptr;
    }
    // The new object takes over the scaled font, and its destructor releases it.
    return std::unique_ptr<PdfFont>(new PdfFont(font, truetype));
}

PdfFont::PdfFont(cairo_scaled_font_t* font, bool truetype)
    : font_(font), metrics_(measure_face(font)), truetype_(truetype) {}

PdfFont::~PdfFont() {
    cairo_scaled_font_destroy(font_);
}

// Goes from the byte to its Unicode character, to UTF-8, to the face's glyph, and gives that glyph
// a code if it has none. The answer is remembered in code_, except for 0, which is looked up again
// each time.
std::uint16_t PdfFont::code_of(std::uint8_t byte) {
    if (code_[byte] != 0) return code_[byte];
    const char32_t u = cp437_to_unicode(byte);
    std::string utf8;
    append_utf8(utf8, u);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long glyph = 0;
    if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1)
        glyph = glyphs[0].index;
    cairo_glyph_free(glyphs);
    // A character the face lacks prints its missing glyph, as cairo draws it;
    // a font of one-byte codes holds 255 glyphs besides.
    if (glyph == 0 || glyph > 0xFFFF) return 0;
    // Characters drawn with the same glyph share one code, and the table back to Unicode keeps the
    // first of them that was printed.
    const auto same = std::find(glyphs_.begin(), glyphs_.end(), glyph);
    if (same != glyphs_.end())
        return code_[byte] = static_cast<std::uint16_t>(same - glyphs_.begin());
    // glyphs_ starts with glyph 0, so codes run from 1 to 255; once 256 entries are held, a
    // further new glyph prints as the missing one.
    if (glyphs_.size() > 0xFF) return 0;
    // The two lists grow together, so one code indexes both.
    glyphs_.push_back(glyph);
    unicode_.push_back(u);
    return code_[byte] = static_cast<std::uint16_t>(glyphs_.size() - 1);
}

std::vector<std::uint16_t> PdfFont::codes(const std::string& cp437) {
    std::vector<std::uint16_t> out;
    out.reserve(cp437.size());
    for (unsigned char byte : cp437) out.push_back(code_of(byte));
    return out;
}

std::string PdfFont::subset_name() const {
    // Six capitals from the glyphs the subset holds, so that two subsets of
    // one face in different documents are told apart.
    std::uint32_t hash = 2166136261u;
    for (unsigned long g : glyphs_) hash = (hash ^ static_cast<std::uint32_t>(g)) * 16777619u;
    std::string tag;
    // Base 26 digits, lowest first: a hash of 27 would give B, B, then four times A.
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    return tag + "+";
}

bool PdfFont::write(PdfFile& file, int number, std::string* error) {
    // One width serves the whole font, so the face is taken to be of fixed pitch: an advance of
    // 0.6021 em becomes 602.
    const long width = std::lround(metrics_.advance * 1000);
    if (!truetype_) {
        const int cmap = file.reserve();
        write_type3_font(file, number, font_, glyphs_, width, cmap);
        file.flate_stream(cmap, "", to_unicode_cmap(unicode_, 1));
        return true;
    }
    FT_Face face = cairo_ft_scaled_font_lock_face(font_);
    if (!face) {
        *error = "the font for printed text could not be read";
        return false;
    }
    const Outline o = outline_of(face);
    // The table reader uses the locked face, so the subset is built before the unlock. Narrowing
    // the glyphs to 16 bits loses nothing, because code_of turns away larger ones.
    const std::string program = truetype_subset(
        [&](const char tag[4]) {
            return sfnt_table(face, FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]));
        },
        std::vector<std::uint16_t>(glyphs_.begin(), glyphs_.end()));
    cairo_ft_scaled_font_unlock_face(font_);
    if (program.empty()) {
        *error = "the tables of the font " + o.postscript_name + " could not be read";
        return false;
    }
    const std::string name = "/" + subset_name() + bare_name(o.postscript_name);
    // Numbers are reserved before anything is written, since the font and descriptor name objects
    // that come after them.
    const int descriptor = file.reserve(), program_number = file.reserve(), cmap = file.reserve();
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    // A simple font of one-byte codes, each the glyph its table names, all
    // one width in whole thousandths of the em: the text positions
    // (pdf_text.h) make up for what the rounding leaves out.
    std::string widths;
    for (std::size_t code = 0; code < glyphs_.size(); ++code)
        widths += (code ? " " : "") + std::to_string(width);
    file.object(number, "<< /Type /Font /Subtype /TrueType /BaseFont " + name +
                            " /FirstChar 0 /LastChar " + std::to_string(glyphs_.size() - 1) +
                            " /Widths [" + widths + "] /FontDescriptor " + ref(descriptor) +
                            " /ToUnicode " + ref(cmap) + " >>");
    const bool italic = o.italic_angle != 0;
    // The flags add up fixed pitch (1), symbolic (4) and italic (64), so 5 or 69. Symbolic goes
    // with the missing /Encoding: readers then use the font's own code table.
    file.object(descriptor, "<< /Type /FontDescriptor /FontName " + name + " /Flags " +
                                std::to_string(italic ? 1 + 4 + 64 : 1 + 4) + " /FontBBox [" +
                                pdf_number(o.bbox[0]) + " " + pdf_number(o.bbox[1]) + " " +
                                pdf_number(o.bbox[2]) + " " + pdf_number(o.bbox[3]) +
                                "] /ItalicAngle " + pdf_number(o.italic_angle) + " /Ascent " +
                                pdf_number(o.ascent) + " /Descent " + pdf_number(o.descent) +
                                " /CapHeight " + pdf_number(o.cap_height) +
                                " /StemV 80 /FontFile2 " + ref(program_number) + " >>");
    // /Length1 is the size of the font program before compression.
    file.flate_stream(program_number, "/Length1 " + std::to_string(program.size()), program);
    file.flate_stream(cmap, "", to_unicode_cmap(unicode_, 1));
    return true;
}

}  // namespace vexalo::render
