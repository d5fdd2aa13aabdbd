// Libraries inside archives and disc images of every format the scanner
// reads, made with the archivers users have: found by the scan, and opened
// through archive paths as the tools open them, in any case and nested.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "library/archive_path.h"
#include "library/collection_scan.h"
#include "library/library_search.h"
#include "library/library_writer.h"
#include "tests/collections/zip_writer.h"
#include "tests/support/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The directory must exist beforehand, as opening a stream does not create it.
void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The library files are plain records end to end, so joining encoded records yields a whole file.
Bytes concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Sets one dot in each row, at a column that depends on the seed, so different seeds give
// different pictures. With width 88 and seed 3, row 30 has its dot at 90 % 88 = 2.
Bitmap drawn(int width, int height, int seed) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) b.set((y * seed) % width, y);
    return b;
}

// ANIMALS (Print Shop, 3 pictures) and SHAPES (PrintMaster, 2 shapes) in
// dir/CLIP.
void write_libraries(const std::string& dir) {
    std::filesystem::create_directories(dir + "/CLIP");
    // Names and pictures are matched by position, so the third name here belongs to the third
    // picture in the .DAT file.
    write_file(dir + "/CLIP/ANIMALS.NAM",
               concat({encode_name("CAT"), encode_name("DOG"), encode_name("RED BALLOON")}));
    write_file(dir + "/CLIP/ANIMALS.DAT",
               concat({encode_ps_picture(drawn(88, 52, 1)), encode_ps_picture(drawn(88, 52, 2)),
                       encode_ps_picture(drawn(88, 52, 3))}));
    write_file(dir + "/CLIP/SHAPES.SDR", concat({encode_name("STAR"), encode_name("MOON")}));
    write_file(dir + "/CLIP/SHAPES.SHP",
               concat({encode_shape(drawn(64, 40, 5)), encode_shape(drawn(72, 30, 7))}));
}

// The command runs in a subshell with all its streams redirected: a tool that would prompt finds
// the end of its input instead of waiting, and its messages stay out of the test log. The result
// is 0 when the last command succeeded.
int sh(const std::string& command) {
    return std::system(("(" + command + ") </dev/null >/dev/null 2>&1").c_str());
}

// Keeps what the scan delivers in the order it came. Tests compare summary() for the whole result
// and index the two vectors for details.
struct Collected : ScanSink {
    std::vector<scanned_library> libraries;
    std::vector<scan_trouble> troubles;
    void library(const scanned_library& found) override { libraries.push_back(found); }
    void trouble(const scan_trouble& t) override { troubles.push_back(t); }
    // The libraries in path order (an archive gives them in its own order),
    // then the troubles.
    std::string summary() const {
        // Sorts a copy, so libraries keeps the scan's own order for tests that index it.
        std::vector<scanned_library> sorted = libraries;
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.path < b.path; });
        std::string out;
        // Each line holds the path, the family, the number of printed pictures and the number of
        // problems, as in ".../CLIP/ANIMALS printshop 3 0".
        for (const scanned_library& l : sorted)
            out += l.path + " " + scanned_family_word(l) + " " +
                   std::to_string(l.survey.printed()) + " " + std::to_string(l.problems.size()) +
                   "\n";
        for (const scan_trouble& t : troubles) out += "! " + t.path + ": " + t.text + "\n";
        return out;
    }
};

Collected scanned(const std::vector<std::string>& paths) {
    Collected sink;
    scan_collection(paths, ScanOptions{}, sink);
    return sink;
}

// The loose libraries lie in src/CLIP and commands run in src, so an archive written to "../"
// lands in the scratch folder, outside the tree being packed.
class Collection : public ::testing::Test {
  protected:
    void SetUp() override {
        write_libraries(dir.file("src"));
        cd = dir.path().string() + "/src";
    }
    // The command run in the folder with the loose libraries.
    void pack(const std::string& command) {
        // A failed ASSERT leaves only this helper; the test that called it goes on, and the
        // printed command tells which step broke.
        ASSERT_EQ(sh("cd " + cd + " && " + command), 0) << command;
    }

