// vexalo-lib run as a user runs it: what list and check say of damaged
// libraries against what vexalo-catalog prints of them and warns about.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "image/image_file.h"
#include "library/library_writer.h"
#include "print/catalog.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/scoped_env.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace {

// Draws both side edges and a line that moves i + 1 dots to the right per row, wrapping at 88: for
// i = 0, row 10 has its dot at 10; for i = 9, at 100 % 88 = 12. The changing slope gives the 64
// pictures of the largest library here different dots.
Bitmap picture(int i) {
    Bitmap b(88, 52);
    for (int y = 0; y < 52; ++y) b.set(0, y), b.set(87, y), b.set((y * (i + 1)) % 88, y);
    return b;
}

// A final newline adds no empty line and an empty text gives an empty vector, so the size is the
// number of lines printed and empty() means that the tool said nothing. Blank lines in the middle
// are kept.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Takes the bytes unchanged, so UTF-8 drawings and names can be compared byte for byte.
std::string text_of(const std::string& path) {
    const std::vector<uint8_t> bytes = read_file_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Rewrites the file with its first size bytes. A size beyond the end would lengthen it with zero
// bytes, so callers pass less than the file holds. The assertions leave this helper alone, not the
// calling test, which carries on with the failure recorded.
void truncate_file(const std::string& path, size_t size) {
    std::vector<uint8_t> bytes = read_file_bytes(path);
    bytes.resize(size);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

class LibraryTool : public ::testing::Test {
  protected:
    void write_library(const std::string& base, WrittenFamilies kind, int n) {
        LibraryWriter writer(dir_.path(), base, kind);
        for (int i = 0; i < n; ++i) {
            Bitmap b = picture(i);
            if (kind.shapes()) b = Bitmap(96 + i % 3 * 8, 60), b.set(i, 0);
            writer.add("PICTURE " + std::to_string(i + 1), b);
        }
        ASSERT_TRUE(writer.close());
    }
    ToolResult lib(const std::vector<std::string>& args, const std::string& out = "") {
        return run_tool("vexalo-lib", args, dir_.path(), out);
    }
    // The catalogue core's bytes for the library, in this process.
    std::vector<uint8_t> core_stream(const library_family& family, const std::string& base) {
        LibraryFiles files;
        files.names = std::fopen(dir_.file(base + family.names_ext).c_str(), "rb");
        files.pictures = std::fopen(dir_.file(base + family.pictures_ext).c_str(), "rb");
        if (!files.names || !files.pictures) ADD_FAILURE() << "cannot open " << base;
        ConfiguredJob job;
        run_catalog(job, family, base.c_str(), files);
        return job.bytes();
    }

    TempDir dir_;
    DefaultConfig config_;
};

struct Damaged {
    const char* word;
    const library_family* family;
    WrittenFamilies kind;
    const char* base;
    int pictures;
    const char* cut_ext;  // the file cut short
    size_t cut_to;
    size_t printed;
};

// A names file of 6 names beside 64 pictures, a pictures file cut inside
// its second picture, a PrintMaster shapes file cut at 2,000 bytes.
TEST_F(LibraryTool, ListAndCheckAgreeWithWhatTheCataloguePrintsAndWarns) {
    const Damaged cases[] = {
        {"printshop", &family_printshop, family_printshop, "SIX", 64, ".NAM", 96, 6},
        {"printshop", &family_printshop, family_printshop, "SHORT", 10, ".DAT", 1000, 1},
        {"printmaster", &family_printmaster, family_printmaster, "PMCUT", 18, ".SHP", 2000, 2},
        {"pog", &family_printshop_pog, family_printshop_pog, "SOUND", 9, "", 0, 9},
    };
    printer_def epson;
    initepson(&epson);
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.base);
        write_library(c.base, c.kind, c.pictures);
        if (*c.cut_ext) truncate_file(dir_.file(std::string(c.base) + c.cut_ext), c.cut_to);

        const std::string printed_file = dir_.file(std::string(c.base) + ".PRN");
        const ToolResult catalog =
            run_tool("vexalo-catalog", {"-f", c.word, c.base}, dir_.path(), printed_file);
        EXPECT_EQ(catalog.exit_code, 0) << catalog.err;
        const std::vector<uint8_t> printed = read_file_bytes(printed_file);
        EXPECT_EQ(printed, core_stream(*c.family, c.base)) << "the warnings change no byte";
        std::vector<std::string> captions;
        for (const PrintedPage& page : decode_stream(epson, printed).pages)
            for (const PrintedRow& row : page.rows)
                for (int i = 0; i < row.pictures; ++i) captions.push_back(trimmed(row.captions[i]));
        EXPECT_EQ(captions.size(), c.printed);

        // list: one line per printed picture, its number and its name.
        const ToolResult list = lib({"list", c.base}, dir_.file("list.txt"));
        EXPECT_EQ(list.exit_code, 0) << list.err;
        const std::vector<std::string> listed = lines_of(text_of(dir_.file("list.txt")));
        ASSERT_EQ(listed.size(), captions.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            int number = 0;
            char name[32] = {};
            ASSERT_EQ(std::sscanf(listed[i].c_str(), "%d %31[^0-9]", &number, name), 2);
            EXPECT_EQ(number, static_cast<int>(i + 1));
            EXPECT_EQ(listed[i].find(captions[i]), 7u) << listed[i];
        }

        // check: the problems, one a line, are vexalo-catalog's warnings.
        const ToolResult check = lib({"check", c.base}, dir_.file("check.txt"));
        const std::vector<std::string> problems = lines_of(text_of(dir_.file("check.txt")));
        EXPECT_EQ(check.exit_code, problems.empty() ? 0 : 1);
        EXPECT_EQ(problems.empty(), *c.cut_ext == 0);
        std::vector<std::string> warnings;
        for (const std::string& line : lines_of(catalog.err))
            warnings.push_back(line.substr(line.find("warning: ") + 9));
        EXPECT_EQ(warnings, problems);
        for (const std::string& p : problems)
            EXPECT_EQ(p.rfind(std::string(c.base) + ".", 0), 0u) << "FILE:OFFSET: " << p;
    }
}

