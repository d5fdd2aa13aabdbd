// The permanent screen frame: the background window with the logo and the
// status line at the bottom.
#pragma once

void open_back_wind();
void open_stat_wind();
// The shade colour of the logo's shadows and the maker block: light grey on
// a black background, black on any other.
int logo_shade_color(int bg);