    ScratchFolder dir{"vexalo-collections"};
    std::string cd;
};

struct Format {
    const char* name;
    const char* command;  // makes ../A.<ext> of CLIP
    const char* ext;
};

// Runs the same two checks on each format: a scan must list both libraries as if the archive were
// a folder, and one library must open through a path spelled in lower case.
TEST_F(Collection, EveryFormatIsReadAsAFolder) {
    const Format formats[] = {
        {"zip", "zip -qr ../A.zip CLIP", "zip"},
        {"lha", "jlha a ../A.lzh CLIP/*", "lzh"},
        {"7-zip", "7z a -bd ../A.7z CLIP", "7z"},
        {"cab", "gcab -c ../A.cab CLIP/*", "cab"},
        {"tar.gz", "bsdtar -czf ../A.tgz CLIP", "tgz"},
        {"tar.bz2", "bsdtar -cjf ../A.tbz CLIP", "tbz"},
        {"tar.xz", "bsdtar -cJf ../A.txz CLIP", "txz"},
        {"iso rock ridge", "xorriso -as mkisofs -quiet -o ../A.iso .", "iso"},
        {"iso 8.3", "xorriso -as mkisofs -quiet --norock -o ../A.iso .", "iso"},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        pack(f.command);
        const std::string archive = dir.file(std::string("A.") + f.ext);
        const Collected found = scanned({archive});
        const std::string folder = archive + "/CLIP";
        std::string want =
            folder + "/ANIMALS printshop 3 0\n" + folder + "/SHAPES printmaster 2 0\n";
        // Upper-case 8.3 names come out as they are stored.
        std::string got = found.summary();
        // The cast matters because toupper() is undefined for negative values, which a plain char
        // can hold. Both strings are raised whole, the scratch path included.
        for (char& c : got) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : want) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(got, want);

        // The same library opened through a path in another case.
        LibraryFiles files;
        OpenedLibrary opened;
        // The path names the library without an extension; opening it has to find both the names
        // file and the pictures file in the archive.
        ASSERT_TRUE(open_library(family_printshop, folder + "/animals", &files, &opened,
                                 command_line_search))
            << opened.failed_file << ": " << opened.reason;
        const library_survey survey =
            survey_library(family_printshop, files.names, files.pictures, true);
        ASSERT_EQ(survey.printed(), 3u);
        // The last name is checked since it holds a blank and can only be right if the records
        // before it were read at their full length.
        EXPECT_EQ(survey.names[2].record, "RED BALLOON");
        // Both ISO rows write A.iso, so the archive of one round is removed before the next round
        // makes its own.
        std::filesystem::remove(archive);
    }
}

