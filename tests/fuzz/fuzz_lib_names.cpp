// vexalo-lib's names file and library writer: each line of a names file is
// read as a name; one that is taken shows again as the same text and reads
// back as the same record, and a library written of the names taken (with
// pictures of the input's bytes) reads back, through the catalogue's
// readers, with the same names and as many pictures of the family's size.
//
// Input: a byte choosing the family (Print Shop, or PrintMaster shapes),
// then the names file's lines, each line's bytes also the dots of its picture.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_writer.h"
#include "library/picture_names.h"
#include "library/survey.h"
#include "print/catalog.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr size_t MOST_NAMES = 24;

// A picture whose dots are the line's bits, repeated; a shape takes its size
// from the line's first two bytes.
Bitmap picture_of(std::string_view line, bool shape) {
    const int width = shape && line.size() > 1 ? 1 + static_cast<uint8_t>(line[0]) % 120 : 88;
    const int height = shape && line.size() > 1 ? 1 + static_cast<uint8_t>(line[1]) % 64 : 52;
    Bitmap picture(width, height);
    if (line.empty()) return picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t bit = static_cast<size_t>(y) * width + x;
            picture.set(x, y, (line[(bit / 8) % line.size()] >> (bit % 8)) & 1);
        }
    return picture;
}

// A name taken shows as text that reads back as the same record.
void check_round_trip(const std::string& record) {
    for (bool utf8 : {true, false}) {
        const std::string shown = shown_name(record, utf8);
        for (unsigned char c : shown)
            if (c < 0x20 || c == 0x7F) std::abort();  // a control byte reached the terminal
        std::string again, error;
        if (!name_from_text(shown, &again, &error) || again != record) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool shapes = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> names;
    std::vector<Bitmap> pictures;
    for (size_t at = 0; at < text.size() && names.size() < MOST_NAMES;) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string record, error;
        if (!name_from_text(line, &record, &error)) {
            if (error.empty()) std::abort();  // a refusal says why
            continue;
        }
        if (record.size() > 16 || record.find('\0') != std::string::npos) std::abort();
        check_round_trip(record);
        names.push_back(record);
        pictures.push_back(picture_of(line, shapes));
    }

    static ScratchFolder folder("vexalo-fuzz-lib");
    const std::string dir = folder.path().string();
    {
        LibraryWriter writer(dir, "FUZZ", shapes ? family_printmaster : family_printshop);
        for (size_t i = 0; i < names.size(); ++i) writer.add(names[i], pictures[i]);
        if (!writer.close()) std::abort();
    }
    const std::string base = dir + "/FUZZ.";
    std::FILE* names_file = std::fopen((base + (shapes ? "SDR" : "NAM")).c_str(), "rb");
    std::FILE* pictures_file = std::fopen((base + (shapes ? "SHP" : "DAT")).c_str(), "rb");
    if (!names_file || !pictures_file) std::abort();
    const library_survey survey = survey_library(shapes ? family_printmaster : family_printshop,
                                                 names_file, pictures_file, false);
    std::fclose(names_file);
    std::fclose(pictures_file);
    if (survey.names.size() != names.size() || survey.pictures.size() != names.size()) std::abort();
    for (size_t i = 0; i < names.size(); ++i) {
        if (survey.names[i].record != names[i]) std::abort();
        const library_picture& read = survey.pictures[i];
        if (!shapes && (read.dot_width != 88 || read.dot_height != 52)) std::abort();
        if (shapes && (read.dot_height != pictures[i].height || read.dot_width < pictures[i].width))
            std::abort();
    }
    return 0;
}
