#include "config/config_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <random>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "tests/support/error_boxes.h"

namespace {

const std::string NOT_FOUND = "Configuration file not found, default configuration created";
const std::string READ_ERROR = "Error reading configuration file, default configuration created";
const std::string UPGRADED =
    "Older version of configuration file was found and automatically upgraded";
const std::string INVALID = "Invalid configuration file, default configuration created";
const std::string OLD_READ_ERROR = "Error reading Configuration File";

std::string bytes_of(const config_rec& cfg) {
    return {reinterpret_cast<const char*>(&cfg), sizeof cfg};
}

// A record whose every byte is set, spare colour and insignificant printer
// bytes included, so a save that dropped or moved any of them shows.
config_rec patterned_record() {
    config_rec cfg;
    auto* p = reinterpret_cast<uint8_t*>(&cfg);
    for (size_t i = 0; i < sizeof cfg; ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
    std::strcpy(cfg.printshop_dir, "C:\\PS\\");
    return cfg;
}

// True when the record's significant fields hold the defaults: installing
// them once more changes nothing.
bool holds_defaults(const config_rec& cfg) {
    config_rec again = cfg;
    init_config(&again);
    return std::memcmp(&again, &cfg, sizeof cfg) == 0;
}

std::string header(char mark, int version) {
    return {mark, static_cast<char>(version)};
}

class ConfigFile : public ScratchFolderTest {};

TEST_F(ConfigFile, DefaultsAreTheBuiltInPrinterOnLpt1) {
    config_rec cfg{};
    cfgchanged = 0;
    EXPECT_EQ(init_config(&cfg), 0);
    EXPECT_EQ(cfgchanged, 1);
    EXPECT_STREQ(cfg.printer.name, "Epson FX 80/100+");
    EXPECT_EQ(+cfg.rows_per_page, 8);
    EXPECT_EQ(+cfg.pics_per_row, 7);
    EXPECT_EQ(+cfg.prn_port, 0);
    EXPECT_STREQ(cfg.printmaster_dir, "");
    const window_color expected[] = {{32, 1, 0},   {16, 15, 14}, {112, 1, 0},  {16, 9, 9},
                                     {16, 15, 14}, {112, 1, 0},  {16, 15, 14}, {16, 15, 14},
                                     {112, 1, 0},  {16, 15, 14}, {64, 15, 14}, {16, 15, 14},
                                     {112, 1, 0},  {0, 0, 0}};
    EXPECT_EQ(std::memcmp(&cfg.logo_color, expected, sizeof expected), 0);
}

TEST_F(ConfigFile, SavedFileReloadsToTheIdenticalRecord) {
    const config_rec saved = patterned_record();
    config_rec cfg = saved;
    cfgchanged = 1;
    ASSERT_EQ(put_config(&cfg), 0);
    EXPECT_EQ(cfgchanged, 0);
    const std::string file = read_file("VEXALO.CFG");
    ASSERT_EQ(file.size(), 829u);
    EXPECT_EQ(file.substr(0, 2), header('v', 3));
    EXPECT_EQ(file.substr(2), bytes_of(saved));

    ASSERT_EQ(put_config(&cfg), 0);  // a second save writes the same bytes
    EXPECT_EQ(read_file("VEXALO.CFG"), file);

    config_rec loaded;
    init_config(&loaded);
    EXPECT_EQ(get_config(&loaded), 0);
    EXPECT_EQ(cfgchanged, 0);
    EXPECT_EQ(bytes_of(loaded), bytes_of(saved));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ConfigFile, SaveReplacesAFileOfTheNameInAnotherCase) {
    write_file("vexalo.cfg", "old");
    config_rec cfg = patterned_record();
    ASSERT_EQ(put_config(&cfg), 0);
    EXPECT_EQ(read_file("vexalo.cfg").size(), 829u);
    EXPECT_FALSE(std::filesystem::exists("VEXALO.CFG"));
}

// A file that could not be read back would be "not found" at the next
// start: the owner can always read and write what was saved; the other bits
// are kept.
TEST_F(ConfigFile, SavedFileIsReadableAndWritableByItsOwner) {
    const struct {
        mode_t before, after;
    } cases[] = {{0000, 0600}, {0444, 0644}, {0640, 0640}, {0200, 0600}, {0604, 0604}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        write_file("VEXALO.CFG", "old");
        ASSERT_EQ(chmod("VEXALO.CFG", c.before), 0);
        config_rec cfg = patterned_record();
        ASSERT_EQ(put_config(&cfg), 0);
        struct stat st;
        ASSERT_EQ(stat("VEXALO.CFG", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(read_file("VEXALO.CFG").size(), 829u);
    }
}

// A VEXALO.CFG that is a link to a file kept elsewhere: the file it points
// to is replaced, in its own folder, and the link stays a link. A dangling
// link names the file to create.
TEST_F(ConfigFile, SaveThroughASymbolicLinkReplacesWhatItPointsTo) {
    namespace fs = std::filesystem;
    fs::create_directories("elsewhere/deeper");
    const struct {
        const char* link;  // what VEXALO.CFG points to
        const char* file;  // the file that must receive the save
        bool exists;
    } cases[] = {
        {"elsewhere/real.cfg", "elsewhere/real.cfg", true},
        {"elsewhere/missing.cfg", "elsewhere/missing.cfg", false},
        {"elsewhere/hop", "elsewhere/deeper/final.cfg", true},  // a link to a link
    };
    fs::create_symlink("deeper/final.cfg", "elsewhere/hop");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove("VEXALO.CFG");
        if (c.exists) write_file(c.file, "old");
        fs::create_symlink(c.link, "VEXALO.CFG");
        config_rec cfg = patterned_record();
        ASSERT_EQ(put_config(&cfg), 0);
        EXPECT_TRUE(fs::is_symlink("VEXALO.CFG"));
        EXPECT_EQ(fs::read_symlink("VEXALO.CFG"), c.link);
        EXPECT_EQ(read_file(c.file), header('v', 3) + bytes_of(patterned_record()));
        for (const char* folder : {".", "elsewhere", "elsewhere/deeper"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left";
    }
}

// A loop of links cannot be followed to a file: the save fails as one that
// cannot be created does, and nothing is written.
TEST_F(ConfigFile, SaveThroughALoopOfLinksCannotBeOpened) {
    std::filesystem::create_symlink("VEXALO.CFG", "VEXALO.CFG");
    config_rec cfg = patterned_record();
    EXPECT_EQ(put_config(&cfg), -1);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Error Opening Configuration File"});
    EXPECT_TRUE(std::filesystem::is_symlink("VEXALO.CFG"));
}

// What a user who may not read the VEXALO.CFG of the folder (another user's,
// mode 000) gets: the system's reason, the defaults, and a Save that says it
// cannot, leaving that file as it was. Run in a child process, as another
// user when the test runs as root (who reads every file).
TEST_F(ConfigFile, UnreadableFileGivesItsReasonAndIsNeverReplaced) {
    const std::string previous = header('v', 3) + bytes_of(patterned_record());
    write_file("VEXALO.CFG", previous);
    ASSERT_EQ(chmod("VEXALO.CFG", 0), 0);
    ASSERT_EQ(chmod(".", 0777), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        boxes.key(KEY_ENTER);
        boxes.key(KEY_ENTER);
        config_rec cfg = patterned_record();
        const bool loaded = get_config(&cfg) == -1 && holds_defaults(cfg);
        cfgchanged = 1;
        const bool refused = put_config(&cfg) == -1 && cfgchanged == 1;
        std::string lines = std::string(loaded ? "defaults" : "not defaults") + "\n" +
                            (refused ? "refused" : "saved") + "\n";
        for (const std::string& m : boxes.messages) lines += m + "\n";
        if (write(report[1], lines.data(), lines.size()) < 0) _exit(98);
        _exit(0);
    }
    close(report[1]);
    std::string lines;
    char buf[512];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) lines.append(buf, n);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(lines,
              "defaults\nrefused\n"
              "Configuration file unreadable (Permission denied), defaults used\n"
              "Configuration file could not be read, so it is not replaced\n");
    chmod("VEXALO.CFG", 0600);
    EXPECT_EQ(read_file("VEXALO.CFG"), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1)
        << "no temporary file left";
}

std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, 0);
    for (auto& c : s) c = static_cast<char>(gen());
    if (s[0] == 'v') s[0] = 'w';
    return s;
}

struct LoadCase {
    const char* what;
    bool exists;
    std::string contents;
    int result;
    std::vector<std::string> messages;
};

TEST_F(ConfigFile, EveryLoadPathGivesItsMessageAndResult) {
    const std::string v3_record = bytes_of(patterned_record());
    const LoadCase cases[] = {
        {"missing", false, "", -1, {NOT_FOUND}},
        {"empty", true, "", -1, {READ_ERROR}},
        {"one byte", true, "v", -1, {READ_ERROR}},
        {"header only", true, header('v', 3), -1, {READ_ERROR}},
        {"short version 3", true, header('v', 3) + v3_record.substr(0, 826), -1, {READ_ERROR}},
        {"version 1 with the mark", true, header('v', 1) + v3_record, -1, {INVALID}},
        {"version 4", true, header('v', 4) + v3_record, -1, {INVALID}},
        {"version 0xFF", true, header('v', 0xFF) + v3_record, -1, {INVALID}},
        {"short version 2",
         true,
         header('v', 2) + std::string(556, 'x'),
         -1,
         {OLD_READ_ERROR, READ_ERROR}},
        {"short version 1", true, std::string(391, '\x05'), -1, {OLD_READ_ERROR, READ_ERROR}},
        {"random bytes", true, random_bytes(300, 1), -1, {OLD_READ_ERROR, READ_ERROR}},
        {"version 1", true, std::string(392, '\0'), 0, {UPGRADED}},
        {"version 2", true, header('v', 2) + std::string(557, '\0'), 0, {UPGRADED}},
        {"version 3 with more after it", true, header('v', 3) + v3_record + "more", 0, {}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("VEXALO.CFG");
        if (c.exists) write_file("VEXALO.CFG", c.contents);
        boxes.messages.clear();
        const int overruns_before = boxes.overruns();
        for (size_t i = 0; i < c.messages.size(); ++i)
            boxes.key(KEY_ENTER);  // one key closes each box
        config_rec cfg = patterned_record();
        cfgchanged = -7;
        EXPECT_EQ(get_config(&cfg), c.result);
        EXPECT_EQ(boxes.messages, c.messages);
        EXPECT_EQ(cfgchanged, c.result == 0 && c.messages.empty() ? 0 : 1);
        if (c.result != 0) {
            EXPECT_TRUE(holds_defaults(cfg));
        }
        EXPECT_EQ(boxes.pending(), 0u);
        EXPECT_EQ(boxes.overruns(), overruns_before);
    }
}

// A save that fails leaves the previous file as it was and the flag set.
class FailedSave : public ConfigFile {
  protected:
    void SetUp() override {
        ConfigFile::SetUp();
        write_file("VEXALO.CFG", previous_);
        cfgchanged = 1;
    }
    void expect_failure(const std::string& message) {
        config_rec cfg = patterned_record();
        EXPECT_EQ(put_config(&cfg), -1);
        EXPECT_EQ(boxes.messages, std::vector<std::string>{message});
        EXPECT_EQ(cfgchanged, 1);
        EXPECT_EQ(read_file("VEXALO.CFG"), previous_);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1)
            << "no temporary file left";
    }
    const std::string previous_ =
        header('v', 3) + bytes_of(patterned_record()).replace(0, 6, "OLDCFG");
};

TEST_F(FailedSave, UnwritableFolderCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    ASSERT_EQ(chmod(".", 0555), 0);
    expect_failure("Error Opening Configuration File");
    chmod(".", 0755);
}

TEST_F(FailedSave, NoFileCanBeOpened) {
    // No descriptor left: nothing can be created, whoever runs the test.
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers open a pipe to check memory while they run, and report
    // a fault of their own when no descriptor is left.
    GTEST_SKIP() << "needs free descriptors under the sanitizers";
#endif
    rlimit saved;
    getrlimit(RLIMIT_NOFILE, &saved);
    const int next_free = dup(0);
    close(next_free);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(next_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    config_rec cfg = patterned_record();
    const int result = put_config(&cfg);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Error Opening Configuration File"});
    EXPECT_EQ(read_file("VEXALO.CFG"), previous_);
}

TEST_F(ConfigFile, SaveIntoAFolderThatIsGoneCannotBeOpened) {
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    std::filesystem::remove(folder_ / "gone");
    config_rec cfg = patterned_record();
    cfgchanged = 1;
    EXPECT_EQ(put_config(&cfg), -1);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Error Opening Configuration File"});
    EXPECT_EQ(cfgchanged, 1);
}

TEST_F(FailedSave, WriteCutShortKeepsThePreviousFile) {
    // A file size limit makes the disk "full" after a few bytes.
    const struct {
        rlim_t limit;
        const char* message;
    } cases[] = {
        {1, "Error Writing Configuration File Version"},
        {100, "Error Writing Configuration File"},
    };
    signal(SIGXFSZ, SIG_IGN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.messages.clear();
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        config_rec cfg = patterned_record();
        const int result = put_config(&cfg);
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(boxes.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(cfgchanged, 1);
        EXPECT_EQ(read_file("VEXALO.CFG"), previous_);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1)
            << "no temporary file left";
    }
    signal(SIGXFSZ, SIG_DFL);
}

}  // namespace
