// The Debian package as someone who is handed it would take it: unpacked into
// a scratch root, every program runs from there and prints a catalogue of
// the package's own examples with its own data; its dependencies cover the
// libraries the programs link, and lintian, pedantic, finds no error or
// warning in it and no program without the hardening a Debian package has.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/install/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = VEXALO_BUILD_DIR;

// Builds the package into the folder given, so that it never meets the one
// `make package` leaves in the build tree; its path, or "" on failure.
std::string build_package(const std::string& into) {
    const ProgramRun cpack =
        run_program(VEXALO_CPACK, {"--config", kBuild + "/CPackConfig.cmake", "-B", into}, kBuild);
    EXPECT_EQ(cpack.exit_code, 0) << cpack.out << cpack.err;
    std::error_code missing;
    for (const fs::directory_entry& e : fs::directory_iterator(into, missing))
        if (e.path().extension() == ".deb") return e.path().string();
    ADD_FAILURE() << "no package in " << into << ": " << cpack.out;
    return "";
}

// The first word of each line of a command's output that matches a pattern,
// or its first group.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    std::istringstream in(text);
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, re)) found.push_back(m[1]);
    return found;
}

// The packages that hold the shared libraries a program names as needed,
// each as the loader finds it (ldd), so that a library of another
// architecture with the same name is never taken for it.
std::set<std::string> packages_needed_by(const std::string& program) {
    const ProgramRun objdump = run_program("/usr/bin/objdump", {"-p", program});
    const ProgramRun ldd = run_program("/usr/bin/ldd", {program});
    EXPECT_EQ(objdump.exit_code, 0) << objdump.err;
    EXPECT_EQ(ldd.exit_code, 0) << ldd.err;
    std::set<std::string> packages;
    for (const std::string& lib : matches(objdump.out, R"(^\s*NEEDED\s+(\S+))")) {
        // The dynamic loader, named by a program that links the C++ runtime
        // in; ldd shows it without "=>", and libc6, which holds libc, holds it.
        if (lib.rfind("ld-linux", 0) == 0) continue;
        const std::vector<std::string> path =
            matches(ldd.out, "^\\s*" + std::regex_replace(lib, std::regex(R"([.+])"), "\\$&") +
                                 R"( => (\S+))");
        EXPECT_EQ(path.size(), 1u) << lib << " in " << ldd.out;
        if (path.size() != 1) continue;
        ProgramRun owner = run_program("/usr/bin/dpkg", {"-S", path[0]});
        if (owner.exit_code != 0)  // registered under the other side of a merged /usr
            owner = run_program("/usr/bin/dpkg", {"-S", fs::canonical(path[0]).string()});
        EXPECT_EQ(owner.exit_code, 0) << path[0] << ": " << owner.err;
        for (const std::string& package : matches(owner.out, R"(^([^:,\s]+))"))
            packages.insert(package);
    }
    return packages;
}

TEST(Package, UnpackedEveryProgramRunsWithItsDataAndLintianFindsNoError) {
    ScratchFolder scratch("vexalo-package");
    const std::string deb = build_package(scratch.file("out"));
    ASSERT_FALSE(deb.empty());
    const fs::path root = scratch.path() / "root";
    const ProgramRun unpack = run_program("/usr/bin/dpkg", {"-x", deb, root.string()});
    ASSERT_EQ(unpack.exit_code, 0) << unpack.err;

    const ProgramRun depends = run_program("/usr/bin/dpkg-deb", {"-f", deb, "Depends"});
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
        EXPECT_TRUE(needed.count("libc6")) << "objdump, ldd or dpkg -S found nothing";
        for (const std::string& package : needed)
            EXPECT_TRUE(declared.count(package)) << package << " missing from: " << depends.out;
    }
    EXPECT_GE(programs, 4);

    // The demo libraries come as examples, named in the program's manual
    // page; the catalogue below prints one of them as a new user would.
    const fs::path examples = root / "usr/share/doc/vexalo/examples";
    const ProgramRun page =
        run_program("/bin/gzip", {"-dc", (root / "usr/share/man/man1/vexalo.1.gz").string()});
    ASSERT_EQ(page.exit_code, 0) << page.err;
    EXPECT_NE(page.out.find("share/doc/vexalo/examples/"), std::string::npos);
    for (const char* library : {"SHAPES", "ARROWS", "FIGURES", "PMSHAPES", "NMSIGNS", "BROKEN"})
        EXPECT_NE(page.out.find(library), std::string::npos) << library;
    for (const char* file : {"SHAPES.NAM", "SHAPES.DAT", "ARROWS.NAM", "ARROWS.DAT", "FIGURES.PNM",
                             "FIGURES.POG", "FIGURES.PNG", "PMSHAPES.SDR", "PMSHAPES.SHP",
                             "NMSIGNS.SDR", "NMSIGNS.SHP", "BROKEN.SDR", "BROKEN.SHP"}) {
        const std::string shipped = file_bytes((examples / file).string());
        EXPECT_FALSE(shipped.empty()) << file;
        EXPECT_EQ(shipped, file_bytes(kBuild + "/demo/" + file)) << file;
    }

    const fs::path work = scratch.path() / "work";
    fs::create_directory(work);
    for (const char* ext : {".NAM", ".DAT"})
        fs::copy_file(examples / (std::string("SHAPES") + ext),
                      work / (std::string("SHAPES") + ext));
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

    // Someone without the printer sees the catalogue through the renderer.
    const fs::path renderer = root / "usr/bin/vexalo-render";
    if (fs::exists(renderer)) {
        const ProgramRun pdf = run_program(
            renderer.string(), {"-o", "packaged.pdf", "packaged.prn"}, work.string(), plain);
        EXPECT_EQ(pdf.exit_code, 0) << pdf.err;
        EXPECT_EQ(file_bytes((work / "packaged.pdf").string()).rfind("%PDF-", 0), 0u);
    }

    if (!fs::exists("/usr/bin/lintian")) GTEST_SKIP() << "lintian is not installed";
    const ProgramRun lintian = run_program(
        "/usr/bin/lintian", {"--pedantic", "--fail-on", "error,warning", "--display-info", deb});
    std::cout << lintian.out << lintian.err;
    EXPECT_EQ(lintian.exit_code, 0) << lintian.out;
    for (const char* level : {"E: ", "W: "})
        EXPECT_TRUE(matches("\n" + lintian.out, std::string("^") + level + "(.*)").empty())
            << lintian.out;
#ifdef VEXALO_HARDENED  // the sanitizer and debug builds check memory their own way
    EXPECT_EQ(lintian.out.find("hardening-"), std::string::npos) << lintian.out;
#endif
}

}  // namespace
