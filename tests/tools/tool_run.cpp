#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

ToolResult run_tool(const std::string& tool, const std::vector<std::string>& args,
                    const std::string& dir, const std::string& stdout_path) {
    const std::string binary = std::string(VEXALO_BIN_DIR) + "/" + tool;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int err[2];
    if (pipe(err) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string out = stdout_path.empty() ? "/dev/null" : stdout_path;
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(fd, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(err[1]);
    ToolResult result;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) result.err.append(buf, n);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}
