/*
 * Reads a printed byte stream back with the commands and translation table of the definition
 * passed in. The stream is first cut into tokens, commands by their longest match and graphics
 * data by a fixed count, and decoding then replays those tokens in order to fill pages, rows and
 * captions. The replay carries an open row, a pending text line and a pending caption from token
 * to token, so the order of the tokens matters. The fault check works on the tokens kept in the
 * printout and must be given the same definition. A stream that ends early gives short data, not
 * an error.
 */
#include "tests/support/stream_decoder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// A raster line packs eight dots to a byte, so 15 bytes cover the 120 columns of one cell.
constexpr int COLS = 120, ROWS = 64, RASTER_BYTES = 15;

struct Slot {
    std::string name;
    std::vector<uint8_t> bytes;
    int pictures;  // graphics line start when above 0
};

// Gathers the definition's commands as plain byte strings that can be looked for in a stream.
std::vector<Slot> slots_of(const printer_def& def) {
    const std::pair<const char*, const prn_command*> named[] = {
        {"graphics_spacing", &def.graphics_spacing},
        {"text_spacing", &def.text_spacing},
        {"form_feed", &def.form_feed},
        {"condensed_on", &def.condensed_on},
        {"condensed_off", &def.condensed_off},
        {"caption_gap", &def.caption_gap},
        {"graphics_line_end", &def.graphics_line_end}};
    std::vector<Slot> slots;
    auto add = [&](std::string name, const prn_command& cmd, int pictures) {
        const int n = command_length(cmd);
        // Unused commands must stay out: an empty slot would match at every position and the
        // tokenizer would never advance past it.
        if (n > 0)
            slots.push_back(
                {std::move(name), std::vector<uint8_t>(cmd.bytes, cmd.bytes + n), pictures});
    };
    for (const auto& [name, cmd] : named) add(name, *cmd, 0);
    // The index is the number of pictures on the line. graphics_cmd[0] therefore gets 0 and is
    // treated as a plain command with no data after it.
    for (int i = 0; i < 8; ++i)
        add("graphics_cmd[" + std::to_string(i) + "]", def.graphics_cmd[i], i);
    return slots;
}

// The result points into slots, so that vector must outlive it. Between equal byte strings the
// slot added first wins, because only a strictly longer one replaces it.
const Slot* match(const std::vector<Slot>& slots, const std::vector<uint8_t>& bytes, size_t at) {
    const Slot* best = nullptr;
    for (const Slot& s : slots) {
        // This bound has to come before the comparison, which would otherwise read past the end of
        // a stream cut off inside a command.
        if (at + s.bytes.size() > bytes.size()) continue;
        if (!std::equal(s.bytes.begin(), s.bytes.end(), bytes.begin() + static_cast<long>(at)))
            continue;
        if (!best || s.bytes.size() > best->bytes.size()) best = &s;
    }
    return best;
}

// The entries of the translation table that can apply: the first one for
// each from byte.
struct Translation {
    uint8_t from;
    std::vector<uint8_t> to;
};

std::vector<Translation> translations_of(const printer_def& def) {
    std::vector<Translation> used;
    for (int i = 0; i < xlat_entries_used(def); ++i) {
        const xlat_entry& e = def.xlat[i];
        const bool shadowed = std::any_of(used.begin(), used.end(),
                                          [&](const Translation& t) { return t.from == e.from; });
        // The replacement starts at to[1] and runs for xlat_length bytes; to[0] is not part of it.
        if (!shadowed) used.push_back({e.from, {e.to + 1, e.to + 1 + xlat_length(e)}});
    }
    return used;
}

// One data byte before translation, and the number of stream bytes it took up.
struct Unit {
    uint8_t value;
    size_t length;
    bool clear;  // exactly one reading explains the bytes
};

