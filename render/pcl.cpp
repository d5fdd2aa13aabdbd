#include "render/pcl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/pcl_compression.h"
#include "render/text_line.h"
#include "render/units.h"

namespace vexalo::render {

namespace {

constexpr std::uint8_t ESC = 27;
constexpr long kMostTransfer = 65535;        // the largest value a PCL number carries
constexpr std::size_t kMostRowBytes = 8192;  // 65,536 dots: wider than any sheet
constexpr int kBandRows = 64;

// A PCL number: sign, whole part and thousandths.
struct Value {
    bool sign = false;  // written with + or -: a relative move
    long thousandths = 0;
    long whole() const { return thousandths / 1000; }
};

// Sizes of the pages ESC &l#A selects, with their logical page's left offset.
struct PageSize {
    int code;
    Unit width, height, offset;
};

constexpr Unit kOffset300 = 75 * per_inch(300), kOffsetA = 71 * per_inch(300);
const PageSize kPageSizes[] = {
    {1, 78300, 113400, kOffset300},   // Executive
    {2, 91800, 118800, kOffset300},   // Letter
    {3, 91800, 151200, kOffset300},   // Legal
    {6, 118800, 183600, kOffset300},  // Ledger
    {26, 89291, 126283, kOffsetA},    // A4
    {27, 126283, 178583, kOffsetA},   // A3
};

// The raster resolutions, as dot pitches.
Unit raster_pitch(long dpi) {
    const long choices[] = {75, 100, 150, 200, 300, 600};
    long best = 75;
    for (long c : choices)
        if (std::labs(c - dpi) < std::labs(best - dpi)) best = c;
    return kUnitsPerInch / best;
}

class PclInterpreter : public Interpreter {
  public:
    PclInterpreter(PageModel& page, Diagnostics& diagnostics)
        : page_(page),
          diag_(diagnostics),
          text_(page),
          sheet_width_(page.paper_width()),
          sheet_height_(page.form_length()) {
        page_.set_continuous(false);
        offset_ = std::llabs(sheet_width_ - 89291) < 300 ? kOffsetA : kOffset300;
        reset();
    }

    void feed(const std::uint8_t* bytes, std::size_t size) override;
    void finish() override;

  private:
    enum class State { text, escape, group, value, data };

    void reset();
    void control(std::uint8_t byte);
    void print(std::uint8_t byte);
    Unit first_line() const { return vmi_ * 3 / 4; }
    void line_feed();
    void eject();
    void end_raster();
    void flush_band();
    void add_row(const std::vector<std::uint8_t>& row);
    void skip_rows(long rows);
    void begin_parameterized(std::uint8_t prefix);
    void clear_value();
    void take_value_byte(std::uint8_t byte);
    // Runs the command its final character names; false for a byte that
    // is no parameter character (it ends the command and is read again).
    bool parameter(std::uint8_t letter);
    void execute(std::uint8_t letter);
    void two_character(std::uint8_t letter);
    void transfer_done();
    void move_x(Unit to) { cx_ = std::max<Unit>(to, 0); }
    void move_y(Unit to);
    std::string command_name(std::uint8_t letter) const;
    Unit sheet_x(Unit x) const { return offset_ + x; }
    Unit sheet_y(Unit y) const { return top_margin_ + y; }

    PageModel& page_;
    Diagnostics& diag_;
    TextLine text_;
    Unit sheet_width_, sheet_height_, offset_ = kOffset300;

    State state_ = State::text;
    std::uint8_t prefix_ = 0, group_ = 0;
    Value value_;
    bool digits_ = false, fraction_ = false, negative_ = false;
    long whole_ = 0, fraction_part_ = 0, fraction_scale_ = 1000;
    std::uint8_t data_letter_ = 0;
    std::vector<std::uint8_t> data_;
    std::size_t data_need_ = 0;
    std::string data_name_;

    // The cursor, from the logical page's left edge and the top margin.
    Unit cx_ = 0, cy_ = 0;
    Unit top_margin_ = kInch / 2, left_margin_ = 0;
    Unit hmi_ = kPica, vmi_ = kSixthInch, unit_ = per_inch(300);
    bool bold_ = false, italic_ = false, underline_ = false;

