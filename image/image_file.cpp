#include "image/image_file.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/netpbm_read.h"
#include "platform/safe_replace.h"
#include "render/png_file.h"

namespace {

// The most bytes an image file of this many pixels needs in any of these
// kinds: a plain PPM of 16-bit samples takes up to 18 characters a pixel, a
// PNG less; beside that room for a header and comments or chunks, and never
// more than a reader should hold at once.
size_t bytes_needed(const ImageWindow& window) {
    constexpr size_t PER_PIXEL = 20, EXTRA = 64 * 1024, MOST = 32u << 20;
    return std::min(PER_PIXEL * size_t(window.width) * size_t(window.height) + EXTRA, MOST);
}

std::string window_text(const ImageWindow& window) {
    return std::to_string(window.width) + " x " + std::to_string(window.height);
}

// The file's bytes, at most limit of them; false with *error set. A file
// larger than that is refused, a regular one before any of it is read.
bool read_bytes(const std::string& path, const ImageWindow& window, std::string* bytes,
                std::string* error) {
    const size_t limit = bytes_needed(window);
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bytes->clear();
    const bool too_large =
        fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) > limit;
    char buf[65536];
    for (size_t n; !too_large && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        bytes->append(buf, n);
        if (bytes->size() > limit) break;
    }
    const int failed = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (failed) *error = std::string("cannot be read: ") + std::strerror(failed);
    if (too_large || bytes->size() > limit)
        *error = "too large: more than the " + std::to_string(limit) +
                 " bytes an image of at most " + window_text(window) + " pixels needs";
    return error->empty();
}

bool looks_like_png(std::string_view bytes) {
    return bytes.size() >= 8 &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

// One PNG read from memory with libpng, whose errors jump back to the
// guard that set it up; all its state lives here, outside that frame.
struct PngRead {
    std::string_view bytes;
    size_t at = 0;
    std::string message;
    std::vector<uint8_t> row;
    std::vector<png_bytep> rows;
};

void read_from_memory(png_structp png, png_bytep out, size_t n) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    if (r->bytes.size() - r->at < n) png_error(png, "the file ends inside the image");
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
}

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    static_cast<PngRead*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Grey and alpha, 8 bits each, whatever the file holds.
void grey_and_alpha(png_structp png, png_infop info) {
    const png_byte colour = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour & PNG_COLOR_MASK_COLOR) png_set_rgb_to_gray(png, PNG_ERROR_ACTION_NONE, -1, -1);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

void keep_row(const uint8_t* ga, int y, Bitmap* dots) {
    for (int x = 0; x < dots->width; ++x) dots->set(x, y, ga[2 * x] < 128 && ga[2 * x + 1] >= 128);
}

// The window's rows, row by row; an interlaced image, whose rows come in
// passes, only when it fits the window whole.
bool decode_png(png_structp png, png_infop info, PngRead& r, const ImageWindow& window,
                Bitmap* dots, ImageSize* size, std::string* error) {
    png_set_read_fn(png, &r, read_from_memory);
    png_read_info(png, info);
    size->width = static_cast<int>(std::min<png_uint_32>(png_get_image_width(png, info), 1u << 30));
    size->height =
        static_cast<int>(std::min<png_uint_32>(png_get_image_height(png, info), 1u << 30));
    if (size->width > IMAGE_SIDE_MAX || size->height > IMAGE_SIDE_MAX) {
        *error = "too large: " + std::to_string(size->width) + " x " +
                 std::to_string(size->height) + " pixels";
        return false;
    }
    const bool fits = size->width <= window.width && size->height <= window.height;
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE && !fits) {
        *error = "an interlaced image of " + std::to_string(size->width) + " x " +
                 std::to_string(size->height) + " pixels, more than the " + window_text(window) +
                 " it is cut to";
        return false;
    }
    grey_and_alpha(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t row_bytes = png_get_rowbytes(png, info);
    if (row_bytes != size_t(size->width) * 2) png_error(png, "an unexpected pixel format");
    *dots = Bitmap(std::min(size->width, window.width), std::min(size->height, window.height));
    if (passes == 1) {
        r.row.assign(row_bytes, 0);
        for (int y = 0; y < dots->height; ++y) {
            png_read_row(png, r.row.data(), nullptr);
            keep_row(r.row.data(), y, dots);
        }
        return true;
    }
    r.row.assign(row_bytes * size->height, 0);
    for (int y = 0; y < size->height; ++y) r.rows.push_back(r.row.data() + y * row_bytes);
    png_read_image(png, r.rows.data());
    for (int y = 0; y < dots->height; ++y) keep_row(r.rows[size_t(y)], y, dots);
    return true;
}

