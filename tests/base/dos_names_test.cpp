/*
 * Tests how DOS path texts are mapped to files on a host whose names differ in case. The fixture
 * builds one small tree with two mapped drives, and the tests resolve files, directories,
 * wildcards and names for new files against it. Results are compared as paths relative to the
 * scratch directory, which also shows when a lookup has left its drive.
 */
#include "base/dos_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/scratch_dir.h"

namespace {

// ANIMALS.NAM and animals.nam must exist side by side, so the tree needs a file system that tells
// case apart. Several names in art are there to be rejected by searches: a hidden one, one too
// long, one with two dots, one with a blank, and a directory with a file's extension.
class DosNames : public ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        make_file("art/Animals.dat");
        make_file("art/ANIMALS.NAM");
        make_file("art/animals.nam");
        make_file("art/b.dat");
        make_file("art/a.DAT");
        make_file("art/.hidden.dat");
        make_file("art/toolongname.dat");
        make_file("art/two.dots.dat");
        make_file("art/my file.dat");
        make_dir("art/DIRLIB.DAT");
        make_file("Sub/Deeper/pic.shp");
        make_file("top.dat");
        make_file("driveC/PS/x.dat");
        make_file("driveD/Lib/y.dat");
        make_file("x/Lib/z.dat");  // beside drive D's host directory, not on it
    }

    // The resolved host path relative to the scratch directory, or "-".
    std::string where(const std::optional<std::string>& host) const {
        // A relative result is completed from the current directory, so the expected values hold
        // only while that is the scratch directory. The "-" lets one table hold both hits and
        // misses.
        if (!host) return "-";
        auto abs = std::filesystem::absolute(*host).lexically_normal();
        return abs.lexically_relative(root_).string();
    }

    // The variables are set when the fixture is constructed, before SetUp() makes the directories
    // they point to; drive Q is explicitly unset for the test of an unmapped drive.
    ScopedEnv drive_c_{"VEXALO_DRIVE_C", path("driveC").c_str()};
    ScopedEnv drive_d_{"VEXALO_DRIVE_D", path("driveD").c_str()};
    ScopedEnv drive_q_{"VEXALO_DRIVE_Q", nullptr};
};