// The same inner.zip is reached by two routes inside one disc image: through a tar file, and as
// the tail of a program. Two libraries by two routes make the four expected below.
TEST_F(Collection, NestedArchivesAndAStubbedZip) {
    pack("zip -qr ../inner.zip CLIP");
    // A self-extracting ZIP: a program stub before the archive, offsets fixed.
    pack(
        "head -c 5000 /bin/true > ../SFX.EXE && cat ../inner.zip >> ../SFX.EXE && zip -qA "
        "../SFX.EXE");
    pack(
        "mkdir -p ../disc/SHARE && cp ../SFX.EXE ../disc/SHARE/ && cd ../disc && "
        "bsdtar -cf SHARE/MORE.TAR -C .. inner.zip && xorriso -as mkisofs -quiet -o ../SHARE.ISO "
        ".");
    const std::string iso = dir.file("SHARE.ISO");
    const Collected found = scanned({iso});
    EXPECT_EQ(found.summary(), iso + "/SHARE/MORE.TAR/inner.zip/CLIP/ANIMALS printshop 3 0\n" +
                                   iso + "/SHARE/MORE.TAR/inner.zip/CLIP/SHAPES printmaster 2 0\n" +
                                   iso + "/SHARE/SFX.EXE/CLIP/ANIMALS printshop 3 0\n" + iso +
                                   "/SHARE/SFX.EXE/CLIP/SHAPES printmaster 2 0\n");
    // The check on the count has to stop the test here, because the next lines index the vector.
    ASSERT_EQ(found.libraries.size(), 4u);
    const auto& chain = found.libraries[0].archives;
    // The chain runs from the outermost archive inward: the ISO at 0, the tar at 1 and the ZIP at
    // 2, whose recorded size must equal that of the file that was packed.
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[2].path, iso + "/SHARE/MORE.TAR/inner.zip");
    EXPECT_EQ(chain[2].size, std::filesystem::file_size(dir.file("inner.zip")));

    // A path into the nested archives, in any case; and a scan of a folder
    // inside them only.
    MemberBytes bytes;
    std::string error;
    ASSERT_TRUE(read_archive_path(dir.file("share.iso/share/more.tar/INNER.ZIP/clip/shapes.sdr"),
                                  &bytes, &error))
        << error;
    // SHAPES.SDR holds two name records of 16 bytes each.
    EXPECT_EQ(bytes.size(), 32u);
    // The start folder is given in another case, and only the two libraries below it may be found,
    // not those under MORE.TAR.
    EXPECT_EQ(scanned({iso + "/share/sfx.exe/CLIP"}).libraries.size(), 2u);
    EXPECT_EQ(scanned({iso + "/SHARE/NOTHING"}).summary(),
              "! " + iso + "/SHARE/NOTHING: no such file or folder\n");
    EXPECT_FALSE(read_archive_path(iso + "/SHARE/SFX.EXE/CLIP/NONE.SDR", &bytes, &error));
    // The message repeats the path as it was asked for, including the archives on the way.
    EXPECT_EQ(error, dir.file("SHARE.ISO") + "/SHARE/SFX.EXE/CLIP/NONE.SDR: no such file");
}

TEST_F(Collection, TooDeepDamagedAndEncryptedMembersArePassedOver) {
    // Nine archives, one inside the next: the ninth is not opened.
    pack(
        "zip -qr ../z1.zip CLIP && cd .. && for i in 2 3 4 5 6 7 8 9; do "
        "zip -q z$i.zip z$((i-1)).zip; done");
    // z1.zip holds the libraries and each later file wraps the one before, so z9.zip is nine
    // archives deep and z8.zip eight. Checking both pins the limit from either side.
    const Collected deep = scanned({dir.file("z9.zip")});
    EXPECT_TRUE(deep.libraries.empty()) << deep.summary();
    ASSERT_EQ(deep.troubles.size(), 1u);
    EXPECT_NE(deep.troubles[0].text.find("nested deeper than 8"), std::string::npos);
    EXPECT_EQ(scanned({dir.file("z8.zip")}).libraries.size(), 2u);

    // A stored member with its bytes changed fails its CRC; an encrypted one
    // asks for no passphrase. The other library is found.
    pack(
        "zip -q0 ../bad.zip CLIP/ANIMALS.* && zip -q ../bad.zip CLIP/SHAPES.* && "
        "printf 'XXXX' | dd of=../bad.zip bs=1 seek=100 conv=notrunc");
    // The shell expands ANIMALS.* in name order, so the .DAT member comes first and the four bytes
    // written at offset 100 fall into its data, which -0 left uncompressed.
    const Collected bad = scanned({dir.file("bad.zip")});
    // The reason is copied from the result itself, so the wording is left open and only the
    // member's path is pinned; at(0) throws if no trouble was reported.
    EXPECT_EQ(bad.summary(), dir.file("bad.zip") + "/CLIP/SHAPES printmaster 2 0\n! " +
                                 dir.file("bad.zip") +
                                 "/CLIP/ANIMALS.DAT: " + bad.troubles.at(0).text + "\n");
    pack("zip -q -P secret ../enc.zip CLIP/ANIMALS.* && zip -q ../enc.zip CLIP/SHAPES.*");
    const Collected enc = scanned({dir.file("enc.zip")});
    EXPECT_EQ(enc.libraries.size(), 1u);
    // Both encrypted members, the names file and the pictures file, are reported separately.
    ASSERT_EQ(enc.troubles.size(), 2u);
    EXPECT_NE(enc.troubles[0].text.find("encrypted"), std::string::npos);
}

