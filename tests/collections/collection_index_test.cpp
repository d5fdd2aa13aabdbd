// The collection index: what a scan writes, what find reads back, a rescan
// that follows the collection without reading unchanged archives, and files
// that are no index of ours left exactly as they were.
#include "library/collection_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "library/library_writer.h"
#include "tests/support/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records are written back to back with nothing between them, and an existing file is truncated
// first. A path in a folder that does not exist writes nothing and raises no error, so the folders
// must be made beforehand.
void put(const std::string& path, const std::vector<Bytes>& records) {
    std::ofstream out(path, std::ios::binary);
    for (const Bytes& r : records)
        out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
}

// Sets one dot in each of the 52 rows, at column y * seed modulo 88, so the seed alone decides the
// dots. Row 10 has its dot in column 10 for seed 1 and in column 20 for seed 2. Equal seeds give
// equal pictures, which the duplicate checks rely on.
Bytes picture(int seed) {
    Bitmap b(88, 52);
    for (int y = 0; y < 52; ++y) b.set((y * seed) % 88, y);
    return encode_ps_picture(b);
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps libraries and troubles in one list, troubles marked with "! ", so an empty list proves
// that a scan reported neither.
struct Quiet : ScanSink {
    std::vector<std::string> seen;
    void library(const scanned_library& found) override { seen.push_back(found.path); }
    void trouble(const scan_trouble& t) override { seen.push_back("! " + t.path); }
};

// Keeps the order of the result, so a comparison checks the order as well as the matches. No
// matches give an empty string.
std::string lines(const std::vector<found_picture>& found) {
    std::string out;
    for (const found_picture& p : found)
        out += p.library + " " + std::to_string(p.number) + " " + p.name + "\n";
    return out;
}

// Each test gets its own folder with one loose library, ZOO, and one packed library, PARTY. Their
// first pictures share seed 1; their second pictures use seeds 2 and 3 and differ.
class Index : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("art/A"));
        std::filesystem::create_directories(dir.file("art/B"));
        put(dir.file("art/A/ZOO.NAM"), {encode_name("Red Balloon"), encode_name("BLUE CAT")});
        put(dir.file("art/A/ZOO.DAT"), {picture(1), picture(2)});
        put(dir.file("art/B/PARTY.NAM"), {encode_name("BALLOON RED"), encode_name("HAT")});
        put(dir.file("art/B/PARTY.DAT"), {picture(1), picture(3)});
        // zip runs inside art, so the members are stored from B/ on, and PARTY's path becomes
        // PACK.ZIP/B/PARTY.
        ASSERT_EQ(std::system(("cd " + dir.path().string() +
                               "/art && zip -qr ../art/PACK.ZIP B </dev/null >/dev/null")
                                  .c_str()),
                  0);
        // With the loose copy gone, PARTY can be found only by reading the archive.
        std::filesystem::remove_all(dir.file("art/B"));
        root = dir.file("art");
    }
    // Every call works on the same i.sqlite, so a second call within a test is a rescan. If the
    // open fails, update is skipped and the null index is returned. The checks are EXPECT because
    // the fatal ASSERT forms cannot be used in a function that returns a value.
    std::unique_ptr<CollectionIndex> scanned(Quiet* report = nullptr) {
        std::string error;
        auto index = CollectionIndex::open(dir.file("i.sqlite"), true, &error);
        EXPECT_TRUE(index) << error;
        Quiet quiet;
        EXPECT_TRUE(index && index->update({root}, report ? *report : quiet, &error)) << error;
        return index;
    }
    ScratchFolder dir{"vexalo-index"};
    std::string root;
};

