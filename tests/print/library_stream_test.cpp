// A library stream hands out a file's bytes in order from where its stream
// stood, whether it reads the file itself or through the stream, and
// leaves the stream behind what it read.
#include "print/library_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/print_env.h"

namespace {

// Reads a file through LibraryStream in pieces of varying size and compares them with the bytes
// written. The cycle is ensure, which returns how many of the wanted bytes are ready, then data to
// look at them and skip to pass them. The caller keeps ownership of the FILE and closes it after
// the LibraryStream is gone.
TEST(LibraryStream, HandsOutTheFileInOrderFromWhereItsStreamStood) {
    std::vector<uint8_t> bytes(3 * LibraryStream::BLOCK + 1234);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 253);
    TempDir dir;
    dir.write("LIB", bytes);
    const size_t sizes[] = {16, 572, 577, 32771, LibraryStream::BLOCK, 3};
    for (bool on_disk : {true, false}) {
        SCOPED_TRACE(on_disk ? "a file" : "a stream in memory");
        std::FILE* file = on_disk ? std::fopen(dir.file("LIB").c_str(), "rb")
                                  : fmemopen(bytes.data(), bytes.size(), "rb");
        ASSERT_NE(file, nullptr);
        uint8_t header[10];
        // On disk, stdio usually reads ahead, so the descriptor may stand well past these ten
        // bytes; reading must go on from the stream's own position.
        ASSERT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
        size_t at = sizeof header;
        {
            LibraryStream in(file);
            for (int k = 0; at < bytes.size(); ++k) {
                const size_t want = sizes[k % std::size(sizes)];
                const size_t got = in.ensure(want);
                ASSERT_EQ(got, std::min(want, bytes.size() - at)) << at;
                ASSERT_TRUE(std::equal(in.data(), in.data() + got, bytes.begin() + at)) << at;
                in.skip(got);
                at += got;
            }
            EXPECT_EQ(in.ensure(1), 0u);
            EXPECT_FALSE(in.failed());
        }
        EXPECT_EQ(std::ftell(file), static_cast<long>(bytes.size()));
        std::fclose(file);
    }
}

TEST(LibraryStream, AFileThatCannotBeReadFails) {
    TempDir dir;
    std::FILE* folder = std::fopen(dir.path().c_str(), "rb");
    ASSERT_NE(folder, nullptr);
    {
        LibraryStream in(folder);
        // A folder opens for reading on Linux but its reads fail; failed() tells this 0 from the
        // one at the end of a file.
        EXPECT_EQ(in.ensure(16), 0u);
        EXPECT_TRUE(in.failed());
    }
    std::fclose(folder);
}

}  // namespace
