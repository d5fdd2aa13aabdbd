// vexalo-catalog run as a user runs it: its output compared byte for byte
// with the catalogue core printing the same library in this process, and its
// answers to missing files and bad arguments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "library/library_writer.h"
#include "print/catalog.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/shipped_printers.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace {

const std::string& CFP = SHIPPED_CFP;
// shipped_printer compares names exactly and the tool gets the same text after --printer, so this
// must be spelled as in VEXALO.CFP.
const char* const PCL = "HP LaserJet/DeskJet (PCL)";

// A recognisable picture: a frame and a diagonal whose slope depends on i.
Bitmap picture(int i) {
    Bitmap b(88, 52);
    for (int x = 0; x < 88; ++x) b.set(x, 0), b.set(x, 51);
    // Row y gets its diagonal dot at y * (i + 1) modulo the width: for i = 1, row 50 gives 100 %
    // 88 = 12. Pictures 88 apart are the same.
    for (int y = 0; y < 52; ++y) b.set(0, y), b.set(87, y), b.set((y * (i + 1)) % 88, y);
    return b;
}

// Makes a directory the current one for a scope. That holds for the whole process, so it must not
// overlap code on other threads that opens relative names; the destructor aborts rather than let
// later code run in the wrong directory.
class InDirectory {
  public:
    // getcwd with a null buffer allocates the path with malloc, hence the free in the destructor;
    // it is taken before chdir, while it still names the old directory.
    explicit InDirectory(const std::string& dir) : saved_(getcwd(nullptr, 0)) {
        if (chdir(dir.c_str()) != 0) std::abort();
    }
    ~InDirectory() {
        if (chdir(saved_) != 0) std::abort();
        std::free(saved_);
    }

  private:
    char* saved_;
};

// Each test gets a new directory and, through config_, a vexalo_cfg reset to the defaults, so a
// test may change that global without disturbing the next. Typically a test writes a library,
// works out the expected bytes with core_stream and compares them with what a run of the tool
// delivered.
class CatalogTool : public ::testing::Test {
  protected:
    void write_library(WrittenFamilies kind, int n, const std::string& base = "SMALL") {
        LibraryWriter writer(dir_.path(), base, kind);
        for (int i = 0; i < n; ++i) writer.add("SHAPE " + std::to_string(i + 1), picture(i));
        ASSERT_TRUE(writer.close());
    }

    // What the catalogue core sends for the library, with the configuration
    // the test has put into vexalo_cfg (the files opened as the menu opens
    // them, from the test directory).
    std::vector<uint8_t> core_stream(const library_family& family, const std::string& path) {
        InDirectory here(dir_.path());
        CatalogObserver quiet;
        StopToken stop;
        std::string failed;
        const auto bytes = configured_catalogue(family, path.c_str(), quiet, stop, &failed);
        if (!bytes) ADD_FAILURE() << "cannot open " << failed;
        return bytes.value_or(std::vector<uint8_t>{});
    }

    // out names the file that takes the tool's standard output; tests that print to a file or
    // command with -o leave it empty.
    ToolResult run(const std::vector<std::string>& args, const std::string& out = "") {
        return run_tool("vexalo-catalog", args, dir_.path(), out);
    }

    TempDir dir_;
    DefaultConfig config_;
};

// Ties the word given to --family to the kind of files the writer makes and the family the core
// reads them with. Writer kinds are fewer than families: pog and png share one, printmaster and
// newsmaster another.
struct FamilyCase {
    const char* word;
    WrittenFamilies kind;
    const library_family* family;
};

