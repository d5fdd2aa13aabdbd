// vexalo-lib gallery as a user runs it, read back from the files it writes:
// what a second run writes again, what the site may hold, and where it
// refuses to write. What the pages look like and do is tested in the
// browser (gallery_browser.py).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "library/library_writer.h"
#include "tests/support/demo_folder.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_all(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A Print Shop library of these names, each picture a slanted line.
void write_library(const fs::path& base, const std::vector<std::string>& names) {
    Bytes nam, dat;
    for (size_t i = 0; i < names.size(); ++i) {
        const Bytes name = encode_name(names[i]);
        nam.insert(nam.end(), name.begin(), name.end());
        Bitmap b(88, 52);
        for (int y = 0; y < 52; ++y) b.set((y + static_cast<int>(i)) % 88, y);
        const Bytes picture = encode_ps_picture(b);
        dat.insert(dat.end(), picture.begin(), picture.end());
    }
    write_all(base.string() + ".NAM", nam);
    write_all(base.string() + ".DAT", dat);
}

// When a file was last changed, to the nanosecond.
long long changed_at(const fs::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Every file of a site by its path under the site, with its bytes; the
// time a catalogue was rendered at is all that may differ between runs.
std::map<std::string, std::string> site_files(const fs::path& site) {
    static const std::regex rendered_at("/CreationDate \\(D:[0-9]+Z\\)");
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(site))
        if (e.is_regular_file())
            files[fs::relative(e.path(), site).string()] =
                std::regex_replace(read_all(e.path()), rendered_at, "/CreationDate ()");
    return files;
}

class GalleryTool : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(collection()); }
    fs::path collection() const { return dir.path() / "art"; }
    ToolResult gallery(std::string* out, const std::string& from = "art",
                       const std::string& to = "site") {
        const std::string file = dir.file("out.txt");
        const ToolResult r =
            run_tool("vexalo-lib", {"gallery", "--output", to, from}, dir.path(), file);
        *out = read_all(file);
        return r;
    }
    fs::path site(const std::string& name) const { return dir.path() / "site" / name; }
    ScratchFolder dir{"vexalo-gallery-tool"};
};

TEST_F(GalleryTool, ASecondRunWritesOnlyTheLibrariesThatChanged) {
    write_library(collection() / "CATS", {"CAT ONE", "CAT TWO"});
    write_library(collection() / "DOGS", {"DOG"});
    write_library(collection() / "BIRDS", {"OWL"});
    std::string out;
    ASSERT_EQ(gallery(&out).exit_code, 0);
    EXPECT_EQ(out, "3 libraries, 4 pictures: 3 written, 0 unchanged\n");
    const long long dogs_page = changed_at(site("lib/art_dogs/index.html"));
    ASSERT_GT(dogs_page, 0);

    ASSERT_EQ(gallery(&out).exit_code, 0);
    EXPECT_EQ(out, "3 libraries, 4 pictures: 0 written, 3 unchanged\n");

    // CATS gains a picture and BIRDS goes: CATS alone is written again, and
    // nothing is left of BIRDS.
    write_library(collection() / "CATS", {"CAT ONE", "CAT TWO", "KITTEN"});
    fs::remove(collection() / "BIRDS.NAM");
    fs::remove(collection() / "BIRDS.DAT");
    ASSERT_EQ(gallery(&out).exit_code, 0);
    EXPECT_EQ(out, "2 libraries, 4 pictures: 1 written, 1 unchanged\n");
    EXPECT_EQ(changed_at(site("lib/art_dogs/index.html")), dogs_page);
    EXPECT_TRUE(fs::exists(site("lib/art_cats/003-KITTEN.png")));
    EXPECT_NE(read_all(site("lib/art_cats/index.html")).find("KITTEN"), std::string::npos);
    EXPECT_NE(read_all(site("search.js")).find("KITTEN"), std::string::npos);
    EXPECT_FALSE(fs::exists(site("lib/art_birds")));
    EXPECT_EQ(read_all(site("index.html")).find("BIRDS"), std::string::npos);
    EXPECT_EQ(read_all(site("search.js")).find("OWL"), std::string::npos);

    // The parts kept from the site before make the site a first run makes.
    ASSERT_EQ(gallery(&out, "art", "fresh").exit_code, 0);
    EXPECT_EQ(site_files(dir.path() / "site"), site_files(dir.path() / "fresh"));

    // A library whose part of search.js is lost is written again.
    const std::string search = read_all(site("search.js"));
    const size_t dogs = search.find("[\"art_dogs\"");
    ASSERT_NE(dogs, std::string::npos);
    std::ofstream(site("search.js"), std::ios::binary)
        << search.substr(0, dogs) + search.substr(search.find('\n', dogs) + 1);
    ASSERT_EQ(gallery(&out).exit_code, 0);
    EXPECT_EQ(out, "2 libraries, 4 pictures: 1 written, 1 unchanged\n");
    EXPECT_EQ(read_all(site("search.js")), search);
}

