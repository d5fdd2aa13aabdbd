// The PCL commands carried out: raster graphics, cursor moves, the page
// and the font. Unknown ones are counted and do nothing.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "render/pcl_compression.h"
#include "render/pcl_interpreter.h"

namespace vexalo::render::pcl {

namespace {

// Sizes of the pages ESC &l#A selects, with their logical page's left offset.
struct PageSize {
    int code;
    Unit width, height, offset;
};

const PageSize kPageSizes[] = {
    {1, 78300, 113400, kOffset300},    // Executive
    {2, 91800, 118800, kOffset300},    // Letter
    {3, 91800, 151200, kOffset300},    // Legal
    {6, 118800, 183600, kOffset300},   // Ledger
    {26, kA4Width, 126283, kOffsetA},  // A4
    {27, 126283, 178583, kOffsetA},    // A3
};

// The raster resolutions, as dot pitches.
Unit raster_pitch(long dpi) {
    const long choices[] = {75, 100, 150, 200, 300, 600};
    long best = 75;
    for (long c : choices)
        if (std::labs(c - dpi) < std::labs(best - dpi)) best = c;
    return kUnitsPerInch / best;
}

// The PCL unit of ESC &u#D nearest the value (by relative error); units
// that do not divide the grid (96, 7200...) round to the nearest unit.
Unit pcl_unit(long per_inch_wanted) {
    const long choices[] = {96,  100, 120, 144, 150, 160, 180, 200,  225,  240,  288,  300,  360,
                            400, 450, 480, 600, 720, 800, 900, 1200, 1440, 1800, 2400, 3600, 7200};
    long best = 300;
    const long n = per_inch_wanted;
    for (long c : choices)
        if (n > 0 && std::labs(c - n) * best < std::labs(best - n) * c) best = c;
    return std::max<Unit>(1, (kUnitsPerInch + best / 2) / best);
}

}  // namespace

void Interpreter::two_character(std::uint8_t letter) {
    switch (letter) {
        case 'E':  // reset: a page with marks is printed
            end_raster();
            text_.flush();
            page_.end_page_if_marked();
            reset();
            job_start_ = true;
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

void Interpreter::data_follows(std::uint8_t letter) {
    data_letter_ = letter;
    data_name_ = command_name(letter);
    data_.clear();
    data_announced_ = value_.sign && value_.thousandths < 0 ? 0 : value_.as_written;
    data_need_ = static_cast<std::size_t>(std::clamp<long long>(data_announced_, 0, kMostTransfer));
    if (data_need_ == 0) {
        transfer_done();
        return;
    }
    data_.reserve(data_need_);
    state_ = State::data;
}

void Interpreter::transfer_done() {
    const std::uint8_t letter = data_letter_;
    // A lower-case letter: the command goes on with its next parameter.
    state_ = letter >= 96 ? State::value : State::text;
    if (letter >= 96) clear_value();
    const bool row = prefix_ == '*' && group_ == 'b' && (letter == 'W' || letter == 'w');
    if (prefix_ == '&' && group_ == 'p' && (letter == 'X' || letter == 'x')) {
        for (std::uint8_t b : data_) print(b);  // transparent print data
        return;
    }
    if (!row) return;
    switch (compression_) {
        case 0:
            row_.assign(data_.begin(),
                        data_.begin() + static_cast<long>(std::min(data_.size(), kMostRowBytes)));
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
}

void Interpreter::execute(std::uint8_t letter) {
    const std::uint8_t L = static_cast<std::uint8_t>(std::toupper(letter));
    // Only the raster rows' own commands (and the raster's size) go on
    // within raster graphics; any other command ends them.
    const bool keeps_raster = (prefix_ == '*' && group_ == 'b') ||
                              (prefix_ == '*' && group_ == 'r' && (L == 'S' || L == 'T'));
    if (!keeps_raster) end_raster();
    if (raster_command(letter) || cursor_command(L) || page_command(L) || font_command(letter) ||
        data_command(letter))
        return;
    diag_.skip(command_name(letter));
}

bool Interpreter::raster_command(std::uint8_t letter) {
    if (prefix_ != '*') return false;
    const std::uint8_t L = static_cast<std::uint8_t>(std::toupper(letter));
    const long n = value_.whole();
    switch (group_) {
        case 'b':
            if (L == 'W')
                data_follows(letter);
            else if (L == 'M')
                compression_ = static_cast<int>(n);
            else if (L == 'Y')
                skip_rows(n);
            else if (L == 'V')
                data_follows(letter);  // a plane of colour data
            else
                return false;
            return true;
        case 'r':
            if (L == 'A') {
                text_.flush();
                raster_ = true;
                raster_x_ = n == 1 ? cx_ : 0;
                seed_.clear();
            } else if (L == 'C') {
                compression_ = 0;  // ESC *rB and *rC: raster graphics have already ended
            } else if (L == 'S') {
                raster_width_ = std::max<long>(n, 0);
            } else if (L != 'B' && L != 'T' && L != 'F') {
                return false;
            }
            return true;
        case 't':
            if (L != 'R') return false;
            raster_pitch_ = raster_pitch(n);
            return true;
        default:
            return false;
    }
}

bool Interpreter::cursor_command(std::uint8_t L) {
    const long milli = value_.thousandths;
    const bool relative = value_.sign;
    // The new place from a value in units of `unit` (and the line's offset
    // for rows), absolute or relative.
    auto to = [&](Unit from, Unit unit, Unit absolute_offset = 0) {
        return relative ? from + milli * unit / 1000 : milli * unit / 1000 + absolute_offset;
    };
    if (prefix_ == '*' && group_ == 'p') {
        text_.flush();
        if (L == 'X') return move_x(to(cx_, unit_)), true;
        if (L == 'Y') return move_y(to(cy_, unit_)), true;
        return false;
    }
    if (prefix_ != '&' || group_ != 'a') return false;
    text_.flush();
    switch (L) {
        case 'H':
            move_x(to(cx_, 15));
            return true;  // decipoints
        case 'V':
            move_y(to(cy_, 15));
            return true;
        case 'C':
            move_x(to(cx_, hmi_));
            return true;  // columns
        case 'R':
            move_y(to(cy_, vmi_, first_line()));
            return true;  // rows
        case 'L':
            left_margin_ = std::max<long>(value_.whole(), 0) * hmi_;
            return true;
        case 'M':
            return true;  // right margin
        default:
            return false;
    }
}

void Interpreter::select_page_size(long code) {
    for (const PageSize& s : kPageSizes)
        if (s.code == code) {
            eject();
            sheet_width_ = s.width;
            sheet_height_ = s.height;
            offset_ = s.offset;
            page_.set_sheet(s.width, s.height);
            cy_ = first_line();
        }
}

bool Interpreter::page_command(std::uint8_t L) {
    if (prefix_ != '&') return false;
    const long n = value_.whole();
    if (group_ == 'l') {
        switch (L) {
            case 'D':  // lines per inch
                if (n > 0 && n <= 48) vmi_ = kUnitsPerInch / n;
                return true;
            case 'C':  // VMI in 1/48 inch
                if (value_.thousandths >= 0) vmi_ = value_.thousandths * per_inch(48) / 1000;
                return true;
            case 'E':  // top margin in lines: the cursor to the first line below it
                text_.flush();
                flush_band();
                top_margin_ = std::max<long>(n, 0) * vmi_;
                cy_ = first_line();
                return true;
            case 'A':
                select_page_size(n);
                return true;
            case 'O':
            case 'P':
            case 'F':
            case 'L':
            case 'X':
            case 'H':
                return true;  // orientation, lengths, perforation skip, copies, tray
            default:
                return false;
        }
    }
    if (group_ == 'u' && L == 'D') {
        unit_ = pcl_unit(n);
        return true;
    }
    if (group_ == 'f' || group_ == 's') return true;  // cursor stack, macros, line wrap
    return false;
}

bool Interpreter::font_command(std::uint8_t letter) {
    const std::uint8_t L = static_cast<std::uint8_t>(std::toupper(letter));
    const long n = value_.whole(), milli = value_.thousandths;
    if ((prefix_ == '(' || prefix_ == ')') && group_ == 0) return true;  // symbol set, font ID
    if (prefix_ == '(' && group_ == 's') {
        switch (L) {
            case 'H':  // pitch in characters per inch
                if (milli > 0)
                    hmi_ = font_pitch_ =
                        std::max<Unit>(1, (kUnitsPerInch * 1000 + milli / 2) / milli);
                return true;
            case 'B':
                bold_ = n >= 3;
                return true;
            case 'S':
                italic_ = n == 1;
                return true;
            case 'W':
                data_follows(letter);
                return true;  // a font header or character
            case 'V':
            case 'P':
            case 'T':
                return true;  // height, spacing, typeface
            default:
                return false;
        }
    }
    if (prefix_ == '&' && group_ == 'k') {
        if (L == 'H' && milli > 0) hmi_ = milli * per_inch(120) / 1000;
        if (L == 'S') hmi_ = n == 2 ? 648 : n == 4 ? kElite : kPica;  // 16.66, 12 or 10 cpi
        return L == 'H' || L == 'S' || L == 'G';
    }
    if (prefix_ == '&' && group_ == 'd') {
        if (L != 'D' && L != '@') return false;
        underline_ = L == 'D';
        return true;
    }
    return false;
}

bool Interpreter::data_command(std::uint8_t letter) {
    const std::uint8_t L = static_cast<std::uint8_t>(std::toupper(letter));
    const bool carries_data =
        (prefix_ == '&' && group_ == 'p' && L == 'X') ||
        (prefix_ == ')' && group_ == 's' && L == 'W') ||
        (prefix_ == '*' && (group_ == 'c' || group_ == 'g' || group_ == 'v') && L == 'W') ||
        (prefix_ == '(' && group_ == 'f' && L == 'W');
    if (carries_data) data_follows(letter);
    // The rest of the pattern, configuration and secondary-font commands
    // take no data and change nothing printed here.
    return carries_data || (prefix_ == '*' && (group_ == 'c' || group_ == 'g' || group_ == 'v')) ||
           (prefix_ == ')' && group_ == 's');
}

}  // namespace vexalo::render::pcl
