#include "FileSizeLimit.h"

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// body in a forked child once setUp succeeded there (255 when it did not).
int runInChild(const std::function<bool()> &setUp, const std::function<int()> &body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        int result = 255;
        if (setUp()) {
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

} // namespace

int runWithFileSizeLimit(long limitBytes, const std::function<int()> &body)
{
    return runInChild(
        [limitBytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        body);
}

int runWithoutPrivileges(const std::function<int()> &body)
{
    return runInChild(
        [] {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
            return ::syscall(SYS_capset, &header, none) == 0;
        },
        body);
}