TEST_F(CatalogTool, EveryFamilyGivesTheBytesOfTheCatalogueCore) {
    const FamilyCase cases[] = {
        {"printshop", family_printshop, &family_printshop},
        {"pog", new_print_shop_styles, &family_printshop_pog},
        {"png", new_print_shop_styles, &family_printshop_png},
        {"PrintMaster", family_printmaster, &family_printmaster},
        {"newsmaster", family_printmaster, &family_newsmaster},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.word);
        write_library(c.kind, 9);
        init_config(&vexalo_cfg);
        const std::vector<uint8_t> expected = core_stream(*c.family, "SMALL");
        // Nine pictures: a full row and a row of two, on one page.
        const Printout decoded = decode_stream(vexalo_cfg.printer, expected);
        ASSERT_EQ(decoded.pages.size(), 1u);
        ASSERT_EQ(decoded.pages[0].rows.size(), 2u);

        // The library is written as SMALL and asked for as small, yet the bytes must equal the
        // core's for SMALL: neither the search nor the printed header may depend on the case typed
        // here.
        const ToolResult r = run({"--family", c.word, "small", "-o", dir_.file("OUT.PRN")});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file_bytes(dir_.file("OUT.PRN")), expected);
        // Removed so that the next family's bytes cannot be those left by this one.
        std::remove(dir_.file("OUT.PRN").c_str());
    }
}

TEST_F(CatalogTool, PrinterComesFromVexaloCfgOrByNameFromThePrinterFile) {
    write_library(family_printshop, 12);
    config_rec saved;
    init_config(&saved);
    saved.printer = shipped_printer("Epson LQ-500/850/1050 (24-pin)");
    saved.printer.pics_per_row = saved.pics_per_row = 3;
    saved.rows_per_page = 2;
    {
        // put_config takes no path, so the file lands in the current directory; the block ends
        // before the tool runs and brings the old directory back.
        InDirectory here(dir_.path());
        ASSERT_EQ(put_config(&saved), 0);
    }
    // The tool reads this configuration from the file and core_stream from the global, so both
    // must hold the same values.
    vexalo_cfg = saved;
    const std::vector<uint8_t> from_cfg = core_stream(family_printshop, "SMALL");
    // 12 pictures at 3 x 2: two full pages, then the header-only page.
    EXPECT_EQ(decode_stream(vexalo_cfg.printer, from_cfg).pages.size(), 3u);

    ToolResult r = run({"-f", "printshop", "SMALL.NAM", "-o", "-"}, dir_.file("OUT.PRN"));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_file_bytes(dir_.file("OUT.PRN")), from_cfg) << "VEXALO.CFG's printer";

    // A printer by name replaces VEXALO.CFG's with its own rows and pictures.
    vexalo_cfg.printer = shipped_printer(PCL);
    // Replacing the printer leaves the record's own 3 x 2 layout standing, so the new printer's
    // counts are copied over it.
    vexalo_cfg.pics_per_row = vexalo_cfg.printer.pics_per_row;
    vexalo_cfg.rows_per_page = vexalo_cfg.printer.rows_per_page;
    const std::vector<uint8_t> by_name = core_stream(family_printshop, "SMALL");
    // VEXALO.CFG still lies in the directory, so this run also shows that --printer wins over it.
    r = run({"--family=printshop", "--printer", PCL, "--cfp", CFP, "small.dat"},
            dir_.file("OUT2.PRN"));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_file_bytes(dir_.file("OUT2.PRN")), by_name) << "the named printer";
    // If both printers gave the same bytes, the check above could not tell which one was used.
    EXPECT_NE(by_name, from_cfg);
}