// Where no host name matches exactly, the first in byte order wins: ANIMALS.NAM comes before
// animals.nam because 'A' is 0x41 and 'a' is 0x61. D:\..\x\LIB\Z.DAT must miss although
// x/Lib/z.dat exists beside driveD, because ".." at the root stays there and driveD has no x.
TEST_F(DosNames, ResolvesEachComponentWithoutRegardToCase) {
    struct Case {
        const char* dos;
        const char* host;
    } cases[] = {
        {"art\\animals.dat", "art/Animals.dat"},
        {"art\\ANIMALS.NAM", "art/ANIMALS.NAM"},  // exact match
        {"art\\animals.nam", "art/animals.nam"},  // exact match
        {"art\\Animals.Nam", "art/ANIMALS.NAM"},  // first in name order
        {"ArT\\A.dat", "art/a.DAT"},
        {"sub\\DEEPER\\PIC.SHP", "Sub/Deeper/pic.shp"},
        {"art/b.dat", "art/b.dat"},  // forward slashes too
        {"TOP.DAT", "top.dat"},
        {"\\PS\\X.DAT", "driveC/PS/x.dat"},  // rooted: drive C:
        {"c:\\ps\\x.dat", "driveC/PS/x.dat"},
        {"D:\\LIB\\Y.DAT", "driveD/Lib/y.dat"},
        {"d:lib\\y.dat", "driveD/Lib/y.dat"},  // drive with a relative text: from its root
        {"art\\DIRLIB.DAT", "-"},              // a directory is not a file
        {"art\\MISSING.DAT", "-"},
        {"NODIR\\B.DAT", "-"},
        {"D:\\PS\\X.DAT", "-"},  // another drive
        {"art\\", "-"},
        {"", "-"},
        // ".." goes back one component and stays at a drive's root.
        {"D:\\..\\x\\LIB\\Z.DAT", "-"},
        {"D:\\..\\LIB\\Y.DAT", "driveD/Lib/y.dat"},
        {"d:..\\lib\\y.dat", "driveD/Lib/y.dat"},
        {"D:\\LIB\\..\\..\\..\\LIB\\.\\Y.DAT", "driveD/Lib/y.dat"},
        {"\\..\\PS\\X.DAT", "driveC/PS/x.dat"},
        {"art\\..\\TOP.DAT", "top.dat"},
        {"D:\\LIB\\..", "-"},  // a directory, not a file
        {"D:\\LIB\\Y.DAT\\.", "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(where(dos_resolve(c.dos)), c.host) << c.dos;
}

TEST_F(DosNames, ResolvesDirectoryTexts) {
    // An empty text means the current directory, which differs from a text that names a missing
    // directory and yields no value.
    EXPECT_EQ(dos_resolve_dir("").value(), ".");
    EXPECT_EQ(where(dos_resolve_dir("SUB\\deeper\\")), "Sub/Deeper");
    EXPECT_EQ(where(dos_resolve_dir("D:\\")), "driveD");
    EXPECT_EQ(dos_resolve_dir("Q:\\").value(), "/");  // a drive without a variable is the root
    EXPECT_EQ(where(dos_resolve_dir("ART\\B.DAT\\")), "-");
    EXPECT_EQ(where(dos_resolve_dir("NONE\\")), "-");
    EXPECT_EQ(where(dos_resolve_dir("D:\\..\\")), "driveD");
    EXPECT_EQ(where(dos_resolve_dir("D:\\LIB\\..\\..\\")), "driveD");
    EXPECT_EQ(where(dos_resolve_dir("D:\\..\\x\\LIB\\")), "-");
    EXPECT_EQ(where(dos_resolve_dir("SUB\\..\\art\\")), "art");
    // A stored directory above the drive's root searches the root's folder.
    EXPECT_TRUE(dos_find_files("D:\\..\\x\\LIB\\*.DAT").empty());
    // The ".." is dropped at the root, so this searches driveD/Lib and finds y.dat, given back in
    // upper case.
    EXPECT_EQ(dos_find_files("D:\\..\\LIB\\*.DAT"), std::vector<std::string>{"Y.DAT"});
    EXPECT_EQ(where(dos_create_path("D:\\..\\NEW.CFG")), "driveD/NEW.CFG");
    // The text ends in ".." and so leaves no file name to create.
    EXPECT_EQ(where(dos_create_path("D:\\LIB\\..")), "-");
}

TEST_F(DosNames, DirectorySearchDeliversUpperCaseOrdinary83FilesInNameOrder) {
    using Names = std::vector<std::string>;
    // Only three of the names in art ending in .dat qualify: toolongname has 11 characters before
    // the dot, and the hidden, two-dot, blank-holding and directory entries drop out as well.
    EXPECT_EQ(dos_find_files("art\\*.DAT"), (Names{"A.DAT", "ANIMALS.DAT", "B.DAT"}));
    EXPECT_EQ(dos_find_files("ART\\*.NAM"), (Names{"ANIMALS.NAM"}));  // two host cases, one name
    EXPECT_EQ(dos_find_files("art\\A*.DAT"), (Names{"A.DAT", "ANIMALS.DAT"}));
    EXPECT_EQ(dos_find_files("art\\?.DAT"), (Names{"A.DAT", "B.DAT"}));
    // The search does not descend, so of all the .dat files in the tree only the one at the top is
    // found.
    EXPECT_EQ(dos_find_files("*.DAT"), (Names{"TOP.DAT"}));
    EXPECT_EQ(dos_find_files("C:\\PS\\*.DAT"), (Names{"X.DAT"}));
    EXPECT_EQ(dos_find_files("art\\*.SHP"), Names{});
    EXPECT_EQ(dos_find_files("NOWHERE\\*.DAT"), Names{});
}

TEST_F(DosNames, SingleFileSearchFindsOrdinaryFilesOnly) {
    EXPECT_TRUE(dos_file_exists("ART\\ANIMALS.DAT"));
    EXPECT_TRUE(dos_file_exists("art\\a.dat"));
    EXPECT_FALSE(dos_file_exists("ART\\DIRLIB.DAT"));
    EXPECT_FALSE(dos_file_exists("ART\\C.NAM"));
}

// The limits are tested from both sides: 12345678.123 uses the full 8 and 3 characters, while
// ABCDEFGHI has 9 before the dot and DATA has 4 after it. A dot needs text on both sides.
TEST(Fits83, AcceptsOnlyShortDosNames) {
    struct Case {
        const char* name;
        bool fits;
    } cases[] = {
        {"ANIMALS.DAT", true},
        {"a", true},
        {"12345678.123", true},
        {"~$X_-.{}!", true},
        {"ABCDEFGHI.DAT", false},
        {"A.DATA", false},
        {"A.B.C", false},
        {"A.", false},
        {".DAT", false},
        {"MY FILE.DAT", false},
        {"A+B.DAT", false},
        {"", false},
        {"caf\xc3\xa9.dat", false},
    };
    for (const Case& c : cases) EXPECT_EQ(fits_8_3(c.name), c.fits) << c.name;
}

// The same text is asked for twice: with no such file the name comes out in upper case, and once
// Vexalo.Cfg exists its own spelling is returned, so an existing file is reused instead of gaining
// a twin. Directories on the way must exist already.
TEST_F(DosNames, CreatedFilesTakeTheExistingNameElseUpperCase) {
    EXPECT_EQ(where(dos_create_path("vexalo.cfg")), "VEXALO.CFG");
    make_file("Vexalo.Cfg");
    EXPECT_EQ(where(dos_create_path("vexalo.cfg")), "Vexalo.Cfg");
    EXPECT_EQ(where(dos_create_path("sub\\deeper\\new.cfg")), "Sub/Deeper/NEW.CFG");
    EXPECT_EQ(where(dos_create_path("NODIR\\X.CFG")), "-");
    EXPECT_EQ(where(dos_create_path("art\\")), "-");
}

TEST_F(DosNames, DataFilesComeFromTheCurrentDirectoryThenTheDataDirectory) {
    make_file("data/vexalo.hlp");
    make_file("data/VEXALO.CFP");
    ScopedEnv data("VEXALO_DATA_DIR", path("data").c_str());
    // The lookup runs before and after a copy appears in the current directory, so the change of
    // result shows which place is tried first. VEXALO.CFG is in neither place and gives no value.
    EXPECT_EQ(where(data_file_path("VEXALO.HLP")), "data/vexalo.hlp");
    make_file("Vexalo.Hlp");
    EXPECT_EQ(where(data_file_path("VEXALO.HLP")), "Vexalo.Hlp");
    EXPECT_EQ(where(data_file_path("VEXALO.CFP")), "data/VEXALO.CFP");
    EXPECT_EQ(where(data_file_path("VEXALO.CFG")), "-");
}

}  // namespace
