/*
 * Reads an ESC/P byte stream as a state machine and draws its text and dot graphics on a page
 * model. feed hands each byte to the reader for state_; the shape of an ESC letter decides how
 * many parameter bytes to gather, and params_done then offers the command to the font, spacing and
 * data handlers before its own switch. Characters collect in a text line that is flushed before
 * the paper moves or a picture is placed. Progress lives in members, so a command may span chunks,
 * and finish must follow the last chunk to flush the text and report an unfinished command.
 */
#include "render/escp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/column_graphics.h"
#include "render/escp_commands.h"
#include "render/escp_font.h"
#include "render/text_line.h"
#include "render/units.h"

namespace vexalo::render {

namespace {

constexpr std::uint8_t ESC = 27;

// Holds the page and the diagnostics by reference, so both must outlive it; the dialect is copied.
// reset restores the printer's settings but leaves the stream reader's progress alone.
class EscpInterpreter : public Interpreter {
  public:
    EscpInterpreter(const EscpDialect& dialect, PageModel& page, Diagnostics& diagnostics)
        : dialect_(dialect), page_(page), diag_(diagnostics), text_(page) {
        // The same command counts in different units on each head: ESC 3 24 is 24/180 inch on 24
        // pins and 24/216 on the others, ESC A 8 is 8/60 against 8/72.
        const bool lq = dialect.family == EscpFamily::twenty_four_pin;
        esc3_unit_ = lq ? per_inch(180) : per_inch(216);
        escA_unit_ = lq ? per_inch(60) : per_inch(72);
        relative_unit_ = lq ? per_inch(180) : per_inch(120);
        reset();
    }

    std::size_t feed(const std::uint8_t* bytes, std::size_t size) override;
    void finish() override;

  private:
    // In every state but text a byte belongs to the command being read, so a 12 or 27 there is no
    // form feed or ESC.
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
    void begin_command(std::uint8_t letter);
    void params_done();
    void control(std::uint8_t byte);
    void print(std::uint8_t byte);
    Unit pitch() const { return font_.pitch(dialect_.family); }
    bool spacing_command(std::uint8_t n);
    bool data_command(std::uint8_t n);
    void line_feed();
    void vertical_tab();
    void form_feed();
    // Clamps at 0 and not at left_, so a relative move can enter the left margin.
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
    Unit esc3_unit_, escA_unit_, relative_unit_;

    // The stream reader's state.
    State state_ = State::text;
    std::uint8_t letter_ = 0;
    // Not cleared between commands: a handler may use only the bytes its command's shape
    // announces, as a letter without parameters finds older values here. The longest shape, ESC .,
    // takes 6 of the 8.
    std::uint8_t params_[8] = {};
    int have_ = 0, need_ = 0;
    std::string pending_;  // the command whose data is being read, for messages
    long announced_ = 0;   // its data bytes (or columns), and how many came
    long given_ = 0;

    // Graphics data of one bit-image command.
    ColumnMode mode_;
    // Sized for the whole picture when the command begins; column_bytes_ tells how much of it is
    // filled.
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
    // Distances from left_, so a new margin shifts the stops with it; the vertical stops are
    // compared with page_.line() directly.
    std::vector<Unit> tabs_;
    std::vector<Unit> vertical_tabs_;
    EscpFont font_;
    bool auto_lf_ = false;
    // The modes ESC K, L, Y and Z stand for, in that order; ESC ? reassigns them and reset
    // restores them.
    int kly_[4] = {0, 1, 2, 3};
};

void EscpInterpreter::reset() {
    text_.flush();
    left_ = 0;
    x_ = 0;
    spacing_ = kSixthInch;
    stored_spacing_ = kSixthInch;
    tabs_.clear();
    // Stops at columns 8, 16 and so on to 256, measured in pica whatever pitch is chosen later.
    for (int k = 1; k <= 32; ++k) tabs_.push_back(8 * kPica * k);
    vertical_tabs_.clear();
    font_ = {};
    auto_lf_ = false;
    for (int i = 0; i < 4; ++i) kly_[i] = i;
}

// Takes any byte value: the Proprinter's ESC ^ and chart data send codes below 32 here as
// characters.
void EscpInterpreter::print(std::uint8_t byte) {
    // The character's cell hangs from the head's line: its capitals reach
    // from the top pin down to the baseline.
    const TextStyle s = font_.style(dialect_.family);
    text_.put(byte, x_, page_.line() + s.cap_height, s);
    x_ += s.advance;
}

// Returns the head to the margin too, so LF alone starts a new line, and ends the width SO set for
// one line.
void EscpInterpreter::line_feed() {
    text_.flush();
    page_.feed(spacing_);
    x_ = left_;
    font_.expanded_line = false;
}

// Goes to the first listed stop strictly below the current line, so a stop on the line itself does
// not hold the paper. With no stops set it acts as LF; with none left below, it ends the page.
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
            font_.expanded_line = false;
            return;
        }
    form_feed();
}

