// The lettering is data: each block capital a bitmap of character cells,
// the box-drawing letters their three rows of text.
#include "ui/logo.h"

#include <array>
#include <string>

#include "kit/window.h"
#include "vexalo_version.h"

namespace {

constexpr int LETTER_ROWS = 5;
constexpr int LETTER_COLS = 6;   // strokes two columns wide
constexpr int LETTER_PITCH = 8;  // face, shadow column, blank column
constexpr int LOGO_COL = 17;

using Bitmap = std::array<const char*, LETTER_ROWS>;

// '#' marks a cell of a stroke.
constexpr std::array<Bitmap, 6> VEXALO = {{
    {"##  ##", "##  ##", "##  ##", " #### ", "  ##  "},
    {"######", "##    ", "##### ", "##    ", "######"},
    {"##  ##", " #### ", "  ##  ", " #### ", "##  ##"},
    {" #### ", "##  ##", "######", "##  ##", "##  ##"},
    {"##    ", "##    ", "##    ", "##    ", "######"},
    {" #### ", "##  ##", "##  ##", "##  ##", " #### "},
}};

bool stroke(const Bitmap& letter, int row, int col) {
    if (row < 0 || row >= LETTER_ROWS || col < 0 || col >= LETTER_COLS) return false;
    return letter[row][col] == '#';
}

constexpr int SHADE = 177, FULL_BLOCK = 219, LOWER_HALF = 220, UPPER_HALF = 223;

// The cell of a letter at (row, col), rows 0..5 and columns 0..6: a stroke,
// or the shadow the strokes cast one column right and half a row down (the
// cell's upper half is shaded by the stroke up-left of it, its lower half by
// the stroke to its left), or nothing (0).
int letter_cell(const Bitmap& letter, int row, int col, bool* is_face) {
    *is_face = stroke(letter, row, col);
    if (*is_face) return SHADE;
    const bool upper = stroke(letter, row - 1, col - 1);
    const bool lower = stroke(letter, row, col - 1);
    if (upper && lower) return FULL_BLOCK;
    if (lower) return LOWER_HALF;
    if (upper) return UPPER_HALF;
    return 0;
}

void put_cell(int row, int col, int attr, int ch) {
    const char text[2] = {static_cast<char>(ch), 0};
    wprints(row, col, attr, text);
}

// TULMA and TECHNOLOGIES in single-line box-drawing letters, three rows
// each; the characters are code page 437 bytes.
struct BoxLetter {
    const char* rows[3];
};

#define H "\xC4"   // horizontal line
#define V "\xB3"   // vertical line
#define TL "\xDA"  // corners
#define TR "\xBF"
#define BL "\xC0"
#define BR "\xD9"
#define TD "\xC2"  // tees
#define TU "\xC1"
#define TRT "\xC3"
#define TLT "\xB4"

const BoxLetter BOX_T{{H H TD H H, "  " V "  ", "  " TU "  "}};
const BoxLetter BOX_U{{TD "   " TD, V "   " V, BL H H H BR}};
const BoxLetter BOX_L{{TD "   ", V "   ", BL H H H}};
const BoxLetter BOX_M{{TL H TD H TR, V " " V " " V, TU "   " TU}};
const BoxLetter BOX_A{{TL H H H TR, TRT H H H TLT, TU "   " TU}};
const BoxLetter BOX_E{{TL H H H H, TRT H H H " ", BL H H H H}};
const BoxLetter BOX_C{{TL H H H H, V "    ", BL H H H H}};
const BoxLetter BOX_H{{TD "   " TD, TRT H H H TLT, TU "   " TU}};
const BoxLetter BOX_N{{TL TR "  " TD, V BL TR " " V, TU " " BL H BR}};
const BoxLetter BOX_O{{TL H H H TR, V "   " V, BL H H H BR}};
const BoxLetter BOX_G{{TL H H H H, V "  " H TR, BL H H H BR}};
const BoxLetter BOX_I{{H TD H, " " V " ", H TU H}};
const BoxLetter BOX_S{{TL H H H H, BL H H H TR, H H H H BR}};

#undef H
#undef V
#undef TL
#undef TR
#undef BL
#undef BR
#undef TD
#undef TU
#undef TRT
#undef TLT

// One row of a word, letters a blank apart.
std::string word_row(std::initializer_list<const BoxLetter*> word, int row) {
    std::string text;
    for (const BoxLetter* letter : word) {
        if (!text.empty()) text += ' ';
        text += letter->rows[row];
    }
    return text;
}

void centred(int row, int attr, const std::string& text) {
    wcenters(row, attr, text.c_str());
}

// Three rows of a word centred; prefix and suffix widen the middle row
// equally on both sides, so the letters stay on the same columns.
void box_word(int row, int attr, std::initializer_list<const BoxLetter*> word,
              const char* prefix = "", const char* suffix = "") {
    centred(row, attr, word_row(word, 0));
    centred(row + 1, attr, prefix + word_row(word, 1) + suffix);
    centred(row + 2, attr, word_row(word, 2));
}

const char* const TAGLINE =
    "Catalogs of your clip-art libraries, printed on your dot-matrix printer";
const char* const VERSION_TEXT = "Version " VEXALO_VERSION;

}  // namespace

void big_vexalo(int* row, int bg, int face, int shade) {
    // The attribute in force is the window's own; colour changes keep its
    // background, intensity and blink and replace the three colour bits.
    const int base = (bg | face) & 0xFF;
    const int face_attr = (base & ~7) | (face & 7);
    const int shade_attr = (base & ~7) | (shade & 7);
    wtextattr(base);
    const int top = *row;
    for (int r = 0; r <= LETTER_ROWS; ++r) {
        for (size_t l = 0; l < VEXALO.size(); ++l) {
            for (int c = 0; c <= LETTER_COLS; ++c) {
                bool is_face = false;
                const int ch = letter_cell(VEXALO[l], r, c, &is_face);
                if (ch == 0) continue;
                put_cell(top + r, LOGO_COL + static_cast<int>(l) * LETTER_PITCH + c,
                         is_face ? face_attr : shade_attr, ch);
            }
        }
    }
    const int after_logo =
        LOGO_COL + static_cast<int>(VEXALO.size() - 1) * LETTER_PITCH + LETTER_COLS + 1;
    wprints(top + LETTER_ROWS - 1, after_logo + 1, shade_attr, VERSION_TEXT);
    *row += 6;
}

void big_tulma(int* row, int bg, int shade) {
    const int attr = (bg | shade) & 0xFF;
    const int top = *row;
    box_word(top, attr, {&BOX_T, &BOX_U, &BOX_L, &BOX_M, &BOX_A}, "by ", "   ");
    box_word(top + 4, attr,
             {&BOX_T, &BOX_E, &BOX_C, &BOX_H, &BOX_N, &BOX_O, &BOX_L, &BOX_O, &BOX_G, &BOX_I,
              &BOX_E, &BOX_S});
    centred(top + 8, attr, TAGLINE);
    *row += 9;
}
