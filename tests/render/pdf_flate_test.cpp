// The filter's name corrected on the way out, wherever the document's
// bytes happen to be cut, without moving a byte.
#include "render/pdf_flate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexalo::render::FlateNameFix;

const std::string kFax =
    "/Filter /CCITTFaxDecode\n   /DecodeParms << /Columns 816 /Rows 612 /K -1 >>";
const std::string kFlate = "/Filter /FlateDecode" + std::string(kFax.size() - 20, ' ');
// An image's object as cairo writes it; its data holds the name once more.
std::string image(const std::string& filter) {
    return "7 0 obj\n<< /Length 8 0 R\n   /ImageMask true\n   /Decode [1 0]\n   " + filter +
           " >>\nstream\nx\x9c\x01\x02/Filter /CCITTFax\nendstream\nendobj\n";
}

std::string fixed(const std::string& document, size_t cut) {
    FlateNameFix fix;
    std::string out;
    fix.feed(reinterpret_cast<const unsigned char*>(document.data()), cut, out);
    fix.feed(reinterpret_cast<const unsigned char*>(document.data()) + cut, document.size() - cut,
             out);
    fix.finish(out);
    return out;
}

TEST(FlateNameFix, RenamesTheFilterInPlaceWhereverTheBytesAreCut) {
    const std::string pad(300, '%');
    const std::string document = pad + image(kFax) + image(kFax) + pad;
    const std::string expected = pad + image(kFlate) + image(kFlate) + pad;
    for (size_t cut = 0; cut <= document.size(); ++cut)
        ASSERT_EQ(fixed(document, cut), expected) << "cut at " << cut;
}

TEST(FlateNameFix, LeavesAnythingElseAsItIs) {
    const std::string cases[] = {
        "", "<< /Filter /FlateDecode >>",
        // the name without its parameters, at the end of the document
        "<< /Filter /CCITTFaxDecode",
        // parameters that never close within a dictionary's room
        "<< /Filter /CCITTFaxDecode /DecodeParms << " + std::string(5000, ' ') + "x"};
    for (const std::string& c : cases)
        for (size_t cut : {size_t{0}, c.size() / 2, c.size()}) EXPECT_EQ(fixed(c, cut), c);
}

}  // namespace
