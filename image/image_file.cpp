#include "image/image_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/netpbm_read.h"
#include "platform/safe_replace.h"

namespace {

// The file's bytes, at most limit of them; false with *error set.
bool read_bytes(const std::string& path, size_t limit, std::string* bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = std::strerror(errno);
        return false;
    }
    bytes->clear();
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        bytes->append(buf, n);
        if (bytes->size() > limit) break;
    }
    const int failed = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (failed) *error = std::string("cannot be read: ") + std::strerror(failed);
    if (bytes->size() > limit) *error = "too large for an image of at most 8192 x 8192 pixels";
    return error->empty();
}

bool looks_like_png(std::string_view bytes) {
    return bytes.size() >= 8 &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool read_png(std::string_view bytes, Bitmap* dots, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *error = std::string("a damaged PNG image (") + image.message + ")";
        return false;
    }
    if (image.width > IMAGE_SIDE_MAX || image.height > IMAGE_SIDE_MAX) {
        *error = "too large: " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " pixels";
        png_image_free(&image);
        return false;
    }
    // Grey and alpha, 8 bits each, whatever the file holds.
    image.format = PNG_FORMAT_GA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *error = std::string("a damaged PNG image (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    *dots = Bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < dots->height; ++y)
        for (int x = 0; x < dots->width; ++x) {
            const uint8_t* ga = &pixels[(static_cast<size_t>(y) * dots->width + x) * 2];
            dots->set(x, y, ga[0] < 128 && ga[1] >= 128);
        }
    return true;
}

// libpng's output into the temporary file; a failed write is kept for the end.
struct PngOut {
    SafeReplace& file;
    bool failed = false;
};

void write_to_file(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
    if (!out->file.write(data, n)) out->failed = true;
}

void flush_nothing(png_structp) {}

// The image's rows, packed 8 pixels a byte, 1 for a dot.
std::vector<uint8_t> packed_rows(const Bitmap& dots, const PngLayout& layout, size_t* row_bytes) {
    const size_t width = static_cast<size_t>(dots.width) * layout.scale_x;
    *row_bytes = (width + 7) / 8;
    std::vector<uint8_t> rows(*row_bytes * dots.height * layout.scale_y, 0);
    for (int y = 0; y < dots.height * layout.scale_y; ++y)
        for (size_t x = 0; x < width; ++x)
            if (dots.get(static_cast<int>(x / layout.scale_x), y / layout.scale_y))
                rows[y * *row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return rows;
}

bool encode_png(PngOut& out, const Bitmap& dots, const PngLayout& layout) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    size_t row_bytes = 0;
    std::vector<uint8_t> rows = packed_rows(dots, layout, &row_bytes);
    std::vector<png_bytep> row_pointers;
    for (int y = 0; y < dots.height * layout.scale_y; ++y)
        row_pointers.push_back(rows.data() + y * row_bytes);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, write_to_file, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(dots.width * layout.scale_x),
                 static_cast<png_uint_32>(dots.height * layout.scale_y), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.pixels_per_metre_x > 0 && layout.pixels_per_metre_y > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(layout.pixels_per_metre_x),
                     static_cast<png_uint_32>(layout.pixels_per_metre_y), PNG_RESOLUTION_METER);
    png_set_rows(png, info, row_pointers.data());
    // Grey 0 is black: a dot (1 in the rows) is written as 0.
    png_write_png(png, info, PNG_TRANSFORM_INVERT_MONO, nullptr);
    png_destroy_write_struct(&png, &info);
    return !out.failed;
}

}  // namespace

bool read_image(const std::string& path, Bitmap* dots, std::string* error) {
    error->clear();
    std::string bytes;
    // A raw PPM of the largest size, 16 bits a sample, and its header.
    const size_t limit = size_t(IMAGE_SIDE_MAX) * IMAGE_SIDE_MAX * 6 + 4096;
    if (!read_bytes(path, limit, &bytes, error)) return false;
    if (looks_like_png(bytes)) return read_png(bytes, dots, error);
    if (looks_like_netpbm(bytes)) return read_netpbm(bytes, IMAGE_SIDE_MAX, dots, error);
    *error = "not a PBM, PGM, PPM or PNG image";
    return false;
}

Bitmap dots_of_blocks(const Bitmap& pixels, int scale_x, int scale_y) {
    Bitmap dots((pixels.width + scale_x - 1) / scale_x, (pixels.height + scale_y - 1) / scale_y);
    for (int y = 0; y < dots.height; ++y)
        for (int x = 0; x < dots.width; ++x) {
            int set = 0;
            for (int py = y * scale_y; py < (y + 1) * scale_y; ++py)
                for (int px = x * scale_x; px < (x + 1) * scale_x; ++px) set += pixels.get(px, py);
            dots.set(x, y, 2 * set >= scale_x * scale_y);
        }
    return dots;
}

bool write_png(SafeReplace& file, const Bitmap& dots, const PngLayout& layout) {
    if (dots.width < 1 || dots.height < 1) {
        errno = EINVAL;
        return false;
    }
    PngOut out{file};
    if (encode_png(out, dots, layout)) return true;
    if (!errno) errno = EIO;
    return false;
}

bool write_png(const std::string& path, const Bitmap& dots, const PngLayout& layout,
               std::string* error) {
    if (dots.width < 1 || dots.height < 1) {
        *error = "an image needs at least one pixel";
        return false;
    }
    SafeReplace file;
    errno = 0;
    if (!file.create_host(path) || !write_png(file, dots, layout) || !file.commit()) {
        *error = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}
