// A program started with descriptor 0, 1 or 2 closed would give that number
// to its next file, and terminal output would land in it: every main()
// calls ensure_standard_descriptors() first.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Which of descriptors 0, 1 and 2 were closed when the program started.
struct StandardDescriptors {
    bool closed[3] = {false, false, false};
    bool output_closed() const { return closed[STDOUT_FILENO]; }
};

// Opens each closed one on /dev/null; a program that cannot, exits.
inline StandardDescriptors ensure_standard_descriptors() {
    StandardDescriptors found;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        found.closed[fd] = true;
        // The lower ones are open, so open() gives the lowest free number: fd.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) _exit(127);
    }
    return found;
}
