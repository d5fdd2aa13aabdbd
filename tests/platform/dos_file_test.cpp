/*
 * Exercises two ways of touching files named as a DOS program names them: DosFile, which opens and
 * reads or overwrites in place of any case variant, and SafeReplace, which gathers new contents
 * aside and puts them at the name only on commit. The tests build files in a scratch directory,
 * act through one of the two classes, then read the directory back independently. For SafeReplace
 * the order is create, write, commit; leaving out the commit must keep the old file, and no dot
 * file may remain afterwards.
 */
#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/safe_replace.h"
#include "scratch_dir.h"

namespace {

using DosFileTest = ScratchDir;

// The explicit length keeps the bytes after the embedded NUL: 7 before the break plus "end" makes
// 10. The literal is split because \xff followed by "e" would be read as one longer hex escape.
const std::string kRaw(
    "v\x03\x00\x0a\x0d\x1a\xff"
    "end",
    10);

TEST_F(DosFileTest, ReadsRawBytesAndRewinds) {
    make_file("Lib/Pics.Dat", kRaw);
    DosFile f;
    ASSERT_TRUE(f.open_read("LIB\\PICS.DAT"));
    EXPECT_EQ(f.size(), 10);
    char buf[16];
    EXPECT_EQ(f.read(buf, sizeof buf), 10u);
    EXPECT_EQ(std::string(buf, 10), kRaw);
    EXPECT_EQ(f.getc(), -1);
    EXPECT_TRUE(f.eof());
    ASSERT_TRUE(f.rewind());
    EXPECT_EQ(f.getc(), 'v');
    // Offset 5 is the 0x1a byte, which must read as data and not end the file; the 0xff after it
    // must come back as 255, distinct from the -1 at the end.
    ASSERT_TRUE(f.seek(5));
    EXPECT_EQ(f.getc(), 0x1a);
    EXPECT_EQ(f.getc(), 0xff);
    f.close();
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(f.read(buf, 1), 0u);
}

TEST_F(DosFileTest, MissingFilesAndDirectoriesDoNotOpen) {
    make_dir("LIB.DAT");
    DosFile f;
    EXPECT_FALSE(f.open_read("NONE.DAT"));
    EXPECT_FALSE(f.open_read("LIB.DAT"));
    EXPECT_FALSE(f.is_open());
}

TEST_F(DosFileTest, WritingReplacesTheFileOfThatNameInAnyCase) {
    make_file("vexalo.cfg", "old contents");
    DosFile f;
    ASSERT_TRUE(f.open_write("VEXALO.CFG"));
    EXPECT_TRUE(f.write(kRaw.data(), kRaw.size()));
    f.close();
    EXPECT_EQ(read_file("vexalo.cfg"), kRaw);
    // On a case-sensitive host a second file under the requested spelling would show here.
    EXPECT_FALSE(std::filesystem::exists(root_ / "VEXALO.CFG"));
}

TEST_F(DosFileTest, DataFilesOpenFromTheDataDirectory) {
    make_file("share/VEXALO.CFP", "printers");
    ScopedEnv data("VEXALO_DATA_DIR", path("share").c_str());
    DosFile f;
    ASSERT_TRUE(f.open_data("vexalo.cfp"));
    char buf[8];
    EXPECT_EQ(f.read(buf, 8), 8u);
    EXPECT_FALSE(f.open_data("VEXALO.HLP"));
}

// Temporary files left behind: they are the dot files of the directory.
int stray_files(const std::filesystem::path& dir) {
    int n = 0;
    // The iterator skips "." and ".." and does not descend, so a subdirectory has to be checked by
    // its own call.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string()[0] == '.') ++n;
    return n;
}

class SafeReplaceTest : public ScratchDir {};

TEST_F(SafeReplaceTest, CommitReplacesTheOldFileKeepingItsNameAndMode) {
    make_file("Vexalo.Cfg", "old", 0600);
    {
        SafeReplace out;
        ASSERT_TRUE(out.create("VEXALO.CFG"));
        // Cut after the 0x0a, so the pieces are 4 and 6 bytes and the first holds the NUL.
        ASSERT_TRUE(out.write(kRaw.data(), 4));
        ASSERT_TRUE(out.write(kRaw.data() + 4, kRaw.size() - 4));
        EXPECT_EQ(read_file("Vexalo.Cfg"), "old");  // untouched until the commit
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(read_file("Vexalo.Cfg"), kRaw);
    EXPECT_EQ(
        std::filesystem::status(root_ / "Vexalo.Cfg").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(stray_files(root_), 0);
}

TEST_F(SafeReplaceTest, NewFileGetsTheUpperCaseName) {
    SafeReplace out;
    ASSERT_TRUE(out.create("vexalo.cfg"));
    ASSERT_TRUE(out.write("v\x03", 2));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(read_file("VEXALO.CFG"), "v\x03");
}

TEST_F(SafeReplaceTest, AbandonedOrFailedWritesLeaveTheOldFileWhole) {
    make_file("VEXALO.CFG", "old");
    {
        SafeReplace out;
        ASSERT_TRUE(out.create("VEXALO.CFG"));
        ASSERT_TRUE(out.write("new", 3));
    }  // never committed
    EXPECT_EQ(read_file("VEXALO.CFG"), "old");
    EXPECT_EQ(stray_files(root_), 0);

    // A write that the file size limit stops part way.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, so it can be raised again. Of the 829 bytes 100 fit; with the
    // signal ignored, going past the limit is an error instead of the end of the process.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string big(829, 'x');
    SafeReplace out;
    ASSERT_TRUE(out.create("VEXALO.CFG"));
    // Kept and checked after the limit is restored, so that a failure report going to a file is
    // not cut short too.
    bool written = out.write(big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    out.abandon();
    EXPECT_EQ(read_file("VEXALO.CFG"), "old");
    EXPECT_EQ(stray_files(root_), 0);
    EXPECT_FALSE(out.commit());
}

// A link at the name, whether to a file, to nothing or to itself, is
// replaced by the new file; what it pointed to stays as it was, and lends
// the new file none of its permissions.
TEST_F(SafeReplaceTest, ALinkAtTheNameIsReplacedNeverFollowed) {
    namespace fs = std::filesystem;
    make_file("victim.txt", "secret", 0600);
    const struct {
        const char* name;
        const char* points_to;
    } cases[] = {
        {"out/to-file.png", "../victim.txt"},
        {"out/dangling.png", "../not-there.txt"},
        {"out/loop.png", "loop.png"},
    };
    make_dir("out");
    SafeReplace plain;
    ASSERT_TRUE(plain.create_host(path("out/plain.png")));
    EXPECT_FALSE(plain.replaces());
    ASSERT_TRUE(plain.commit());
    // What a new file gets depends on the umask, so the mode is measured from a plain file instead
    // of being written as a constant.
    const fs::perms fresh = fs::status(root_ / "out/plain.png").permissions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.points_to, root_ / c.name);
        SafeReplace out;
        ASSERT_TRUE(out.create_host(path(c.name)));
        // True for the dangling and looping links as well, where a check that followed the link
        // would find nothing.
        EXPECT_TRUE(out.replaces());
        ASSERT_TRUE(out.write("new", 3));
        ASSERT_TRUE(out.commit());
        EXPECT_FALSE(fs::is_symlink(root_ / c.name));
        EXPECT_EQ(read_file(c.name), "new");
        EXPECT_EQ(fs::status(root_ / c.name).permissions(), fresh);
    }
    EXPECT_EQ(read_file("victim.txt"), "secret");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(root_ / "not-there.txt"));
    EXPECT_EQ(stray_files(root_ / "out"), 0);
}

// Files renamed without a sync of each, then one sync of the folder; a name
// that held nothing says so.
TEST_F(SafeReplaceTest, UnsyncedCommitsAreWholeAndTheFolderSyncsOnce) {
    make_dir("many");
    make_file("many/0.png", "old");
    for (int i = 0; i < 3; ++i) {
        SafeReplace out;
        ASSERT_TRUE(out.create_host(path("many/" + std::to_string(i) + ".png")));
        EXPECT_EQ(out.replaces(), i == 0);
        ASSERT_GE(out.fd(), 0);
        // Written straight to the descriptor, bypassing write(); the commit must still deliver
        // these bytes.
        ASSERT_EQ(::write(out.fd(), "png", 3), 3);
        ASSERT_TRUE(out.commit_unsynced());
        EXPECT_EQ(out.fd(), -1);
    }
    EXPECT_TRUE(sync_folder(path("many")));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read_file("many/" + std::to_string(i) + ".png"), "png");
    EXPECT_EQ(stray_files(root_ / "many"), 0);
    EXPECT_FALSE(sync_folder(path("no-such-folder")));
}

TEST_F(SafeReplaceTest, CreateFailsWhenTheDirectoryIsMissing) {
    SafeReplace out;
    // After a failed create, write and commit must report failure too.
    EXPECT_FALSE(out.create("NODIR\\VEXALO.CFG"));
    EXPECT_FALSE(out.write("v", 1));
    EXPECT_FALSE(out.commit());
}

}  // namespace