// Reads one data byte as sent: itself, when no entry translates it, or the
// from of the entry whose replacement the stream holds here.
Unit read_unit(const std::vector<Translation>& table, const std::vector<uint8_t>& bytes,
               size_t at) {
    const uint8_t b = bytes[at];
    const bool translated =
        std::any_of(table.begin(), table.end(), [&](const Translation& t) { return t.from == b; });
    Unit best{b, 1, false};
    // A byte that some entry translates cannot stand for itself, so it starts with no reading;
    // another byte starts with one.
    int readings = translated ? 0 : 1;
    for (const Translation& t : table) {
        if (t.to.empty() || at + t.to.size() > bytes.size()) continue;
        if (!std::equal(t.to.begin(), t.to.end(), bytes.begin() + static_cast<long>(at))) continue;
        // The first reading replaces the fallback whatever its length, later ones only if longer.
        // With an entry 10 to {16, 74} and the stream 16, 74, the plain 16 is one reading and the
        // entry a second: the result is 10, length 2, not clear. If 16 is translated too, the
        // entry is the only reading and the result is clear.
        if (readings++ == 0 || t.to.size() > best.length) best = {t.from, t.to.size(), false};
    }
    best.clear = readings == 1;
    return best;
}

// A PCL number: optional sign, digits, optional fraction; *end past it.
bool pcl_value(const uint8_t* bytes, size_t n, size_t at, size_t* end, long* value) {
    size_t i = at;
    if (i < n && (bytes[i] == '+' || bytes[i] == '-')) ++i;
    const size_t digits = i;
    long v = 0;
    // The limit stops after seven digits, which keeps v from overflowing. A further digit is left
    // for the caller, which rejects it as a command letter.
    while (i < n && bytes[i] >= '0' && bytes[i] <= '9' && v < 1000000)
        v = v * 10 + (bytes[i++] - '0');
    if (i == digits) return false;
    if (i < n && bytes[i] == '.')
        for (++i; i < n && bytes[i] >= '0' && bytes[i] <= '9';) ++i;
    *end = i;
    *value = bytes[at] == '-' ? -v : v;
    return true;
}

// PCL ESC * b # W: the raster bytes of one row follow its final W.
long pcl_transfer_units(const uint8_t* bytes, size_t n, size_t at, size_t* header) {
    if (at + 3 > n || bytes[at + 1] != '*' || bytes[at + 2] != 'b') return -1;
    for (size_t i = at + 3; i < n;) {
        long value = 0;
        // For ESC * b 0 m 15 W the first pass reads 0 and skips m, the second reads 15 and stops
        // at W: 15 data bytes after a header of 8.
        if (!pcl_value(bytes, n, i, &i, &value) || i >= n) return -1;
        const uint8_t letter = bytes[i++];
        if (letter >= 'a' && letter <= 'z') continue;  // a parameter of the same group
        if (letter != 'W' || value < 0) return -1;
        *header = i - at;
        return value;
    }
    return -1;
}

// What a line-start slot announces: the bit-image command that ends it.
long line_start_units(const std::vector<uint8_t>& slot) {
    for (size_t at = 0; at < slot.size(); ++at) {
        size_t header = 0;
        const long units = bit_image_units(slot.data(), slot.size(), at, &header);
        // The command may follow other bytes in the slot, but its header must end exactly where
        // the slot ends, since the data comes from the stream. An image with its data inside the
        // slot is passed over.
        if (units >= 0 && at + header == slot.size()) return units;
    }
    return -1;
}

// A bit image inside a command slot (the caption gap's blank column) must
// carry its data within the slot, or the printer takes what follows as dots.
bool slot_image_overruns(const std::vector<uint8_t>& slot) {
    for (size_t at = 0; at < slot.size(); ++at) {
        size_t header = 0;
        const long units = bit_image_units(slot.data(), slot.size(), at, &header);
        if (units < 0) continue;
        if (at + header + static_cast<size_t>(units) > slot.size()) return true;
        // Jumps over the dots so that a data byte equal to 27 is not taken for a new command; the
        // loop's own step adds the last 1.
        at += header + static_cast<size_t>(units) - 1;
    }
    return false;
}

// Keeps each message once, in the order first met, so a fault repeated on every graphics line is
// reported a single time.
void add_fault(std::vector<std::string>& faults, const std::string& fault) {
    if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
}

int dots_per_byte(const printer_def& def) {
    return def.dots_per_byte < 1 ? 1 : def.dots_per_byte > 8 ? 8 : def.dots_per_byte;
}

