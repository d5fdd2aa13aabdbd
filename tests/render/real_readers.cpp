/*
 * Lets tests look at finished output through independent readers: libpng turns a PNG into rows of
 * 8-bit gray, and the pdftotext and pdfinfo tools report a PDF's words and properties. The PDF
 * readers build a shell command, quote the path and parse the text that comes back, without
 * looking at the exit status. A file that can't be read therefore shows up as an empty result, not
 * as an error.
 */
#include "tests/render/real_readers.h"

#include <png.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace render_test {

// The string goes to the shell as it stands, so callers must quote paths themselves.
Command run(const std::string& command) {
    Command result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    // Closing waits for the shell to end, and comes after reading to end of file so that the
    // command can write all its output.
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: an exit code of 1 has to be unpacked, and an
    // end by signal becomes -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A single quote can't stand inside single quotes, so each one closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Gray read_png(const std::string& path) {
    Gray gray;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return gray;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this branch releases everything and returns a
    // fresh Gray, not a half-filled one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return Gray{};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    gray.width = static_cast<int>(png_get_image_width(png, info));
    gray.height = static_cast<int>(png_get_image_height(png, info));
    // Read before the conversions below, so this is the file's own depth: a 1-bit image gives 1
    // though pixels holds a byte per dot.
    gray.bit_depth = png_get_bit_depth(png, info);
    png_uint_32 res_x = 0, res_y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &res_x, &res_y, &unit) && unit == PNG_RESOLUTION_METER) {
        // PNG stores whole dots per metre, so 300 dpi comes back as 11811 * 0.0254 = 299.9994;
        // compare with a tolerance.
        gray.dpi_x = res_x * 0.0254;
        gray.dpi_y = res_y * 0.0254;
    }
    // Together these reduce any color type to one gray byte per pixel, which the buffer size and
    // row offsets below rely on. They must be set before png_read_update_info.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_rgb_to_gray(png, 1, -1, -1);
    png_read_update_info(png, info);
    gray.pixels.resize(static_cast<size_t>(gray.width) * static_cast<size_t>(gray.height));
    for (int y = 0; y < gray.height; ++y)
        png_read_row(png,
                     gray.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(gray.width),
                     nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return gray;
}

std::vector<Word> pdf_words(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    const Command c = run("pdftotext -bbox -f " + n + " -l " + n + " " + quoted(pdf) + " -");
    std::vector<Word> words;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    // The matches point into c.out, so c has to outlive the loop.
    for (auto it = std::sregex_iterator(c.out.begin(), c.out.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string text = m[5];
        // pdftotext writes XML: undo its escapes of markup characters.
        for (auto [from, to] :
             {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
            for (size_t at; (at = text.find(from)) != std::string::npos;)
                text.replace(at, std::string(from).size(), to);
        }
        words.push_back({text, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
}

std::string pdfinfo_field(const std::string& pdf, const std::string& field) {
    std::istringstream lines(run("pdfinfo " + quoted(pdf)).out);
    for (std::string line; std::getline(lines, line);) {
        // The colon is part of the match, so "Page" does not find the "Pages:" line.
        if (line.rfind(field + ":", 0) == 0) {
            const size_t start = line.find_first_not_of(' ', field.size() + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

}  // namespace render_test