// A names file without pictures is still delivered as a library, with "-" for its family, no
// pictures and one problem, so the user learns of it.
TEST_F(Collection, ANamesFileAloneIsSaidToBeAlone) {
    pack("mkdir -p B A && cp CLIP/SHAPES.SDR A/LONE.SDR && cp CLIP/ANIMALS.* B/");
    const Collected found = scanned({cd});
    EXPECT_EQ(found.summary(), cd + "/A/LONE - 0 1\n" + cd + "/B/ANIMALS printshop 3 0\n" + cd +
                                   "/CLIP/ANIMALS printshop 3 0\n" + cd +
                                   "/CLIP/SHAPES printmaster 2 0\n");
    // This indexes the unsorted list, so it also relies on the folder scan delivering A before B,
    // although B was made first.
    EXPECT_EQ(found.libraries[0].problems[0].text, "names file without its pictures file");
}

// Member names that no archiver would make: control bytes, "..", an
// absolute path; written with libarchive itself.
TEST_F(Collection, HostileMemberNamesStayInsideTheirArchive) {
    const std::string zip = dir.file("odd.zip");
    const Bytes names = concat({encode_name("A")});
    const Bytes pics = encode_ps_picture(drawn(88, 52, 1));
    write_zip(zip, {{"../up/BEL\a.NAM", names},
                    {"../up/BEL\a.DAT", pics},
                    {"/abs/X.NAM", names},
                    {"/abs/X.DAT", pics}});
    const Collected found = scanned({zip});
    // The odd parts of the names are kept as text below the archive's path: ".." is not followed,
    // and the leading slash of /abs does not lead to the host's root.
    EXPECT_EQ(found.summary(),
              zip + "/../up/BEL\a printshop 1 0\n" + zip + "/abs/X printshop 1 0\n");
    LibraryFiles files;
    OpenedLibrary opened;
    EXPECT_TRUE(
        open_library(family_printshop, zip + "/../UP/bel\a", &files, &opened, command_line_search));
    // Read as a host path, odd.zip/../up would be this folder, so its absence shows that no member
    // was written there.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "up"));
}

TEST_F(Collection, LargeMembersGoThroughATemporaryFile) {
    // More pictures than the memory bound holds.
    const size_t count = MemberBytes::MEMORY_BOUND / 572 + 10;
    // A picture of 88 by 52 dots takes 11 bytes a row, 572 in all, so dividing the bound by 572
    // and adding 10 gives a pictures file just above it.
    std::ofstream nam(cd + "/BIG.NAM", std::ios::binary), dat(cd + "/BIG.DAT", std::ios::binary);
    const Bytes name = encode_name("P"), pic = encode_ps_picture(drawn(88, 52, 3));
    for (size_t i = 0; i < count; ++i) {
        nam.write(reinterpret_cast<const char*>(name.data()), 16);
        dat.write(reinterpret_cast<const char*>(pic.data()), 572);
    }
    // Closing writes out what the streams still buffer; otherwise zip could pack files that lack
    // their last records.
    nam.close(), dat.close();
    pack("zip -q ../big.zip BIG.*");
    const Collected found = scanned({dir.file("big.zip")});
    ASSERT_EQ(found.libraries.size(), 1u) << found.summary();
    // The full count shows that no picture was lost past the memory bound.
    EXPECT_EQ(found.libraries[0].survey.printed(), count);
    EXPECT_EQ(found.libraries[0].problems.size(), 0u);
}

}  // namespace
