// The gallery's HTML: every page readable without JavaScript; the script
// adds the search box, the results and the sorting. A page has a picture
// in every line, so each line holds only what browsing needs: the link,
// the image with its name as alt text, and the caption. File names hold
// only letters, digits, '-', '_' and '.', and go unquoted.
#include <algorithm>
#include <map>
#include <string>

#include "library/picture_names.h"
#include "tools/vexalo-lib/gallery_site.h"
#include "tools/vexalo-lib/path_text.h"
#include "tools/vexalo-lib/picture_files.h"

namespace {

// Pictures loaded at once on a library's page; those after them (and every
// strip of the collection page) load as they come into view, so that a page
// of thousands paints at once.
constexpr size_t EAGER_PICTURES = 120;

// How a strip's line starts, before its library's folder name.
const std::string STRIP_START = "<p class=strip data-lib=";

// The text of line after start, up to the stop character; "" when the line
// does not start so or has no stop.
std::string between(const std::string& line, const std::string& start, char stop) {
    if (line.compare(0, start.size(), start) != 0) return "";
    const size_t end = line.find(stop, start.size());
    return end == std::string::npos ? "" : line.substr(start.size(), end - start.size());
}

std::string head(const std::string& title, const std::string& root) {
    return "<!DOCTYPE html>\n<html lang=en>\n<meta charset=utf-8>\n"
           "<meta name=viewport content=\"width=device-width, initial-scale=1\">\n<title>" +
           html_text(title) + "</title>\n<link rel=stylesheet href=\"" + root +
           "gallery.css\">\n<body data-root=\"" + root + "\">\n";
}

// The banner; the script adds the search box to it. Without the script the
// page says that searching needs it.
std::string banner(const std::string& root) {
    return "<header class=banner><a class=home href=\"" + root +
           "index.html\">Clip-art gallery</a>\n"
           "<noscript><p class=needs-script>Searching needs JavaScript; every "
           "library can be browsed without it.</p></noscript></header>\n";
}

std::string tail(const std::string& root) {
    return "<script src=\"" + root + "search.js\" defer></script>\n<script src=\"" + root +
           "gallery.js\" defer></script>\n";
}

// The size as the style sheet takes it: --w and --h in CSS pixels.
std::string size_style(int width, int height) {
    return "--w:" + std::to_string(width) + ";--h:" + std::to_string(height);
}

// An image; one of a size other than the common one says its own.
std::string picture_image(const gallery_picture& picture, const std::string& folder,
                          picture_size common, bool lazy) {
    std::string text =
        std::string("<img ") + (lazy ? "loading=lazy " : "") + "src=" + folder + picture.file;
    if (picture.width != common.width || picture.height != common.height)
        text += " style=" + size_style(picture.width, picture.height);
    return text + " alt=\"" + html_text(picture.name) + "\">";
}

std::string problem_list(const std::vector<std::string>& problems) {
    if (problems.empty()) return "";
    std::string text = "<ul class=problems>\n";
    for (const std::string& line : problems) text += "<li>" + html_text(line) + "</li>\n";
    return text + "</ul>\n";
}

std::string library_card(const gallery_library& library) {
    std::string text = "<li class=library data-name=\"" + html_text(library.shown) +
                       "\" data-count=" + std::to_string(library.pictures) + ">\n<h3>";
    if (library.slug.empty())
        text += html_text(library.shown);
    else
        text += "<a href=lib/" + library.slug + "/index.html>" + html_text(library.shown) + "</a>";
    text += "</h3>\n<p class=meta>" + html_text(library.family) + " \u00b7 " +
            plural(library.pictures, "picture", "pictures") + "</p>\n";
    return text + library.strip + problem_list(library.problems) + "</li>\n";
}

}  // namespace

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

picture_size common_size(const std::vector<gallery_picture>& pictures) {
    std::map<std::pair<int, int>, size_t> counts;
    picture_size best;
    size_t most = 0;
    for (const gallery_picture& picture : pictures) {
        const size_t n = ++counts[{picture.width, picture.height}];
        if (n > most) {
            most = n;
            best = {picture.width, picture.height};
        }
    }
    return best;
}

std::string picture_strip(const std::string& slug, const std::vector<gallery_picture>& pictures) {
    constexpr size_t SHOWN = 8;
    if (pictures.empty()) return "";
    const std::vector<gallery_picture> first(pictures.begin(),
                                             pictures.begin() + std::min(SHOWN, pictures.size()));
    const picture_size common = common_size(first);
    std::string text =
        STRIP_START + slug + " style=" + size_style(common.width, common.height) + ">";
    for (const gallery_picture& picture : first)
        text += picture_image(picture, "lib/" + slug + "/", common, true);
    return text + "</p>\n";
}

