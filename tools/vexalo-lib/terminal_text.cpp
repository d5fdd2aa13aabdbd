/*
 * Asks once per run whether the locale's character set is UTF-8, and pads text by counting code
 * points, returning text already wide enough uncut.
 */
#include "tools/vexalo-lib/terminal_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

bool terminal_speaks_utf8() {
    static const bool utf8 = [] {
        std::setlocale(LC_CTYPE, "");
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }();
    return utf8;
}

std::string padded(const std::string& utf8, size_t width) {
    size_t columns = 0;
    // Bytes of the form 10xxxxxx continue a code point, so they add no column.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    return columns >= width ? utf8 : utf8 + std::string(width - columns, ' ');
}