// Sets the dots one graphics line carries into the row's cells.
void add_line(const printer_def& def, PrintedRow& row, const std::vector<uint8_t>& data) {
    const int d = dots_per_byte(def);
    const bool column = def.graphics_mode == 1;
    const int per_cell = column ? COLS : RASTER_BYTES;
    const int line = row.graphics_lines++;
    for (int cell = 0; cell < row.pictures; ++cell)
        for (int b = 0; b < per_cell && cell * per_cell + b < static_cast<int>(data.size()); ++b) {
            const uint8_t byte = data[static_cast<size_t>(cell * per_cell + b)];
            for (int k = 0; k < d; ++k) {
                if (!(byte & def.dot_mask[k])) continue;
                if (column)
                    row.cells[static_cast<size_t>(cell)].set(b, line * d + k);
                else
                    row.cells[static_cast<size_t>(cell)].set(b * d + k, line);
            }
        }
}

}  // namespace

// The header is written only when a command is found. The two ESC * forms cannot be confused: one
// needs a letter from a to z as third byte, the other a value below 64.
long bit_image_units(const uint8_t* bytes, size_t n, size_t at, size_t* header) {
    if (at + 2 > n || bytes[at] != 27) return -1;
    const uint8_t c = bytes[at + 1];
    if ((c == 'K' || c == 'L' || c == 'Y' || c == 'Z') && at + 4 <= n) {
        *header = 4;  // ESC c nL nH: n columns of one byte
        return bytes[at + 2] + 256L * bytes[at + 3];
    }
    if (c == '*' && at + 3 <= n && bytes[at + 2] >= 'a' && bytes[at + 2] <= 'z')
        return pcl_transfer_units(bytes, n, at, header);
    if (c == '*' && at + 5 <= n && bytes[at + 2] < 64) {
        *header = 5;  // ESC * m nL nH: 8-dot modes one byte a column, 24-dot modes three
        // Mode 33 with counts 120 and 0 announces 120 columns of three bytes, 360 in all.
        return (bytes[at + 3] + 256L * bytes[at + 4]) * (bytes[at + 2] < 32 ? 1 : 3);
    }
    return -1;
}