TEST_F(LibraryTool, RefusesBadArgumentsWithStatus2) {
    write_library("SHAPES", new_print_shop_styles, 2);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate", "SHAPES"},
        {"list"},
        {"list", "--family", "atari", "SHAPES"},
        {"list", "SHAPES"},  // both New Print Shop styles: which one?
        {"export", "SHAPES.POG"},
        {"build", "-o", "NEW", "a.pbm"},
        {"check", "--scale", "2x2", "SHAPES.POG"},
    };
    for (const std::vector<std::string>& args : bad) {
        const ToolResult r = lib(args);
        EXPECT_EQ(r.exit_code, 2) << (args.empty() ? "" : args[0]) << ": " << r.err;
        EXPECT_NE(r.err.find("vexalo-lib: "), std::string::npos);
    }
    // Without --family, check reads both New Print Shop styles; the names
    // file they share has its problems said once.
    std::FILE* f = std::fopen(dir_.file("SHAPES.PNM").c_str(), "ab");
    std::fputs("ODD", f);
    std::fclose(f);
    const ToolResult both = lib({"check", "SHAPES"}, dir_.file("both.txt"));
    EXPECT_EQ(both.exit_code, 1) << both.err;
    EXPECT_EQ(lines_of(text_of(dir_.file("both.txt"))),
              std::vector<std::string>{
                  "SHAPES.PNM:32: 3 trailing bytes, not a whole 16-byte name record: ignored"});
    // A library that is not there is a problem check reports, not a bad argument.
    EXPECT_EQ(lib({"check", "--family", "printshop", "NOTHERE"}).exit_code, 1);
    EXPECT_EQ(lib({"list", "NOTHERE"}).exit_code, 3);
}

// Images as a user's drawing program writes them: Netpbm of every kind and
// PNG of several depths, with grey levels and transparency on both sides of
// the threshold.
enum class ImageKind { pbm_raw, pbm_plain, pgm_16, ppm_raw, png_grey_alpha, png_16 };