// A site another make wrote (its pictures named otherwise) is written
// afresh: no library is kept from it, and none of its pictures is left.
TEST_F(GalleryTool, ASiteOfAnotherMakeIsWrittenAfresh) {
    write_library(collection() / "CATS", {"CAT ONE", "CAT TWO"});
    write_library(collection() / "DOGS", {"DOG"});
    std::string out;
    ASSERT_EQ(gallery(&out).exit_code, 0);
    std::string state = read_all(site("gallery.state"));
    state.replace(0, state.find('\n'), "vexalo-gallery 4");
    std::ofstream(site("gallery.state"), std::ios::binary) << state;
    fs::rename(site("lib/art_cats/002-CAT_TWO.png"), site("lib/art_cats/2.png"));
    ASSERT_EQ(gallery(&out).exit_code, 0);
    EXPECT_EQ(out, "2 libraries, 3 pictures: 2 written, 0 unchanged\n");
    EXPECT_TRUE(fs::exists(site("lib/art_cats/002-CAT_TWO.png")));
    EXPECT_FALSE(fs::exists(site("lib/art_cats/2.png")));
}

TEST_F(GalleryTool, TheSiteHoldsNoPathOfTheMachineItWasBuiltOn) {
    // Named by its full path, a library with problems among them (their
    // lines name its files).
    ASSERT_TRUE(copy_demo_library("BROKEN", collection()));
    ASSERT_TRUE(copy_demo_library("SHAPES", collection()));
    std::string out;
    ASSERT_EQ(gallery(&out, collection().string()).exit_code, 0);
    const std::string index = read_all(site("index.html"));
    EXPECT_NE(index.find("art/BROKEN.SHP:"), std::string::npos) << "its problems are listed";
    size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path() / "site")) {
        if (!e.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(read_all(e.path()).find(dir.path().string()), std::string::npos) << e.path();
    }
    EXPECT_GT(files, 10u);
}

TEST_F(GalleryTool, NamesAreTextInThePagesNeverMarkup) {
    write_library(collection() / "ODD", {"<b>&\"'"});
    std::string out;
    ASSERT_EQ(gallery(&out).exit_code, 0);
    EXPECT_EQ(out, "1 library, 1 picture: 1 written, 0 unchanged\n");
    const std::string page = read_all(site("lib/art_odd/index.html"));
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("alt=\"&lt;b&gt;&amp;&quot;&#39;\""), std::string::npos);
    EXPECT_NE(read_all(site("search.js")).find("\"<b>&\\\"'\""), std::string::npos);
}

TEST_F(GalleryTool, AFolderOfOtherFilesIsNeverWrittenInto) {
    write_library(collection() / "CATS", {"CAT"});
    fs::create_directories(dir.path() / "site");
    write_all(site("index.html"), {'m', 'i', 'n', 'e'});
    std::string out;
    const ToolResult r = gallery(&out);
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_NE(r.err.find("holds files but no gallery"), std::string::npos) << r.err;
    EXPECT_EQ(read_all(site("index.html")), "mine");
    EXPECT_FALSE(fs::exists(site("lib")));
}

