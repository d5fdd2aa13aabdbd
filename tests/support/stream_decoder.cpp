#include "tests/support/stream_decoder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

constexpr int COLS = 120, ROWS = 64, RASTER_BYTES = 15;

struct Slot {
    std::string name;
    std::vector<uint8_t> bytes;
    int pictures;  // graphics line start when above 0
};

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
        const int n = cmd.count > 24 ? 24 : cmd.count;
        if (n > 0)
            slots.push_back(
                {std::move(name), std::vector<uint8_t>(cmd.bytes, cmd.bytes + n), pictures});
    };
    for (const auto& [name, cmd] : named) add(name, *cmd, 0);
    for (int i = 0; i < 8; ++i)
        add("graphics_cmd[" + std::to_string(i) + "]", def.graphics_cmd[i], i);
    return slots;
}

const Slot* match(const std::vector<Slot>& slots, const std::vector<uint8_t>& bytes, size_t at) {
    const Slot* best = nullptr;
    for (const Slot& s : slots) {
        if (at + s.bytes.size() > bytes.size()) continue;
        if (!std::equal(s.bytes.begin(), s.bytes.end(), bytes.begin() + static_cast<long>(at)))
            continue;
        if (!best || s.bytes.size() > best->bytes.size()) best = &s;
    }
    return best;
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

std::vector<StreamToken> tokenize_stream(const printer_def& def,
                                         const std::vector<uint8_t>& bytes) {
    const std::vector<Slot> slots = slots_of(def);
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
        if (slot->pictures > 0) {
            token.kind = StreamToken::graphics;
            token.pictures = slot->pictures;
            const size_t n =
                std::min(bytes.size() - at, static_cast<size_t>(per_picture * slot->pictures));
            token.data.assign(bytes.begin() + static_cast<long>(at),
                              bytes.begin() + static_cast<long>(at + n));
            at += n;
        } else {
            token.kind = StreamToken::command;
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
    PrintedRow* row = nullptr;
    bool in_captions = false;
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
            row->captions.push_back(caption.size() > 17 ? caption.substr(caption.size() - 17)
                                                        : caption);
            caption.clear();
        } else if (t.name == "form_feed") {
            end_line();
            row = nullptr;
            out.pages.back().form_feed = true;
            out.pages.emplace_back();
        }
    }
    end_line();
    if (out.pages.back().text_lines.empty() && out.pages.back().rows.empty()) out.pages.pop_back();
    return out;
}

std::vector<std::string> Printout::last_commands(size_t n) const {
    std::vector<std::string> names;
    for (auto t = tokens.rbegin(); t != tokens.rend() && names.size() < n; ++t)
        names.insert(names.begin(), t->kind == StreamToken::text_run ? "text" : t->name);
    return names;
}

std::string trimmed(const std::string& line) {
    const size_t begin = line.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(' ') - begin + 1);
}

std::vector<std::string> page_text(const PrintedPage& page) {
    std::vector<std::string> text;
    for (const std::string& line : page.text_lines)
        if (!trimmed(line).empty()) text.push_back(trimmed(line));
    return text;
}

Bitmap expected_cell(const Bitmap& picture, int row_bits, int left, int top) {
    Bitmap cell(COLS, ROWS);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < row_bits; ++x)
            if (picture.get(x, y)) cell.set(x + left, y + top);
    return cell;
}

std::vector<uint8_t> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}