void EscpInterpreter::form_feed() {
    text_.flush();
    page_.form_feed();
    // Makes feed return right after this byte, leaving the rest of the chunk unread.
    job_start_ = true;
    x_ = left_;
    font_.expanded_line = false;
}

void EscpInterpreter::control(std::uint8_t byte) {
    if (apply_font_control(font_, byte, dialect_.family)) return;
    switch (byte) {
        case 8:  // BS: back one character, not past the left margin
            move_to(std::max(left_, x_ - pitch()));
            break;
        case 9:  // HT
            // Takes the first stop beyond the head; with none left the head stays where it is.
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
            // CR alone flushes nothing and keeps the width set by SO, so what follows can
            // overprint the line.
            move_to(left_);
            if (auto_lf_) line_feed();
            break;
        default:
            break;  // NUL, BEL, DC1, DC3, CAN, DEL and the rest print nothing
    }
}

void EscpInterpreter::begin_command(std::uint8_t letter) {
    letter_ = letter;
    const CommandShape shape = escp_command_shape(letter, dialect_.family);
    switch (shape.after) {
        case After::unknown:
            // Nothing tells how long an unknown command is, so only ESC and the letter are dropped
            // and the next byte is read as text.
            diag_.skip(command_name());
            state_ = State::text;
            return;
        case After::tab_list:
            list_.clear();
            // A list that reaches this length closes without waiting for its NUL.
            list_max_ = ibm() ? (letter == 'B' ? 64 : 28) : (letter == 'B' ? 16 : 32);
            state_ = State::tab_list;
            return;
        case After::fixed:
            have_ = 0;
            need_ = shape.params;
            state_ = State::params;
            // feed calls params_done only after storing a parameter byte, so a command without any
            // has to be carried out here.
            if (need_ == 0) params_done();
            return;
    }
}

void EscpInterpreter::set_tabs(const std::vector<int>& columns) {
    tabs_.clear();
    // Columns become distances at the pitch in force now; a later change of pitch leaves the stops
    // in place. An empty list clears them all.
    for (int c : columns) tabs_.push_back(c * pitch());
}

void EscpInterpreter::params_done() {
    // Set before the handlers run, because they may choose graphics, skip or another state for the
    // data that follows; setting it after them would turn that data into text.
    state_ = State::text;
    const std::uint8_t n = params_[0];
    // A reset, and ESC E, which starts a PCL job as its reset.
    if (letter_ == '@' || letter_ == 'E') job_start_ = true;
    // The order settles letters with two meanings: ESC 4 and 5 are taken here as italics on Epson
    // printers and reach the switch only on the Proprinter.
    if (apply_font_command(font_, letter_, n, dialect_.family)) return;
    if (spacing_command(n) || data_command(n)) return;
    const long n16 = params_[0] + 256L * params_[1];
    switch (letter_) {
        case '@':
            // Flushes the held text, which has to happen before the top of form changes.
            reset();
            page_.set_top_of_form();
            break;
        case '4':  // the Proprinter's top of form (italic on Epson printers)
            text_.flush();
            page_.set_top_of_form();
            break;
        case '5':  // the Proprinter's automatic line feed
            auto_lf_ = n == 1 || n == '1';
            break;
        case 'l':
            // Fixed at the current pitch. The head moves only if it stands left of the new margin.
            left_ = n * pitch();
            move_to(std::max(x_, left_));
            break;
        case 'X':
            // The first byte is a column counted from 1: 5 leaves a margin of 4 characters, and 0
            // acts like 1.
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
                // The two bytes are a signed distance: 246 255 make 65526, which is -10 as 16
                // bits, a move back of 10/180 inch on 24 pins or 10/120 on 9.
                move_to(x_ + static_cast<std::int16_t>(n16) * relative_unit_);
            }
            break;
        case '?':
            if (n == 'K' || n == 'L' || n == 'Y' || n == 'Z')
                kly_[n == 'K' ? 0 : n == 'L' ? 1 : n == 'Y' ? 2 : 3] = params_[1];
            break;
        default:
            break;  // read and of no consequence for the page
    }
}

