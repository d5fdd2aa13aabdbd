// The PDF's page images compressed by us rather than by cairo: libdeflate
// packs a dot grid's rows into one zlib stream, and cairo embeds those bytes
// as they are. cairo passes image data through unchanged only for formats it
// knows (fax among them), so the writer hands the Flate bytes over as fax
// data and FlateNameFix corrects the filter's name in each image's
// dictionary on the way out, padded to the same length: every byte offset
// cairo wrote into the document stays true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/dot_grids.h"

struct libdeflate_compressor;

namespace vexalo::render {

class GridCompressor {
  public:
    GridCompressor();
    ~GridCompressor();
    GridCompressor(const GridCompressor&) = delete;
    GridCompressor& operator=(const GridCompressor&) = delete;

    // The grid's rows first_row to last_row, bytes first_byte to last_byte
    // (a dot in the high bit first), as one zlib stream; false when no
    // memory was to be had.
    bool compress(const DotGrid& grid, std::vector<std::uint8_t>& out);

  private:
    libdeflate_compressor* compressor_;
    std::vector<std::uint8_t> rows_;
};

// The parameters that go with the Flate bytes handed to cairo as fax data.
std::string fax_params(int width, int height);

// Rewrites "/Filter /CCITTFaxDecode" and its "/DecodeParms << ... >>" into
// "/Filter /FlateDecode" and blanks as the document's bytes pass; it holds
// back only the few bytes that may start a name not yet complete.
class FlateNameFix {
  public:
    // Appends the bytes that are ready to ready_out.
    void feed(const unsigned char* bytes, std::size_t n, std::string& ready_out);
    // The bytes held back, at the end of the document.
    void finish(std::string& ready_out);

  private:
    std::string held_;
};

}  // namespace vexalo::render
