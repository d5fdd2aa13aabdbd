// A file opened by its DOS name and read or written as raw bytes. The file is
// closed when the object goes (or by close()).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class DosFile {
  public:
    DosFile() = default;
    ~DosFile() { close(); }
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    // Opens an existing file for reading; false when it is missing or cannot
    // be opened (errno tells why).
    bool open_read(std::string_view dos_path);
    // Opens a read-only data file found by data_file_path (VEXALO.HLP, ...).
    bool open_data(std::string_view dos_name);
    // Creates or truncates the file for writing; an existing file of that
    // name in another case is the one truncated.
    bool open_write(std::string_view dos_path);
    // Reads n bytes held in memory as a file's contents, read-only (they must
    // outlast the object): what reads a file reads them the same way.
    bool open_bytes(const void* data, size_t n);
    bool is_open() const { return file_ != nullptr; }
    void close();

    // Reads up to n bytes; returns how many arrived (fewer at the end).
    size_t read(void* buffer, size_t n);
    // One byte (0 to 255), or -1 at the end of the file or on an error.
    int getc();
    // True when all n bytes were written.
    bool write(const void* data, size_t n);
    bool rewind();
    bool seek(long offset);  // from the start
    long tell();
    long size();  // -1 when unknown
    bool eof() const;
    bool error() const;

    const std::string& host_path() const { return path_; }

  private:
    bool open(const std::string& path, const char* mode);

    std::FILE* file_ = nullptr;
    std::string path_;
};
