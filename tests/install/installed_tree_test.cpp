// An installed tree, staged under DESTDIR as a packager does and then moved
// somewhere else, runs from its new place with its own data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/install/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The macro is given at compile time; as a string it can be joined with path pieces by + below.
const std::string kBuild = VEXALO_BUILD_DIR;

void copy_demo_library(const std::string& name, const fs::path& into) {
    // Both files of the library are copied; copy_file throws when a source is missing or a target
    // already exists, so a library goes into a folder once.
    for (const char* ext : {".NAM", ".DAT"})
        fs::copy_file(kBuild + "/demo/" + name + ext, into / (name + ext));
}

TEST(InstalledTree, StagedUnderDestdirThenMovedFindsItsOwnData) {
    ScratchFolder scratch("vexalo-install");
    const fs::path stage = scratch.path() / "stage";
    // DESTDIR goes in front of the prefix, so /opt/vexalo is written to stage/opt/vexalo and the
    // real /opt stays untouched.
    const ProgramRun install =
        run_program(VEXALO_CMAKE, {"--install", kBuild, "--prefix", "/opt/vexalo"}, ".",
                    {{"DESTDIR", stage.string()}});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    const fs::path staged = stage / "opt/vexalo";
    for (const char* file : {"bin/vexalo", "bin/vexalo-catalog", "bin/vexalo-cfp", "bin/vexalo-hlp",
                             "share/vexalo/VEXALO.CFP", "share/vexalo/VEXALO.HLP",
                             "share/man/man1/vexalo-catalog.1.gz"})
        EXPECT_TRUE(fs::is_regular_file(staged / file)) << file;

    // Each program installed has its manual page, and each page its program.
    std::set<std::string> programs, pages;
    for (const fs::directory_entry& e : fs::directory_iterator(staged / "bin"))
        programs.insert(e.path().filename().string());
    // One stem takes off just the .gz, leaving vexalo.1; the second leaves vexalo, which can be
    // compared with the bare program name.
    for (const fs::directory_entry& e : fs::directory_iterator(staged / "share/man/man1"))
        pages.insert(e.path().stem().stem().string());  // vexalo.1.gz
    EXPECT_EQ(programs, pages);
    EXPECT_TRUE(fs::is_regular_file(staged / "share/man/man5/vexalo.5.gz"));

    const fs::path tree = scratch.path() / "elsewhere/vexalo";
    // A rename does not create parent folders, so "elsewhere" must exist first, while the last
    // folder is left for the rename to make.
    fs::create_directories(tree.parent_path());
    // From here on the staging path is gone, so a program that still looked for its data there
    // would fail.
    fs::rename(staged, tree);
    const fs::path work = scratch.path() / "work";
    fs::create_directory(work);
    copy_demo_library("SHAPES", work);

    // Nothing in the working folder or the environment points at the data.
    const std::vector<EnvChange> plain = {{"VEXALO_DATA_DIR", std::nullopt}};
    const std::string printer = "Epson LX-800/LX-810";
    const ProgramRun moved = run_program(
        (tree / "bin/vexalo-catalog").string(),
        {"--family", "printshop", "SHAPES", "--printer", printer, "--output", "moved.prn"},
        work.string(), plain);
    ASSERT_EQ(moved.exit_code, 0) << moved.err;
    // The reference run differs from the moved one in the program's place, the explicit --cfp and
    // the output name, so equal bytes mean that the moved program found equivalent data unaided.
    const ProgramRun reference =
        run_program(kBuild + "/bin/vexalo-catalog",
                    {"--family", "printshop", "SHAPES", "--printer", printer, "--cfp",
                     kBuild + "/share/vexalo/VEXALO.CFP", "--output", "reference.prn"},
                    work.string(), plain);
    ASSERT_EQ(reference.exit_code, 0) << reference.err;
    const std::string bytes = file_bytes((work / "moved.prn").string());
    // file_bytes gives "" for a file it cannot read, so without this check two missing files would
    // pass as equal.
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes, file_bytes((work / "reference.prn").string()));

    // The printer file it read is the one of the moved tree.
    const ProgramRun unknown = run_program(
        (tree / "bin/vexalo-catalog").string(),
        {"--family", "printshop", "SHAPES", "--printer", "No Such Printer", "--output", "none.prn"},
        work.string(), plain);
    // A printer name that is not in the file makes the program fail and name the file it searched,
    // which shows the path it chose.
    EXPECT_EQ(unknown.exit_code, 4);
    EXPECT_NE(unknown.err.find((tree / "share/vexalo/VEXALO.CFP").string()), std::string::npos)
        << unknown.err;
}

}  // namespace
