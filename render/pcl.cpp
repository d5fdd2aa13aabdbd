/*
 * Reads an HP PCL stream byte by byte and prints it on the page model. feed() runs a state machine
 * whose state outlives the call, so a command may be split between two buffers at any byte.
 * Parameterized commands gather a value and are then run through parameter(); characters go to
 * print() and control codes to control(). Raster rows gather in a band that has to be flushed
 * before the cursor jumps, the pitch changes or the page ends.
 */
#include "render/pcl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/pcl_interpreter.h"
#include "render/text_line.h"
#include "render/units.h"

namespace vexalo::render {

namespace pcl {

namespace {
constexpr std::uint8_t ESC = 27;
}  // namespace

Interpreter::Interpreter(PageModel& page, Diagnostics& diagnostics)
    : page_(page),
      diag_(diagnostics),
      text_(page),
      sheet_width_(page.paper_width()),
      sheet_height_(page.form_length()) {
    // On cut sheets a band past the sheet's end is cut off, not carried over.
    // PageModel::start_job() turns continuous paper on again, so it has to run before the
    // interpreter is made.
    page_.set_continuous(false);
    // A width less than 300 units (1/36 inch) away from A4 counts as A4.
    offset_ = std::llabs(sheet_width_ - kA4Width) < 300 ? kOffsetA : kOffset300;
    reset();
}

void Interpreter::reset() {
    // Pending marks go out first, since flush_band() reads the raster pitch and width that are
    // replaced below. The page is not ejected.
    text_.flush();
    flush_band();
    raster_ = false;
    top_margin_ = kInch / 2;
    left_margin_ = 0;
    hmi_ = font_pitch_ = kPica;
    vmi_ = kSixthInch;
    unit_ = per_inch(300);
    bold_ = italic_ = underline_ = false;
    raster_pitch_ = per_inch(75);
    raster_width_ = 0;
    compression_ = 0;
    seed_.clear();
    cx_ = 0;
    cy_ = first_line();
}

std::string Interpreter::command_name(std::uint8_t letter) const {
    std::string name = "ESC ";
    name += static_cast<char>(prefix_);
    if (group_) name += static_cast<char>(group_);
    name += '#';
    name += static_cast<char>(std::toupper(letter));
    return name;
}

// A band is handed over only when one of its rows held a dot. PageModel::dots() begins a page for
// a band that lands on the sheet even if its bits are all zero, so blank rows alone would
// otherwise give a blank page.
void Interpreter::flush_band() {
    if (band_rows_ > 0 && band_marked_) {
        DotBand band;
        band.x = sheet_x(raster_x_);
        band.y = sheet_y(band_y_);
        band.dx = band.dy = raster_pitch_;
        band.columns = static_cast<int>(band_stride_ * 8);
        if (raster_width_ > 0 && raster_width_ < band.columns)
            band.columns = static_cast<int>(raster_width_);
        band.rows = band_rows_;
        band.bits = band_.data();
        band.stride = band_stride_;
        page_.dots(band);
    }
    band_rows_ = 0;
    band_marked_ = false;
}

// The rows of a band share one stride, set by its first row without the trailing zero bytes.
// Shorter rows are padded with zeros, and a longer one starts a new band: after a 10-byte row, a
// 12-byte row flushes and opens a band 12 bytes wide.
void Interpreter::add_row(const std::vector<std::uint8_t>& row) {
    std::size_t length = row.size();
    while (length > 0 && row[length - 1] == 0) --length;
    if (band_rows_ > 0 && (length > band_stride_ || band_rows_ == kBandRows)) flush_band();
    if (band_rows_ == 0) {
        band_y_ = cy_;
        band_stride_ = std::max<std::size_t>(length, 1);
        band_.assign(band_stride_ * kBandRows, 0);
    }
    if (length > 0) {
        std::memcpy(band_.data() + static_cast<std::size_t>(band_rows_) * band_stride_, row.data(),
                    length);
        band_marked_ = true;
    }
    ++band_rows_;
    // Blank rows advance the cursor too, so cy_ stays at band_y_ plus the rows held times the
    // pitch. A jump of cy_ therefore needs a flush first, as in move_y().
    cy_ += raster_pitch_;
}

void Interpreter::skip_rows(long rows) {
    flush_band();
    cy_ += std::max<long>(rows, 0) * raster_pitch_;
    seed_.clear();
}

void Interpreter::end_raster() {
    if (!raster_) return;
    flush_band();
    raster_ = false;
    // What follows the graphics starts at their left edge.
    cx_ = raster_x_;
    seed_.clear();
}

void Interpreter::move_y(Unit to) {
    flush_band();
    // cy_ may be negative, down to minus the top margin; a move further up stops there.
    cy_ = std::max<Unit>(to, -top_margin_);
    seed_.clear();
}

void Interpreter::eject() {
    // Both flushes come before the form feed, or the pending marks would land on the next sheet.
    // The column cx_ is kept.
    text_.flush();
    flush_band();
    page_.form_feed();
    cy_ = first_line();
}

void Interpreter::line_feed() {
    text_.flush();
    // The column does not change. On an 11-inch sheet a line at exactly 10.5 inches stays; one
    // below that ejects.
    cy_ += vmi_;
    // Past the bottom margin (half an inch) a line feed starts the next page.
    if (sheet_y(cy_) > sheet_height_ - kInch / 2) eject();
}

void Interpreter::print(std::uint8_t byte) {
    end_raster();
    TextStyle s;
    // The cell's width follows hmi_ but its height follows font_pitch_, so changing hmi_ alone
    // respaces the characters without resizing them.
    s.advance = hmi_;
    // A fixed-pitch font is 5/3 of its pitch high, its capitals 0.6 of that.
    s.cap_height = font_pitch_;
    s.bold = bold_;
    s.italic = italic_;
    s.underline = underline_;
    text_.put(byte, sheet_x(cx_), sheet_y(cy_), s);
    cx_ += hmi_;
}

void Interpreter::control(std::uint8_t byte) {
    end_raster();
    switch (byte) {
        case 8:
            move_x(std::max(left_margin_, cx_ - hmi_));
            break;
        case 9: {
            // Tab stops lie every 8 columns from the left margin, and a tab on a stop goes to the
            // next one: column 3 moves to 8, column 8 to 16.
            const Unit tab = 8 * hmi_;
            move_x(left_margin_ + ((cx_ - left_margin_) / tab + 1) * tab);
            break;
        }
        case 10:
            line_feed();
            break;
        case 12:
            eject();
            // Makes feed() return right after this byte, so the caller can look at what follows
            // before it is read as PCL.
            job_start_ = true;
            break;
        case 13:
            move_x(left_margin_);
            break;
        default:
            break;
    }
}

void Interpreter::begin_parameterized(std::uint8_t prefix) {
    prefix_ = prefix;
    group_ = 0;
    clear_value();
    state_ = State::group;
}

void Interpreter::clear_value() {
    value_ = {};
    digits_ = fraction_ = negative_ = false;
    whole_ = fraction_part_ = 0;
    fraction_scale_ = 1000;
}

// Builds the value in thousandths without floating point: "-7.25" has whole part 7 and fraction
// 200 + 50, giving -7250. A sign after a digit or point is ignored, and decimals past the third
// are dropped.
void Interpreter::take_value_byte(std::uint8_t b) {
    if (b == '+' || b == '-') {
        if (!digits_ && !fraction_) {
            value_.sign = true;
            negative_ = b == '-';
        }
        return;
    }
    if (b == '.') {
        fraction_ = true;
        return;
    }
    const long d = b - '0';
    if (!fraction_) {
        // The whole part stops at seven digits, so "12345678" counts as 1234567, while as_written
        // keeps up to 15 digits and no sign.
        if (whole_ < 1000000) whole_ = whole_ * 10 + d;
        if (value_.as_written < 100000000000000LL) value_.as_written = value_.as_written * 10 + d;
    } else if (fraction_scale_ > 1) {
        fraction_scale_ /= 10;
        fraction_part_ += d * fraction_scale_;
    }
    digits_ = true;
    value_.thousandths = (negative_ ? -1 : 1) * (whole_ * 1000 + fraction_part_);
}

bool Interpreter::parameter(std::uint8_t letter) {
    if (letter < 64 || letter > 126) return false;
    // Letters up to 94 end the command; higher ones leave its prefix and group in force for
    // another value. In ESC *p100x200Y, x runs with 100, then Y runs with 200 and returns to text.
    const bool last = letter <= 94;
    execute(letter);
    if (state_ == State::data) return true;  // the command's data follow
    if (last) {
        state_ = State::text;
    } else {
        clear_value();
        state_ = State::value;
    }
    return true;
}

std::size_t Interpreter::feed(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    job_start_ = false;
    while (i < size && !job_start_) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
            case State::text:
                ++i;
                if (b == ESC)
                    state_ = State::escape;
                else if (b < 32)
                    control(b);
                else
                    print(b);
                break;
            case State::escape:
                ++i;
                if (b >= 33 && b <= 47) {
                    begin_parameterized(b);
                } else {
                    state_ = State::text;
                    if (b >= 48 && b <= 126) {
                        // Raster mode is left here but not for parameterized commands, because
                        // raster rows themselves arrive as ESC *b#W.
                        end_raster();
                        two_character(b);
                    } else {
                        diag_.skip("ESC " + byte_name(b));
                    }
                }
                break;
            case State::group:
                // A byte that is no group letter is not consumed; the value state reads it next.
                state_ = State::value;
                if (b >= 96 && b <= 126) {
                    group_ = b;
                    ++i;
                }
                break;
            case State::value:
                if ((b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.') {
                    take_value_byte(b);
                    ++i;
                } else if (parameter(b)) {
                    ++i;
                } else {
                    // A byte that belongs to no command ends this one and is read again.
                    diag_.skip(command_name('?'));
                    // The text state consumes whatever byte it gets, so reading this one again
                    // cannot loop.
                    state_ = State::text;
                }
                break;
            case State::data: {
                const std::size_t n = std::min(data_need_ - data_.size(), size - i);
                data_.insert(data_.end(), bytes + i, bytes + i + n);
                i += n;
                if (data_.size() == data_need_) {
                    const bool last = data_letter_ <= 94;
                    transfer_done();
                    // If transfer_done() leaves the state at data, the loop goes on collecting
                    // instead of returning to text.
                    if (last && state_ != State::data) state_ = State::text;
                }
                break;
            }
        }
    }
    return i;
}

// A command cut off by the stream's end is reported and not run, and a partial transfer is not
// handed on. Text and rows already gathered are still printed, but ending the page is left to the
// page model's own finish().
void Interpreter::finish() {
    switch (state_) {
        case State::text:
            break;
        case State::escape:
            diag_.fail(kEndsAfterEsc);
            break;
        case State::group:
        case State::value:
            diag_.fail("the stream ends inside the command ESC " +
                       std::string(1, static_cast<char>(prefix_)) +
                       (group_ ? std::string(1, static_cast<char>(group_)) : std::string()));
            break;
        case State::data:
            diag_.fail(ends_inside(data_name_, static_cast<long>(data_announced_),
                                   static_cast<long>(data_.size()), "data bytes") +
                       (data_announced_ > kMostTransfer
                            ? " (a command carries " + std::to_string(kMostTransfer) + " at most)"
                            : ""));
            break;
    }
    state_ = State::text;
    text_.flush();
    flush_band();
}

}  // namespace pcl

std::unique_ptr<Interpreter> make_pcl_interpreter(PageModel& page, Diagnostics& diagnostics) {
    return std::make_unique<pcl::Interpreter>(page, diagnostics);
}

}  // namespace vexalo::render
