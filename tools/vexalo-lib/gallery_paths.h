// The paths a gallery shows: each one from the folder, archive or library
// the user named, by that one's own name, so that no path of the machine
// the site was built on gets into it.
#pragma once

#include <string>
#include <vector>

class ShownPaths {
  public:
    explicit ShownPaths(const std::vector<std::string>& operands);
    // The path as the site shows it.
    std::string shown(const std::string& path) const;

  private:
    struct root {
        std::string given, name;
    };
    std::vector<root> roots_;
};

// The folder of a shown path, or the path itself when it has none.
std::string shown_folder(const std::string& shown);

// A name for a folder of the site made from a shown path: letters, digits,
// '-' and '_', lower case.
std::string slug_of(const std::string& shown);

// "disc image" for a file named as one, else "archive".
const char* archive_kind(const std::string& path);

// The deepest folder that holds every one of the paths ("." when they share
// none).
std::string common_folder(const std::vector<std::string>& paths);
