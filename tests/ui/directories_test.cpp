// The library directory settings: the directory check and both forms.
#include "ui/directories.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/window.h"
#include "tests/ui/screen_snapshots.h"

namespace {

// Pads to the 60 characters of a directory field. The text must not be longer, since the unsigned
// subtraction would wrap round to a huge count.
std::string field(const std::string& text) {
    return text + std::string(60 - text.size(), ' ');
}

// The result is 0 for an accepted path, otherwise a position counted from 1. "C:PS" gives 3, where
// the backslash should stand, and "ABCDEFGHI" gives 9, as a name may have 8 characters. The long
// path of six times 9 characters plus 6 fills all 60, so no room is left for the closing
// backslash.
TEST(CheckDirectory, AcceptsDosDirectoriesAndPointsAtTheFault) {
    struct Case {
        std::string input;
        int result;
        std::string after;    // the field's text afterwards, without its padding
        std::string message;  // shown when refused
    } cases[] = {
        {"C:\\PS", 0, "C:\\PS\\", ""},
        {"\\ART\\CLIP", 0, "\\ART\\CLIP\\", ""},
        {"", 0, "", ""},
        {"\\", 0, "\\", ""},
        {"C:\\", 0, "C:\\", ""},
        {"ART\\$%-{}!#\\()&\\", 0, "ART\\$%-{}!#\\()&\\", ""},
        {"ABCDEFGHI", 9, "", "You are missing a required backslash (\\), please provide it."},
        {"C:PS", 3, "", "You are missing a required backslash (\\), please provide it."},
        {"PS.LIB", 3, "", "Invalid character, please correct it."},
        {"PS LIB", 3, "", "Invalid character, please correct it."},
        {"A\\\\", 3, "", "You must have a directory between backslashes (\\)."},
        {"AB:", 2, "", "Please move your disk drive colon (:) to position 2."},
        {"1:\\", 1, "", "Please correct disk drive (position 1), it should be A-Z."},
        {"ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEF", 60, "",
         "The last path character must be a backslash(\\)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        SnapshotKit kit;
        kit.backend().key(KEY_ENTER);  // dismisses the error box, if any
        // The check edits the text in place, adding the closing backslash, so each case needs a
        // writable copy of its own.
        std::string text = field(c.input);
        EXPECT_EQ(check_directory(text.data()), c.result);
        if (c.result == 0) {
            // Comparing with the padded form also shows that the added backslash replaced a blank
            // and did not shift the rest.
            EXPECT_EQ(text, field(c.after));
            EXPECT_TRUE(kit.backend().snapshots.empty());
        } else {
            ASSERT_EQ(kit.backend().snapshots.size(), 1u);
            EXPECT_TRUE(contains(kit.backend().snapshots[0], c.message));
            EXPECT_TRUE(contains(kit.backend().snapshots[0], "[ Error ]"));
        }
    }
}

class DirectoryForms : public ::testing::Test {
  protected:
    void SetUp() override {
        init_config(&vexalo_cfg);
        // A known directory in one field lets the tests tell a value that was kept from one that
        // was blanked.
        std::strcpy(vexalo_cfg.printmaster_dir, "D:\\PM\\");
        cfgchanged = 0;
    }
    SnapshotBackend& keys() { return kit_.backend(); }
    SnapshotKit kit_;
};

// The two blanks typed before "\art" are deleted again by Home and two Dels. The middle field is
// only passed through, so its old directory must survive.
TEST_F(DirectoryForms, F10StoresTheCheckedDirectoriesInUpperCase) {
    keys().type("c:\\ps");
    keys().keys({KEY_DOWN, KEY_DOWN});
    keys().type("  \\art");
    keys().keys({KEY_HOME, KEY_DEL, KEY_DEL, KEY_F10});
    set_directories();
    // No key is left over, so the form closed on the F10 and not before.
    EXPECT_EQ(keys().pending(), 0u);
    EXPECT_STREQ(vexalo_cfg.newsmaster_dir, "C:\\PS\\");
    EXPECT_STREQ(vexalo_cfg.printmaster_dir, "D:\\PM\\");
    EXPECT_STREQ(vexalo_cfg.printshop_dir, "\\ART\\");
    EXPECT_EQ(cfgchanged, 1);
    EXPECT_EQ(wcount(), 0);
    // The first screen recorded; at() throws if there is none.
    const SnapshotBackend::Screen& form = keys().snapshots.at(0);
    for (const char* text :
         {"[ Specify Directories ]", "NewsMaster(tm):", "PrintMaster(tm):",
          "Print Shop(tm) and New Print Shop(tm):", " [F10]=Finished ", " [Esc]=Cancel "})
        EXPECT_TRUE(contains(form, text)) << text;
}

TEST_F(DirectoryForms, EscLeavesEverythingAsItWas) {
    keys().type("c:\\ps");
    keys().key(KEY_ESC);
    set_directories();
    EXPECT_STREQ(vexalo_cfg.newsmaster_dir, "");
    EXPECT_EQ(cfgchanged, 0);
}

// Three Enters run through the three fields and bring up the question. After the "n" the cursor is
// in the first field again, now holding "X\", so End and "y" make it "X\Y" and leaving it adds the
// last backslash.
TEST_F(DirectoryForms, NoToTheConfirmationReturnsToTheEditedForm) {
    keys().type("x");
    keys().keys(
        {KEY_ENTER, KEY_ENTER, KEY_ENTER, char_key('n')});  // completed on the last field: "N"
    keys().keys({KEY_END});
    keys().type("y");
    keys().keys({KEY_ENTER, KEY_ENTER, KEY_ENTER, char_key('y')});
    set_directories();
    EXPECT_EQ(keys().pending(), 0u);
    EXPECT_NE(keys().first_with("Is this information correct?"), nullptr);
    // Leaving the field the first time added its backslash; the edit went on from there.
    EXPECT_STREQ(vexalo_cfg.newsmaster_dir, "X\\Y\\");
    EXPECT_EQ(cfgchanged, 1);
}

TEST_F(DirectoryForms, RefusedFieldKeepsTheFormOpen) {
    keys().type("ps.lib");
    keys().keys({KEY_F10, KEY_ENTER, KEY_ESC});  // refused, error box dismissed, cancelled
    set_directories();
    // The refusal must have been on screen at some point; the Esc afterwards leaves the directory
    // and the changed flag untouched.
    EXPECT_NE(keys().first_with("Invalid character, please correct it."), nullptr);
    EXPECT_STREQ(vexalo_cfg.newsmaster_dir, "");
    EXPECT_EQ(cfgchanged, 0);
}

TEST_F(DirectoryForms, SingleDirectoryFormEditsTheGivenField) {
    // Six Dels, one for each character of "D:\PM\", empty the field before the new path is typed.
    keys().keys({KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL});
    keys().type("e:\\clip");
    keys().keys({KEY_ENTER, char_key('y')});
    // The configuration's own buffer is passed, so the confirmed path is written straight into it.
    set_one_directory("PrintMaster(tm)", vexalo_cfg.printmaster_dir);
    EXPECT_STREQ(vexalo_cfg.printmaster_dir, "E:\\CLIP\\");
    EXPECT_EQ(cfgchanged, 1);
    const SnapshotBackend::Screen& form = keys().snapshots.at(0);
    EXPECT_TRUE(contains(form, "[ Specify Directory ]"));
    EXPECT_TRUE(contains(form, "PrintMaster(tm) Directory:"));
    // The first screen still shows the old directory, as it was recorded before the Dels took
    // effect.
    EXPECT_TRUE(contains(form, "D:\\PM\\"));
}

}  // namespace