// The grey of a pixel, 0-255, and whether it is a dot: dark, light and
// middling pixels on either side of half brightness.
uint8_t grey_of(const Bitmap& b, int x, int y) {
    // A dot gets 40 to 126 and a blank 129 to 254, as the remainders run to 86 and 125. The gap
    // around 127 and 128 keeps rounding in a reader from moving a pixel across the threshold.
    return b.get(x, y) ? static_cast<uint8_t>(40 + (x * 7 + y) % 87)
                       : static_cast<uint8_t>(129 + (x + y * 5) % 126);
}

// Writes b so that a reader with a threshold at half brightness gets the same dots back, whichever
// kind is chosen. PNG goes through libpng and returns early; the Netpbm kinds are put together in
// out and written at the end.
void write_image(const std::string& path, const Bitmap& b, ImageKind kind) {
    std::string out;
    const std::string size = std::to_string(b.width) + " " + std::to_string(b.height) + "\n";
    if (kind == ImageKind::png_grey_alpha || kind == ImageKind::png_16) {
        png_image image = {};
        // libpng's simplified interface wants the structure zeroed and its version set before use.
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(b.width);
        image.height = static_cast<png_uint_32>(b.height);
        const bool deep = kind == ImageKind::png_16;
        image.format = deep ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_GA;
        std::vector<uint16_t> wide;
        std::vector<uint8_t> narrow;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint8_t g = grey_of(b, x, y);
                // Linear light: half brightness of the file's own scale.
                if (deep) wide.push_back(b.get(x, y) ? 3000 : 60000);
                // A dark pixel that is almost transparent is no dot.
                if (!deep) narrow.push_back(x == 1 && y == 1 && !b.get(x, y) ? 0 : g);
                // Dot (1, 1), when blank, is written as black with an alpha of 20. Over white it
                // comes to about 255 - 20 = 235, a light pixel, so a reader that ignored alpha
                // would wrongly find a dot there.
                if (!deep) narrow.push_back(x == 1 && y == 1 && !b.get(x, y) ? 20 : 255);
            }
        // The zero before the buffer keeps 16-bit samples instead of converting them to 8, and the
        // zero after it means rows packed without gaps. Only the buffer that matches the format
        // has been filled.
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0,
                                            deep ? static_cast<void*>(wide.data()) : narrow.data(),
                                            0, nullptr))
            << image.message;
        return;
    }
    switch (kind) {
        case ImageKind::pbm_raw:
            // The comment line inside the header makes the reader skip it before it looks for the
            // size.
            out = "P4\n# drawn\n" + size;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; x += 8) {
                    uint8_t byte = 0;
                    // The leftmost dot is the highest bit, and a set bit is black. A row of 88
                    // dots fills 11 bytes exactly.
                    for (int k = 0; k < 8; ++k) byte |= b.get(x + k, y) ? 0x80 >> k : 0;
                    out += static_cast<char>(byte);
                }
            break;
        case ImageKind::pbm_plain:
            out = "P1\n" + size;
            for (int y = 0; y < b.height; ++y, out += '\n')
                for (int x = 0; x < b.width; ++x) out += b.get(x, y) ? '1' : '0';
            break;
        case ImageKind::pgm_16:
            out = "P5 " + size + "65535\n";
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    // Multiplying by 257 spreads 0-255 over 0-65535: grey 40 becomes 10280, or
                    // 0x2828, and 255 becomes 65535.
                    const int v = grey_of(b, x, y) * 257;
                    out += static_cast<char>(v >> 8), out += static_cast<char>(v & 0xFF);
                }
            break;
        // The remaining kind is ppm_raw. Equal red, green and blue make the pixel a neutral grey,
        // so its brightness is g.
        default:
            out = "P6 " + size + "255\n";
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    const uint8_t g = grey_of(b, x, y);
                    out += static_cast<char>(g), out += static_cast<char>(g),
                        out += static_cast<char>(g);
                }
            break;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
}

// A picture of its own for every index and size: a frame and a slanted line.
Bitmap pattern(int i, int width, int height) {
    Bitmap b(width, height);
    for (int x = 0; x < width; ++x) b.set(x, 0), b.set(x, height - 1);
    // The slant moves i + 2 dots a row and wraps at the width: for i = 0 and 13 dots across, row 6
    // sets dot 12. In row 1 it is at i + 2, which leaves dot (1, 1) blank for the transparent
    // pixel of write_image.
    for (int y = 0; y < height; ++y)
        b.set(0, y), b.set(width - 1, y), b.set((y * (i + 2)) % width, y);
    return b;
}

