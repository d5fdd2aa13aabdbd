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
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0)
        ok = decode_png(png, info, r, window, dots, size, error);
    else
        *error = "a damaged PNG image (" + r.message + ")";
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// libpng's output, gathered so that the file gets it in one write.
struct PngOut {
    std::string bytes;
};

void write_to_memory(png_structp png, png_bytep data, size_t n) {
    static_cast<PngOut*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<char*>(data), n);
}

void flush_nothing(png_structp) {}

// The image's rows, packed 8 pixels a byte, 1 for a dot: each dot row
// packed once and repeated for the pixel rows it spans.
std::vector<uint8_t> packed_rows(const Bitmap& dots, const PngLayout& layout, size_t* row_bytes) {
    const size_t width = static_cast<size_t>(dots.width) * layout.scale_x;
    *row_bytes = (width + 7) / 8;
    std::vector<uint8_t> rows(*row_bytes * dots.height * layout.scale_y, 0);
    for (int y = 0; y < dots.height; ++y) {
        uint8_t* first = &rows[size_t(y) * layout.scale_y * *row_bytes];
        for (int x = 0; x < dots.width; ++x) {
            if (!dots.dots[size_t(y) * dots.width + x]) continue;
            for (size_t px = size_t(x) * layout.scale_x; px < size_t(x + 1) * layout.scale_x; ++px)
                first[px / 8] |= static_cast<uint8_t>(0x80 >> (px % 8));
        }
        for (int copy = 1; copy < layout.scale_y; ++copy)
            std::memcpy(first + copy * *row_bytes, first, *row_bytes);
    }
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
    png_set_write_fn(png, &out, write_to_memory, flush_nothing);
    // A picture is a few KB: a small window and hash (the level is the default).
    png_set_compression_mem_level(png, 2);
    png_set_compression_window_bits(png, 13);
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
    return true;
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
    PngOut out;
    if (!encode_png(out, dots, layout)) {
        errno = ENOMEM;
        return false;
    }
    return file.write(out.bytes.data(), out.bytes.size());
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
