// Printing catalogues from the menu, as a new user would: pick a library from
// the list, find its catalogue in LPT1's target byte for byte as the
// catalogue code prints it in this process, pause and stop a long run, change
// the directory through "(New Dir)" and refuse bad directories in the
// Directories form.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "config/config_rec.h"
#include "library/library_writer.h"
#include "print/catalog.h"
#include "print/pagehead.h"
#include "tests/e2e/vexalo_session.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"

namespace {

using e2e::EnvList;
using e2e::file_bytes;
using e2e::Terminal;
namespace fs = std::filesystem;

// A picture a reader of a failure can tell apart from its neighbours: a
// frame, a diagonal and a bar as long as the picture's number.
Bitmap picture(int number, int width = 88, int height = 52) {
    Bitmap b(width, height);
    for (int x = 0; x < width; ++x) b.set(x, 0), b.set(x, height - 1);
    for (int y = 0; y < height; ++y) b.set(0, y), b.set(width - 1, y);
    for (int d = 0; d < std::min(width, height); ++d) b.set(d, d);
    for (int x = 2; x < 2 + number % (width - 4); ++x)
        b.set(x, height / 2), b.set(x, height / 2 + 1);
    return b;
}

std::string name_of(int number) {
    return "PICTURE " + std::to_string(number);
}

struct Shape {
    int width, height;
};

// Writes a library whose pictures are numbered from 1; shapes (for the
// PrintMaster family) give each picture's size in turn.
void write_library(const fs::path& folder, const std::string& base, WrittenFamilies kind, int count,
                   const std::vector<Shape>& shapes = {{88, 52}}) {
    fs::create_directories(folder);
    LibraryWriter writer(folder.string(), base, kind);
    ASSERT_TRUE(writer.ok());
    for (int n = 1; n <= count; ++n) {
        const Shape& s = shapes[static_cast<size_t>(n - 1) % shapes.size()];
        writer.add(name_of(n), picture(n, s.width, s.height));
    }
    ASSERT_TRUE(writer.close());
}

// Runs with the process in another working directory.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : saved_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(saved_); }

  private:
    fs::path saved_;
};

