// Folders typed as a Linux user writes them: in Config, Directories and in
// the "(New Dir)" form a slash is taken as a backslash, the directory is
// stored as a DOS text, and the library list reads the host folder it names.
#include <cstddef>
#include <string>

#include "config/config_rec.h"
#include "library/library_writer.h"
#include "tests/e2e/vexalo_session.h"

namespace {

using e2e::file_bytes;
using e2e::Terminal;
namespace fs = std::filesystem;

class DirectoriesE2e : public e2e::VexaloSession {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "art" / "clip");
        LibraryWriter writer((dir_ / "art" / "clip").string(), "INSIDE", family_printshop);
        ASSERT_TRUE(writer.ok());
        writer.add("ONLY", Bitmap(88, 52));
        ASSERT_TRUE(writer.close());
    }

    // From the menu: the Print Shop library list.
    void open_print_shop_list(Terminal& t) {
        t.ch('p');
        ASSERT_TRUE(t.wait_text("Print Shop(tm) Library(s)"));
        t.ch('s');
    }

    // The list titled with the directory shows the library there; Esc, Esc
    // back to the menu bar.
    void expect_listed_from(Terminal& t, const std::string& title) {
        ASSERT_TRUE(t.wait_text(title));
        EXPECT_TRUE(t.wait_text("INSIDE"));
        t.esc();
        ASSERT_TRUE(t.wait_gone("[ Print Graphics Catalog ]"));
        t.esc();
    }

    std::string stored_print_shop_dir() {
        const std::string cfg = file_bytes(dir_ / "VEXALO.CFG");
        if (cfg.size() != 2 + sizeof(config_rec)) return "(no VEXALO.CFG)";
        return cfg.c_str() + 2 + offsetof(config_rec, printshop_dir);
    }
};

TEST_F(DirectoriesE2e, SlashesTypedInTheDirectoriesFormAreStoredAsBackslashes) {
    // Drive C: is the test's folder, so the rooted \ART\CLIP\ is its art/clip.
    auto t = start({{"VEXALO_DRIVE_C", dir_.string()}});
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Directories"));
    t->ch('d');
    ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
    t->key(VTERM_KEY_TAB);
    t->key(VTERM_KEY_TAB);
    t->type("/art/clip");
    EXPECT_TRUE(t->wait_text_at(16, 10, "\\ART\\CLIP "));
    t->fkey(10);
    ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("Save configuration"));

    open_print_shop_list(*t);
    expect_listed_from(*t, "[ Select Library From \\ART\\CLIP\\ ]");
    quit(*t, 'y');
    EXPECT_EQ(stored_print_shop_dir(), "\\ART\\CLIP\\");
}

TEST_F(DirectoriesE2e, SlashesTypedInTheNewDirFormAreStoredAsBackslashes) {
    auto t = start();
    open_print_shop_list(*t);
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    t->key(VTERM_KEY_ENTER);  // "(New Dir)", alone in the empty folder
    ASSERT_TRUE(t->wait_text("[ Specify Directory ]"));
    t->type("art/clip/");
    EXPECT_TRUE(t->wait_text_at(10, 10, "ART\\CLIP\\ "));
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("Is this information correct?"));
    t->ch('y');
    expect_listed_from(*t, "[ Select Library From ART\\CLIP\\ ]");
    quit(*t, 'y');
    EXPECT_EQ(stored_print_shop_dir(), "ART\\CLIP\\");
}

}  // namespace