// Line spacing, paper feeds and the form length.
bool EscpInterpreter::spacing_command(std::uint8_t n) {
    switch (letter_) {
        case '0':
            spacing_ = per_inch(8);
            return true;
        case '1':
            spacing_ = per_inch(72) * 7;
            return true;
        case '2':
            // On the Proprinter ESC A 12 changes nothing until ESC 2 puts its 12/72 inch into
            // effect; elsewhere ESC A acts at once and ESC 2 means 1/6 inch.
            spacing_ = ibm() ? stored_spacing_ : kSixthInch;
            return true;
        case '3':
            spacing_ = n * esc3_unit_;
            return true;
        case 'A':
            (ibm() ? stored_spacing_ : spacing_) = n * escA_unit_;
            return true;
        case '+':
            spacing_ = n * per_inch(360);
            return true;
        case 'J':
        case 'j':
        case ']':
            // The text is flushed at the old paper position first. The head keeps its column,
            // unlike in line_feed, and ESC j and ESC ] feed backwards by a negative distance.
            text_.flush();
            page_.feed(letter_ == 'J'   ? n * esc3_unit_
                       : letter_ == 'j' ? -n * esc3_unit_
                                        : -spacing_);
            return true;
        case 'C':
            // have_ is still 1, so raising need_ makes feed collect one more byte and call
            // params_done again: ESC C 0 11 comes back with have_ at 2 and sets 11 inches.
            if (have_ == 1 && n == 0) {  // ESC C NUL n: the length in inches
                need_ = 2;
                state_ = State::params;
                return true;
            }
            text_.flush();
            // A length in lines uses the spacing in force now: ESC C 66 at 1/6 inch gives 11
            // inches.
            page_.set_form_length(have_ == 2 ? params_[1] * kInch : n * spacing_);
            return true;
        default:
            return false;
    }
}

// The commands whose parameters announce data: bit images, character
// definitions, the Proprinter's printable characters and the commands
// skipped whole.
bool EscpInterpreter::data_command(std::uint8_t n) {
    const long n16 = params_[0] + 256L * params_[1];
    const long count = params_[1] + 256L * params_[2];  // after a mode or a letter
    switch (letter_) {
        case 'K':
        case 'L':
        case 'Y':
        case 'Z': {
            const int slot = letter_ == 'K' ? 0 : letter_ == 'L' ? 1 : letter_ == 'Y' ? 2 : 3;
            begin_graphics(column_mode(kly_[slot], dialect_.family), n16, command_name());
            return true;
        }
        case '*':
            begin_graphics(column_mode(n, dialect_.family), count,
                           command_name() + " " + std::to_string(n));
            return true;
        case '^':
            if (ibm())
                print(n);  // one character from the chart
            else
                begin_graphics(nine_dot_mode(n), count, command_name());
            return true;
        case '(':
        case '[':
        case '=': {
            if (letter_ == '=' && !ibm()) return true;  // Epson: the MSB as sent
            const std::string name =
                letter_ == '=' ? command_name() : command_name() + " " + byte_name(n);
            diag_.skip(name);
            // ESC = carries its length in the first two bytes; ESC ( and ESC [ put another byte
            // before it.
            begin_skip(letter_ == '=' ? n16 : count, name);
            return true;
        }
        case '&':
            // A last code below the first defines nothing, so no data follows. Otherwise both ends
            // count: 65 to 67 is 3 characters, or 36 bytes to skip on 9 pins.
            if (params_[2] < params_[1]) return true;
            chars_left_ = params_[2] - params_[1] + 1;
            pending_ = command_name();
            if (lq()) {
                // params_ is reused for each character's 3 header bytes, which overwrite the
                // codes, so chars_left_ must be worked out before.
                have_ = 0;
                state_ = State::char_headers;
            } else {
                begin_skip(chars_left_ * 12L, pending_);
            }
            return true;
        case '.': {  // ESC/P 2 raster: c v h m nL nH
            const long width = params_[4] + 256L * params_[5];
            // Each row fills whole bytes: 24 rows of 100 dots take 24 * 13 = 312 bytes. For
            // run-length data this is the size once expanded, not the number of bytes sent.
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
            return true;
        }
        default:
            return false;
    }
}

