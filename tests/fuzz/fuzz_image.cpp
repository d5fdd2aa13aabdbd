// The image readers over arbitrary files: whatever the bytes, a PBM, PGM, PPM
// or PNG is read into at most its window, or refused with a reason; what is
// read is whole (every dot 0 or 1), and written back as a PNG it reads again
// as the same dots.
//
// Input: a byte giving the window (its low half the width, its high half the
// height, in steps of 16 dots), then the file's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/image_file.h"
#include "tests/support/scratch_dir.h"

namespace {

bool write_bytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ImageWindow window;
    window.width = 16 * (1 + (data[0] & 0x0F));
    window.height = 16 * (1 + (data[0] >> 4));
    static ScratchFolder folder("vexalo-fuzz-image");
    const std::string in = folder.file("in"), out = folder.file("out.png");
    if (!write_bytes(in, data + 1, size - 1)) std::abort();

    Bitmap dots;
    std::string error;
    ImageSize whole;
    if (!read_image(in, &dots, &error, window, &whole)) {
        if (error.empty()) std::abort();  // a refusal says why
        return 0;
    }
    if (whole.width < 1 || whole.height < 1 || whole.width > IMAGE_SIDE_MAX ||
        whole.height > IMAGE_SIDE_MAX)
        std::abort();
    if (dots.width != std::min(whole.width, window.width) ||
        dots.height != std::min(whole.height, window.height) ||
        dots.dots.size() != static_cast<size_t>(dots.width) * dots.height)
        std::abort();
    for (uint8_t d : dots.dots)
        if (d > 1) std::abort();

    PngLayout layout;
    if (!write_png(out, dots, layout, &error)) std::abort();
    Bitmap again;
    if (!read_image(out, &again, &error) || again.width != dots.width ||
        again.height != dots.height || again.dots != dots.dots)
        std::abort();
    const Bitmap blocks = dots_of_blocks(dots, 1 + (data[0] & 3), 1 + (data[0] >> 6));
    if (blocks.width < 1 || blocks.height < 1) std::abort();
    return 0;
}
