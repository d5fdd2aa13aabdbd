// The gallery: a static web site over a collection, opened straight from the
// disk or from any web host. index.html lists every library by the place it
// came from; lib/SLUG/ holds a library's page, its pictures as export writes
// them and its catalogue as a PDF; search.js holds every picture's name for
// the search, loaded as a script because a page opened from the disk may not
// fetch a file. Nothing is written twice: the pages hold what browsing
// without the script needs, and the script makes the rest from search.js.
#pragma once

#include <string>
#include <vector>

// A picture as the pages show it: number, name (UTF-8), its PNG's file name
// and the size it is shown at in CSS pixels.
struct gallery_picture {
    long number = 0;
    std::string name;
    std::string file;
    int width = 0, height = 0;
};

// A library as the collection page lists it; every path is the one the
// site shows, relative to the folder or archive the user named.
struct gallery_library {
    std::string scanned;  // the path the scan gave (never shown)
    std::string shown;    // its path as the site shows it
    std::string place;    // the folder, archive or disc image it lies in
    std::string place_kind;
    std::string family;  // the family word, "-" for a names file alone
    long pictures = 0;
    std::vector<std::string> problems;  // as check says them
    std::string slug;                   // its folder under lib/ ("" when it has no page)
    std::string strip;                  // its first pictures as the collection page shows them
};

// The size most of the pictures share, which the pages and search.js give
// once; {0, 0} for none.
struct picture_size {
    int width = 0, height = 0;
};
picture_size common_size(const std::vector<gallery_picture>& pictures);

// The size in CSS pixels of a picture of these dots: 1.6 px a dot across
// and 8/3 down keep the 120 x 72 dots an inch of the built-in Epson FX.
int css_width(int dots_across);
int css_height(int dots_down);

// Text and attribute values made safe for HTML.
std::string html_text(const std::string& text);
// "1 library", "2 libraries".
std::string plural(long n, const char* one, const char* many);

// The pages, each a whole HTML document.
std::string library_page(const gallery_library& library,
                         const std::vector<gallery_picture>& pictures);
std::string collection_page(const std::vector<gallery_library>& libraries,
                            const std::vector<std::string>& unread);

// The HTML of a library's first pictures on the collection page, one line;
// "" for a library without pictures.
std::string picture_strip(const std::string& slug, const std::vector<gallery_picture>& pictures);

// A library's part of search.js, one line: [slug, shown path, width,
// height, pictures], each picture its name alone when it has the common
// size and the file name searched_file_name gives, else [name, width,
// height] or [name, width, height, file].
std::string search_part(const gallery_library& library,
                        const std::vector<gallery_picture>& pictures);
// search.js from the parts of the libraries with pages, in order, a line
// each.
std::string search_script(const std::vector<std::string>& parts);

// The folder name of the library whose strip (in index.html) or part (in
// search.js) the line is, with the part itself; "" for any other line.
std::string strip_slug(const std::string& line);
std::string search_part_slug(const std::string& line, std::string* part);

// The file name the script makes of a picture's number and name: the
// number as wide as the count's (at least 3 digits), then the runs of
// ASCII letters, digits, '-' and '_' of the name joined by '_'.
std::string searched_file_name(size_t number, size_t count, const std::string& name);

// The style sheet and the script every page shares.
extern const char* const GALLERY_CSS;
extern const char* const GALLERY_JS;