struct BuildCase {
    const char* word;
    WrittenFamilies kind;
    ImageKind images;
    bool names_file;  // else names from the file names
    std::vector<std::pair<int, int>> sizes;
};

// Built from images and exported again, a library of every family gives
// the same images, and prints as the library writer's library of the same
// pictures prints.
TEST_F(LibraryTool, BuildThenExportGivesTheImagesAndTheWritersCatalogue) {
    const BuildCase cases[] = {
        {"printshop", family_printshop, ImageKind::pbm_raw, true, {{88, 52}, {88, 52}}},
        {"pog", family_printshop_pog, ImageKind::pgm_16, false, {{88, 52}}},
        {"png",
         family_printshop_png,
         ImageKind::png_grey_alpha,
         true,
         {{88, 52}, {88, 52}, {88, 52}}},
        {"printmaster",
         family_printmaster,
         ImageKind::png_16,
         false,
         {{120, 64}, {13, 7}, {64, 40}}},
        {"newsmaster", family_printmaster, ImageKind::ppm_raw, true, {{50, 30}, {96, 64}}},
        {"printshop", family_printshop, ImageKind::pbm_plain, false, {{88, 52}}},
    };
    int n = 0;
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(n));
        const std::string work = dir_.file("case" + std::to_string(n++));
        for (const char* sub : {"/images", "/b", "/w"})
            std::filesystem::create_directories(work + sub);
        std::vector<std::string> args = {"build", "--family", c.word, "-o", work + "/b/LIB"};
        std::string names_text, exported_names;
        LibraryWriter writer(work + "/w", "LIB", c.kind);
        std::vector<Bitmap> drawn;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const Bitmap b = pattern(static_cast<int>(i), c.sizes[i].first, c.sizes[i].second);
            const std::string name = "Pic_" + std::to_string(i + 1) + (c.names_file ? " é" : "");
            const std::string image = work + "/images/" + name + ".img";
            write_image(image, b, c.images);
            args.push_back(image);
            names_text += name + "\n";
            // The record holds code page 437: é is 0x82; a file name's '_' is a blank.
            const std::string record = c.names_file ? "Pic_" + std::to_string(i + 1) + " \x82"
                                                    : "Pic " + std::to_string(i + 1);
            exported_names += (c.names_file ? name : record) + "\n";
            writer.add(record, b);
            drawn.push_back(b);
        }
        ASSERT_TRUE(writer.close());
        if (c.names_file) {
            std::FILE* f = std::fopen((work + "/names.txt").c_str(), "wb");
            std::fputs(names_text.c_str(), f);
            std::fclose(f);
            args.push_back("--names=" + work + "/names.txt");
        }
        const ToolResult built = lib(args);
        ASSERT_EQ(built.exit_code, 0) << built.err;
        EXPECT_EQ(built.err, "");

        const ToolResult exported =
            lib({"export", "-f", c.word, "--scale", "1x1", "-o", work + "/out", work + "/b/LIB"});
        ASSERT_EQ(exported.exit_code, 0) << exported.err;
        const std::vector<std::string> out = files_in(work + "/out");
        ASSERT_EQ(out.size(), drawn.size() + 1);
        EXPECT_EQ(out.back(), "names.txt");
        EXPECT_EQ(text_of(work + "/out/names.txt"), exported_names);
        for (size_t i = 0; i < drawn.size(); ++i) {
            Bitmap back;
            std::string error;
            ASSERT_TRUE(read_image(work + "/out/" + out[i], &back, &error)) << error;
            EXPECT_EQ(back.width, drawn[i].width);
            EXPECT_EQ(back.height, drawn[i].height);
            EXPECT_TRUE(back.dots == drawn[i].dots) << out[i];
        }

        const ToolResult b =
            run_tool("vexalo-catalog", {"-f", c.word, "LIB"}, work + "/b", work + "/b.prn");
        const ToolResult w =
            run_tool("vexalo-catalog", {"-f", c.word, "LIB"}, work + "/w", work + "/w.prn");
        ASSERT_EQ(b.exit_code, 0) << b.err;
        ASSERT_EQ(w.exit_code, 0) << w.err;
        EXPECT_GT(read_file_bytes(work + "/b.prn").size(), 1000u);
        EXPECT_EQ(read_file_bytes(work + "/b.prn"), read_file_bytes(work + "/w.prn"));
    }
}