std::vector<StreamToken> tokenize_stream(const printer_def& def,
                                         const std::vector<uint8_t>& bytes) {
    const std::vector<Slot> slots = slots_of(def);
    const std::vector<Translation> table = translations_of(def);
    const int per_picture = def.graphics_mode == 1 ? COLS : RASTER_BYTES;
    std::vector<StreamToken> tokens;
    for (size_t at = 0; at < bytes.size();) {
        const Slot* slot = match(slots, bytes, at);
        if (!slot) {
            if (tokens.empty() || tokens.back().kind != StreamToken::text_run) tokens.push_back({});
            tokens.back().text += static_cast<char>(bytes[at++]);
            continue;
        }
        at += slot->bytes.size();
        StreamToken token;
        token.name = slot->name;
        token.kind = slot->pictures > 0 ? StreamToken::graphics : StreamToken::command;
        if (slot->pictures > 0) {
            token.pictures = slot->pictures;
            token.declared = line_start_units(slot->bytes);
            const size_t start = at;
            // Counts data bytes after translation is undone, so three pictures take 360 in column
            // mode or 45 in raster mode, however many bytes were sent. Commands are not looked for
            // until the count is reached, as dots may look like one.
            for (int i = 0; i < per_picture * slot->pictures && at < bytes.size(); ++i) {
                const Unit unit = read_unit(table, bytes, at);
                token.data.push_back(unit.value);
                token.unclear += unit.clear ? 0 : 1;
                at += unit.length;
            }
            token.sent = at - start;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

Printout decode_stream(const printer_def& def, const std::vector<uint8_t>& bytes) {
    Printout out;
    out.tokens = tokenize_stream(def, bytes);
    out.pages.emplace_back();
    std::string line;     // text since the last line feed
    std::string caption;  // text since the last carriage return or caption gap
    // Points into the current page's rows. It is set again after a row is added and cleared before
    // a page is added, because either can move what it points to.
    PrintedRow* row = nullptr;
    bool in_captions = false;
    // A line feed after captions closes the row and drops the caption line from the page text. One
    // after a graphics line leaves the row open for the next line of dots.
    auto end_line = [&] {
        if (!in_captions && !trimmed(line).empty()) out.pages.back().text_lines.push_back(line);
        if (in_captions) row = nullptr;
        in_captions = false;
        line.clear();
        caption.clear();
    };
    for (const StreamToken& t : out.tokens) {
        if (t.kind == StreamToken::graphics) {
            if (!row || in_captions) {
                in_captions = false;
                out.pages.back().rows.push_back(
                    {t.pictures, std::vector<Bitmap>(t.pictures, Bitmap(COLS, ROWS)), {}, 0});
                row = &out.pages.back().rows.back();
            }
            add_line(def, *row, t.data);
            // Text waiting in front of a graphics line belongs to neither a caption nor a text
            // line.
            line.clear();
            caption.clear();
        } else if (t.kind == StreamToken::text_run) {
            for (char c : t.text) {
                if (c == '\n') {
                    end_line();
                } else if (c == '\r') {
                    caption.clear();
                } else {
                    line += c;
                    caption += c;
                }
            }
        } else if (t.name == "caption_gap" && row) {
            in_captions = true;
            // Keeps the last 17 characters, which cuts off a left margin: after 5 blanks and a
            // 17-character caption, the substring starts at 5.
            row->captions.push_back(caption.size() > 17 ? caption.substr(caption.size() - 17)
                                                        : caption);
            caption.clear();
        } else if (t.name == "form_feed") {
            // Ends the pending line first, so text without a line feed still lands on the page
            // being closed.
            end_line();
            row = nullptr;
            out.pages.back().form_feed = true;
            out.pages.emplace_back();
        }
    }
    end_line();
    // A page is opened after each form feed, so a stream that ends with one would otherwise show
    // an extra blank page. An empty stream gives no pages.
    if (out.pages.back().text_lines.empty() && out.pages.back().rows.empty()) out.pages.pop_back();
    return out;
}

std::vector<std::string> Printout::last_commands(size_t n) const {
    std::vector<std::string> names;
    for (auto t = tokens.rbegin(); t != tokens.rend() && names.size() < n; ++t)
        names.insert(names.begin(), t->kind == StreamToken::text_run ? "text" : t->name);
    return names;
}

std::vector<std::string> Printout::framing_faults(const printer_def& def) const {
    std::vector<std::string> faults;
    const std::vector<Slot> slots = slots_of(def);
    for (const StreamToken& t : tokens) {
        if (t.kind == StreamToken::graphics) {
            const long carried = static_cast<long>(t.data.size());
            // An unknown command has -1 here and can never equal the carried count, so it is
            // reported too.
            if (t.declared != carried)
                add_fault(faults, t.name + " announces " +
                                      (t.declared < 0 ? std::string("no count the decoder knows")
                                                      : std::to_string(t.declared) + " bytes") +
                                      " for a line of " + std::to_string(carried));
            if (t.unclear > 0)
                add_fault(faults, t.name + ": data the translation table leaves unclear");
        } else if (t.kind == StreamToken::command) {
            // Tokens carry only the slot's name, so the command's bytes are found again through
            // the definition.
            for (const Slot& s : slots)
                if (s.name == t.name && slot_image_overruns(s.bytes))
                    add_fault(faults, t.name + ": its bit image reaches beyond the slot");
        }
    }
    return faults;
}

std::string trimmed(const std::string& line) {
    const size_t begin = line.find_first_not_of(' ');
    // Returning here also keeps npos out of the length sum below.
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(' ') - begin + 1);
}

std::vector<std::string> page_text(const PrintedPage& page) {
    std::vector<std::string> text;
    for (const std::string& line : page.text_lines)
        if (!trimmed(line).empty()) text.push_back(trimmed(line));
    return text;
}

// row_bits, not the picture's width, sets how many columns are copied.
Bitmap expected_cell(const Bitmap& picture, int row_bits, int left, int top) {
    Bitmap cell(COLS, ROWS);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < row_bits; ++x)
            if (picture.get(x, y)) cell.set(x + left, y + top);
    return cell;
}

// Binary mode keeps the bytes unchanged. A missing file and an empty one look the same to the
// caller.
std::vector<uint8_t> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}