TEST_F(CatalogTool, HostPathIsNamedInTheHeaderAsGiven) {
    write_library(family_printmaster, 3, "ARROWS");
    // The files are called ARROWS, while the path given ends in arrows.shp: the header is expected
    // to keep the case as typed and drop only the extension.
    const std::string host = dir_.path() + "/arrows";
    const ToolResult r = run({"--family", "printmaster", host + ".shp"}, dir_.file("OUT.PRN"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Printout out = decode_stream(vexalo_cfg.printer, read_file_bytes(dir_.file("OUT.PRN")));
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(page_text(out.pages[0]).back(), "For Library " + host);
    ASSERT_EQ(out.pages[0].rows.size(), 1u);
    EXPECT_EQ(trimmed(out.pages[0].rows[0].captions.at(2)), "SHAPE 3");
}

TEST_F(CatalogTool, UnusableVexaloCfgIsReportedOnStandardErrorAndTheDefaultsPrint) {
    write_library(family_printshop, 2);
    dir_.write("VEXALO.CFG", bytes_of("v\x09 not a configuration"));
    const std::vector<uint8_t> expected = core_stream(family_printshop, "SMALL");
    const ToolResult r = run({"--family", "printshop", "SMALL"}, dir_.file("OUT.PRN"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err,
              "vexalo-catalog: VEXALO.CFG: Invalid configuration file, default configuration "
              "created\n");
    EXPECT_EQ(read_file_bytes(dir_.file("OUT.PRN")), expected);
}

struct Refusal {
    std::vector<std::string> args;
    int exit_code;
    std::string message;  // a part of standard error
};

TEST_F(CatalogTool, MissingFilesAndBadArgumentsHaveTheirMessageAndExitCode) {
    // HALF keeps its names and loses its pictures, SMALL is whole: the first serves the case of a
    // missing second file, the other lets the remaining cases fail for their own reason alone.
    write_library(family_printshop, 1, "HALF");
    std::remove(dir_.file("HALF.DAT").c_str());
    write_library(family_printshop, 1);
    const std::string out = "--output=" + dir_.file("OUT.PRN");
    // The codes go by what is at fault: 2 for the arguments, 3 for the library files, 4 for the
    // printer definition, 5 for the output. A printshop library asked for as pog fails on
    // SMALL.PNM, since the writer made SMALL.NAM and SMALL.DAT.
    const Refusal cases[] = {
        {{"--family", "printshop", "NOTHERE", out}, 3, "cannot open NOTHERE.NAM: no such file"},
        {{"--family", "printshop", "half", out}, 3, "HALF.DAT: no such file"},
        {{"--family", "printshop", "./nothere", out}, 3, "cannot open ./nothere.NAM"},
        {{"--family", "pog", "SMALL", out}, 3, "SMALL.PNM: no such file"},
        {{"NOTHERE", out}, 3, "no library \"NOTHERE\" of any family"},
        {{"--family", "printshop", out}, 2, "no library given"},
        {{"--family", "dat", "SMALL", out}, 2, "unknown family \"dat\""},
        {{"--family"}, 2, "--family needs a value"},
        {{"--family", "printshop", "--colour", "SMALL"}, 2, "unknown option --colour"},
        {{"--family", "printshop", "--cfp", CFP, "SMALL", out}, 2, "give --printer NAME too"},
        {{"--family", "printshop", "SMALL", "-o", "|"}, 2, "needs a command"},
        {{"-f", "printshop", "-p", "Daisy Wheel", "--cfp", CFP, "SMALL", out},
         4,
         "no printer \"Daisy Wheel\" in"},
        {{"-f", "printshop", "-p", PCL, "--cfp", dir_.file("NONE.CFP"), "SMALL", out},
         4,
         "cannot read"},
        {{"-f", "printshop", "-p", PCL, "--cfp", dir_.file("SMALL.NAM"), "SMALL", out},
         4,
         "not a printer definition file"},
        {{"-f", "printshop", "SMALL", "-o", dir_.file("NODIR/OUT.PRN")},
         5,
         "LPT1: cannot open " + dir_.file("NODIR/OUT.PRN")},
        {{"-f", "printshop", "SMALL", "-o", "|cat >/dev/null; exit 3"}, 5, "exit status 3"},
    };
    for (const Refusal& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ToolResult r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.exit_code == 2) {
            EXPECT_NE(r.err.find("--help"), std::string::npos);
        }
        // In these cases printing must not have begun; a file that was never made reads as empty
        // too. The cases with status 5 send their output elsewhere.
        if (c.exit_code != 5) {
            EXPECT_TRUE(read_file_bytes(dir_.file("OUT.PRN")).empty());
        }
    }
}

// Started with standard output closed, the tool must neither print into a
// library file that took descriptor 1 nor pretend it printed.
TEST_F(CatalogTool, ClosedStandardOutputIsRefusedAndNoLibraryFileChanges) {
    write_library(family_printshop, 3);
    const std::vector<uint8_t> names = read_file_bytes(dir_.file("SMALL.NAM"));
    const std::vector<uint8_t> pictures = read_file_bytes(dir_.file("SMALL.DAT"));
    // The shell's >&- starts the tool with descriptor 1 closed; open gives out the lowest free
    // number, so the next file opened could take it.
    const std::string command = "cd '" + dir_.path() +
                                "' && '" VEXALO_BIN_DIR
                                "/vexalo-catalog' --family printshop SMALL >&- 2>ERR.TXT";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    const std::vector<uint8_t> err = read_file_bytes(dir_.file("ERR.TXT"));
    EXPECT_NE(std::string(err.begin(), err.end()).find("standard output is closed"),
              std::string::npos);
    EXPECT_EQ(read_file_bytes(dir_.file("SMALL.NAM")), names);
    EXPECT_EQ(read_file_bytes(dir_.file("SMALL.DAT")), pictures);
}

TEST_F(CatalogTool, HelpListsTheFamiliesTargetsAndExitCodes) {
    const ToolResult r = run({"--help"}, dir_.file("HELP.TXT"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<uint8_t> raw = read_file_bytes(dir_.file("HELP.TXT"));
    const std::string help(raw.begin(), raw.end());
    for (const char* part : {"usage: vexalo-catalog", "printshop", "pog", "png", "printmaster",
                             "newsmaster", "|command", "/dev/usb/lp0", "VEXALO.CFG", "VEXALO.CFP",
                             "  2  bad arguments", "  3  ", "  4  ", "  5  "})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST_F(CatalogTool, InterruptEndsTheCatalogueAsStopDoes) {
    write_library(family_printshop, 2000);
    // The command takes nothing for a while, so the catalogue is still
    // printing when the signal comes (or has not begun: it then stops at
    // its first polling point); it takes data again well within the half
    // second a stopped job waits for a printer that takes nothing.
    const std::string out = dir_.file("OUT.PRN");
    const ToolResult r =
        run_tool("vexalo-catalog", {"-f", "printshop", "SMALL", "-o", "|sleep 0.3; cat > " + out},
                 dir_.path(), "", 150);
    EXPECT_EQ(r.exit_code, 130) << r.err;
    EXPECT_NE(r.err.find("stopped"), std::string::npos) << r.err;
    const Printout printed = decode_stream(vexalo_cfg.printer, read_file_bytes(out));
    ASSERT_FALSE(printed.pages.empty());
    // Seven pictures by eight rows make 56 a page: 35 full pages take 1960 and the last holds 40.
    // Fewer than 36 pages shows that the signal cut the catalogue short.
    EXPECT_LT(printed.pages.size(), 36u) << "2000 pictures fill 36 pages";
    // A stopped catalogue still sets the text spacing back and sends the end-of-job command, so
    // the printer is not left in the spacing of the pictures.
    EXPECT_EQ(printed.last_commands(2),
              (std::vector<std::string>{"text_spacing", "graphics_cmd[0]"}));
}

// A command the output goes to gets no descriptor of the library's files.
TEST_F(CatalogTool, TheOutputCommandInheritsNoLibraryFile) {
    write_library(family_printmaster, 20);
    const std::string fds = dir_.file("FDS.TXT");
    // ls lists its own descriptors, which include those it inherited through the shell; the cat
    // then takes the catalogue so that the tool can finish with status 0.
    const ToolResult r =
        run_tool("vexalo-catalog",
                 {"-f", "printmaster", "SMALL", "-o", "|ls -l /proc/self/fd/ > " + fds + "; cat"},
                 dir_.path(), "");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<uint8_t> listed = read_file_bytes(fds);
    const std::string open(listed.begin(), listed.end());
    // The listing must name the file ls writes to; without this an empty listing would pass the
    // next check.
    EXPECT_NE(open.find("FDS.TXT"), std::string::npos) << open;
    EXPECT_EQ(open.find("SMALL."), std::string::npos) << open;
}

// The check's warnings come once the catalogue has ended: after what the
// output said of a failing command, and before the line of a stop.
TEST_F(CatalogTool, WarningsFollowTheCatalogueAndPrecedeAStop) {
    write_library(family_printshop, 2000);
    std::FILE* names = std::fopen(dir_.file("SMALL.NAM").c_str(), "ab");
    ASSERT_TRUE(names);
    // 2000 records of 16 bytes end at offset 32000, so these 5 bytes are the tail that the warning
    // names, with its offset.
    std::fputs("TAIL!", names);
    std::fclose(names);
    const std::string warning =
        "vexalo-catalog: warning: SMALL.NAM:32000: "
        "5 trailing bytes, not a whole 16-byte name record: ignored";
    struct Case {
        std::string output;
        int interrupt_after_ms, exit_code;
        std::string before, after;  // a part of the line before the warning, the line after it
    };
    const Case cases[] = {
        {"|cat >/dev/null; exit 3", 0, 5, "LPT1: |cat >/dev/null; exit 3: the command failed", ""},
        {"|sleep 0.3; cat >/dev/null", 150, 130, "",
         "vexalo-catalog: stopped: the catalogue was ended with text spacing and the end-of-job "
         "command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const ToolResult r =
            run_tool("vexalo-catalog", {"-f", "printshop", "SMALL", "-o", c.output}, dir_.path(),
                     "", c.interrupt_after_ms);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = r.err.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(r.err.substr(at, end - at));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1) << r.err;
        const size_t said = std::find(lines.begin(), lines.end(), warning) - lines.begin();
        // find gives the end when the warning is missing, and said + 1 would then reach past it
        // below, hence the ASSERT.
        ASSERT_LT(said, lines.size()) << r.err;
        if (!c.before.empty()) {
            // said is unsigned, so said - 1 on the first line would wrap round to a huge index.
            ASSERT_GT(said, 0u) << "nothing before the warning:\n" << r.err;
            EXPECT_NE(lines[said - 1].find(c.before), std::string::npos) << r.err;
        }
        const std::vector<std::string> after(lines.begin() + long(said) + 1, lines.end());
        // The complete rest is compared: with c.after empty the warning must be the last line.
        EXPECT_EQ(after,
                  c.after.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.after})
            << r.err;
    }
}

// SIGTERM while the output's command takes nothing: the tool ends within a
// second or so, not after the half minute a stalled printer is waited for,
// and the command's whole process group is gone with it.
TEST_F(CatalogTool, TerminatedWhileTheCommandTakesNothingEndsAndLeavesNoProcess) {
    write_library(family_printshop, 2000);
    const std::string pid_file = dir_.file("command.pid");
    // The command writes its process number and then becomes sleep through exec, so the number
    // stays right. The loop waits until the file has content, which means that the command is
    // running before the signal goes out; wait makes the tool's exit status the one system()
    // reports.
    const std::string command =
        "cd '" + dir_.path() +
        "' && { '" VEXALO_BIN_DIR "/vexalo-catalog' -f printshop SMALL -o '|echo $$ > " + pid_file +
        "; exec sleep 300' 2>ERR.TXT & tool=$!; "
        "while [ ! -s " +
        pid_file +
        " ]; do sleep 0.05; done; "
        "kill -TERM $tool; wait $tool; }";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_LT(seconds, 5.0);
    const std::vector<uint8_t> pid = read_file_bytes(pid_file);
    const pid_t group = std::stoi(std::string(pid.begin(), pid.end()));
    errno = 0;
    // Signal 0 sends nothing and only asks whether the group exists; the negative number names a
    // process group instead of one process. ESRCH tells that it is gone, where EPERM would mean
    // that a process is still there.
    EXPECT_EQ(kill(-group, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "no process of the command's group is left";
    const std::vector<uint8_t> err = read_file_bytes(dir_.file("ERR.TXT"));
    EXPECT_NE(std::string(err.begin(), err.end()).find("bytes not printed"), std::string::npos);
}

TEST_F(CatalogTool, OnATerminalShowsProgressAndKeepsPrinterBytesOffIt) {
    write_library(family_printshop, 9);
    ToolResult r = run_tool_on_terminal("vexalo-catalog", {"-f", "printshop", "SMALL"}, dir_.path(),
                                        dir_.file("OUT.PRN"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("vexalo-catalog: SMALL: 9 pictures printed"), std::string::npos) << r.err;
    EXPECT_FALSE(read_file_bytes(dir_.file("OUT.PRN")).empty());

    // Standard output on the terminal too: refused before anything prints.
    r = run_tool_on_terminal("vexalo-catalog", {"-f", "printshop", "SMALL"}, dir_.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("standard output is a terminal"), std::string::npos) << r.err;
    // ESC begins printer commands and terminal control sequences alike, so its absence rules out
    // both.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no printer or terminal codes";
}

}  // namespace
