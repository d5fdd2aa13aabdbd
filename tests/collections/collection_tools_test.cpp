// The tools on a collection as a user runs them: vexalo-lib scan's table
// and JSON, and libraries printed and shown straight from archive paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/library_writer.h"
#include "tests/collections/zip_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/tool_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty string, not an error.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The records are joined in the order given, and a name's place in the list is the number of the
// picture it belongs to.
Bytes library_names(const std::vector<std::string>& names) {
    Bytes out;
    for (const std::string& n : names) {
        const Bytes r = encode_name(n);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// Picture i is a diagonal shifted right by i columns, wrapping at 88: row 0 has its dot in column
// 0 for the first picture and in column 1 for the second. Up to 88 pictures in one call therefore
// differ, but every call starts again at i = 0, so the first pictures of two libraries always have
// the same dots. The --same and --duplicates checks depend on that.
Bytes ps_pictures(int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) {
        Bitmap b(88, 52);
        for (int y = 0; y < 52; ++y) b.set((y + i) % 88, y);
        const Bytes r = encode_ps_picture(b);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

class CollectionTools : public ::testing::Test {
  protected:
    // The tool runs in the scratch folder, so tests pass relative paths and expect them back in
    // the output. Each call reuses out.txt and replaces *out; error text comes back in the
    // result's err instead.
    ToolResult lib(const std::vector<std::string>& args, std::string* out) {
        const std::string file = dir.file("out.txt");
        const ToolResult r = run_tool("vexalo-lib", args, dir.path(), file);
        *out = read_all(file);
        return r;
    }
    ScratchFolder dir{"vexalo-collection-tools"};
};

TEST_F(CollectionTools, ScanSaysEachLibraryForPeopleAndScripts) {
    // A sound library, one with five names for three pictures, a names file
    // alone, and a name holding a control byte and a byte that is not UTF-8.
    write_zip(dir.file("ART.ZIP"), {{"OK/CATS.NAM", library_names({"A", "B"})},
                                    {"OK/CATS.DAT", ps_pictures(2)},
                                    {"X/SHORT.NAM", library_names({"A", "B", "C", "D", "E"})},
                                    {"X/SHORT.DAT", ps_pictures(3)},
                                    {"X/LONE.SDR", library_names({"A"})},
                                    {"X/B\x1b\xe9L.NAM", library_names({"A"})},
                                    {"X/B\x1b\xe9L.DAT", ps_pictures(1)}});
    std::string out;
    // The scan itself works, but two entries have problems, and that alone makes the exit code 1.
    ToolResult r = lib({"scan", "ART.ZIP"}, &out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    // SHORT counts its three pictures, not its five names. The control byte is shown as ? while
    // the byte E9 passes through unchanged. The names file without pictures comes after the
    // libraries, with - for its family.
    EXPECT_EQ(out,
              "FAMILY       PICTURES PROBLEMS  LIBRARY\n"
              "printshop           2        0  ART.ZIP/OK/CATS\n"
              "printshop           3        1  ART.ZIP/X/SHORT\n"
              "printshop           1        0  ART.ZIP/X/B?\xe9L\n"
              "-                   0        1  ART.ZIP/X/LONE\n");

    r = lib({"scan", "--json", "--problems", "ART.ZIP/x"}, &out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(
        out,
        "{\"path\":\"ART.ZIP/X/SHORT\",\"family\":\"printshop\",\"pictures\":3,\"problems\":1,"
        "\"problem_lines\":[\"ART.ZIP/X/SHORT.NAM:48: 5 names for 3 pictures: names 4 to 5 "
        "have no picture and are not printed\"]}\n"
        "{\"path\":\"ART.ZIP/X/B\\u001b\\u00e9L\",\"family\":\"printshop\",\"pictures\":1,"
        "\"problems\":0,\"problem_lines\":[]}\n"
        "{\"path\":\"ART.ZIP/X/LONE\",\"family\":\"-\",\"pictures\":0,\"problems\":1,"
        "\"problem_lines\":[\"ART.ZIP/X/LONE.SDR:0: names file without its pictures file\"]}"
        "\n");

    // Only the sound library lies under this path, so the same archive now gives 0.
    r = lib({"scan", "ART.ZIP/OK"}, &out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // With --json a path that does not exist is reported as an object on the output too, so a
    // script reading it sees the failure there.
    r = lib({"scan", "--json", "NONE.ZIP/A"}, &out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(out, "{\"path\":\"NONE.ZIP/A\",\"error\":\"no such file or folder\"}\n");
}

TEST_F(CollectionTools, LibrariesArePrintedAndShownFromArchivePaths) {
    // The same library loose in A_DIR and packed in A.ZIP: the two paths are
    // as long, so the catalogues differ only in the header's path.
    std::filesystem::create_directories(dir.file("A_DIR/CLIP"));
    // Both copies are written from these same bytes, so a difference in the catalogues can only
    // come from where they were read.
    const Bytes names = library_names({"ONE", "TWO", "THREE"}), pictures = ps_pictures(3);
    std::ofstream(dir.file("A_DIR/CLIP/CATS.NAM"), std::ios::binary)
        .write(reinterpret_cast<const char*>(names.data()),
               static_cast<std::streamsize>(names.size()));
    std::ofstream(dir.file("A_DIR/CLIP/CATS.DAT"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pictures.data()),
               static_cast<std::streamsize>(pictures.size()));
    write_zip(dir.file("A.ZIP"), {{"CLIP/CATS.NAM", names}, {"CLIP/CATS.DAT", pictures}});

    const ToolResult loose = run_tool("vexalo-catalog", {"-f", "printshop", "A_DIR/CLIP/CATS"},
                                      dir.path(), dir.file("loose.prn"));
    // The path is typed in lower case while the members are stored in upper case: the library must
    // be found all the same, and the header shows the path as typed.
    const ToolResult packed = run_tool("vexalo-catalog", {"-f", "printshop", "A.ZIP/clip/cats"},
                                       dir.path(), dir.file("packed.prn"));
    // Comparing the two outputs means nothing unless both runs succeeded, so a failure stops the
    // test here.
    ASSERT_EQ(loose.exit_code, 0) << loose.err;
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
    std::string want = read_all(dir.file("loose.prn"));
    // Both paths are 15 characters long, so replacing one with the other moves nothing else in the
    // page. The loop ends because the new text does not contain the text searched for.
    for (size_t at; (at = want.find("A_DIR/CLIP/CATS")) != std::string::npos;)
        want.replace(at, 15, "A.ZIP/clip/cats");
    EXPECT_EQ(read_all(dir.file("packed.prn")), want);

    std::string out;
    // Pictures are numbered from 1, so 2 is the one named TWO.
    const ToolResult shown = lib({"show", "--ascii", "A.ZIP/CLIP/CATS", "2"}, &out);
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_NE(out.find("TWO"), std::string::npos) << out;
    // A library missing inside an existing archive gives 3, and the message has the full path,
    // archive included.
    const ToolResult missing = lib({"list", "A.ZIP/CLIP/DOGS.NAM"}, &out);
    EXPECT_EQ(missing.exit_code, 3);
    EXPECT_NE(missing.err.find("A.ZIP/CLIP/DOGS.NAM"), std::string::npos) << missing.err;
}

TEST_F(CollectionTools, SeveralLibrariesPrintAsTheirSingleCataloguesOneAfterAnother) {
    // A folder with a Print Shop and a PrintMaster library, an archive with
    // another Print Shop library, and a library named alone.
    std::filesystem::create_directories(dir.file("ART"));
    // Paths are relative to the scratch folder, and the ART folder must already exist.
    const auto put = [this](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    // ZOO is written before BIRDS on purpose of the check below: a folder's libraries are expected
    // in name order, BIRDS first, not in the order of creation.
    put("ART/ZOO.NAM", library_names({"A", "B"}));
    put("ART/ZOO.DAT", ps_pictures(2));
    put("ART/BIRDS.NAM", library_names({"C"}));
    put("ART/BIRDS.DAT", ps_pictures(1));
    // This makes the PrintMaster library, a .SDR and .SHP pair with a 64 by 40 picture. With -f
    // printshop it must be passed over; without a family it must appear between BIRDS and ZOO.
    Bitmap b(64, 40);
    b.set(3, 3);
    put("ART/SIGNS.SDR", library_names({"S"}));
    put("ART/SIGNS.SHP", encode_shape(b));
    write_zip(dir.file("MORE.ZIP"),
              {{"IN/CATS.NAM", library_names({"X"})}, {"IN/CATS.DAT", ps_pictures(1)}});

    // A failed run is recorded but does not stop the test; the bytes written so far are returned.
    const auto catalogue = [this](const std::vector<std::string>& args, const std::string& out) {
        const ToolResult r = run_tool("vexalo-catalog", args, dir.path(), dir.file(out));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return read_all(dir.file(out));
    };
    // ART/ZOO is named again after its folder has already covered it, and is expected to print a
    // second time.
    const std::string all =
        catalogue({"-f", "printshop", "ART/", "MORE.ZIP", "ART/ZOO"}, "all.prn");
    std::string singles;
    // This is the expected order: the folder's libraries by name, the archive's library, then the
    // one named alone.
    for (const char* one : {"ART/BIRDS", "ART/ZOO", "MORE.ZIP/IN/CATS", "ART/ZOO"})
        singles += catalogue({"-f", "printshop", one}, "one.prn");
    // On failure this prints just the two sizes, where EXPECT_EQ would print both streams of
    // printer data.
    EXPECT_TRUE(all == singles) << all.size() << " bytes for " << singles.size();
    // Without --family, each library of its own family.
    EXPECT_TRUE(catalogue({"ART/"}, "mixed.prn") ==
                catalogue({"-f", "printshop", "ART/BIRDS"}, "1.prn") +
                    catalogue({"-f", "printmaster", "ART/SIGNS"}, "2.prn") +
                    catalogue({"-f", "printshop", "ART/ZOO"}, "3.prn"));

    // What names no library is said, and the others are printed.
    const ToolResult partly = run_tool("vexalo-catalog", {"-f", "printshop", "NONE/", "ART/ZOO"},
                                       dir.path(), dir.file("partly.prn"));
    // One bad path makes the whole run exit with 3, even though ZOO was printed in full.
    EXPECT_EQ(partly.exit_code, 3);
    EXPECT_TRUE(read_all(dir.file("partly.prn")) ==
                catalogue({"-f", "printshop", "ART/ZOO"}, "z.prn"));
    // Here the folder exists and has libraries, but none of the family asked for, which also ends
    // with 3 and names the folder.
    const ToolResult empty =
        run_tool("vexalo-catalog", {"-f", "pog", "ART/"}, dir.path(), dir.file("none.prn"));
    EXPECT_EQ(empty.exit_code, 3);
    EXPECT_NE(empty.err.find("ART/: no library of the family pog in it"), std::string::npos)
        << empty.err;
}

TEST_F(CollectionTools, FindLooksInTheIndexOrInThePathsAlike) {
    write_zip(dir.file("ART.ZIP"), {{"A/ZOO.NAM", library_names({"RED BALLOON", "CAT"})},
                                    {"A/ZOO.DAT", ps_pictures(2)},
                                    {"B/TOYS.NAM", library_names({"BALLOON"})},
                                    {"B/TOYS.DAT", ps_pictures(1)}});
    std::string out, indexed;
    // The index is built from the same relative path that the scanning runs below use, so both
    // kinds of run can show identical library paths. Without it the comparisons have no ground,
    // hence the ASSERT.
    ASSERT_EQ(lib({"scan", "--index", "i.sqlite", "ART.ZIP"}, &out).exit_code, 0);
    // One query by word, one by pattern and one by dots; each has at least one match, so every run
    // must exit with 0.
    for (const std::vector<std::string>& query : {std::vector<std::string>{"balloon"},
                                                  {"--glob", "c*"},
                                                  {"--same", "ART.ZIP/B/TOYS", "1"}}) {
        std::vector<std::string> with_index = {"find", "--index", "i.sqlite"};
        with_index.insert(with_index.end(), query.begin(), query.end());
        std::vector<std::string> scanning = {"find"};
        scanning.insert(scanning.end(), query.begin(), query.end());
        // The place to search comes last. For --same this follows the library and number that name
        // the picture to look for.
        scanning.push_back("ART.ZIP");
        EXPECT_EQ(lib(with_index, &indexed).exit_code, 0);
        EXPECT_EQ(lib(scanning, &out).exit_code, 0);
        EXPECT_EQ(indexed, out);
    }
    lib({"find", "balloon", "ART.ZIP"}, &out);
    EXPECT_EQ(out,
              "    1  RED BALLOON       printshop    ART.ZIP/A/ZOO\n"
              "    1  BALLOON           printshop    ART.ZIP/B/TOYS\n");
    // TOYS picture 1 has the dots of ZOO picture 1, so ZOO is found although the names differ. The
    // picture asked about is not listed as its own copy.
    lib({"find", "--same", "ART.ZIP/B/TOYS", "1", "ART.ZIP"}, &out);
    EXPECT_EQ(out, "    1  RED BALLOON       printshop    ART.ZIP/A/ZOO\n");
    // Copies are no problem in the sense of a scan, so the exit code stays 0. The group takes the
    // name of its first copy, and CAT, the second picture of ZOO, is in no group.
    EXPECT_EQ(lib({"scan", "--duplicates", "ART.ZIP"}, &out).exit_code, 0);
    EXPECT_EQ(out,
              "RED BALLOON: 2 copies\n"
              "        1  printshop    ART.ZIP/A/ZOO\n"
              "        1  printshop    ART.ZIP/B/TOYS\n"
              "1 picture in more than one library\n");
    // A search that finds nothing gives 1; the next call names neither an index nor a path to
    // search and gives 2.
    EXPECT_EQ(lib({"find", "dog", "ART.ZIP"}, &out).exit_code, 1);
    EXPECT_EQ(lib({"find", "dog"}, &out).exit_code, 2);
}

TEST_F(CollectionTools, ListPrintersNamesEachDefinitionOfThePrinterFile) {
    std::string out;
    // The printer file is taken from the build folder, so the build must have put it there before
    // this test runs.
    const std::string cfp = std::string(VEXALO_BUILD_DIR) + "/share/vexalo/VEXALO.CFP";
    const ToolResult r = run_tool("vexalo-catalog", {"--list-printers", "--cfp", cfp}, dir.path(),
                                  dir.file("printers.txt"));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    out = read_all(dir.file("printers.txt"));
    // rfind with position 0 can match only at the very start, so this checks that the Epson
    // printer is listed first.
    EXPECT_EQ(out.rfind("Epson FX 80/100+\n", 0), 0u) << out;
    EXPECT_NE(out.find("HP LaserJet/DeskJet (PCL)\n"), std::string::npos) << out;
    // A printer file that cannot be found has its own exit code, 4, apart from the 3 used for
    // missing libraries.
    const ToolResult none = run_tool("vexalo-catalog", {"--list-printers", "--cfp", "NO.CFP"},
                                     dir.path(), dir.file("printers.txt"));
    EXPECT_EQ(none.exit_code, 4);
}

}  // namespace
