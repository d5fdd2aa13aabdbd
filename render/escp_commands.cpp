#include "render/escp_commands.h"

#include <string_view>

namespace vexalo::render {

namespace {

using namespace std::string_view_literals;

// The letters taking 0, 1, 2, 3 and 6 parameter bytes.
struct ShapeTable {
    std::string_view by_count[7];
};

constexpr ShapeTable kEpson = {{
    "@EFGH45MPgO6789<#=>T012\x0e\x0f"sv,      // 0
    "-W!xkplQN/RtUsi\x19 awIrSjJA3+%Cbqm"sv,  // 1 (ESC C 0 takes one more)
    "ef$\\?KLYZc"sv,                          // 2 (ESC K/L/Y/Z: then the columns)
    ":*^(&X"sv,                               // 3 (ESC * ^ ( &: then their data)
    ""sv, ""sv,
    "."sv,  // 6: ESC/P 2 raster, then its data
}};

// The Proprinter: ESC : is 12 cpi and ESC R resets the tabs (no bytes),
// ESC 4 sets the top of form, ESC 5 n turns automatic line feed on or off,
// ESC \ and ESC = announce data, ESC [ a command of its own.
constexpr ShapeTable kProprinter = {{
    "EFGHOT0124:R67]<@\x0e\x0f"sv,
    "-WSNJA35_QIPUC^"sv,
    "XKLYZ\\="sv,
    "*["sv,
    ""sv,
    ""sv,
    ""sv,
}};

}  // namespace

CommandShape escp_command_shape(std::uint8_t letter, EscpFamily family) {
    if (letter == 'B' || letter == 'D') return {After::tab_list, 0};
    const ShapeTable& table = family == EscpFamily::proprinter ? kProprinter : kEpson;
    for (int count = 0; count < 7; ++count)
        if (table.by_count[count].find(static_cast<char>(letter)) != std::string_view::npos)
            return {After::fixed, count};
    return {};
}

}  // namespace vexalo::render
