#pragma once
// A writer killed half-way, as a crash or a power cut would stop it: Write runs in a forked child whose files may
// not grow past Limit bytes, so the first write beyond it ends the child at once (SIGXFSZ). The parent then looks
// at what is left on disk. True when the child was killed that way.

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

inline bool KilledWhileWriting(long Limit, const std::function<void()> &Write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{rlim_t(Limit), rlim_t(Limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Write();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

} // namespace TestSupport
