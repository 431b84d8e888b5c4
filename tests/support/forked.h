// Runs a piece of a test in a child process, for loads that replace the
// process-wide catalogue: the parent's globals stay as they were.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// Returns what body returned in the child, or a line saying how it failed.
inline std::string runInChild(const std::function<std::string()> &body)
{
    int fd[2];
    if (pipe(fd) != 0) {
        return "pipe failed";
    }
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        std::string r = body();
        size_t off = 0;
        while (off < r.size()) {
            ssize_t n = write(fd[1], r.data() + off, r.size() - off);
            if (n <= 0) {
                _exit(4);
            }
            off += (size_t)n;
        }
        fflush(stdout);
        _exit(0);
    }
    close(fd[1]);
    std::string result;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd[0], buf, sizeof buf)) > 0) {
        result.append(buf, (size_t)n);
    }
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child failed with status " + std::to_string(status) + ": " + result;
    }
    return result;
}
