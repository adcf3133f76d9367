#include "FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int runWithFileSizeLimit(long limitBytes, const std::function<int()> &body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        int result = 255;
        if (setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            try {
                result = body();
            } catch (...) {
                result = 254;
            }
        }
        // Straight out: the parent's test framework and objects are not the
        // child's to tear down.
        _exit(result & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
