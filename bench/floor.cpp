// The least any catalogue printer must do, as a process of its own: read the
// library's files and write as many bytes as the catalogue has, in 64 KiB
// pieces, computing nothing.
// Usage: bench_floor OUTPUT-BYTES FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t PIECE = 64 * 1024;
char buffer[PIECE];

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_floor OUTPUT-BYTES FILE...\n");
        return 2;
    }
    long long out = std::atoll(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY);
        if (fd < 0) return 1;
        while (read(fd, buffer, PIECE) > 0) {
        }
        close(fd);
    }
    while (out > 0) {
        const ssize_t n =
            write(STDOUT_FILENO, buffer,
                  out < static_cast<long long>(PIECE) ? static_cast<size_t>(out) : PIECE);
        if (n <= 0) return 1;
        out -= n;
    }
    return 0;
}