void EscpInterpreter::begin_graphics(const ColumnMode& mode, long columns,
                                     const std::string& name) {
    // The data of a mode that cannot be printed must still be consumed exactly, or it would come
    // out as text.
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
            // The 3 held from before is stored now. Its twin is swallowed, but any other byte
            // stays unread for the next round, so 3 3 5 and 3 5 both store 3, 5. If the held 3
            // fills the last place without a twin, the call can use no byte at all; end_graphics
            // then returns the reader to text, so feed still gets on.
            if (etx_held_) {
                etx_held_ = false;
                columns_[column_bytes_++] = 3;
                if (b == 3) ++used;
                continue;
            }
            ++used;
            // Held back until the next byte, perhaps in the next chunk, shows whether it is a
            // pair.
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
    // A 3 is still held here only when finish cuts the data short; it then counts as data.
    if (etx_held_ && column_bytes_ < columns_.size()) columns_[column_bytes_++] = 3;
    etx_held_ = false;
    state_ = State::text;
    // Rounds down: 10 bytes at 3 per column make 3 columns, and the odd byte is dropped.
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
        band.columns = columns;
        band.rows = mode_.rows;
        band.bits = band_bits_.data();
        band.stride = stride;
        page_.dots(band);
    }
    // The head moves past the columns that came even if no band was drawn.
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
        // rle_left_ counts expanded bytes: code 2 announces 3 literal bytes, code 254 one byte
        // repeated 257 - 254 = 3 times.
        if (rle_literal_ > 0) {
            --rle_literal_, --rle_left_;
        } else if (rle_repeat_) {
            rle_repeat_ = false;
            // Capped so that a run longer than the picture ends it at exactly 0.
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
    // A width of 30 means 90 bytes to skip, after which feed comes back for the next header. A
    // width of 0 has no data, so the state stays as it is unless this was the last character.
    const long bytes = params_[1] * 3L;  // d0 d1 d2, then d1 columns of 3 bytes
    if (bytes > 0) {
        begin_skip(bytes, pending_);
    } else if (chars_left_ == 0) {
        state_ = State::text;
    }
}

std::size_t EscpInterpreter::feed(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    job_start_ = false;
    while (i < size && !job_start_) {
        switch (state_) {
            case State::text:
                // An ESC changes state_ and a form feed sets job_start_; either must end this run
                // of text.
                while (i < size && state_ == State::text && !job_start_) {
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
                // Epson stops must rise, and the byte that breaks the order ends the list and is
                // used up: 8 16 12 gives stops at 8 and 16. The Proprinter accepts any order.
                const bool ends = b == 0 || (!ibm() && !list_.empty() && b <= list_.back());
                if (!ends) list_.push_back(b);
                if (ends || static_cast<int>(list_.size()) == list_max_) {
                    state_ = State::text;
                    if (letter_ == 'D') {
                        set_tabs(list_);
                    } else {
                        vertical_tabs_.clear();
                        // Converted at the line spacing in force now, as set_tabs does with the
                        // pitch.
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
    return i;
}

void EscpInterpreter::finish() {
    switch (state_) {
        case State::text:
            break;
        case State::escape:
            diag_.fail(kEndsAfterEsc);
            break;
        case State::params:
            diag_.fail(ends_inside(command_name(), need_, have_, "parameter bytes"));
            break;
        case State::graphics: {
            // Draws the columns that did arrive and sets given_, which the message below reads.
            end_graphics();
            diag_.fail(ends_inside(pending_, announced_, given_, "columns"));
            break;
        }
        case State::tab_list:
            diag_.fail("the stream ends inside " + command_name() + " before its closing NUL");
            break;
        case State::skip:
        case State::raster_rle:
        case State::chart:
            diag_.fail(ends_inside(pending_, announced_, given_, "data bytes"));
            break;
        case State::char_headers:
            diag_.fail("the stream ends inside " + pending_ + " (character definitions)");
            break;
    }
    state_ = State::text;
    // Runs whatever the state was, so text before a broken command still reaches the page.
    text_.flush();
}

}  // namespace

std::unique_ptr<Interpreter> make_escp_interpreter(const EscpDialect& dialect, PageModel& page,
                                                   Diagnostics& diagnostics) {
    return std::make_unique<EscpInterpreter>(dialect, page, diagnostics);
}

}  // namespace vexalo::render