// A library in a folder, one with problems, and one inside a ZIP archive.
void write_mixed_collection(const fs::path& art, const fs::path& scratch) {
    write_library(art / "CATS", {"CAT ONE", "CAT TWO"});
    ASSERT_TRUE(copy_demo_library("BROKEN", art));
    fs::create_directories(scratch / "zipped");
    write_library(scratch / "zipped" / "DOGS", {"DOG"});
    const std::string zip = "cd '" + (scratch / "zipped").string() + "' && zip -q '" +
                            (art / "DOGS.ZIP").string() + "' DOGS.NAM DOGS.DAT";
    ASSERT_EQ(std::system(zip.c_str()), 0);
}

TEST_F(GalleryTool, TheSiteFromTheIndexIsTheSiteOfAScan) {
    write_mixed_collection(collection(), dir.path());
    const auto run = [this](const std::vector<std::string>& args) {
        return run_tool("vexalo-lib", args, dir.path(), dir.file("out.txt"));
    };
    ASSERT_EQ(run({"gallery", "--output", "scanned", "art"}).exit_code, 0);
    // Scanned into the index first, then (no PATH) from the index alone.
    ASSERT_EQ(run({"gallery", "--index", "i.sqlite", "--output", "indexed", "art"}).exit_code, 0);
    ASSERT_EQ(run({"gallery", "--index", "i.sqlite", "--output", "held"}).exit_code, 0);
    EXPECT_EQ(read_all(dir.file("out.txt")), "3 libraries, 10 pictures: 3 written, 0 unchanged\n");
    const auto scanned = site_files(dir.path() / "scanned");
    EXPECT_GT(scanned.size(), 12u);
    EXPECT_NE(scanned.at("index.html").find("DOGS.ZIP"), std::string::npos);
    EXPECT_EQ(site_files(dir.path() / "indexed"), scanned);
    EXPECT_EQ(site_files(dir.path() / "held"), scanned);

    // A library changed since: the index is brought up to date, and only
    // its folder is written again.
    write_library(collection() / "CATS", {"CAT ONE", "CAT TWO", "KITTEN"});
    ASSERT_EQ(run({"gallery", "--index", "i.sqlite", "--output", "indexed", "art"}).exit_code, 0);
    EXPECT_EQ(read_all(dir.file("out.txt")), "3 libraries, 11 pictures: 1 written, 2 unchanged\n");
    EXPECT_TRUE(fs::exists(dir.path() / "indexed/lib/art_cats/003-KITTEN.png"));
}

TEST_F(GalleryTool, AnIndexOfAnotherProgramOrANewerSchemaIsLeftAsItIs) {
    write_library(collection() / "CATS", {"CAT"});
    ASSERT_EQ(run_tool("vexalo-lib", {"scan", "--index", "i.sqlite", "art"}, dir.path(),
                       dir.file("out.txt"))
                  .exit_code,
              0);
    const std::string ours = read_all(dir.file("i.sqlite"));
    // The header's user version (offset 60) and application id (68), big-endian.
    std::string newer = ours, other = ours;
    newer[63] = 2;
    other[68] = 1;
    struct Case {
        std::string file, bytes;
        const char* says;
    };
    for (const Case& c : {Case{"newer.sqlite", newer, "an index of a newer schema"},
                          Case{"other.sqlite", other, "of another program"}}) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir.file(c.file), std::ios::binary) << c.bytes;
        for (const std::vector<std::string>& paths : {std::vector<std::string>{"art"}, {}}) {
            std::vector<std::string> args = {"gallery", "--index", c.file, "--output", "site"};
            args.insert(args.end(), paths.begin(), paths.end());
            const ToolResult r = run_tool("vexalo-lib", args, dir.path(), dir.file("out.txt"));
            EXPECT_EQ(r.exit_code, 5);
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(read_all(dir.file(c.file)), c.bytes);
            EXPECT_FALSE(fs::exists(site("")));
        }
    }
}

}  // namespace
