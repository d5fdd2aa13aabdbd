// The Debian package as someone who is handed it would take it: unpacked into
// a scratch root, every program runs from there and prints a catalogue with
// the package's own data; its dependencies cover the libraries the programs
// link, and lintian finds no error in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/install/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = VEXALO_BUILD_DIR;

class Package : public ::testing::Test {
  protected:
    // One package per test, built into the scratch folder so that it never
    // meets the one `make package` leaves in the build tree.
    void SetUp() override {
        const ProgramRun cpack = run_program(
            VEXALO_CPACK, {"--config", kBuild + "/CPackConfig.cmake", "-B", scratch_.file("out")},
            kBuild);
        ASSERT_EQ(cpack.exit_code, 0) << cpack.out << cpack.err;
        for (const fs::directory_entry& e : fs::directory_iterator(scratch_.file("out")))
            if (e.path().extension() == ".deb") deb_ = e.path().string();
        ASSERT_FALSE(deb_.empty()) << cpack.out;
    }

    ScratchFolder scratch_{"vexalo-package"};
    std::string deb_;
};

// The packages that hold the shared libraries a program needs.
std::set<std::string> packages_needed_by(const std::string& program) {
    // Looked for in this machine's own library folder: a library such as
    // libm.so.6 is in other architectures' packages too (libc6-i386).
    const ProgramRun run = run_shell(
        "arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH); "
        "for lib in $(objdump -p '" +
        program +
        "' | awk '$1 == \"NEEDED\" { print $2 }'); do "
        "  dpkg -S \"*/$arch/$lib\" | head -n 1 | cut -d: -f1; done");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::set<std::string> packages;
    std::istringstream in(run.out);
    for (std::string name; in >> name;) packages.insert(name);
    return packages;
}

TEST_F(Package, UnpackedIntoAScratchRootEveryProgramRunsWithThePackagesData) {
    const fs::path root = scratch_.path() / "root";
    const ProgramRun unpack = run_program("/usr/bin/dpkg", {"-x", deb_, root.string()});
    ASSERT_EQ(unpack.exit_code, 0) << unpack.err;

    const ProgramRun depends = run_program("/usr/bin/dpkg-deb", {"-f", deb_, "Depends"});
    std::set<std::string> declared;
    static const std::regex name(R"((?:^|[,|]\s*)([a-z0-9][a-z0-9+.-]+))");
    for (std::sregex_iterator it(depends.out.begin(), depends.out.end(), name), end; it != end;
         ++it)
        declared.insert((*it)[1]);

    int programs = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(root / "usr/bin")) {
        const std::string program = e.path().filename().string();
        SCOPED_TRACE(program);
        ++programs;
        const ProgramRun version = run_program(e.path().string(), {"--version"});
        EXPECT_EQ(version.exit_code, 0) << version.err;
        EXPECT_EQ(version.out, program + " (Vexalo) " VEXALO_PROJECT_VERSION "\n");
        const std::set<std::string> needed = packages_needed_by(e.path().string());
        EXPECT_TRUE(needed.count("libc6")) << "objdump or dpkg -S found nothing";
        for (const std::string& package : needed)
            EXPECT_TRUE(declared.count(package)) << package << " missing from: " << depends.out;
    }
    EXPECT_GE(programs, 4);

    const fs::path work = scratch_.path() / "work";
    fs::create_directory(work);
    for (const char* ext : {".NAM", ".DAT"})
        fs::copy_file(kBuild + "/demo/SHAPES" + ext, work / (std::string("SHAPES") + ext));
    const std::vector<EnvChange> plain = {{"VEXALO_DATA_DIR", std::nullopt}};
    const std::vector<std::string> args = {"--family", "printshop", "SHAPES", "--printer",
                                           "Epson LX-800/LX-810"};
    std::vector<std::string> packaged = args, reference = args;
    packaged.insert(packaged.end(), {"--output", "packaged.prn"});
    reference.insert(reference.end(),
                     {"--cfp", kBuild + "/share/vexalo/VEXALO.CFP", "--output", "reference.prn"});
    const ProgramRun from_root =
        run_program((root / "usr/bin/vexalo-catalog").string(), packaged, work.string(), plain);
    ASSERT_EQ(from_root.exit_code, 0) << from_root.err;
    ASSERT_EQ(
        run_program(kBuild + "/bin/vexalo-catalog", reference, work.string(), plain).exit_code, 0);
    const std::string bytes = file_bytes((work / "packaged.prn").string());
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes, file_bytes((work / "reference.prn").string()));
}

TEST_F(Package, LintianFindsNoError) {
    if (!fs::exists("/usr/bin/lintian")) GTEST_SKIP() << "lintian is not installed";
    const ProgramRun lintian =
        run_program("/usr/bin/lintian", {"--fail-on", "error", "--display-info", deb_});
    std::cout << lintian.out << lintian.err;
    EXPECT_EQ(lintian.exit_code, 0) << lintian.out;
    EXPECT_EQ(lintian.out.find("\nE: "), std::string::npos) << lintian.out;
}

}  // namespace