// family has two uses: a value that starts with "--" is passed on as an option and the family is
// then printmaster; any other value is the family itself.
struct Refusal {
    const char* what;
    const char* family;
    std::vector<std::string> images;  // in the test's folder
    const char* says;                 // in the message
};

// An image or a name that cannot be used: the message names the file and
// why, and no file is written, neither the library nor a temporary one; a
// library of that name already there keeps its bytes.
TEST_F(LibraryTool, BuildRefusesWhatCannotBeUsedAndWritesNothing) {
    write_image(dir_.file("ok.pbm"), pattern(1, 88, 52), ImageKind::pbm_raw);
    write_image(dir_.file("big.png"), pattern(1, 121, 64), ImageKind::png_grey_alpha);
    write_image(dir_.file("tall.pgm"), pattern(1, 40, 65), ImageKind::pgm_16);
    write_image(dir_.file("cut.pgm"), pattern(1, 40, 40), ImageKind::pgm_16);
    truncate_file(dir_.file("cut.pgm"), 2000);
    write_image(dir_.file("cut.png"), pattern(1, 88, 52), ImageKind::png_grey_alpha);
    truncate_file(dir_.file("cut.png"), 60);
    TempDir other;
    std::FILE* f = std::fopen(dir_.file("notes.txt").c_str(), "w");
    std::fputs("P7 is not a picture\n", f);
    std::fclose(f);
    f = std::fopen(dir_.file("three.txt").c_str(), "w");
    std::fputs("ONE\nTWO\nTHREE\n", f);
    std::fclose(f);
    f = std::fopen(dir_.file("bad.txt").c_str(), "w");
    std::fputs("\u263A SMILE\n", f);  // code page 437 has it, at 0x01: a control
    std::fclose(f);
    write_library("OLD", family_printmaster, 3);
    const std::vector<uint8_t> old_names = read_file_bytes(dir_.file("OLD.SDR"));
    const std::vector<uint8_t> old_shapes = read_file_bytes(dir_.file("OLD.SHP"));

    const Refusal refusals[] = {
        {"too large for a shape", "printmaster", {"ok.pbm", "big.png"}, "big.png: too large"},
        {"too tall for a shape",
         "newsmaster",
         {"tall.pgm"},
         "tall.pgm: too large for a shape: 40 x 65"},
        {"no such file", "printshop", {"ok.pbm", "missing.png"}, "missing.png: No such file"},
        {"a folder", "printshop", {"."}, ".: cannot be read: Is a directory"},
        {"not an image", "pog", {"notes.txt"}, "notes.txt: not a PBM, PGM, PPM or PNG image"},
        {"a Netpbm image cut short",
         "printmaster",
         {"cut.pgm"},
         "cut.pgm: a Netpbm image cut short"},
        {"a PNG image cut short", "png", {"cut.png"}, "cut.png: a damaged PNG image"},
        {"more names than images",
         "--names=three.txt",
         {"ok.pbm"},
         "three.txt: 3 names for 1 images"},
        {"a control in a name", "--names=bad.txt", {"ok.pbm"}, "bad.txt:1: the name"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const std::vector<std::string> before = files_in(dir_.path());
        std::vector<std::string> args = {"build", "-o", "OLD"};
        if (std::string(r.family).rfind("--", 0) == 0)
            args.insert(args.end(), {r.family, "--family", "printmaster"});
        else
            args.insert(args.end(), {"--family", r.family});
        args.insert(args.end(), r.images.begin(), r.images.end());
        const ToolResult result = lib(args);
        EXPECT_EQ(result.exit_code, 4) << result.err;
        EXPECT_NE(result.err.find(r.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << result.err;
        EXPECT_EQ(files_in(dir_.path()), before);
        EXPECT_EQ(read_file_bytes(dir_.file("OLD.SDR")), old_names);
        EXPECT_EQ(read_file_bytes(dir_.file("OLD.SHP")), old_shapes);
    }

    // A folder that is not there: nothing to write into, and nothing left.
    const ToolResult nowhere = lib({"build", "-f", "printshop", "-o", "gone/LIB", "ok.pbm"});
    EXPECT_EQ(nowhere.exit_code, 5);
    EXPECT_NE(nowhere.err.find("gone/LIB.NAM: cannot be written"), std::string::npos)
        << nowhere.err;
}

// Print Shop pictures are 88 x 52: other sizes are cut or padded at the
// right and bottom, and said so.
TEST_F(LibraryTool, BuildFitsPrintShopPicturesTo88x52WithAWarning) {
    // Wrong both ways: 12 columns too many, so the frame's right edge is lost, and 12 rows too
    // few, which must be filled.
    const Bitmap wide = pattern(3, 100, 40);
    write_image(dir_.file("wide.pbm"), wide, ImageKind::pbm_plain);
    const ToolResult built = lib({"build", "-f", "printshop", "-o", "FIT", "wide.pbm"});
    EXPECT_EQ(built.exit_code, 0) << built.err;
    EXPECT_NE(built.err.find("warning: wide.pbm: 100 x 40 dots, cropped at the right and bottom"),
              std::string::npos)
        << built.err;
    ASSERT_EQ(lib({"export", "--scale", "1x1", "-o", "out", "FIT"}).exit_code, 0);
    Bitmap back;
    std::string error;
    ASSERT_TRUE(read_image(dir_.file("out/001-wide.png"), &back, &error)) << error;
    ASSERT_EQ(back.width, 88);
    ASSERT_EQ(back.height, 52);
    // Goes over the whole result. Rows 40 to 51 lie below wide, where get has to answer blank, so
    // they check that the padding is empty.
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 88; ++x) ASSERT_EQ(back.get(x, y), wide.get(x, y)) << x << "," << y;
}

// The defaults match none of the expected values. colour starts at -1 because PNG_COLOR_TYPE_GRAY
// is 0, so a zero there would pass for a grey image that was never read.
struct PngHeader {
    png_uint_32 width = 0, height = 0, per_metre_x = 0, per_metre_y = 0;
    int bit_depth = 0, colour = -1, unit = -1;
};

PngHeader png_header(const std::string& path) {
    PngHeader h;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return h;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value. That skips the reading
    // and goes on to the clean-up, with the fields not yet reached still at their defaults.
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        h.width = png_get_image_width(png, info);
        h.height = png_get_image_height(png, info);
        h.bit_depth = png_get_bit_depth(png, info);
        h.colour = png_get_color_type(png, info);
        png_get_pHYs(png, info, &h.per_metre_x, &h.per_metre_y, &h.unit);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return h;
}

// By default a dot is 3 x 5 pixels, as the built-in Epson prints it (120 x 72
// dots an inch): 360 pixels an inch both ways, which the image records.
TEST_F(LibraryTool, ExportRecordsTheResolutionOfItsScale) {
    write_library("SHAPES", family_printshop, 1);
    ASSERT_EQ(lib({"export", "SHAPES", "-o", "three"}).exit_code, 0);
    ASSERT_EQ(lib({"export", "SHAPES", "-o", "one", "--scale=1x1"}).exit_code, 0);
    const PngHeader three = png_header(dir_.file("three/001-PICTURE_1.png"));
    EXPECT_EQ(three.width, 264u);
    EXPECT_EQ(three.height, 260u);
    EXPECT_EQ(three.bit_depth, 1);
    EXPECT_EQ(three.colour, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(three.unit, PNG_RESOLUTION_METER);
    EXPECT_EQ(three.per_metre_x, 14173u);  // 360 an inch
    EXPECT_EQ(three.per_metre_y, 14173u);
    const PngHeader one = png_header(dir_.file("one/001-PICTURE_1.png"));
    EXPECT_EQ(one.width, 88u);
    EXPECT_EQ(one.per_metre_x, 4724u);  // 120 an inch
    EXPECT_EQ(one.per_metre_y, 2835u);  // 72
}

// Links planted in the output folder under the names export writes are
// replaced by the files, and the files they point to stay as they were;
// a file export does not write stays, and export says how many it replaced.
TEST_F(LibraryTool, ExportReplacesPlantedLinksAndKeepsOtherFiles) {
    namespace fs = std::filesystem;
    write_library("SHAPES", family_printshop, 3);
    ASSERT_EQ(lib({"export", "SHAPES", "-o", "clean"}).exit_code, 0);
    const std::vector<std::string> names = files_in(dir_.file("clean"));
    ASSERT_EQ(names.size(), 4u);
    for (const char* victim : {"victim1.txt", "victim2.txt"}) {
        std::FILE* f = std::fopen(dir_.file(victim).c_str(), "wb");
        std::fputs("secret", f);
        std::fclose(f);
    }
    fs::create_directories(dir_.file("out"));
    fs::create_symlink("../victim1.txt", dir_.file("out/" + names[0]));
    fs::create_symlink("../victim2.txt", dir_.file("out/names.txt"));
    std::FILE* keep = std::fopen(dir_.file("out/keep.txt").c_str(), "wb");
    std::fclose(keep);

    const ToolResult r = lib({"export", "SHAPES", "-o", "out"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "vexalo-lib: out: 2 files that stood there were replaced\n");
    EXPECT_EQ(text_of(dir_.file("victim1.txt")), "secret");
    EXPECT_EQ(text_of(dir_.file("victim2.txt")), "secret");
    for (const std::string& name : names) {
        EXPECT_FALSE(fs::is_symlink(dir_.file("out/" + name))) << name;
        EXPECT_EQ(text_of(dir_.file("out/" + name)), text_of(dir_.file("clean/" + name))) << name;
    }
    std::vector<std::string> expected = names;
    expected.push_back("keep.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(dir_.file("out")), expected);  // no temporary file left either
}

// A shape of 120 x 64 dots, all set, and one of a single dot: each drawn in
// the proportions it has on paper (120 dots across are 72 down), under its
// number and name, in every style.
TEST_F(LibraryTool, ShowDrawsEachPictureInProportionUnderItsNumberAndName) {
    {
        LibraryWriter writer(dir_.path(), "TWO", family_printmaster);
        Bitmap full(120, 64), dot(8, 4);
        for (uint8_t& d : full.dots) d = 1;
        dot.set(0, 0);
        writer.add("FULL", full);
        writer.add("DOT", dot);
        ASSERT_TRUE(writer.close());
    }
    const struct {
        const char* style;
        const char* full;  // the character of a cell whose dots are all set
        size_t lines;      // of the full shape
    } styles[] = {{"--braille", "\u28FF", 16}, {"--blocks", "\u2588", 16}, {"--ascii", "#", 16}};
    for (const auto& st : styles) {
        SCOPED_TRACE(st.style);
        const ToolResult r = lib({"show", st.style, "TWO", "1"}, dir_.file("show.txt"));
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::vector<std::string> lines = lines_of(text_of(dir_.file("show.txt")));
        ASSERT_GE(lines.size(), st.lines + 1);
        EXPECT_EQ(lines[0], "1 FULL");
        std::string row;
        for (int i = 0; i < 36; ++i) row += st.full;
        for (size_t i = 1; i <= st.lines; ++i) EXPECT_EQ(lines[i], row) << i;
    }
    // The single dot: the top-left character only, beside nothing else.
    const ToolResult r = lib({"show", "--blocks", "TWO", "2"}, dir_.file("dot.txt"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> dot = lines_of(text_of(dir_.file("dot.txt")));
    ASSERT_GE(dot.size(), 3u);
    EXPECT_EQ(dot[0], "2 DOT");
    EXPECT_EQ(dot[1], "\u2580");

    // Without UTF-8 in the locale the drawing is plain ASCII.
    ScopedEnv all("LC_ALL", "C");
    ASSERT_EQ(lib({"show", "TWO", "1"}, dir_.file("c.txt")).exit_code, 0);
    const std::vector<std::string> plain = lines_of(text_of(dir_.file("c.txt")));
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(plain[1], std::string(36, '#'));
    EXPECT_EQ(lib({"show", "TWO", "3"}).exit_code, 2) << "no picture 3";
}

}  // namespace
