// The PCL interpreter's state, shared by its two halves: pcl.cpp reads the
// stream (escape sequences, values, data, text, raster rows) and
// pcl_commands.cpp carries out the commands. Not for use outside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/diagnostics.h"
#include "render/interpreter.h"
#include "render/page_model.h"
#include "render/text_line.h"
#include "render/units.h"

namespace vexalo::render::pcl {

constexpr long kMostTransfer = 65535;        // the largest value a PCL number carries
constexpr std::size_t kMostRowBytes = 8192;  // 65,536 dots: wider than any sheet
constexpr int kBandRows = 64;
// The logical page's left edge on the sheet: 75/300 inch, 71/300 on A sizes.
constexpr Unit kOffset300 = 75 * per_inch(300), kOffsetA = 71 * per_inch(300);
constexpr Unit kA4Width = 89291;

// A PCL number: sign, whole part and thousandths.
struct Value {
    bool sign = false;  // written with + or -: a relative move
    long thousandths = 0;
    long long as_written = 0;  // the whole part as written, up to 10^15
    long whole() const { return thousandths / 1000; }
};

class Interpreter : public render::Interpreter {
  public:
    Interpreter(PageModel& page, Diagnostics& diagnostics);
    std::size_t feed(const std::uint8_t* bytes, std::size_t size) override;
    void finish() override;

  private:
    enum class State { text, escape, group, value, data };

    // Reading the stream (pcl.cpp).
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
    void move_x(Unit to) { cx_ = std::max<Unit>(to, 0); }
    void move_y(Unit to);
    std::string command_name(std::uint8_t letter) const;
    Unit sheet_x(Unit x) const { return offset_ + x; }
    Unit sheet_y(Unit y) const { return top_margin_ + y; }

    // Carrying out the commands (pcl_commands.cpp); each group's handler
    // is false for a letter it does not know.
    void two_character(std::uint8_t letter);
    void execute(std::uint8_t letter);
    void data_follows(std::uint8_t letter);
    void transfer_done();
    bool raster_command(std::uint8_t letter);
    bool cursor_command(std::uint8_t letter);
    bool page_command(std::uint8_t letter);
    bool font_command(std::uint8_t letter);
    bool data_command(std::uint8_t letter);
    void select_page_size(long code);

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
    long long data_announced_ = 0;  // as the command wrote it, perhaps more than it carries
    std::string data_name_;

    // The cursor, from the logical page's left edge and the top margin.
    Unit cx_ = 0, cy_ = 0;
    Unit top_margin_ = kInch / 2, left_margin_ = 0;
    Unit hmi_ = kPica, vmi_ = kSixthInch, unit_ = per_inch(300);
    Unit font_pitch_ = kPica;  // of the font ESC (s#H chose; HMI may space it otherwise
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

}  // namespace vexalo::render::pcl
