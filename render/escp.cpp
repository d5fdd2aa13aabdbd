#include "render/escp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/column_graphics.h"
#include "render/text_line.h"
#include "render/units.h"

namespace vexalo::render {

namespace {

constexpr std::uint8_t ESC = 27;

// What follows a command letter: fixed parameter bytes (then maybe data
// whose size they give), a list ending in NUL, or nothing known.
enum class After { fixed, tab_list, unknown };

struct Shape {
    After after = After::unknown;
    int params = 0;
};

class EscpInterpreter : public Interpreter {
  public:
    EscpInterpreter(const EscpDialect& dialect, PageModel& page, Diagnostics& diagnostics)
        : dialect_(dialect), page_(page), diag_(diagnostics), text_(page) {
        const bool lq = dialect.family == EscpFamily::twenty_four_pin;
        esc3_unit_ = lq ? per_inch(180) : per_inch(216);
        escA_unit_ = lq ? per_inch(60) : per_inch(72);
        relative_unit_ = lq ? per_inch(180) : per_inch(120);
        dot_diameter_ = lq ? kUnitsPerInch * 2 / 254 : per_inch(72);  // 0.2 mm pins, 1/72 inch
        baseline_drop_ = lq ? per_inch(180) * 18 : per_inch(72) * 7;
        reset();
    }

    void feed(const std::uint8_t* bytes, std::size_t size) override;
    void finish() override;

  private:
    enum class State {
        text,
        escape,
        params,
        graphics,
        skip,
        tab_list,
        char_headers,
        raster_rle,
        chart
    };

    bool ibm() const { return dialect_.family == EscpFamily::proprinter; }
    bool lq() const { return dialect_.family == EscpFamily::twenty_four_pin; }
    void reset();
    Shape shape_of(std::uint8_t letter) const;
    void begin_command(std::uint8_t letter);
    void params_done();
    void control(std::uint8_t byte);
    void print(std::uint8_t byte);
    Unit pitch() const;
    TextStyle style() const;
    Unit line_spacing_unit() const { return spacing_; }
    void line_feed();
    void vertical_tab();
    void form_feed();
    void move_to(Unit x) { x_ = std::max<Unit>(x, 0); }
    void set_tabs(const std::vector<int>& columns);
    void begin_graphics(const ColumnMode& mode, long columns, const std::string& name);
    std::size_t take_graphics(const std::uint8_t* bytes, std::size_t size);
    void end_graphics();
    void begin_skip(long bytes, const std::string& name);
    std::size_t take_raster_rle(const std::uint8_t* bytes, std::size_t size);
    void take_char_header(std::uint8_t byte);
    std::string command_name() const { return "ESC " + byte_name(letter_); }

    EscpDialect dialect_;
    PageModel& page_;
    Diagnostics& diag_;
    TextLine text_;
    Unit esc3_unit_, escA_unit_, relative_unit_, dot_diameter_, baseline_drop_;

    // The stream reader's state.
    State state_ = State::text;
    std::uint8_t letter_ = 0;
    std::uint8_t params_[8] = {};
    int have_ = 0, need_ = 0;
    std::string pending_;  // the command whose data is being read, for messages
    long announced_ = 0;   // its data bytes (or columns), and how many came
    long given_ = 0;

    // Graphics data of one bit-image command.
    ColumnMode mode_;
    std::vector<std::uint8_t> columns_;
    std::size_t column_bytes_ = 0;
    bool etx_held_ = false;
    std::vector<std::uint8_t> band_bits_;

    long skip_left_ = 0;
    std::vector<int> list_;
    int list_max_ = 0;
    // ESC & character definitions (24-pin): characters left, header bytes.
    int chars_left_ = 0;
    // ESC . run-length data: bytes of picture left, literal bytes left, a
    // repeat waiting for its byte.
    long rle_left_ = 0, rle_literal_ = 0;
    bool rle_repeat_ = false;
    long rle_repeat_count_ = 0;
    long chart_left_ = 0;