bool read_png(std::string_view bytes, const ImageWindow& window, Bitmap* dots, ImageSize* size,
              std::string* error) {
    PngRead r;
    r.bytes = bytes;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = "out of memory";
        return false;
    }
    // Nothing the error path reads is set after setjmp, so no local is
    // left unknown by the jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        *error = "a damaged PNG image (" + r.message + ")";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const bool ok = decode_png(png, info, r, window, dots, size, error);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// Pixel row py of the picture as stored: white, with each dot scale_x
// pixels of black.
void picture_row(const Bitmap& dots, const PngLayout& layout, int py, unsigned char* row) {
    const size_t width = static_cast<size_t>(dots.width) * layout.scale_x;
    std::memset(row, 0xFF, (width + 7) / 8);
    const uint8_t* dot = &dots.dots[size_t(py / layout.scale_y) * dots.width];
    for (int x = 0; x < dots.width; ++x) {
        if (!dot[x]) continue;
        for (size_t px = size_t(x) * layout.scale_x; px < size_t(x + 1) * layout.scale_x; ++px)
            row[px / 8] &= static_cast<uint8_t>(~(0x80 >> (px % 8)));
    }
}

}  // namespace

bool read_image(const std::string& path, Bitmap* dots, std::string* error,
                const ImageWindow& window, ImageSize* size) {
    error->clear();
    ImageSize whole;
    if (!size) size = &whole;
    std::string bytes;
    if (!read_bytes(path, window, &bytes, error)) return false;
    if (looks_like_png(bytes)) return read_png(bytes, window, dots, size, error);
    if (looks_like_netpbm(bytes))
        return read_netpbm(bytes, IMAGE_SIDE_MAX, window.width, window.height, dots, &size->width,
                           &size->height, error);
    *error = "not a PBM, PGM, PPM or PNG image";
    return false;
}

Bitmap dots_of_blocks(const Bitmap& pixels, int scale_x, int scale_y) {
    // Rounded up, so 10 pixels at scale 4 give 3 dots. The loops do not clip the last block, so
    // Bitmap::get must accept coordinates past the right and bottom edges.
    Bitmap dots((pixels.width + scale_x - 1) / scale_x, (pixels.height + scale_y - 1) / scale_y);
    for (int y = 0; y < dots.height; ++y)
        for (int x = 0; x < dots.width; ++x) {
            int set = 0;
            for (int py = y * scale_y; py < (y + 1) * scale_y; ++py)
                for (int px = x * scale_x; px < (x + 1) * scale_x; ++px) set += pixels.get(px, py);
            // A 3 x 3 block needs 5 set pixels: 2 * 5 = 10 reaches 9, 2 * 4 = 8 does not.
            dots.set(x, y, 2 * set >= scale_x * scale_y);
        }
    return dots;
}

bool write_png(SafeReplace& file, const Bitmap& dots, const PngLayout& layout) {
    if (dots.width < 1 || dots.height < 1) {
        errno = EINVAL;
        return false;
    }
    vexalo::render::PngFormat format;
    format.width = dots.width * layout.scale_x;
    format.height = dots.height * layout.scale_y;
    format.pixels_per_metre_x = layout.pixels_per_metre_x;
    format.pixels_per_metre_y = layout.pixels_per_metre_y;
    std::string error;
    return vexalo::render::write_png_image(
        file.fd(), format, [&](int y, unsigned char* row) { picture_row(dots, layout, y, row); },
        &error);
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
