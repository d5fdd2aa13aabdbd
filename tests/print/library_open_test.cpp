// Opening a library's two files: DOS paths always, host paths only when
// the search allows them, and what a failure names.
#include "print/library_open.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/print_env.h"

namespace {

class LibraryOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VEXALO_DRIVE_D", dir_.path().c_str(), 1);
        // The two files differ in case from each other and from the paths asked for, so finding
        // them needs a search that ignores case.
        dir_.write("Zoo.nam", {'N'});
        dir_.write("ZOO.DAT", {'P'});
        // A names file without its pictures file, for the cases where only the second open fails.
        dir_.write("HALF.NAM", {'N'});
    }
    void TearDown() override { unsetenv("VEXALO_DRIVE_D"); }
    TempDir dir_;
};

TEST_F(LibraryOpen, FindsTheFilesOrNamesTheOneMissing) {
    const LibrarySearch host{true, nullptr};
    // Stands for the archives: a stream of 'N' or 'P' for any path.
    const LibrarySearch members{true, [](const std::string& path, OpenedLibrary* opened) {
                                    opened->failed_file = path;
                                    std::FILE* file = std::tmpfile();
                                    if (!file) return file;
                                    // The last letter tells the files apart: M ends .NAM and T
                                    // ends .DAT. The rewind below lets the caller read that byte
                                    // from the start.
                                    std::fputc(path.back() == 'M' ? 'N' : 'P', file);
                                    std::rewind(file);
                                    return file;
                                }};
    const std::string zoo = dir_.path() + "/zoo";
    struct Case {
        std::string library;
        LibrarySearch search;
        bool opens;
        const char* failed_ext;
        // An empty string means the header path is not checked for this case.
        std::string header_path;
    };
    // A DOS path comes back in capitals and a host path as it was typed, both without the
    // extension. The last case has an opener but does not allow host paths, so the opener must not
    // be enough to find the library.
    const Case cases[] = {
        {"d:\\zoo", {}, true, "", "D:\\ZOO"},
        {"D:\\ZOO.DAT", {}, true, "", "D:\\ZOO"},
        {"D:\\HALF", {}, false, ".DAT", "D:\\HALF"},
        {"D:\\NONE", {}, false, ".NAM", "D:\\NONE"},
        {zoo, host, true, "", zoo},
        {dir_.path() + "/half.nam", host, false, ".DAT", dir_.path() + "/half"},
        // Only a search with an opener looks past the disk.
        {dir_.path() + "/inside", members, true, "", dir_.path() + "/inside"},
        {dir_.path() + "/inside", host, false, ".NAM", ""},
        {dir_.path() + "/inside", {false, members.open_member}, false, ".NAM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        LibraryFiles files;
        OpenedLibrary opened;
        EXPECT_EQ(open_library(family_printshop, c.library, &files, &opened, c.search), c.opens);
        // With HALF the names file is found before the pictures file turns out to be missing, so
        // the failure has to close it and leave both pointers null.
        EXPECT_EQ(files.names != nullptr, c.opens) << "nothing stays open on failure";
        EXPECT_EQ(files.pictures != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(std::fgetc(files.names), 'N');
            EXPECT_EQ(std::fgetc(files.pictures), 'P');
        } else {
            EXPECT_STREQ(opened.failed_ext, c.failed_ext);
            EXPECT_FALSE(opened.reason.empty());
        }
        if (!c.header_path.empty()) {
            EXPECT_EQ(opened.header_path, c.header_path);
        }
    }
}

}  // namespace