    // The printer's settings.
    Unit x_ = 0, left_ = 0;
    Unit spacing_ = 0, stored_spacing_ = 0;
    std::vector<Unit> tabs_;
    std::vector<Unit> vertical_tabs_;
    bool elite_ = false, fifteen_ = false, condensed_ = false, expanded_ = false,
         expanded_line_ = false, bold_ = false, double_strike_ = false, italic_ = false,
         underline_ = false, double_height_ = false, auto_lf_ = false;
    int kly_[4] = {0, 1, 2, 3};
};

void EscpInterpreter::reset() {
    text_.flush();
    left_ = 0;
    x_ = 0;
    spacing_ = kSixthInch;
    stored_spacing_ = kSixthInch;
    tabs_.clear();
    for (int k = 1; k <= 32; ++k) tabs_.push_back(8 * kPica * k);
    vertical_tabs_.clear();
    elite_ = fifteen_ = condensed_ = expanded_ = expanded_line_ = false;
    bold_ = double_strike_ = italic_ = underline_ = double_height_ = auto_lf_ = false;
    for (int i = 0; i < 4; ++i) kly_[i] = i;
}

Unit EscpInterpreter::pitch() const {
    Unit p = elite_ ? kElite : fifteen_ ? kFifteen : kPica;
    // Condensed follows from pica; from elite only on 24-pin printers (20
    // cpi), as elite wins over condensed on the 9-pin ones; not at 15 cpi.
    if (condensed_ && !fifteen_) {
        if (!elite_)
            p = kCondensedPica;
        else if (lq())
            p = kCondensedElite;
    }
    if (expanded_ || expanded_line_) p *= 2;
    return p;
}

TextStyle EscpInterpreter::style() const {
    TextStyle s;
    s.advance = pitch();
    s.height = double_height_ ? 2 * kSixthInch : kSixthInch;
    s.bold = bold_ || double_strike_;
    s.italic = italic_;
    s.underline = underline_;
    s.double_height = double_height_;
    return s;
}

void EscpInterpreter::print(std::uint8_t byte) {
    const TextStyle s = style();
    text_.put(byte, x_, page_.line() + baseline_drop_, s);
    x_ += s.advance;
}

void EscpInterpreter::line_feed() {
    text_.flush();
    page_.feed(spacing_);
    x_ = left_;
    expanded_line_ = false;
}

void EscpInterpreter::vertical_tab() {
    text_.flush();
    if (vertical_tabs_.empty()) {
        line_feed();
        return;
    }
    for (Unit stop : vertical_tabs_)
        if (stop > page_.line()) {
            page_.feed(stop - page_.line());
            x_ = left_;
            expanded_line_ = false;
            return;
        }
    form_feed();
}

void EscpInterpreter::form_feed() {
    text_.flush();
    page_.form_feed();
    x_ = left_;
    expanded_line_ = false;
}

void EscpInterpreter::control(std::uint8_t byte) {
    switch (byte) {
        case 8:  // BS: back one character, not past the left margin
            move_to(std::max(left_, x_ - pitch()));
            break;
        case 9:  // HT
            for (Unit stop : tabs_)
                if (left_ + stop > x_) {
                    move_to(left_ + stop);
                    break;
                }
            break;
        case 10:
            line_feed();
            break;
        case 11:
            vertical_tab();
            break;
        case 12:
            form_feed();
            break;
        case 13:
            move_to(left_);
            if (auto_lf_) line_feed();
            break;
        case 14:
            expanded_line_ = true;
            break;
        case 15:
            condensed_ = true;
            break;
        case 18:
            condensed_ = false;
            if (ibm()) elite_ = false;  // DC2 selects 10 cpi on the Proprinter
            break;
        case 20:
            expanded_line_ = false;
            break;
        default:
            break;  // NUL, BEL, DC1, DC3, CAN, DEL and the rest print nothing
    }
}

Shape EscpInterpreter::shape_of(std::uint8_t c) const {
    auto fixed = [](int n) { return Shape{After::fixed, n}; };
    if (c == 'B' || c == 'D') return {After::tab_list, 0};
    if (ibm()) {
        switch (c) {
            case 'E':
            case 'F':
            case 'G':
            case 'H':
            case 'O':
            case 'T':
            case '0':
            case '1':
            case '2':
            case '4':
            case ':':
            case 'R':
            case '6':
            case '7':
            case ']':
            case '<':
            case '@':
            case 14:
            case 15:
                return fixed(0);
            case '-':
            case 'W':
            case 'S':
            case 'N':
            case 'J':
            case 'A':
            case '3':
            case '5':
            case '_':
            case 'Q':
            case 'I':
            case 'P':
            case 'U':
            case 'C':
            case '^':
                return fixed(1);
            case 'X':
            case 'K':
            case 'L':
            case 'Y':
            case 'Z':
            case '\\':
            case '=':
                return fixed(2);
            case '*':
            case '[':
                return fixed(3);
            default:
                return {};
        }
    }
    switch (c) {
        case '@':
        case 'E':
        case 'F':
        case 'G':
        case 'H':
        case '4':
        case '5':
        case 'M':
        case 'P':
        case 'g':
        case 'O':
        case '6':
        case '7':
        case '8':
        case '9':
        case '<':
        case '#':
        case '=':
        case '>':
        case 'T':
        case '0':
        case '1':
        case '2':
        case 14:
        case 15:
            return fixed(0);
        case '-':
        case 'W':
        case '!':
        case 'x':
        case 'k':
        case 'p':
        case 'l':
        case 'Q':
        case 'N':
        case '/':
        case 'R':
        case 't':
        case 'U':
        case 's':
        case 'i':
        case 25:
        case ' ':
        case 'a':
        case 'w':
        case 'I':
        case 'r':
        case 'S':
        case 'j':
        case 'J':
        case 'A':
        case '3':
        case '+':
        case '%':
        case 'C':
        case 'b':
        case 'q':
        case 'm':
            return fixed(1);
        case 'e':
        case 'f':
        case '$':
        case '\\':
        case '?':
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
        case 'c':
            return fixed(2);
        case ':':
        case '*':
        case '^':
        case '(':
        case '&':
        case 'X':
            return fixed(3);
        case '.':
            return fixed(6);
        default:
            return {};
    }
}

void EscpInterpreter::begin_command(std::uint8_t letter) {
    letter_ = letter;
    const Shape shape = shape_of(letter);
    switch (shape.after) {
        case After::unknown:
            diag_.skip(command_name());
            state_ = State::text;
            return;
        case After::tab_list:
            list_.clear();
            list_max_ = ibm() ? (letter == 'B' ? 64 : 28) : (letter == 'B' ? 16 : 32);
            state_ = State::tab_list;
            return;
        case After::fixed:
            have_ = 0;
            need_ = shape.params;
            state_ = State::params;
            if (need_ == 0) params_done();
            return;
    }
}

void EscpInterpreter::set_tabs(const std::vector<int>& columns) {
    tabs_.clear();
    for (int c : columns) tabs_.push_back(c * pitch());
}

void EscpInterpreter::params_done() {
    state_ = State::text;
    const std::uint8_t n = params_[0];
    const long n16 = params_[0] + 256L * params_[1];
    const bool on = n == 1 || n == '1';
    switch (letter_) {
        case '@':
            reset();
            text_.flush();
            page_.set_top_of_form();
            break;
        case 'E':
            bold_ = true;
            break;
        case 'F':
            bold_ = false;
            break;
        case 'G':
            double_strike_ = true;
            break;
        case 'H':
            double_strike_ = false;
            break;
        case 'M':
            elite_ = true, fifteen_ = false;
            break;
        case 'P':
            if (!ibm()) elite_ = false, fifteen_ = false;
            break;
        case ':':
            if (ibm()) elite_ = true;  // on Epson printers: copy the ROM font (3 bytes)
            break;
        case 'g':
            fifteen_ = true, elite_ = false;
            break;
        case 14:
            expanded_line_ = true;
            break;
        case 15:
            condensed_ = true;
            break;
        case 'W':
            expanded_ = on;
            break;
        case '-':
            underline_ = on;
            break;
        case 'w':
            double_height_ = on;
            break;
        case '4':
            if (ibm()) {
                text_.flush();
                page_.set_top_of_form();
            } else {
                italic_ = true;
            }
            break;
        case '5':
            if (ibm())
                auto_lf_ = on;
            else
                italic_ = false;
            break;
        case '!':
            elite_ = n & 1;
            fifteen_ = false;
            condensed_ = n & 4;
            bold_ = n & 8;
            double_strike_ = n & 16;
            expanded_ = n & 32;
            italic_ = n & 64;
            underline_ = n & 128;
            break;
        case '0':
            spacing_ = per_inch(8);
            break;
        case '1':
            spacing_ = per_inch(72) * 7;
            break;
        case '2':
            spacing_ = ibm() ? stored_spacing_ : kSixthInch;
            break;
        case '3':
            spacing_ = n * esc3_unit_;
            break;
        case 'A':
            if (ibm())
                stored_spacing_ = n * escA_unit_;
            else
                spacing_ = n * escA_unit_;
            break;
        case '+':
            spacing_ = n * per_inch(360);
            break;
        case 'J':
            text_.flush();
            page_.feed(n * esc3_unit_);
            break;
        case 'j':
            text_.flush();
            page_.feed(-n * esc3_unit_);
            break;
        case ']':
            text_.flush();
            page_.feed(-spacing_);
            break;
        case 'C':
            if (have_ == 1 && n == 0) {  // ESC C NUL n: the length in inches
                need_ = 2;
                state_ = State::params;
                return;
            }
            text_.flush();
            page_.set_form_length(have_ == 2 ? params_[1] * kInch : n * spacing_);
            break;
        case 'l':
            left_ = n * pitch();
            move_to(std::max(x_, left_));
            break;
        case 'X':
            if (ibm())
                left_ = (n > 0 ? n - 1 : 0) * pitch();
            else
                diag_.skip(command_name());  // ESC/P 2 pitch and point
            break;
        case '$':
            move_to(left_ + n16 * per_inch(60));
            break;
        case '\\':
            if (ibm()) {  // that many characters from the all-characters chart
                chart_left_ = n16;
                pending_ = command_name();
                announced_ = n16, given_ = 0;
                if (chart_left_ > 0) state_ = State::chart;
            } else {
                move_to(x_ + static_cast<std::int16_t>(n16) * relative_unit_);
            }
            break;
        case '^':
            if (ibm()) {
                print(n);
            } else {
                begin_graphics(nine_dot_mode(n), params_[1] + 256L * params_[2], command_name());
            }
            break;
        case '?':
            if (n == 'K' || n == 'L' || n == 'Y' || n == 'Z')
                kly_[n == 'K' ? 0 : n == 'L' ? 1 : n == 'Y' ? 2 : 3] = params_[1];
            break;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z': {
            const int slot = letter_ == 'K' ? 0 : letter_ == 'L' ? 1 : letter_ == 'Y' ? 2 : 3;
            begin_graphics(column_mode(kly_[slot], dialect_.family), n16, command_name());
            break;
        }
        case '*':
            begin_graphics(column_mode(n, dialect_.family), params_[1] + 256L * params_[2],
                           command_name() + " " + std::to_string(n));
            break;
        case '(':
        case '=':
        case '[':
            if (letter_ == '=' && !ibm()) break;  // Epson: the MSB as sent
            {
                const long count = letter_ == '=' ? n16 : params_[1] + 256L * params_[2];
                const std::string name =
                    letter_ == '=' ? command_name() : command_name() + " " + byte_name(n);
                diag_.skip(name);
                begin_skip(count, name);
            }
            break;
        case '&':
            if (params_[2] < params_[1]) break;
            chars_left_ = params_[2] - params_[1] + 1;
            pending_ = command_name();
            if (lq()) {
                have_ = 0;
                state_ = State::char_headers;
            } else {
                begin_skip(chars_left_ * 12L, pending_);
            }
            break;
        case '.': {  // ESC/P 2 raster: c v h m nL nH
            const long width = params_[4] + 256L * params_[5];
            const long bytes = params_[3] * ((width + 7) / 8);
            diag_.skip(command_name());
            if (n == 1) {
                pending_ = command_name();
                announced_ = bytes, given_ = 0;
                rle_left_ = bytes, rle_literal_ = 0, rle_repeat_ = false;
                if (rle_left_ > 0) state_ = State::raster_rle;
            } else {
                begin_skip(bytes, command_name());
            }
            break;
        }
        default:
            break;  // read and of no consequence for the page
    }
}

void EscpInterpreter::begin_graphics(const ColumnMode& mode, long columns,
                                     const std::string& name) {
    if (!mode.printable) {
        diag_.skip(name);
        begin_skip(columns * mode.bytes_per_column, name);
        return;
    }
    text_.flush();
    mode_ = mode;
    pending_ = name;
    announced_ = columns;
    columns_.resize(static_cast<std::size_t>(columns) *
                    static_cast<std::size_t>(mode.bytes_per_column));
    column_bytes_ = 0;
    etx_held_ = false;
    if (columns > 0) state_ = State::graphics;
}

std::size_t EscpInterpreter::take_graphics(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t want = columns_.size() - column_bytes_;
    std::size_t used = 0;
    if (!dialect_.etx_doubling) {
        used = std::min(want, size);
        std::memcpy(columns_.data() + column_bytes_, bytes, used);
        column_bytes_ += used;
    } else {
        // 3 3 is one data byte 3; a 3 alone is taken as data as well.
        while (used < size && column_bytes_ < columns_.size()) {
            const std::uint8_t b = bytes[used];
            if (etx_held_) {
                etx_held_ = false;
                columns_[column_bytes_++] = 3;
                if (b == 3) ++used;
                continue;
            }
            ++used;
            if (b == 3)
                etx_held_ = true;
            else
                columns_[column_bytes_++] = b;
        }
    }
    if (column_bytes_ == columns_.size()) end_graphics();
    return used;
}

void EscpInterpreter::end_graphics() {
    if (etx_held_ && column_bytes_ < columns_.size()) columns_[column_bytes_++] = 3;
    etx_held_ = false;
    state_ = State::text;
    const int columns =
        static_cast<int>(column_bytes_ / static_cast<std::size_t>(mode_.bytes_per_column));
    given_ = columns;
    std::size_t stride = 0;
    if (columns > 0 && columns_to_rows(columns_.data(), columns, mode_, band_bits_, &stride)) {
        DotBand band;
        band.x = x_;
        band.y = page_.line();
        band.dx = mode_.dx;
        band.dy = mode_.dy;
        band.dot_diameter = dot_diameter_;
        band.round_dots = true;
        band.columns = columns;
        band.rows = mode_.rows;
        band.bits = band_bits_.data();
        band.stride = stride;
        page_.dots(band);
    }
    x_ += columns * mode_.dx;
}

void EscpInterpreter::begin_skip(long bytes, const std::string& name) {
    pending_ = name;
    announced_ = bytes;
    given_ = 0;
    skip_left_ = bytes;
    state_ = bytes > 0 ? State::skip : State::text;
}

std::size_t EscpInterpreter::take_raster_rle(const std::uint8_t* bytes, std::size_t size) {
    std::size_t used = 0;
    while (used < size && rle_left_ > 0) {
        const std::uint8_t b = bytes[used++];
        if (rle_literal_ > 0) {
            --rle_literal_, --rle_left_;
        } else if (rle_repeat_) {
            rle_repeat_ = false;
            rle_left_ -= std::min(rle_left_, rle_repeat_count_);
        } else if (b < 128) {
            rle_literal_ = b + 1;
        } else {
            rle_repeat_ = true;
            rle_repeat_count_ = 257 - b;
        }
        given_ = announced_ - rle_left_;
    }
    if (rle_left_ <= 0) state_ = State::text;
    return used;
}

void EscpInterpreter::take_char_header(std::uint8_t byte) {
    params_[have_++] = byte;
    if (have_ < 3) return;
    have_ = 0;
    --chars_left_;
    const long bytes = params_[1] * 3L;  // d0 d1 d2, then d1 columns of 3 bytes
    if (bytes > 0) {
        begin_skip(bytes, pending_);
    } else if (chars_left_ == 0) {
        state_ = State::text;
    }
}

void EscpInterpreter::feed(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        switch (state_) {
            case State::text:
                while (i < size && state_ == State::text) {
                    const std::uint8_t b = bytes[i++];
                    if (b == ESC)
                        state_ = State::escape;
                    else if (b < 32 || b == 127)
                        control(b);
                    else
                        print(b);
                }
                break;
            case State::escape:
                begin_command(bytes[i++]);
                break;
            case State::params:
                params_[have_++] = bytes[i++];
                if (have_ == need_) params_done();
                break;
            case State::graphics:
                i += take_graphics(bytes + i, size - i);
                break;
            case State::skip: {
                const std::size_t n = static_cast<std::size_t>(
                    std::min<long>(skip_left_, static_cast<long>(size - i)));
                i += n;
                skip_left_ -= static_cast<long>(n);
                given_ += static_cast<long>(n);
                if (skip_left_ == 0) {
                    // ESC & on 24-pin printers: the next character's header.
                    state_ = chars_left_ > 0 && lq() && letter_ == '&' ? State::char_headers
                                                                       : State::text;
                }
                break;
            }
            case State::tab_list: {
                const std::uint8_t b = bytes[i++];
                const bool ends = b == 0 || (!ibm() && !list_.empty() && b <= list_.back());
                if (!ends) list_.push_back(b);
                if (ends || static_cast<int>(list_.size()) == list_max_) {
                    state_ = State::text;
                    if (letter_ == 'D') {
                        set_tabs(list_);
                    } else {
                        vertical_tabs_.clear();
                        for (int line : list_) vertical_tabs_.push_back(line * spacing_);
                    }
                }
                break;
            }
            case State::char_headers:
                take_char_header(bytes[i++]);
                break;
            case State::raster_rle:
                i += take_raster_rle(bytes + i, size - i);
                break;
            case State::chart:
                print(bytes[i++]);
                ++given_;
                if (--chart_left_ == 0) state_ = State::text;
                break;
        }
    }
}

