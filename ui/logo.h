// The large lettering behind the menu: the product name and the maker's.
#pragma once

// Six rows of block capitals from *row, at column 17 of the background
// window, with their drop shadow and the version; *row advances by 6.
void big_vexalo(int* row, int bg, int face, int shade);
// Nine rows from *row, centred: the maker's name, an empty row, the second
// word, an empty row and the tagline; *row advances by 9.
void big_tulma(int* row, int bg, int shade);
