#include "platform/std_descriptors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>

namespace {

bool is_dev_null(int fd) {
    struct stat st, null_st;
    return fstat(fd, &st) == 0 && stat("/dev/null", &null_st) == 0 && S_ISCHR(st.st_mode) &&
           st.st_rdev == null_st.st_rdev;
}

// In a child with the given descriptors closed: each comes back on /dev/null,
// open the right way, the others stay as they were, and the next file opened
// gets a number above 2. The child's exit code says what went wrong.
int child_with_closed(std::initializer_list<int> fds) {
    int ends[2];
    if (pipe(ends) != 0) return 1;
    dup2(ends[0], STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    for (int fd : fds) close(fd);
    const StandardDescriptors found = ensure_standard_descriptors();
    for (int fd = 0; fd <= 2; ++fd) {
        const bool was_closed = std::find(fds.begin(), fds.end(), fd) != fds.end();
        if (found.closed[fd] != was_closed) return 10 + fd;
        if (was_closed && !is_dev_null(fd)) return 20 + fd;
        const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
        if (was_closed && mode != (fd == 0 ? O_RDONLY : O_WRONLY)) return 30 + fd;
        if (!was_closed && is_dev_null(fd)) return 40 + fd;
    }
    const int next = open("/dev/zero", O_RDONLY);
    return next > 2 ? 0 : 50;
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNullAndNoFileGetsTheirNumbers) {
    const std::initializer_list<int> cases[] = {{0}, {1}, {2}, {0, 2}, {0, 1, 2}, {}};
    for (const auto& fds : cases) {
        EXPECT_EXIT(_exit(child_with_closed(fds)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
