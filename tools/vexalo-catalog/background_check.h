// The library's check, run on a thread of its own while the catalogue
// prints, so that reading the library a second time costs the catalogue no
// time; its problems are had once the catalogue has ended.
#pragma once

#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "library/check.h"

class BackgroundCheck {
  public:
    // Starts the check of the library whose two files are at these host
    // paths; when no thread can be started, checks it here and now.
    BackgroundCheck(const library_family& family, std::string names_path,
                    std::string pictures_path);
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;
    ~BackgroundCheck();

    // The problems, in the order check_library_files gives them, once the
    // check has ended (waiting for it).
    const std::vector<library_problem>& problems();

  private:
    void run();

    const library_family& family_;
    const std::string names_path_, pictures_path_;
    std::vector<library_problem> problems_;
    std::exception_ptr failure_;
    std::thread thread_;
};
