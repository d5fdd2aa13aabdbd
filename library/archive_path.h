// Paths that lead into archives and disc images as if each were a folder:
// "SHARE.ISO/CLIPART/PM-ANIML.ZIP/ANIMALS.SDR". The part on disk is matched
// as host names are; names inside archives without regard to case, as DOS
// matches them. Nothing is unpacked to disk.
#pragma once

#include <string>
#include <vector>

#include "library/member_bytes.h"

struct archive;
struct archive_entry;

// Archives within archives, counting the outermost one, at most.
constexpr int MAX_ARCHIVE_NESTING = 8;

// The folders and file name of a member: "./A//B/" is {"A", "B"}; "." and
// empty parts are dropped, and ".." is kept as a name like any other (it
// never leads out of its archive).
std::vector<std::string> member_components(const char* pathname);

// Whether the two names are the same without regard to (ASCII) case.
bool same_name(const std::string& a, const std::string& b);

// Why the entry cannot be read, or "" when it is a regular member that can.
std::string unreadable_member(archive* from, archive_entry* entry);

// Splits a path into its part on disk and the names inside the first
// archive on it: true when some part of the path before its last name is a
// regular file (*host the file's path, *inside the names after it), with
// names on disk matched regardless of case where no exact match exists.
bool split_archive_path(const std::string& path, std::string* host,
                        std::vector<std::string>* inside);

// An archive on disk open for reading; null with *error set when it is not
// one that can be read.
archive* open_archive_file(const std::string& host, std::string* error);

// The bytes of the file the path leads to inside archives; false with
// *error set (which member, and why) when there is none or it cannot be
// read. With out null, only whether it is there and can be read.
bool read_archive_path(const std::string& path, MemberBytes* out, std::string* error);

// Whether the path leads to a member inside archives that can be read.
bool archive_path_exists(const std::string& path);