void EscpInterpreter::finish() {
    switch (state_) {
        case State::text:
            break;
        case State::escape:
            diag_.fail("the stream ends with an ESC that starts no command");
            break;
        case State::params:
            diag_.fail("the stream ends inside " + command_name() + ": " + std::to_string(need_) +
                       " parameter bytes needed, " + std::to_string(have_) + " given");
            break;
        case State::graphics: {
            end_graphics();
            diag_.fail("the stream ends inside " + pending_ + ": " + std::to_string(announced_) +
                       " columns announced, " + std::to_string(given_) + " given");
            break;
        }
        case State::tab_list:
            diag_.fail("the stream ends inside " + command_name() + " before its closing NUL");
            break;
        case State::skip:
        case State::raster_rle:
        case State::chart:
            diag_.fail("the stream ends inside " + pending_ + ": " + std::to_string(announced_) +
                       " data bytes announced, " + std::to_string(given_) + " given");
            break;
        case State::char_headers:
            diag_.fail("the stream ends inside " + pending_ + " (character definitions)");
            break;
    }
    state_ = State::text;
    text_.flush();
}

}  // namespace

std::unique_ptr<Interpreter> make_escp_interpreter(const EscpDialect& dialect, PageModel& page,
                                                   Diagnostics& diagnostics) {
    return std::make_unique<EscpInterpreter>(dialect, page, diagnostics);
}

}  // namespace vexalo::render
