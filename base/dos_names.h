// DOS file names on a Linux file system. The program names its files as DOS
// did: a directory text ("", "ART\", "\ART\", "D:\ART\") with a file name
// appended, in any case. Each component is found on the host without regard
// to case: an exact match wins, else the first match in name order.
//
// Drive X: is the host directory in $VEXALO_DRIVE_X when that is set, else
// "/". A rooted text without a drive ("\ART\") is on drive C:. A drive with a
// relative text ("D:ART\") starts at the drive's root, as there is no current
// directory per drive here. "/" is accepted as a separator beside "\".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The host path of an existing file (not a directory) named by a DOS path,
// that is a directory text with the file name appended ("C:\PS\ANIMALS.DAT").
// Nothing when a component is missing.
std::optional<std::string> dos_resolve(std::string_view dos_path);

// The host path of an existing directory named by a directory text; "" (the
// current directory) gives ".".
std::optional<std::string> dos_resolve_dir(std::string_view dir_text);

// The host path under which a file of that DOS path is created: an existing
// file of that name in any case is the one replaced, else the name is
// upper-cased. Nothing when the directory does not exist or the name is empty.
std::optional<std::string> dos_create_path(std::string_view dos_path);

// The directory search of a pattern such as "C:\PS\*.DAT": the names of the
// ordinary files (no directories, no dot files) that fit 8.3 and match the
// pattern's name part ('*' and '?' as wildcards, without regard to case),
// upper-cased, each once, in name order. Empty when the directory is missing.
std::vector<std::string> dos_find_files(std::string_view pattern);

// The single-file search: does the DOS path name an ordinary file?
bool dos_file_exists(std::string_view dos_path);

// True when name is an 8.3 DOS name: 1 to 8 characters, optionally a dot and
// 1 to 3 more, of the characters DOS allows in a name (compared upper-cased).
bool fits_8_3(std::string_view name);

// Where a read-only data file (VEXALO.HLP, VEXALO.CFP) is: the current
// directory first, then the data directories in their order
// (base/data_directories.h). Nothing when none holds it.
std::optional<std::string> data_file_path(std::string_view dos_name);