int css_width(int dots_across) {
    return (dots_across * 8 + 2) / 5;
}

int css_height(int dots_down) {
    return (dots_down * 8 + 1) / 3;
}

std::string html_text(const std::string& text) {
    std::string out;
    for (const char c : printable_path(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string library_page(const gallery_library& library,
                         const std::vector<gallery_picture>& pictures) {
    const std::string root = "../../";
    const picture_size common = common_size(pictures);
    std::string text =
        head(library.shown, root) + banner(root) + "<main>\n<h1>" + html_text(library.shown) +
        "</h1>\n<p class=meta>" + html_text(library.family) + " \u00b7 " +
        plural(library.pictures, "picture", "pictures") + " \u00b7 in " + html_text(library.place) +
        " \u00b7 <a href=catalogue.pdf>the catalogue as a PDF</a></p>\n" +
        problem_list(library.problems) +
        "<ol class=pictures style=" + size_style(common.width, common.height) + ">\n";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const gallery_picture& picture = pictures[i];
        text += "<li><a href=" + picture.file + ">" +
                picture_image(picture, "", common, i >= EAGER_PICTURES) + "</a>" +
                std::to_string(picture.number) + " " + html_text(picture.name) + "\n";
    }
    return text + "</ol>\n</main>\n" + tail(root);
}

std::string collection_page(const std::vector<gallery_library>& libraries,
                            const std::vector<std::string>& unread) {
    long pictures = 0;
    for (const gallery_library& library : libraries) pictures += library.pictures;
    std::string text = head("Clip-art gallery", "") + banner("") + "<main>\n<h1>" +
                       plural(static_cast<long>(libraries.size()), "library", "libraries") + ", " +
                       plural(pictures, "picture", "pictures") + "</h1>\n";
    // The libraries come sorted by path, so those of one place follow each other.
    for (size_t i = 0; i < libraries.size(); ++i) {
        const gallery_library& library = libraries[i];
        if (i == 0 || libraries[i - 1].place != library.place)
            text += std::string(i ? "</ul>\n</section>\n" : "") +
                    "<section class=place data-place=\"" + html_text(library.place) + "\">\n<h2>" +
                    html_text(library.place) + " <span class=kind>(" + library.place_kind +
                    ")</span></h2>\n<ul class=libraries>\n";
        text += library_card(library);
    }
    if (!libraries.empty()) text += "</ul>\n</section>\n";
    if (!unread.empty()) {
        text += "<section class=unread>\n<h2>Could not be read</h2>\n";
        text += problem_list(unread) + "</section>\n";
    }
    return text + "</main>\n" + tail("");
}

std::string searched_file_name(size_t number, size_t count, const std::string& name) {
    return numbered_file_name(number, count, file_safe_text(name));
}

std::string search_part(const gallery_library& library,
                        const std::vector<gallery_picture>& pictures) {
    const picture_size common = common_size(pictures);
    std::string text = "[" + json_string(library.slug) + "," + json_string(library.shown) + "," +
                       std::to_string(common.width) + "," + std::to_string(common.height) + ",[";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const gallery_picture& p = pictures[i];
        const bool sized = p.width == common.width && p.height == common.height;
        const bool named = p.file == searched_file_name(i + 1, pictures.size(), p.name);
        if (i) text += ",";
        if (sized && named) {
            text += json_string(p.name);
            continue;
        }
        text += "[" + json_string(p.name) + "," + std::to_string(p.width) + "," +
                std::to_string(p.height) + (named ? "" : "," + json_string(p.file)) + "]";
    }
    return text + "]]";
}

std::string strip_slug(const std::string& line) {
    return between(line, STRIP_START, ' ');
}

std::string search_part_slug(const std::string& line, std::string* part) {
    // Folder names hold neither quotes nor backslashes.
    const std::string slug = between(line, "[\"", '"');
    if (slug.empty() || line.back() != ',') return "";
    *part = line.substr(0, line.size() - 1);
    return slug;
}

std::string search_script(const std::vector<std::string>& parts) {
    // A library a line, each line ending in a comma (a last one is allowed),
    // so that a later run can take a kept library's line back as it is.
    std::string text = "window.VEXALO_GALLERY=[\n";
    for (const std::string& part : parts) text += part + ",\n";
    return text + "];\n";
}