    // Raster graphics.
    bool raster_ = false;
    Unit raster_pitch_ = per_inch(75);
    Unit raster_x_ = 0;
    long raster_width_ = 0;  // dots; 0 = as the rows come
    int compression_ = 0;
    std::vector<std::uint8_t> seed_, row_;
    std::vector<std::uint8_t> band_;
    std::size_t band_stride_ = 0;
    int band_rows_ = 0;
    Unit band_y_ = 0;
    bool band_marked_ = false;
};

void PclInterpreter::reset() {
    text_.flush();
    flush_band();
    raster_ = false;
    top_margin_ = kInch / 2;
    left_margin_ = 0;
    hmi_ = kPica;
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

std::string PclInterpreter::command_name(std::uint8_t letter) const {
    std::string name = "ESC ";
    name += static_cast<char>(prefix_);
    if (group_) name += static_cast<char>(group_);
    name += '#';
    name += static_cast<char>(std::toupper(letter));
    return name;
}

void PclInterpreter::flush_band() {
    if (band_rows_ > 0 && band_marked_) {
        DotBand band;
        band.x = sheet_x(raster_x_);
        band.y = sheet_y(band_y_);
        band.dx = band.dy = raster_pitch_;
        band.dot_diameter = raster_pitch_;
        band.round_dots = false;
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

void PclInterpreter::add_row(const std::vector<std::uint8_t>& row) {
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
    cy_ += raster_pitch_;
}

void PclInterpreter::skip_rows(long rows) {
    flush_band();
    cy_ += std::max<long>(rows, 0) * raster_pitch_;
    seed_.clear();
}

void PclInterpreter::end_raster() {
    if (!raster_) return;
    flush_band();
    raster_ = false;
    cx_ = raster_x_;
    seed_.clear();
}

void PclInterpreter::move_y(Unit to) {
    flush_band();
    cy_ = std::max<Unit>(to, -top_margin_);
    seed_.clear();
}

void PclInterpreter::eject() {
    text_.flush();
    flush_band();
    page_.form_feed();
    cy_ = first_line();
}

void PclInterpreter::line_feed() {
    text_.flush();
    cy_ += vmi_;
    // Past the bottom margin (half an inch) a line feed starts the next page.
    if (sheet_y(cy_) > sheet_height_ - kInch / 2) eject();
}

void PclInterpreter::print(std::uint8_t byte) {
    end_raster();
    TextStyle s;
    s.advance = hmi_;
    s.height = hmi_ * 5 / 3;  // a fixed-pitch font's body: its pitch is 0.6 of it
    s.bold = bold_;
    s.italic = italic_;
    s.underline = underline_;
    text_.put(byte, sheet_x(cx_), sheet_y(cy_), s);
    cx_ += hmi_;
}

void PclInterpreter::control(std::uint8_t byte) {
    end_raster();
    switch (byte) {
        case 8:
            move_x(std::max(left_margin_, cx_ - hmi_));
            break;
        case 9: {
            const Unit tab = 8 * hmi_;
            move_x(left_margin_ + ((cx_ - left_margin_) / tab + 1) * tab);
            break;
        }
        case 10:
            line_feed();
            break;
        case 12:
            eject();
            break;
        case 13:
            move_x(left_margin_);
            break;
        default:
            break;
    }
}

void PclInterpreter::two_character(std::uint8_t letter) {
    switch (letter) {
        case 'E':  // reset: a page with marks is printed
            end_raster();
            text_.flush();
            page_.end_page_if_marked();
            reset();
            break;
        case '9':
            left_margin_ = 0;
            break;
        case '=':
            text_.flush();
            cy_ += vmi_ / 2;
            break;
        case 'Y':
        case 'Z':
            break;  // display functions
        default:
            diag_.skip("ESC " + byte_name(letter));
            break;
    }
}

void PclInterpreter::begin_parameterized(std::uint8_t prefix) {
    prefix_ = prefix;
    group_ = 0;
    clear_value();
    state_ = State::group;
}

void PclInterpreter::clear_value() {
    value_ = {};
    digits_ = fraction_ = negative_ = false;
    whole_ = fraction_part_ = 0;
    fraction_scale_ = 1000;
}

void PclInterpreter::take_value_byte(std::uint8_t b) {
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
        if (whole_ < 1000000) whole_ = whole_ * 10 + d;
    } else if (fraction_scale_ > 1) {
        fraction_scale_ /= 10;
        fraction_part_ += d * fraction_scale_;
    }
    digits_ = true;
    value_.thousandths = (negative_ ? -1 : 1) * (whole_ * 1000 + fraction_part_);
}

bool PclInterpreter::parameter(std::uint8_t letter) {
    if (letter < 64 || letter > 126) return false;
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

void PclInterpreter::transfer_done() {
    state_ = State::text;
    const std::uint8_t letter = data_letter_;
    if (prefix_ == '*' && group_ == 'b' && (letter == 'W' || letter == 'w')) {
        switch (compression_) {
            case 0:
                row_.assign(data_.begin(), data_.begin() + static_cast<long>(std::min(
                                                               data_.size(), kMostRowBytes)));
                break;
            case 1:
                decode_run_length(data_.data(), data_.size(), row_, kMostRowBytes);
                break;
            case 2:
                decode_packbits(data_.data(), data_.size(), row_, kMostRowBytes);
                break;
            case 3:
                decode_delta_row(data_.data(), data_.size(), seed_, kMostRowBytes);
                row_ = seed_;
                break;
            default:
                diag_.skip("ESC *b#W, compression " + std::to_string(compression_));
                return;
        }
        if (compression_ != 3) seed_ = row_;
        if (!raster_) {  // rows without ESC *r#A start raster graphics at the left edge
            raster_ = true;
            raster_x_ = 0;
        }
        add_row(row_);
    } else if (prefix_ == '&' && group_ == 'p' && (letter == 'X' || letter == 'x')) {
        for (std::uint8_t b : data_) print(b);  // transparent print data
    }
    if (letter >= 96) {  // a lower-case letter: the command goes on
        clear_value();
        state_ = State::value;
    }
}

void PclInterpreter::execute(std::uint8_t letter) {
    const std::uint8_t L = static_cast<std::uint8_t>(std::toupper(letter));
    const long n = value_.whole();
    const long milli = value_.thousandths;
    const bool relative = value_.sign;
    auto data_follows = [&](const std::string& name) {
        data_letter_ = letter;
        data_name_ = name;
        data_.clear();
        data_need_ = static_cast<std::size_t>(std::clamp<long>(n, 0, kMostTransfer));
        if (data_need_ == 0) {
            transfer_done();
            if (state_ != State::value && letter <= 94) state_ = State::text;
            return;
        }
        data_.reserve(data_need_);
        state_ = State::data;
    };
    const bool raster_group = prefix_ == '*' && group_ == 'b';
    if (!raster_group && !(prefix_ == '*' && group_ == 'r' && (L == 'S' || L == 'T'))) end_raster();
    if (prefix_ == '*' && group_ == 'b') {
        if (L == 'W') return data_follows(command_name(letter));
        if (L == 'M') {
            compression_ = static_cast<int>(n);
            return;
        }
        if (L == 'Y') return skip_rows(n);
        if (L == 'V') return data_follows(command_name(letter));  // a plane of colour data
    } else if (prefix_ == '*' && group_ == 'r') {
        if (L == 'A') {
            text_.flush();
            raster_ = true;
            raster_x_ = n == 1 ? cx_ : 0;
            seed_.clear();
            return;
        }
        if (L == 'B' || L == 'C') {
            if (L == 'C') compression_ = 0;
            return;  // raster graphics already ended
        }
        if (L == 'S') {
            raster_width_ = std::max<long>(n, 0);
            return;
        }
        if (L == 'T' || L == 'F') return;
    } else if (prefix_ == '*' && group_ == 't') {
        if (L == 'R') {
            raster_pitch_ = raster_pitch(n);
            return;
        }
    } else if (prefix_ == '*' && group_ == 'p') {
        text_.flush();
        const Unit v = milli * unit_ / 1000;
        if (L == 'X') return move_x(relative ? cx_ + v : v);
        if (L == 'Y') return move_y(relative ? cy_ + v : v);
    } else if (prefix_ == '&' && group_ == 'a') {
        text_.flush();
        if (L == 'H') return move_x(relative ? cx_ + milli * 15 / 1000 : milli * 15 / 1000);
        if (L == 'V') return move_y(relative ? cy_ + milli * 15 / 1000 : milli * 15 / 1000);
        if (L == 'C') return move_x(relative ? cx_ + milli * hmi_ / 1000 : milli * hmi_ / 1000);
        if (L == 'R')
            return move_y(relative ? cy_ + milli * vmi_ / 1000
                                   : milli * vmi_ / 1000 + first_line());
        if (L == 'L') {
            left_margin_ = std::max<long>(n, 0) * hmi_;
            return;
        }
        if (L == 'M') return;  // right margin
    } else if (prefix_ == '&' && group_ == 'l') {
        if (L == 'D') {
            if (n > 0 && n <= 48) vmi_ = kUnitsPerInch / n;
            return;
        }
        if (L == 'C') {
            if (milli >= 0) vmi_ = milli * per_inch(48) / 1000;
            return;
        }
        if (L == 'E') {  // the cursor goes to the first line below the new margin
            text_.flush();
            flush_band();
            top_margin_ = std::max<long>(n, 0) * vmi_;
            cy_ = first_line();
            return;
        }
        if (L == 'A') {
            for (const PageSize& s : kPageSizes)
                if (s.code == n) {
                    eject();
                    sheet_width_ = s.width;
                    sheet_height_ = s.height;
                    offset_ = s.offset;
                    page_.set_sheet(s.width, s.height);
                    cy_ = first_line();
                    return;
                }
            return;
        }
        if (L == 'O' || L == 'P' || L == 'F' || L == 'L' || L == 'X' || L == 'H') return;
    } else if (prefix_ == '&' && group_ == 'k') {
        if (L == 'H') {
            if (milli > 0) hmi_ = milli * per_inch(120) / 1000;
            return;
        }
        if (L == 'S') {  // 0 10 cpi, 2 16.66 cpi (compressed), 4 12 cpi
            hmi_ = n == 2 ? 648 : n == 4 ? kElite : kPica;
            return;
        }
        if (L == 'G') return;
    } else if (prefix_ == '&' && group_ == 'u') {
        if (L == 'D') {
            const long choices[] = {96,  100, 120,  144,  150,  160,  180,  200, 225,
                                    240, 288, 300,  360,  400,  450,  480,  600, 720,
                                    800, 900, 1200, 1440, 1800, 2400, 3600, 7200};
            long best = 300;
            for (long c : choices)
                if (n > 0 && std::labs(c - n) * best < std::labs(best - n) * c) best = c;
            // Units that do not divide the grid (96, 7200...) round to the nearest unit.
            unit_ = std::max<Unit>(1, (kUnitsPerInch + best / 2) / best);
            return;
        }
    } else if (prefix_ == '&' && group_ == 'p') {
        if (L == 'X') return data_follows(command_name(letter));
    } else if ((prefix_ == '(' || prefix_ == ')') && group_ == 's') {
        if (prefix_ == ')') {
            if (L == 'W') return data_follows(command_name(letter));
            return;
        }
        if (L == 'H') {
            if (milli > 0) hmi_ = std::max<Unit>(1, (kUnitsPerInch * 1000 + milli / 2) / milli);
            return;
        }
        if (L == 'B') {
            bold_ = n >= 3;
            return;
        }
        if (L == 'S') {
            italic_ = n == 1;
            return;
        }
        if (L == 'W') return data_follows(command_name(letter));
        if (L == 'V' || L == 'P' || L == 'T') return;
    } else if ((prefix_ == '(' || prefix_ == ')') && group_ == 0) {
        return;  // a symbol set (8U, 10U, 0N...) or font by its ID
    } else if (prefix_ == '&' && group_ == 'd') {
        if (L == 'D') {
            underline_ = true;
            return;
        }
        if (L == '@') {
            underline_ = false;
            return;
        }
    } else if (prefix_ == '*' && (group_ == 'c' || group_ == 'g' || group_ == 'v')) {
        if (L == 'W') return data_follows(command_name(letter));
        return;
    } else if (prefix_ == '(' && group_ == 'f') {
        if (L == 'W') return data_follows(command_name(letter));
    } else if (prefix_ == '&' && (group_ == 'f' || group_ == 's')) {
        return;  // cursor stack, macros, line wrap
    }
    diag_.skip(command_name(letter));
}

void PclInterpreter::feed(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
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
                        end_raster();
                        two_character(b);
                    } else {
                        diag_.skip("ESC " + byte_name(b));
                    }
                }
                break;
            case State::group:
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
                    if (last && state_ != State::data) state_ = State::text;
                }
                break;
            }
        }
    }
}

void PclInterpreter::finish() {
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
            diag_.fail(ends_inside(data_name_, static_cast<long>(data_need_),
                                   static_cast<long>(data_.size()), "data bytes"));
            break;
    }
    state_ = State::text;
    text_.flush();
    flush_band();
}

}  // namespace

std::unique_ptr<Interpreter> make_pcl_interpreter(PageModel& page, Diagnostics& diagnostics) {
    return std::make_unique<PclInterpreter>(page, diagnostics);
}

}  // namespace vexalo::render
