// The gallery's HTML: every page readable without JavaScript; the script
// adds the search and the sorting.
#include <string>

#include "tools/vexalo-lib/gallery_site.h"
#include "tools/vexalo-lib/path_text.h"

namespace {

std::string head(const std::string& title, const std::string& root) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"light dark\">\n<title>" +
           html_text(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + root +
           "gallery.css\">\n</head>\n<body data-root=\"" + root + "\">\n";
}

// The banner with the search box, shown once the script runs; without it
// the page says that searching needs it.
std::string banner(const std::string& root) {
    return "<header class=\"banner\">\n<a class=\"home\" href=\"" + root +
           "index.html\">Clip-art gallery</a>\n"
           "<form class=\"search\" role=\"search\" hidden>\n"
           "<label for=\"q\">Search every picture</label>\n"
           "<input id=\"q\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\" "
           "placeholder=\"heart, red balloon\u2026\">\n</form>\n"
           "<noscript><p class=\"needs-script\">Searching needs JavaScript; every "
           "library can be browsed without it.</p></noscript>\n</header>\n"
           "<section id=\"results\" aria-live=\"polite\" hidden></section>\n";
}

std::string tail(const std::string& root) {
    return "<script src=\"" + root + "search.js\" defer></script>\n<script src=\"" + root +
           "gallery.js\" defer></script>\n</body>\n</html>\n";
}

std::string picture_image(const gallery_picture& picture, const std::string& folder) {
    // Loaded as they come into view: a page of a thousand pictures paints at once.
    return "<img loading=\"lazy\" src=\"" + folder + picture.file + "\" alt=\"" +
           html_text(picture.name) + "\" width=\"" + std::to_string(picture.width) +
           "\" height=\"" + std::to_string(picture.height) + "\">";
}

std::string problem_list(const std::vector<std::string>& problems) {
    if (problems.empty()) return "";
    std::string text = "<ul class=\"problems\">\n";
    for (const std::string& line : problems) text += "<li>" + html_text(line) + "</li>\n";
    return text + "</ul>\n";
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string library_card(const gallery_library& library) {
    std::string text = "<li class=\"library\" data-name=\"" + html_text(library.shown) +
                       "\" data-count=\"" + std::to_string(library.pictures) + "\">\n<h3>";
    const std::string folder = "lib/" + library.slug + "/";
    if (library.slug.empty())
        text += html_text(library.shown);
    else
        text += "<a href=\"" + folder + "index.html\">" + html_text(library.shown) + "</a>";
    text += "</h3>\n<p class=\"meta\">" + html_text(library.family) + " \u00b7 " +
            plural(library.pictures, "picture", "pictures") + "</p>\n";
    return text + library.strip + problem_list(library.problems) + "</li>\n";
}

}  // namespace

std::string picture_strip(const std::string& slug, const std::vector<gallery_picture>& pictures) {
    constexpr size_t SHOWN = 8;
    if (pictures.empty()) return "";
    std::string text = "<p class=\"strip\">";
    for (size_t i = 0; i < pictures.size() && i < SHOWN; ++i)
        text += picture_image(pictures[i], "lib/" + slug + "/");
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
    std::string text =
        head(library.shown, root) + banner(root) + "<main>\n<h1>" + html_text(library.shown) +
        "</h1>\n<p class=\"meta\">" + html_text(library.family) + " \u00b7 " +
        plural(library.pictures, "picture", "pictures") + " \u00b7 in " + html_text(library.place) +
        " \u00b7 <a href=\"catalogue.pdf\">the catalogue as a PDF</a></p>\n" +
        problem_list(library.problems) + "<ol class=\"pictures\">\n";
    for (const gallery_picture& picture : pictures)
        text += "<li><a href=\"" + picture.file + "\">" + picture_image(picture, "") +
                "</a>\n<span class=\"caption\"><span class=\"number\">" +
                std::to_string(picture.number) + "</span> " + html_text(picture.name) +
                "</span></li>\n";
    return text + "</ol>\n</main>\n" + tail(root);
}

std::string collection_page(const std::vector<gallery_library>& libraries,
                            const std::vector<std::string>& unread) {
    long pictures = 0;
    for (const gallery_library& library : libraries) pictures += library.pictures;
    std::string text =
        head("Clip-art gallery", "") + banner("") + "<main>\n<h1>" +
        plural(static_cast<long>(libraries.size()), "library", "libraries") + ", " +
        plural(pictures, "picture", "pictures") +
        "</h1>\n<p class=\"sort\" hidden>Sort by <button type=\"button\" data-sort=\"place\" "
        "aria-pressed=\"true\">place</button> <button type=\"button\" data-sort=\"name\" "
        "aria-pressed=\"false\">name</button> <button type=\"button\" data-sort=\"count\" "
        "aria-pressed=\"false\">count</button></p>\n";
    // The libraries come sorted by path, so those of one place follow each other.
    for (size_t i = 0; i < libraries.size(); ++i) {
        const gallery_library& library = libraries[i];
        if (i == 0 || libraries[i - 1].place != library.place)
            text += std::string(i ? "</ul>\n</section>\n" : "") +
                    "<section class=\"place\" data-place=\"" + html_text(library.place) +
                    "\">\n<h2>" + html_text(library.place) + " <span class=\"kind\">(" +
                    library.place_kind + ")</span></h2>\n<ul class=\"libraries\">\n";
        text += library_card(library);
    }
    if (!libraries.empty()) text += "</ul>\n</section>\n";
    if (!unread.empty()) {
        text += "<section class=\"unread\">\n<h2>Could not be read</h2>\n";
        text += problem_list(unread) + "</section>\n";
    }
    return text + "</main>\n" + tail("");
}

std::string search_part(const std::vector<gallery_picture>& pictures) {
    std::string text = "[";
    for (size_t i = 0; i < pictures.size(); ++i)
        text += std::string(i ? ",\n" : "") + "[" + json_string(pictures[i].name) + "," +
                json_string(pictures[i].file) + "," + std::to_string(pictures[i].width) + "," +
                std::to_string(pictures[i].height) + "]";
    return text + "]";
}

std::string search_script(const std::vector<const gallery_library*>& libraries,
                          const std::vector<std::string>& parts) {
    std::string text = "window.VEXALO_GALLERY=[\n";
    for (size_t i = 0; i < libraries.size(); ++i)
        text += std::string(i ? ",\n" : "") + "[" + json_string(libraries[i]->slug) + "," +
                json_string(libraries[i]->shown) + "," + parts[i] + "]";
    return text + "];\n";
}
