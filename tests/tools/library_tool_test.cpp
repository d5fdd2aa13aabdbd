// vexalo-lib run as a user runs it: what list and check say of damaged
// libraries against what vexalo-catalog prints of them and warns about.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "print/catalog.h"
#include "print/library_writer.h"
#include "printer/prn_channel.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace {

Bitmap picture(int i) {
    Bitmap b(88, 52);
    for (int y = 0; y < 52; ++y) b.set(0, y), b.set(87, y), b.set((y * (i + 1)) % 88, y);
    return b;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string text_of(const std::string& path) {
    const std::vector<uint8_t> bytes = read_file_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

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
    void write_library(const std::string& base, LibraryKind kind, int n) {
        LibraryWriter writer(dir_.path(), base, kind);
        for (int i = 0; i < n; ++i) {
            Bitmap b = picture(i);
            if (kind == LibraryKind::print_master) b = Bitmap(96 + i % 3 * 8, 60), b.set(i, 0);
            writer.add("PICTURE " + std::to_string(i + 1), b);
        }
        ASSERT_TRUE(writer.close());
    }
    ToolResult lib(const std::vector<std::string>& args, const std::string& out = "") {
        return run_tool("vexalo-lib", args, dir_.path(), out);
    }
    // The catalogue core's bytes for the library, in this process.
    std::vector<uint8_t> core_stream(const library_family& family, const std::string& base) {
        capture_.clear();
        init_picptr();
        LibraryFiles files;
        files.names = std::fopen(dir_.file(base + family.names_ext).c_str(), "rb");
        files.pictures = std::fopen(dir_.file(base + family.pictures_ext).c_str(), "rb");
        if (!files.names || !files.pictures) ADD_FAILURE() << "cannot open " << base;
        run_catalog(ConfiguredJob(), family, base.c_str(), files);
        return capture_.bytes();
    }

    TempDir dir_;
    PrinterCapture capture_{dir_};
};

struct Damaged {
    const char* word;
    const library_family* family;
    LibraryKind kind;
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
        {"printshop", &family_printshop, LibraryKind::print_shop, "SIX", 64, ".NAM", 96, 6},
        {"printshop", &family_printshop, LibraryKind::print_shop, "SHORT", 10, ".DAT", 1000, 1},
        {"printmaster", &family_printmaster, LibraryKind::print_master, "PMCUT", 18, ".SHP", 2000,
         2},
        {"pog", &family_printshop_pog, LibraryKind::new_print_shop_pog, "SOUND", 9, "", 0, 9},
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
    write_library("SHAPES", LibraryKind::new_print_shop, 2);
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
    // A library that is not there is a problem check reports, not a bad argument.
    EXPECT_EQ(lib({"check", "--family", "printshop", "NOTHERE"}).exit_code, 1);
    EXPECT_EQ(lib({"list", "NOTHERE"}).exit_code, 3);
}

}  // namespace
