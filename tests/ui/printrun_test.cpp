// The print run on the screen: library list, catalogue with its windows,
// the pause dialog, "(New Dir)".
#include "ui/printrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/config_rec.h"
#include "kit/backend.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "library/library_writer.h"
#include "print/catalog.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"
#include "tests/ui/screen_snapshots.h"
#include "ui/liblist.h"
#include "ui/pause.h"

namespace {

// Draws one full-width line at height i % 52, so pictures 0 to 51 all differ and picture 52 looks
// like picture 0 again.
Bitmap numbered(int i) {
    Bitmap b(88, 52);
    for (int x = 0; x < 88; ++x) b.set(x, i % 52);
    return b;
}

// Runs the whole print job against a temporary directory that stands for drive D, with queued keys
// as the user and the printer's bytes captured for decoding.
class PrintRun : public ::testing::Test {
  protected:
    // cfgchanged starts at 0 so that a test can tell whether the run itself marked the
    // configuration as changed.
    void SetUp() override {
        setenv("VEXALO_DRIVE_D", dir_.path().c_str(), 1);
        std::strcpy(vexalo_cfg.printshop_dir, "D:\\");
        cfgchanged = 0;
    }
    void TearDown() override { unsetenv("VEXALO_DRIVE_D"); }
    // Writes a library of n pictures named "PIC 0" onwards into a subdirectory of drive D; "."
    // means its root.
    void library(const std::string& sub, const std::string& base, int n,
                 WrittenFamilies kind = family_printshop) {
        std::filesystem::create_directories(dir_.file(sub));
        LibraryWriter writer(dir_.file(sub), base, kind);
        for (int i = 0; i < n; ++i) writer.add("PIC " + std::to_string(i), numbered(i));
    }
    SnapshotBackend& keys() { return kit_.backend(); }
    // Decodes with the printer set in vexalo_cfg at the time of the call, so that setting must
    // still be the one the job printed with.
    Printout printout() const { return decode_stream(vexalo_cfg.printer, capture_.bytes()); }