// The catalogue as this process prints it with the default configuration,
// for the library path as the program would build it in folder.
std::string reference_catalogue(const library_family& family, const std::string& library_path,
                                const fs::path& folder) {
    const DefaultConfig config;
    InFolder here(folder);
    CatalogObserver quiet;
    StopToken stop;
    std::string failed;
    const auto bytes = configured_catalogue(family, library_path.c_str(), quiet, stop, &failed);
    EXPECT_TRUE(bytes) << failed;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The catalogue as vexalo-catalog prints it, started in folder.
std::string catalog_tool_output(const char* family, const std::string& library_path,
                                const fs::path& folder) {
    const fs::path out = folder / "catalog.out";
    fs::remove(out);
    const std::string command = "cd '" + folder.string() + "' && '" + e2e::bin("vexalo-catalog") +
                                "' --family " + family + " --output '" + out.string() + "' '" +
                                library_path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = file_bytes(out);
    fs::remove(out);
    return bytes;
}

// The catalogue the program must send: the one printed in this process,
// which vexalo-catalog (given the family by its name there) gives too.
std::string expected_catalogue(const library_family& family, const char* tool_family,
                               const std::string& library_path, const fs::path& folder) {
    const std::string expected = reference_catalogue(family, library_path, folder);
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(catalog_tool_output(tool_family, library_path, folder) == expected)
        << "vexalo-catalog's bytes differ for " << library_path;
    return expected;
}

// The configuration of a first start.
const config_rec& defaults() {
    static const config_rec cfg = [] {
        config_rec c;
        init_config(&c);
        return c;
    }();
    return cfg;
}

std::string command_bytes(const prn_command& command) {
    return std::string(reinterpret_cast<const char*>(command.bytes),
                       std::min<size_t>(command.count, PRN_COMMAND_MAX));
}

// Every picture comes back from the stream in library order, centred in its
// cell and captioned with its name, under the headers naming the library.
void expect_pictures(const std::string& stream, const std::string& kind,
                     const std::string& library_path, int count,
                     const std::vector<Shape>& shapes = {{88, 52}}) {
    const Printout out =
        decode_stream(defaults().printer, std::vector<uint8_t>(stream.begin(), stream.end()));
    int number = 1;
    for (const PrintedPage& page : out.pages) {
        EXPECT_EQ(page_text(page),
                  (std::vector<std::string>{VERSION_LINE, kind + " Graphics Catalog",
                                            "For Library " + library_path}));
        for (const PrintedRow& row : page.rows)
            for (int i = 0; i < row.pictures; ++i, ++number) {
                SCOPED_TRACE(number);
                const Shape& s = shapes[static_cast<size_t>(number - 1) % shapes.size()];
                const int row_bits = kind == "PrintMaster(tm)" ? (s.width + 7) / 8 * 8 : 88;
                EXPECT_EQ(row.cells.at(static_cast<size_t>(i)).dots,
                          expected_cell(picture(number, s.width, s.height), row_bits,
                                        (120 - s.width) / 2, (64 - s.height) / 2)
                              .dots);
                EXPECT_EQ(trimmed(row.captions.at(static_cast<size_t>(i))), name_of(number));
            }
    }
    EXPECT_EQ(number - 1, count);
    EXPECT_EQ(out.last_commands(3),
              (std::vector<std::string>{"form_feed", "text_spacing", "graphics_cmd[0]"}));
}

// LPT1 as a named pipe that the test reads when it chooses: the program gets
// no further than the pipe and its own queue take, so a long catalogue is
// still printing when the test presses Esc, and every byte sent is seen.
class SlowPort {
  public:
    explicit SlowPort(const fs::path& path) : path_(path) {
        if (mkfifo(path.c_str(), 0600) == 0) fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~SlowPort() {
        if (fd_ >= 0) close(fd_);
        if (filler_ >= 0) close(filler_);
    }
    bool ok() const { return fd_ >= 0; }
    const fs::path& path() const { return path_; }
    // Takes up to limit of the bytes waiting in the pipe.
    void drain(size_t limit = SIZE_MAX) {
        char buf[4096];
        while (limit > 0) {
            const ssize_t n = read(fd_, buf, std::min(sizeof buf, limit));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // No writer left once bytes have come: the job is over.
                if (n == 0 && !bytes_.empty()) ended_ = true;
                return;
            }
            bytes_.append(buf, static_cast<size_t>(n));
            limit -= static_cast<size_t>(n);
        }
    }
    // Fills the pipe from a writer of the test's own, kept open, so that the
    // program's first byte already waits; returns the bytes written.
    size_t fill() {
        filler_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        const std::string block(4096, '#');
        size_t total = 0;
        for (ssize_t n; filler_ >= 0 && (n = write(filler_, block.data(), block.size())) > 0;)
            total += static_cast<size_t>(n);
        return total;
    }
    bool ended() const { return ended_; }
    const std::string& bytes() const { return bytes_; }

  private:
    fs::path path_;
    int fd_ = -1;
    int filler_ = -1;
    std::string bytes_;
    bool ended_ = false;
};

// The status window's list of the row being printed: its first picture
// number, or 0 while the list does not show a whole row of seven pictures
// numbered on from a row's first.
int listed_row(Terminal& t) {
    int first = 0;
    try {
        first = std::stoi(t.text(12, 8, 5));
    } catch (const std::exception&) {
        return 0;
    }
    if (first < 1 || (first - 1) % 7 != 0) return 0;
    for (int k = 0; k < 7; ++k) {
        char line[40];
        std::snprintf(line, sizeof line, "%5i: %s", first + k, name_of(first + k).c_str());
        if (t.text(12 + k % 4, 8 + 25 * (k / 4), static_cast<int>(std::strlen(line))) != line)
            return 0;
    }
    return first;
}

// The screen column where text begins on the row, or -1.
int column_of(Terminal& t, int row, const std::string& text) {
    const int len = static_cast<int>(text.size());
    for (int col = 0; col + len <= Terminal::kCols; ++col)
        if (t.text(row, col, len) == text) return col;
    return -1;
}

size_t first_difference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

class PrintE2e : public e2e::VexaloSession {
  protected:
    // The pick list's title and bottom border, then the library chosen by its
    // first letter and Enter.
    void pick(Terminal& t, const std::string& title, const std::string& library) {
        ASSERT_TRUE(t.wait_text(title));
        EXPECT_TRUE(t.contains(" [Enter]=Select "));
        EXPECT_TRUE(t.wait_text("(New Dir)"));
        t.ch(static_cast<unsigned char>(library[0]));
        t.key(VTERM_KEY_ENTER);
    }

    // Waits until the target holds exactly the expected catalogue.
    testing::AssertionResult wait_catalogue(Terminal& t, const fs::path& target,
                                            const std::string& expected) {
        testing::AssertionResult arrived = t.wait_until(
            [&] { return file_bytes(target).size() >= expected.size(); }, "the catalogue");
        if (!arrived) return arrived;
        t.settle(50);
        const std::string got = file_bytes(target);
        if (got == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the target holds " << got.size() << " bytes, " << expected.size()
               << " expected; first difference at " << first_difference(got, expected);
    }
};

TEST_F(PrintE2e, PrintShopCatalogueArrivesInLpt1ByteForByte) {
    struct Case {
        const char* name;
        EnvList env;
        fs::path target;
    };
    write_library(dir_, "OTHER", family_printshop, 2);
    write_library(dir_, "SMALL", family_printshop, 9);
    const std::string expected = expected_catalogue(family_printshop, "printshop", "SMALL", dir_);
    expect_pictures(expected, "Print Shop(tm)", "SMALL", 9);
    const fs::path chosen = dir_ / "out" / "printer.out";
    fs::create_directories(chosen.parent_path());
    const Case cases[] = {{"LPT1.PRN in the folder", {}, dir_ / "LPT1.PRN"},
                          {"VEXALO_LPT1", {{"VEXALO_LPT1", chosen.string()}}, chosen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = start(c.env);
        t->ch('p');
        ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
        t->ch('s');
        ASSERT_TRUE(t->wait_text("[ Print Graphics Catalog ]"));
        EXPECT_TRUE(t->contains("For Print Shop(tm) Library(s)"));
        EXPECT_TRUE(t->contains("Using Epson FX 80/100+"));
        EXPECT_TRUE(t->contains("attached to printer port LPT1"));
        pick(*t, "[ Select Library ]", "SMALL");
        ASSERT_TRUE(wait_catalogue(*t, c.target, expected));
        // The list comes back with the bar on the library just printed.
        ASSERT_TRUE(t->wait_text("[ Select Library ]"));
        const int small = column_of(*t, 8, "SMALL"), new_dir = column_of(*t, 8, "(New Dir)");
        ASSERT_GE(small, 0) << t->dump();
        ASSERT_GE(new_dir, 0);
        EXPECT_EQ(t->cell(8, small).attr, normal_attr(defaults().menu_bar_color));
        EXPECT_EQ(t->cell(8, new_dir).attr, normal_attr(defaults().menu_color));
        t->esc();
        ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
        EXPECT_TRUE(t->contains("Print Shop(tm) Library(s)")) << "back in the Print pull-down";
        quit(*t, 'n');
    }
}

TEST_F(PrintE2e, EscPausesALongCatalogueContinueGoesOnAndStopEndsTheJob) {
    write_library(dir_, "BIG", family_printshop, 10 * 56);
    const std::string full = reference_catalogue(family_printshop, "BIG", dir_);
    SlowPort port(dir_ / "lpt1.fifo");
    ASSERT_TRUE(port.ok());
    auto t = start({{"VEXALO_LPT1", port.path().string()}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    pick(*t, "[ Select Library ]", "BIG");

    // The status window lists the row being printed while the port holds
    // the run back.
    ASSERT_TRUE(t->wait_text("[ Printing BIG ]"));
    EXPECT_TRUE(t->wait_text(" [Esc]=Pause Printing "));
    EXPECT_TRUE(t->wait_text_at(9, 7, "Formatting Pictures"));
    EXPECT_TRUE(t->wait_text_at(11, 7, "Printing Pictures:"));
    ASSERT_TRUE(t->wait_until([&] { return listed_row(*t) > 0; }, "a whole row listed"));

    t->esc();
    ASSERT_TRUE(t->wait_text("[ Quit Printing? ]"));
    // The dialog covers the list's second column; its first number shows.
    const int paused_row = std::atoi(t->text(12, 8, 5).c_str());
    ASSERT_GT(paused_row, 0);
    const int normal = normal_attr(defaults().prompt_color);
    const int high = hilight_attr(defaults().prompt_color);
    EXPECT_EQ(t->text(11, 27, 31), "Please confirm your decision: C");
    EXPECT_EQ(t->cell(11, 57).attr, normal_attr(defaults().prompt_answer_color));
    EXPECT_TRUE(t->wait_cursor(11, 57));
    EXPECT_EQ(t->text(13, 28, 29), "Press: C to Continue printing");
    EXPECT_EQ(t->text(14, 31, 22), "or: S to Stop printing");
    for (int col : {28, 36, 41}) EXPECT_EQ(t->cell(13, col).attr, normal) << col;
    for (int col : {35, 40}) EXPECT_EQ(t->cell(13, col).attr, high) << col;
    for (int col : {35, 40}) EXPECT_EQ(t->cell(14, col).attr, high) << col;
    EXPECT_TRUE(t->contains(" [Enter]=Continue "));
    EXPECT_TRUE(t->contains(" [Esc]=Stop "));
    // Nothing goes to the printer while the dialog is open.
    port.drain();
    const size_t paused_at = port.bytes().size();
    t->settle(200);
    port.drain();
    EXPECT_EQ(port.bytes().size(), paused_at);

    // C goes on: once the port takes a few rows more, a later row is listed.
    t->ch('c');
    ASSERT_TRUE(t->wait_gone("[ Quit Printing? ]"));
    ASSERT_TRUE(t->wait_until(
        [&] {
            port.drain(4096);
            return listed_row(*t) > paused_row;
        },
        "a later row listed"));

    // S stops; the run still ends the job, and the list comes back.
    t->esc();
    ASSERT_TRUE(t->wait_text("[ Quit Printing? ]"));
    t->ch('s');
    ASSERT_TRUE(t->wait_until(
        [&] {
            port.drain();
            return port.ended() && t->contains("[ Select Library ]");
        },
        "the end of the job and the list"));

    // What arrived is the catalogue up to the stop, nothing resent or lost
    // at the pause; then the end of the caption line that a stop inside a
    // row still sends, text_spacing and the end-of-job command.
    const printer_def& epson = defaults().printer;
    const std::string tail =
        command_bytes(epson.text_spacing) + command_bytes(epson.graphics_cmd[0]);
    const std::string& got = port.bytes();
    ASSERT_GT(got.size(), tail.size());
    EXPECT_EQ(got.substr(got.size() - tail.size()), tail);
    std::string printed = got.substr(0, got.size() - tail.size());
    const std::string caption_close = command_bytes(epson.condensed_off) + "\r\n";
    if (printed.ends_with(caption_close)) printed.resize(printed.size() - caption_close.size());
    EXPECT_LT(printed.size() + tail.size(), full.size()) << "the run stopped before the end";
    EXPECT_EQ(first_difference(full, printed), printed.size())
        << "the bytes before the end of the job are the catalogue's first " << printed.size();
    const Printout out =
        decode_stream(defaults().printer, std::vector<uint8_t>(got.begin(), got.end()));
    ASSERT_FALSE(out.pages.empty());
    EXPECT_FALSE(out.pages.back().form_feed) << "no form feed after a stop";
    EXPECT_EQ(out.last_commands(2), (std::vector<std::string>{"text_spacing", "graphics_cmd[0]"}));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
    quit(*t, 'n');
}

TEST_F(PrintE2e, PictureNamesWithControlBytesShowAsTheirGlyphs) {
    // ESC, BEL, other control bytes, DEL and the 8-bit CSI byte: on the
    // terminal each must be its PC glyph, never a control of its own.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"\x1B[2J CLEAR", "\u2190[2J CLEAR"},
        {"BELL\x07", "BELL\u2022"},
        {"\x01\x02\x0E\x0F\x7F", "\u263A\u263B\u266B\u263C\u2302"},
        {"\x9B"
         "31m RED",
         "\u00A231m RED"},
    };
    {
        LibraryWriter writer(dir_.string(), "CTRL", family_printshop);
        for (size_t i = 0; i < names.size(); ++i)
            writer.add(names[i].first, picture(static_cast<int>(i)));
        ASSERT_TRUE(writer.close());
    }
    const std::string expected = reference_catalogue(family_printshop, "CTRL", dir_);
    // A full port holds the run at its end, the status window still open.
    SlowPort port(dir_ / "lpt1.fifo");
    ASSERT_TRUE(port.ok());
    const size_t filled = port.fill();
    ASSERT_GT(filled, 0u);
    auto t = start({{"VEXALO_LPT1", port.path().string()}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    pick(*t, "[ Select Library ]", "CTRL");
    ASSERT_TRUE(t->wait_text("[ Printing CTRL ]"));
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string shown = "    " + std::to_string(i + 1) + ": " + names[i].second;
        EXPECT_TRUE(t->wait_text_at(12 + static_cast<int>(i), 8, shown)) << shown;
    }
    EXPECT_TRUE(t->contains("Vexalo Version 2.7 by TULMA Technologies")) << "nothing cleared";
    ASSERT_TRUE(t->wait_until(
        [&] {
            port.drain();
            return port.bytes().size() >= filled + expected.size() &&
                   t->contains("[ Select Library ]");
        },
        "the catalogue through the port"));
    EXPECT_TRUE(port.bytes().substr(filled) == expected)
        << "the names go to the printer as they are";
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
    quit(*t, 'n');
}

TEST_F(PrintE2e, BothNewPrintShopStylesAndAPrintMasterLibraryPrint) {
    struct Case {
        const char* name;
        std::string keys;  // from the menu bar to the library list
        const library_family& family;
        const char* tool_family;  // vexalo-catalog's name for it
        std::string kind;
        std::string library;
        int pictures;
        std::string not_listed;
        std::vector<Shape> shapes;
    };
    const std::vector<Shape> ps = {{88, 52}};
    const std::vector<Shape> shapes = {{88, 52}, {40, 20}, {120, 64}, {13, 7}, {97, 33}};
    write_library(dir_, "NPS", new_print_shop_styles, 9);
    write_library(dir_, "ONLYNEW", family_printshop_png, 3);
    write_library(dir_, "SHAPES", family_printmaster, 5, shapes);
    const Case cases[] = {
        {"original style", "pwo", family_printshop_pog, "pog",
         "New Print Shop(tm) \"Original\" Style", "NPS", 9, "ONLYNEW", ps},
        {"new style", "pwn", family_printshop_png, "png", "New Print Shop(tm) \"New\" Style",
         "ONLYNEW", 3, "SHAPES", ps},
        {"PrintMaster", "pp", family_printmaster, "printmaster", "PrintMaster(tm)", "SHAPES", 5,
         "NPS", shapes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = expected_catalogue(c.family, c.tool_family, c.library, dir_);
        expect_pictures(expected, c.kind, c.library, c.pictures, c.shapes);
        auto t = start();
        t->type(c.keys);
        ASSERT_TRUE(t->wait_text("For " + c.kind + " Library(s)"));
        pick(*t, "[ Select Library ]", c.library);
        EXPECT_FALSE(t->contains(c.not_listed));
        ASSERT_TRUE(wait_catalogue(*t, dir_ / "LPT1.PRN", expected));
        ASSERT_TRUE(t->wait_text("[ Select Library ]"));
        t->esc();
        ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
        quit(*t, 'n');
        fs::remove(dir_ / "LPT1.PRN");
    }
}

TEST_F(PrintE2e, NewDirTypedInLowerCaseIsCheckedStoredAndListedFrom) {
    write_library(dir_ / "art" / "clip", "INSIDE", family_printshop, 3);
    const std::string expected =
        expected_catalogue(family_printshop, "printshop", "ART\\CLIP\\INSIDE", dir_);
    expect_pictures(expected, "Print Shop(tm)", "ART\\CLIP\\INSIDE", 3);
    auto t = start();
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    // Nothing in the current directory: "(New Dir)" alone, the bar on it.
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    EXPECT_TRUE(t->wait_text_at(8, 7, "(New Dir)"));
    EXPECT_EQ(t->cell(8, 6).attr, normal_attr(defaults().menu_bar_color));
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("[ Specify Directory ]"));
    EXPECT_TRUE(t->wait_text_at(9, 7, "Print Shop(tm) Directory:"));
    EXPECT_TRUE(t->contains(" [F10]=Finished "));

    // A full stop is refused where it stands, and the field is edited on.
    t->type("art.x");
    ASSERT_TRUE(t->wait_text_at(10, 10, "ART.X"));
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("Invalid character, please correct it."));
    t->ch(' ');
    ASSERT_TRUE(t->wait_gone("Invalid character"));
    ASSERT_TRUE(t->wait_cursor(10, 13));
    t->key(VTERM_KEY_DEL);
    t->key(VTERM_KEY_DEL);
    t->type("\\clip");
    ASSERT_TRUE(t->wait_text_at(10, 10, "ART\\CLIP "));
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("Is this information correct?"));
    // The final backslash is added once the directory is accepted.
    EXPECT_TRUE(t->wait_text_at(10, 10, "ART\\CLIP\\ "));
    t->ch('y');

    ASSERT_TRUE(t->wait_text("[ Select Library From ART\\CLIP\\ ]"));
    ASSERT_TRUE(t->wait_text("INSIDE"));
    t->key(VTERM_KEY_ENTER);  // the bar starts on the first library
    ASSERT_TRUE(wait_catalogue(*t, dir_ / "LPT1.PRN", expected));
    ASSERT_TRUE(t->wait_text("[ Select Library From ART\\CLIP\\ ]"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));

    // The Directories form shows it stored, and the saved file holds it.
    t->esc();
    ASSERT_TRUE(t->wait_gone("Print Shop(tm) Library(s)"));
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Directories"));
    t->ch('d');
    ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
    EXPECT_TRUE(t->wait_text_at(16, 10, "ART\\CLIP\\ "));
    EXPECT_EQ(t->text(10, 10, 4), "    ") << "the other directories are untouched";
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    quit(*t, 'y');
    const std::string cfg = file_bytes(dir_ / "VEXALO.CFG");
    ASSERT_EQ(cfg.size(), 2 + sizeof(config_rec));
    EXPECT_EQ(std::string(cfg.c_str() + 2 + offsetof(config_rec, printshop_dir)), "ART\\CLIP\\");
}

TEST_F(PrintE2e, DirectoriesFormRefusesBadDirectoriesWithTheirMessages) {
    struct Case {
        std::string typed;
        const char* message;
        int position;  // where editing goes on, 1-based
    };
    std::string sixty;
    while (sixty.size() < 54) sixty += "ABCDEFGH\\";
    sixty += "ABCDEF";
    const Case cases[] = {
        {"abcdefghi", "You are missing a required backslash (\\), please provide it.", 9},
        {"c:ps", "You are missing a required backslash (\\), please provide it.", 3},
        {"ps.lib", "Invalid character, please correct it.", 3},
        {"a\\\\", "You must have a directory between backslashes (\\).", 3},
        {"ab:", "Please move your disk drive colon (:) to position 2.", 2},
        {"1:\\", "Please correct disk drive (position 1), it should be A-Z.", 1},
        {"a b", "Invalid character, please correct it.", 2},
        {sixty, "The last path character must be a backslash(\\).", 60},
    };
    auto t = start();
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Directories"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        t->ch('d');
        ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
        ASSERT_TRUE(t->wait_text_at(9, 7, "NewsMaster(tm):"));
        t->type(c.typed);
        t->key(VTERM_KEY_TAB);
        ASSERT_TRUE(t->wait_text(c.message));
        EXPECT_TRUE(t->contains("[ Error ]"));
        t->ch(' ');
        ASSERT_TRUE(t->wait_gone(c.message));
        EXPECT_TRUE(t->wait_cursor(10, 10 + c.position - 1));
        t->esc();
        ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    }
    // Good ones, typed in lower case: stored in upper case with their final
    // backslash, F10 accepting without a question.
    t->ch('d');
    ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
    EXPECT_TRUE(t->wait_text_at(10, 10, std::string(60, ' '))) << "the refusals changed nothing";
    t->type("c:\\ps");
    t->key(VTERM_KEY_TAB);
    t->type("\\art\\clip");
    t->fkey(10);
    ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    t->ch('d');
    ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
    EXPECT_TRUE(t->wait_text_at(10, 10, "C:\\PS\\ "));
    EXPECT_TRUE(t->wait_text_at(13, 10, "\\ART\\CLIP\\ "));
    EXPECT_TRUE(t->wait_text_at(16, 10, std::string(60, ' ')));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    quit(*t, 'n');
}

// The tail that ends every stopped catalogue, after whatever the stop cut
// short: text_spacing and the end-of-job command, and no form feed.
void expect_ended_as_a_stop(const std::string& got, const std::string& full) {
    const printer_def& epson = defaults().printer;
    const std::string tail =
        command_bytes(epson.text_spacing) + command_bytes(epson.graphics_cmd[0]);
    ASSERT_GT(got.size(), tail.size());
    EXPECT_EQ(got.substr(got.size() - tail.size()), tail);
    std::string printed = got.substr(0, got.size() - tail.size());
    const std::string caption_close = command_bytes(epson.condensed_off) + "\r\n";
    if (printed.ends_with(caption_close)) printed.resize(printed.size() - caption_close.size());
    EXPECT_LT(printed.size() + tail.size(), full.size()) << "the run stopped before the end";
    EXPECT_EQ(first_difference(full, printed), printed.size());
    const Printout out =
        decode_stream(defaults().printer, std::vector<uint8_t>(got.begin(), got.end()));
    ASSERT_FALSE(out.pages.empty());
    EXPECT_FALSE(out.pages.back().form_feed) << "no form feed after a stop";
    EXPECT_EQ(out.last_commands(2), (std::vector<std::string>{"text_spacing", "graphics_cmd[0]"}));
}

TEST_F(PrintE2e, QuitWhilePrintingEndsTheCatalogueAsStopDoesThenTheProgram) {
    write_library(dir_, "BIG", family_printshop, 10 * 56);
    const std::string full = reference_catalogue(family_printshop, "BIG", dir_);
    SlowPort port(dir_ / "lpt1.fifo");
    ASSERT_TRUE(port.ok());
    auto t = start({{"VEXALO_LPT1", port.path().string()}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    pick(*t, "[ Select Library ]", "BIG");
    ASSERT_TRUE(t->wait_until([&] { return listed_row(*t) > 0; }, "a whole row listed"));

    t->alt('x');
    ASSERT_TRUE(t->wait_text("Quit Vexalo, are you sure?"));
    t->ch('y');
    ASSERT_TRUE(t->wait_text("Do you want to save your configuration changes?"));
    t->ch('n');
    ASSERT_TRUE(t->wait_until(
        [&] {
            port.drain();
            return port.ended();
        },
        "the end of the job"));
    ASSERT_TRUE(t->wait_exit());
    EXPECT_EQ(t->exit_code(), 0);
    expect_ended_as_a_stop(port.bytes(), full);
}

// A command that takes no data: Esc and S give the job up at once, with what
// was not printed in the error box, and the command's whole process group
// is ended and reaped before the box shows.
TEST_F(PrintE2e, CommandThatTakesNoDataIsGivenUpFromTheKeyboardAndLeavesNoProcess) {
    write_library(dir_, "BIG", family_printshop, 10 * 56);
    const fs::path pid_file = dir_ / "command.pid";
    auto t = start({{"VEXALO_LPT1", "|echo $$ > '" + pid_file.string() + "'; exec sleep 300"}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    pick(*t, "[ Select Library ]", "BIG");
    ASSERT_TRUE(t->wait_text("[ Printing BIG ]"));
    ASSERT_TRUE(t->wait_until([&] { return file_bytes(pid_file).ends_with("\n"); },
                              "the command's process id"));
    const pid_t group = std::stoi(file_bytes(pid_file));
    ASSERT_EQ(kill(-group, 0), 0) << "the command runs in a process group of its own";

    t->esc();
    ASSERT_TRUE(t->wait_text("[ Quit Printing? ]"));
    const auto stopped = std::chrono::steady_clock::now();
    t->ch('s');
    // Far from the half minute a stalled printer is otherwise waited for.
    ASSERT_TRUE(t->wait_text("the printer is not taking data, ", 1500));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count(),
              1.5);
    EXPECT_TRUE(t->contains(" bytes not printed"));
    EXPECT_TRUE(t->contains("LPT1: |echo")) << "the target, shortened in its middle";
    errno = 0;
    EXPECT_EQ(kill(-group, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "no process of the command's group is left, not even a zombie";

    t->ch(' ');
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
    quit(*t, 'n');
}

// A target another job holds locked: the status window says that the
// catalogue waits for it, the line goes once the lock is free and the
// catalogue arrives whole; held again, Esc and S give the job up as busy.
TEST_F(PrintE2e, TargetAnotherJobHoldsIsWaitedForOnScreenAndEscGivesItUp) {
    write_library(dir_, "SMALL", family_printshop, 9);
    const std::string expected = expected_catalogue(family_printshop, "printshop", "SMALL", dir_);
    const fs::path target = dir_ / "held.prn";
    const std::string waiting = "Waiting for LPT1: another job is printing to it (Esc gives up)";
    // Close-on-exec: the program must not inherit the test's lock.
    int held = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    auto t = start({{"VEXALO_LPT1", target.string()}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    pick(*t, "[ Select Library ]", "SMALL");
    ASSERT_TRUE(t->wait_text_at(17, 7, waiting));
    t->settle(300);
    EXPECT_EQ(file_bytes(target), "") << "nothing is written while the lock is held";
    close(held);
    ASSERT_TRUE(t->wait_gone(waiting));
    ASSERT_TRUE(wait_catalogue(*t, target, expected));
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));

    held = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    pick(*t, "[ Select Library ]", "SMALL");
    ASSERT_TRUE(t->wait_text(waiting));
    t->esc();
    ASSERT_TRUE(t->wait_text("[ Quit Printing? ]"));
    t->ch('s');
    ASSERT_TRUE(t->wait_text("busy with another job, ", 1500)) << t->dump();
    EXPECT_TRUE(t->contains(" bytes not printed")) << t->dump();
    close(held);
    EXPECT_EQ(file_bytes(target), expected) << "the job given up wrote nothing";
    t->ch(' ');
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    EXPECT_FALSE(t->contains(waiting));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
    quit(*t, 'n');
}

// A signal while a command takes no data: the program ends and the command's
// process group goes with it, whether the program ends through its exit
// (SIGTERM) or at once from the handler (SIGQUIT). The command has a group of
// its own, which the terminal's hang-up at the program's end does not reach.
TEST_F(PrintE2e, EndedBySignalWhilePrintingLeavesNoCommandBehind) {
    write_library(dir_, "BIG", family_printshop, 10 * 56);
    for (const int sig : {SIGTERM, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path pid_file = dir_ / "command.pid";
        fs::remove(pid_file);
        auto t = start({{"VEXALO_LPT1", "|echo $$ > '" + pid_file.string() + "'; exec sleep 300"}});
        t->ch('p');
        ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
        t->ch('s');
        pick(*t, "[ Select Library ]", "BIG");
        ASSERT_TRUE(t->wait_until([&] { return file_bytes(pid_file).ends_with("\n"); },
                                  "the command's process id"));
        const pid_t group = std::stoi(file_bytes(pid_file));
        kill(t->pid(), sig);  // to the program alone, as `kill PID` sends it
        ASSERT_TRUE(t->wait_exit());
        // Killed, the command may stay a zombie for a moment until the system
        // reaps what its parent left.
        EXPECT_TRUE(t->wait_until([&] { return kill(-group, 0) == -1 && errno == ESRCH; },
                                  "the command's process group gone"));
        if (kill(-group, 0) == 0) kill(-group, SIGKILL);
    }
}

}  // namespace
