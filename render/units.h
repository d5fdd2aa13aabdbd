// The printers' units on the page grid. Every step a printer can make is a
// whole number of grid units, so positions add up without drift.
#pragma once

#include "render/page_sink.h"

namespace vexalo::render {

// One 1/n inch in grid units; n must divide the grid.
constexpr Unit per_inch(int n) {
    return kUnitsPerInch / n;
}

static_assert(kUnitsPerInch % 216 == 0 && kUnitsPerInch % 360 == 0 && kUnitsPerInch % 300 == 0 &&
                  kUnitsPerInch % 240 == 0 && kUnitsPerInch % 144 == 0,
              "the grid holds every printer unit");

inline constexpr Unit kInch = kUnitsPerInch;
inline constexpr Unit kPica = per_inch(10);   // 10 characters per inch
inline constexpr Unit kElite = per_inch(12);  // 12 characters per inch
inline constexpr Unit kFifteen = per_inch(15);
inline constexpr Unit kCondensedPica = kUnitsPerInch * 7 / 120;  // 17.14 cpi
inline constexpr Unit kCondensedElite = per_inch(20);
inline constexpr Unit kSixthInch = per_inch(6);

}  // namespace vexalo::render