TEST_F(Index, FindsPicturesByWordsPatternAndDots) {
    const auto index = scanned();
    const std::string zoo = root + "/A/ZOO", party = root + "/PACK.ZIP/B/PARTY";
    // Both names match although their words stand in another order and another case.
    EXPECT_EQ(lines(index->find_words({"red", "BALLOON"}, 10)),
              zoo + " 1 Red Balloon\n" + party + " 1 BALLOON RED\n");
    // The limit of 1 cuts the two matches above down to the first.
    EXPECT_EQ(lines(index->find_words({"balloon"}, 1)), zoo + " 1 Red Balloon\n");
    EXPECT_EQ(lines(index->find_words({"dog"}, 10)), "");
    // Quotes and operators are no query syntax: only the words count.
    EXPECT_EQ(lines(index->find_words({"\"cat", "OR", "hat"}, 10)), "");
    // The query above finds nothing because no name has all three words; OR taken as an operator
    // would have let HAT through.
    EXPECT_EQ(lines(index->find_words({"cat\""}, 10)), zoo + " 2 BLUE CAT\n");
    // The pattern ignores case: the ? stands for the A of CAT.
    EXPECT_EQ(lines(index->find_glob("*c?t", 10)), zoo + " 2 BLUE CAT\n");

    // Picture 1 of both libraries has the same dots; picture 2 of ZOO is its own.
    const std::vector<duplicate_picture> dups = index->duplicates();
    ASSERT_EQ(dups.size(), 1u);
    EXPECT_EQ(lines(dups[0].copies), zoo + " 1 Red Balloon\n" + party + " 1 BALLOON RED\n");
    EXPECT_EQ(lines(index->same_dots(dups[0].hash)), lines(dups[0].copies));
}

TEST_F(Index, ARescanFollowsTheCollectionAndPassesUnchangedArchivesOver) {
    // The returned index is destroyed at the end of this statement, so the rescan below opens the
    // stored file afresh.
    scanned();
    // The archive's bytes spoilt, its size and time kept: a rescan that read
    // it would lose PARTY.
    const std::string zip = root + "/PACK.ZIP";
    // The size must be read before the stream below truncates the file.
    const auto size = std::filesystem::file_size(zip);
    struct stat before;
    stat(zip.c_str(), &before);
    std::ofstream(zip, std::ios::binary) << std::string(size, 'x');
    const struct utimbuf times { before.st_atime, before.st_mtime };
    utime(zip.c_str(), &times);
    // Only the names file goes; ZOO.DAT stays behind, and ZOO must still vanish from the results
    // without a report.
    std::filesystem::remove(root + "/A/ZOO.NAM");
    Quiet report;
    const auto index = scanned(&report);
    // The message after << is evaluated only when the check fails, so seen[0] is never read from
    // an empty list.
    EXPECT_TRUE(report.seen.empty()) << report.seen[0];
    EXPECT_EQ(lines(index->find_words({"balloon"}, 10)), zip + "/B/PARTY 1 BALLOON RED\n");

    // The archive changed: read again, and its library is gone with it.
    std::filesystem::remove(zip);
    std::ofstream(root + "/PACK.ZIP") << "not an archive any more";
    scanned(&report);
    // This is one more rescan, now over unchanged files, so PARTY must stay gone and not just be
    // missing once.
    EXPECT_EQ(lines(scanned()->find_words({"balloon"}, 10)), "");
}

TEST_F(Index, FilesThatAreNoIndexOfOursAreLeftAsTheyAre) {
    scanned();
    const std::string ours = read_all(dir.file("i.sqlite"));
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("newer.sqlite").c_str(), &db);
    // This file has an application id and schema version 2, while other.sqlite below sets neither;
    // that difference separates the first two expected messages.
    sqlite3_exec(db,
                 "CREATE TABLE t(a); PRAGMA application_id = 1448627279; PRAGMA user_version = 2",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    sqlite3_open(dir.file("other.sqlite").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ofstream(dir.file("text.sqlite")) << "some notes";
    std::ofstream(dir.file("cut.sqlite"), std::ios::binary) << ours.substr(0, ours.size() / 2);
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c :
         {Case{"newer.sqlite", "an index of a newer schema (version 2"},
          Case{"other.sqlite", "an SQLite database of another program"},
          Case{"text.sqlite", "not an SQLite database"}, Case{"cut.sqlite", "damaged"}}) {
        SCOPED_TRACE(c.file);
        // The bytes are taken before the open, so the last check of the loop shows whether the
        // refused open wrote anything.
        const std::string path = dir.file(c.file), bytes = read_all(path);
        std::string error;
        EXPECT_FALSE(CollectionIndex::open(path, true, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("it is left as it is"), std::string::npos) << error;
        EXPECT_EQ(read_all(path), bytes);
    }
}

}  // namespace
