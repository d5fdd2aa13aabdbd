// vexalo-lib gallery as a user runs it, read back from the files it writes:
// what a second run writes again, what the site may hold, and where it
// refuses to write. What the pages look like and do is tested in the
// browser (gallery_browser.py).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/library_writer.h"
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

class GalleryTool : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(collection()); }
    fs::path collection() const { return dir.path() / "art"; }
    ToolResult gallery(std::string* out, const std::string& from = "art") {
        const std::string file = dir.file("out.txt");
        const ToolResult r =
            run_tool("vexalo-lib", {"gallery", "--output", "site", from}, dir.path(), file);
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

}  // namespace
