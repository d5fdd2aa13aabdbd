// Standard input, output and error at start-up. A program started with one
// of them closed would hand its number to the next file it opens: output
// meant for the terminal would land in that file. Every program of the
// project calls ensure_standard_descriptors() first thing in main.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Which of descriptors 0, 1 and 2 were closed when the program started.
struct StandardDescriptors {
    bool closed[3] = {false, false, false};
    bool output_closed() const { return closed[STDOUT_FILENO]; }
};

// Opens each closed one of descriptors 0, 1 and 2 on /dev/null (standard
// input for reading, the others for writing), so that no file opened later
// takes their numbers. A program that cannot do so does not run on.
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