    // Declared first because capture_ is built from it; members are destroyed in reverse order, so
    // the directory outlives the capture.
    TempDir dir_;
    PrinterCapture capture_{dir_};
    SnapshotKit kit_;
};

TEST_F(PrintRun, PickingALibraryPrintsItsCatalogueAndTheListComesBack) {
    library(".", "ANIMALS", 9);
    // The bar starts on entry 1, the first library, not on "(New Dir)", so Enter alone picks
    // ANIMALS. Esc then leaves the list that has come back.
    keys().keys({KEY_ENTER, KEY_ESC});
    print_printshop();
    EXPECT_EQ(keys().pending(), 0u);
    EXPECT_EQ(keys().overruns(), 0);
    EXPECT_EQ(wcount(), 0);
    const Printout out = printout();
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(page_text(out.pages[0])[2], "For Library D:\\ANIMALS");
    ASSERT_EQ(out.pages[0].rows.size(), 2u);
    // Seven pictures fit in a row, so nine make a full row and a second one with 9 - 7 = 2
    // captions.
    EXPECT_EQ(out.pages[0].rows[1].captions.size(), 2u);
    // A finished job ejects the page and then sends the two closing commands; a stopped job sends
    // only those two.
    EXPECT_EQ(out.last_commands(3),
              (std::vector<std::string>{"form_feed", "text_spacing", "graphics_cmd[0]"}));

    ASSERT_GE(keys().snapshots.size(), 2u);
    for (const auto& screen : keys().snapshots) {  // the list, before and after the catalogue
        EXPECT_TRUE(contains(screen, "[ Print Graphics Catalog ]"));
        EXPECT_TRUE(contains(screen, "For Print Shop(tm) Library(s)"));
        EXPECT_TRUE(contains(screen, "Using Epson FX 80/100+"));
        EXPECT_TRUE(contains(screen, "attached to printer port LPT1"));
        EXPECT_TRUE(contains(screen, "[ Select Library From D:\\ ]"));
        EXPECT_TRUE(contains(screen, "(New Dir)"));
        EXPECT_TRUE(contains(screen, "ANIMALS"));
    }
}

// Stops a long job in the middle of its second row and checks both what the dialog leaves visible
// and how the printed stream ends.
TEST_F(PrintRun, EscWhilePrintingPausesAndTheAnswerDecides) {
    library(".", "BIG", 60);
    keys().key(KEY_ENTER);
    // The Esc is held back for 19 steps: 1 + 8 + 7 = 16 take the job through the first row, and 3
    // more reach the third pass of the second.
    keys().typeahead(KEY_ESC,
                     19);  // header, 8 passes and 7 captions, then the second row's third pass
    // The dialog ignores x, S stops the job, and the last Esc leaves the library list that returns
    // afterwards.
    keys().keys({char_key('x'), char_key('S'), KEY_ESC});
    print_printshop();
    EXPECT_EQ(keys().pending(), 0u);
    const SnapshotBackend::Screen* paused = keys().first_with("[ Quit Printing? ]");
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(contains(*paused, "[ Printing D:\\BIG ]"));
    EXPECT_TRUE(contains(*paused, "[Esc]=Pause Printing"));
    // The dialog covers the status window from column 23 on.
    EXPECT_TRUE(contains(*paused, "Formatting Pict"));
    EXPECT_TRUE(contains(*paused, "Printing Pictur"));
    // Pictures are numbered from 1 but named from 0, so the second row begins with number 8, PIC
    // 7. Its first four stand in the left column, which ends with number 11; the right column lies
    // under the dialog.
    EXPECT_TRUE(contains(*paused, "    8: PIC 7"));
    EXPECT_TRUE(contains(*paused, "   11: PIC 10"));
    EXPECT_TRUE(contains(*paused, "Press: C to Continue printing"));
    EXPECT_TRUE(contains(*paused, "or: S to Stop printing"));
    EXPECT_TRUE(contains(*paused, "Please confirm your decision: C"));
    const Printout out = printout();
    ASSERT_EQ(out.pages.size(), 1u);
    // Stopping does not eject the page, yet the closing commands are still sent. The row that was
    // cut short counts as the second one.
    EXPECT_FALSE(out.pages[0].form_feed);
    EXPECT_EQ(out.pages[0].rows.size(), 2u);
    EXPECT_EQ(out.last_commands(2), (std::vector<std::string>{"text_spacing", "graphics_cmd[0]"}));
}

// Prints the same library twice, first straight through and then with a pause, and expects
// identical bytes: a pause may neither lose, repeat nor add anything in the stream.
TEST_F(PrintRun, ContinuingResumesWhereItStopped) {
    library(".", "BIG", 20);
    keys().keys({KEY_ENTER, KEY_ESC});
    print_printshop();
    const std::vector<uint8_t> straight = capture_.bytes();
    capture_.clear();
    keys().key(KEY_ENTER);
    // Five steps are the header and four passes, so the pause falls inside the first row. Enter in
    // the dialog means continue.
    keys().typeahead(KEY_ESC, 5);
    keys().keys({KEY_ENTER, KEY_ESC});
    print_printshop();
    // Without this check the comparison below would also pass if the pause had never happened.
    EXPECT_NE(keys().first_with("[ Quit Printing? ]"), nullptr);
    EXPECT_EQ(capture_.bytes(), straight);
}

TEST_F(PrintRun, NewDirValidatesStoresAndListsFromTheDirectory) {
    library("SUB", "ZOO", 3);
    keys().keys({KEY_HOME, KEY_ENTER});        // "(New Dir)"
    keys().keys({KEY_DEL, KEY_DEL, KEY_DEL});  // the field held D:\ .
    keys().type("d:\\sub");
    // The new list opens with the bar on its first library, so Enter prints ZOO without any move.
    keys().keys({KEY_F10, KEY_ENTER, KEY_ESC});  // accept, print ZOO, leave
    print_printshop();
    EXPECT_EQ(keys().pending(), 0u);
    EXPECT_STREQ(vexalo_cfg.printshop_dir, "D:\\SUB\\");
    EXPECT_EQ(cfgchanged, 1);
    const Printout out = printout();
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_EQ(page_text(out.pages[0])[2], "For Library D:\\SUB\\ZOO");
    EXPECT_NE(keys().first_with("[ Select Library From D:\\SUB\\ ]"), nullptr);
    EXPECT_NE(keys().first_with("Print Shop(tm) Directory:"), nullptr);
}

// The entries are 0 "(New Dir)", 1 ANIMALS, 2 BIRDS and 3 CATS. The bar goes from 1 to 2, stays
// there after printing, and returns to 1 once "(New Dir)" has been left, even by cancelling.
TEST_F(PrintRun, BarComesBackOnThePrintedLibraryAndOnTheFirstAfterNewDir) {
    for (const char* base : {"ANIMALS", "BIRDS", "CATS"}) library(".", base, 2);
    keys().keys({KEY_RIGHT, KEY_ENTER});          // BIRDS
    keys().key(KEY_ENTER);                        // the bar is still on BIRDS
    keys().keys({KEY_HOME, KEY_ENTER, KEY_ESC});  // "(New Dir)", cancelled
    keys().keys({KEY_ENTER, KEY_ESC});            // the bar is back on entry 1
    print_printshop();
    EXPECT_EQ(keys().pending(), 0u);
    // Cancelling the directory prompt leaves both the stored directory and the changed flag alone.
    EXPECT_STREQ(vexalo_cfg.printshop_dir, "D:\\");
    EXPECT_EQ(cfgchanged, 0);
    std::vector<std::string> printed;
    // Two pictures fill one page at most, so each page is one job, and its third header line names
    // the library.
    for (const auto& page : printout().pages) printed.push_back(page_text(page).at(2));
    EXPECT_EQ(printed, (std::vector<std::string>{"For Library D:\\BIRDS", "For Library D:\\BIRDS",
                                                 "For Library D:\\ANIMALS"}));
}

// Notes, at every presenting of the screen, whether the pause dialog and the
// status window were on it.
class PresentRecorder : public SnapshotBackend {
  public:
    struct Shown {
        bool dialog, status;
    };
    std::vector<Shown> shown;
    // The base class does its work first, then the two titles are looked up, which adds one entry
    // per presenting in the order they happened.
    void present() override {
        SnapshotBackend::present();
        shown.push_back({screen_contains("[ Quit Printing? ]"), screen_contains("[ Printing D:")});
    }
};

TEST_F(PrintRun, AfterStoppingTheScreenIsShownWithoutTheDialogWhileTheJobEnds) {
    library(".", "BIG", 60);
    PresentRecorder recorder;
    // The recorder takes the place of the fixture's backend, so the keys have to be queued on it
    // and not through keys().
    kit_set_backend(&recorder);
    recorder.key(KEY_ENTER);
    recorder.typeahead(KEY_ESC, 19);
    recorder.keys({char_key('S'), KEY_ESC});
    print_printshop();
    // Put back before the local recorder is destroyed, so the kit is not left pointing at it.
    kit_set_backend(&keys());
    EXPECT_EQ(recorder.pending(), 0u);
    auto dialog = std::find_if(recorder.shown.begin(), recorder.shown.end(),
                               [](const PresentRecorder::Shown& s) { return s.dialog; });
    ASSERT_NE(dialog, recorder.shown.end());
    // The search begins at the first screen with the dialog. Screens before the pause also show
    // the status window alone and would satisfy the test without proving anything.
    EXPECT_TRUE(std::any_of(dialog, recorder.shown.end(),
                            [](const PresentRecorder::Shown& s) { return s.status && !s.dialog; }));
}

TEST_F(PrintRun, LibraryThatCannotBeOpenedIsReportedAndNothingIsPrinted) {
    library(".", "GONE", 3);
    library(".", "KEPT", 3);
    // The list is built while both files are there; the names file goes
    // while the user looks at it.
    keys().on_wait = [&] { std::remove(dir_.file("GONE.NAM").c_str()); };
    keys().keys({KEY_ENTER, KEY_ENTER, KEY_ESC});  // GONE, dismiss the error box, leave
    print_printshop();
    EXPECT_TRUE(capture_.bytes().empty());
    EXPECT_EQ(keys().pending(), 0u);
    const SnapshotBackend::Screen* error = keys().first_with("Unable to open file D:\\GONE.NAM");
    ASSERT_NE(error, nullptr);
    // The failure is reported before the status window opens, so the error box appears without it.
    EXPECT_FALSE(contains(*error, "[ Printing"));
    EXPECT_EQ(wcount(), 0);
}

// NEWLIB is written once with both styles and printed through two entries, each with its own
// heading; the PrintMaster library lies in a directory of its own.
TEST_F(PrintRun, NewPrintShopAndPrintMasterLibrariesPrintFromTheirEntries) {
    library(".", "NEWLIB", 2, new_print_shop_styles);
    library("PM", "SHAPES", 2, family_printmaster);
    std::strcpy(vexalo_cfg.printmaster_dir, "D:\\PM\\");
    const struct {
        void (*entry)();
        const char* kind;
        const char* library;
    } cases[] = {
        {print_printshop_pog, "New Print Shop(tm) \"Original\" Style", "D:\\NEWLIB"},
        {print_printshop_png, "New Print Shop(tm) \"New\" Style", "D:\\NEWLIB"},
        {print_printmast, "PrintMaster(tm)", "D:\\PM\\SHAPES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each round decodes only its own job, since the bytes of the one before are dropped here.
        capture_.clear();
        keys().keys({KEY_ENTER, KEY_ESC});
        c.entry();
        const Printout out = printout();
        ASSERT_EQ(out.pages.size(), 1u);
        EXPECT_EQ(page_text(out.pages[0]),
                  (std::vector<std::string>{"Vexalo Version 2.7 by TULMA Technologies",
                                            std::string(c.kind) + " Graphics Catalog",
                                            std::string("For Library ") + c.library}));
        EXPECT_EQ(out.pages[0].rows.at(0).pictures, 2);
    }
}

// Calls the pause check directly, with no library and no printer; the queued keys alone decide the
// outcome.
class PauseCheck : public ::testing::Test {
  protected:
    SnapshotKit kit_;
};

// A counter at namespace scope, because the hot key handler takes no arguments. The test resets it
// before counting.
int hot_key_calls = 0;
void count_hot_key() {
    ++hot_key_calls;
}

// The first key decides whether the dialog opens, and the rest are answers to it. Enter takes the
// default C, a second Esc counts as S, and q or F10 leaves the dialog waiting.
TEST_F(PauseCheck, AnswersOfTheDialog) {
    struct Case {
        std::vector<int> keys;
        bool stops;
    } cases[] = {
        {{KEY_ESC, KEY_ENTER}, false},
        {{KEY_ESC, char_key('C')}, false},
        {{KEY_ESC, char_key('c')}, false},
        {{KEY_ESC, char_key('S')}, true},
        {{KEY_ESC, char_key('s')}, true},
        {{KEY_ESC, KEY_ESC}, true},
        {{KEY_ESC, char_key('q'), KEY_F10, char_key('s')}, true},
        {{char_key('q')}, false},  // any other key is swallowed: no dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " stops " << c.stops);
        StopToken stop;
        // confirm_abort_print takes no argument, so this object is what ties it to the token and
        // must be alive during the call.
        PrintInProgress printing(stop);
        for (int k : c.keys) kit_.backend().key(k);
        const PollDecision decision = confirm_abort_print();
        EXPECT_EQ(decision == PollDecision::stop, c.stops);
        EXPECT_EQ(stop.requested(), c.stops) << "the token of what prints is stopped";
        // Every queued key must have been used, including those the dialog ignores and the lone q
        // that opens nothing.
        EXPECT_EQ(kit_.backend().pending(), 0u);
        EXPECT_EQ(wcount(), 0);
    }
}

// Had the early s reached the dialog the job would stop; go_on shows that it was dropped and that
// the later c was the answer.
TEST_F(PauseCheck, TypeAheadAndHotKeysDoNotReachTheDialog) {
    setonkey(KEY_F1, count_hot_key, 0);
    hot_key_calls = 0;
    kit_.backend().typeahead(KEY_ESC);
    kit_.backend().typeahead(char_key('s'));  // typed before the dialog opened
    kit_.backend().keys({KEY_F1, char_key('c')});
    StopToken stop;
    PrintInProgress printing(stop);
    EXPECT_EQ(confirm_abort_print(), PollDecision::go_on);
    EXPECT_FALSE(stop.requested());
    EXPECT_EQ(hot_key_calls, 0);
    kit_.backend().keys({KEY_F1, char_key('z')});  // the hot keys are back afterwards
    // getxch runs the hot key's handler without returning F1, so the first key it hands back is z.
    EXPECT_EQ(getxch(), char_key('z'));
    EXPECT_EQ(hot_key_calls, 1);
}

TEST(LibraryList, OnlyLibrariesWithBothFilesAreListed) {
    TempDir dir;
    setenv("VEXALO_DRIVE_D", dir.path().c_str(), 1);
    // A has both files, B lacks its names and C its pictures. X has both picture styles, Y only
    // .PNG, so Y appears in the third listing but not in the second.
    for (const char* name :
         {"A.DAT", "A.NAM", "B.DAT", "C.NAM", "X.PNM", "X.POG", "X.PNG", "Y.PNM", "Y.PNG"})
        dir.write(name, {});
    // Starts from a fresh list each time and reads entries up to the null pointer that ends it.
    auto list = [](const char* directory, const char* names_ext, const char* pictures_ext) {
        init_filelist();
        get_library_list(directory, filelist, names_ext, pictures_ext);
        std::vector<std::string> entries;
        for (int i = 0; filelist[i]; ++i) entries.push_back(filelist[i]);
        return entries;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(list("D:\\", ".NAM", ".DAT"), (Names{"(New Dir)", "A"}));
    EXPECT_EQ(list("D:\\", ".PNM", ".POG"), (Names{"(New Dir)", "X"}));
    EXPECT_EQ(list("D:\\", ".PNM", ".PNG"), (Names{"(New Dir)", "X", "Y"}));
    // Even a missing directory yields "(New Dir)", so the user can still choose another one.
    EXPECT_EQ(list("D:\\MISSING\\", ".NAM", ".DAT"), (Names{"(New Dir)"}));
    for (int i = 0; i < 200; ++i) {
        dir.write("L" + std::to_string(1000 + i) + ".SHP", {});
        dir.write("L" + std::to_string(1000 + i) + ".SDR", {});
    }
    const Names many = list("D:\\", ".SDR", ".SHP");
    // The list stops at 149 entries: "(New Dir)" and 148 libraries, L1000 to L1147. The other 52
    // are left out.
    ASSERT_EQ(many.size(), 149u);
    EXPECT_EQ(many[1], "L1000");
    EXPECT_EQ(many[148], "L1147");
    unsetenv("VEXALO_DRIVE_D");
}

TEST(LibraryList, PickListTitleNamesTheDirectory) {
    HeadlessKit kit;
    init_config(&vexalo_cfg);
    for (auto [directory, title] :
         {std::pair{"", "[ Select Library ]"}, {"C:\\PM\\", "[ Select Library From C:\\PM\\ ]"}}) {
        // The title is drawn on the window's top border, row 7, and the key hints on its bottom
        // border, row 19, so the window must be open first.
        ASSERT_NE(wopen(7, 5, 19, 72, BOX_DOUBLE, 0x1F, 0x1F), 0);
        prepick_libs(directory);
        EXPECT_TRUE(screen_text(7).find(title) != std::string::npos) << screen_text(7);
        EXPECT_EQ(screen_text(19, 7, 16), " [Enter]=Select ");
        EXPECT_EQ(screen_text(19, 26, 26), " [Arrows]=Move To Library ");
        EXPECT_EQ(screen_text(19, 57, 14), " [Esc]=Cancel ");
        wclose();
    }
}

// The last name holds an escape sequence, bell, backspace, line feed and a format directive; each
// character must land in a cell of its own and none be acted on.
TEST(StatusWindow, PictureNamesReachTheScreenAsTheyStand) {
    HeadlessKit kit;
    init_config(&vexalo_cfg);
    RowTable rows;
    const char* names[7] = {"A", "B", "C", "D", "E", "F", "\x1B[2J\x07\x08\x0A%s"};
    // The limit of 17 counts the terminator, so a name has at most 16 characters.
    for (int i = 0; i < 7; ++i) std::snprintf(rows.table[i].pic_name, 17, "%s", names[i]);
    openwind_printstat("D:\\LIB");
    int number = 57;
    listpics(7, rows.cells, &number);
    // The number moves on by the seven pictures listed, 57 + 7 = 64, ready for the next row.
    EXPECT_EQ(number, 64);
    // Interior starts at screen row 8, column 6.
    EXPECT_EQ(screen_text(8 + 3, 6 + 1, 18), "Printing Pictures:");
    EXPECT_EQ(screen_text(8 + 4, 6 + 2, 8), "   57: A");
    EXPECT_EQ(screen_text(8 + 7, 6 + 2, 8), "   60: D");
    // Four names go in the left column, 57 to 60; number 61 starts the right column on the same
    // screen row as 57.
    EXPECT_EQ(screen_text(8 + 4, 6 + 27, 8), "   61: E");
    EXPECT_EQ(screen_text(8 + 6, 6 + 27, 16), std::string("   63: ") + names[6]);
    wclose();
}

}  // namespace

namespace {

// A VEXALO.CFG is used as stored: a directory field without its terminator
// gives its 60 characters and nothing of the fields behind it.
TEST(LibraryList, DirectoryFieldWithoutTerminatorIsCutToItsLength) {
    init_config(&vexalo_cfg);
    // Fills the whole field, leaving no terminator inside it.
    std::memset(vexalo_cfg.printshop_dir, 'A', sizeof vexalo_cfg.printshop_dir);
    // Both bytes are nonzero, so a read that ran on into this field would add characters to the
    // directory.
    vexalo_cfg.pics_per_row = 0x4242;
    EXPECT_EQ(family_directory(family_printshop), std::string(60, 'A'));
    HeadlessKit kit;
    // The list must still open and close with such a directory; one Esc leaves it.
    kit.backend().key(KEY_ESC);
    print_printshop();
    EXPECT_EQ(kit.backend().pending(), 0u);
    EXPECT_EQ(wcount(), 0);
    // vexalo_cfg is shared by the tests, so the unterminated field must not stay behind.
    init_config(&vexalo_cfg);
}

}  // namespace
