/*
 * Starts this same program again with the given arguments, gathers what it writes through two
 * pipes, and kills it when the deadline passes. runChild() forks, and execChild() wires the pipes
 * to descriptors 1, 2 and 3 before it replaces the child's image. The parent then reads until both
 * pipes reach their end or time runs out, and finally collects the exit status.
 */
#include "patchvalidate/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// Enough output to show why a child died.
constexpr std::size_t keptOutput = 16 * 1024;

// Cuts only once the text exceeds 32768 bytes, so that not each read has to shift it: 33000 bytes
// become the last 16384. Up to 32768 bytes can therefore remain in the result.
void keepTail(std::string& text)
{
    if (text.size() > 2 * keptOutput)
        text.erase(0, text.size() - keptOutput);
}

[[noreturn]] void execChild(const std::vector<std::string>& arguments, int output[2], int report[2])
{
    setpgid(0, 0);
    // Output goes to 1 and 2 first, because its pipe may itself occupy descriptor 3, which the
    // report then takes over.
    dup2(output[1], 1);
    dup2(output[1], 2);
    dup2(report[1], 3);
    for (int fd : {output[0], output[1], report[0], report[1]}) {
        if (fd > 3)
            close(fd);
    }
    // Without glibc's per-thread cache, the heap in use is exactly the blocks in use.
    setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
}

} // namespace

ChildOutcome runChild(const std::vector<std::string>& arguments, int timeoutMs)
{
    ChildOutcome outcome;
    const auto start = std::chrono::steady_clock::now();
    int output[2];
    int report[2];
    if (pipe(output) != 0 || pipe(report) != 0) {
        outcome.end = ChildOutcome::End::Exited;
        outcome.status = 127;
        outcome.output = "no pipe for the child";
        return outcome;
    }
    const pid_t child = fork();
    if (child == 0)
        execChild(arguments, output, report);
    // While the parent held a write end open, that pipe would never reach its end and the loop
    // would run to the deadline.
    close(output[1]);
    close(report[1]);

    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{output[0], POLLIN, 0}, {report[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.output, &outcome.report};
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        // An interrupted poll() starts over with the time left computed afresh.
        if (poll(fds, 2, int(left)) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, std::size_t(n));
                if (i == 0)
                    keepTail(outcome.output);
            } else {
                close(fds[i].fd);
                // poll() ignores negative descriptors, so -1 retires this pipe while the other is
                // still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // The negative id names the process group made by setpgid(), so processes the child started in
    // it die too.
    if (timedOut)
        kill(-child, SIGKILL);
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0)
            close(fd.fd);
    }
    int status = 0;
    waitpid(child, &status, 0);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (timedOut) {
        outcome.end = ChildOutcome::End::TimedOut;
    } else if (WIFSIGNALED(status)) {
        outcome.end = ChildOutcome::End::Signalled;
        outcome.status = WTERMSIG(status);
    } else {
        outcome.status = WEXITSTATUS(status);
    }
    keepTail(outcome.output);
    return outcome;
}

std::string signalName(int signal)
{
    const char* description = strsignal(signal);
    return "signal " + std::to_string(signal) +
           (description ? std::string(" (") + description + ")" : "");
}
