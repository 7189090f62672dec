#include "patchvalidate/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include "patchvalidate/ProcessTree.h"
#include "patchvalidate/ReportChannel.h"

namespace {

// Enough output to show why a child died.
constexpr std::size_t keptOutput = 16 * 1024;
// How often the loop looks whether the child has ended while its pipes stay open (a helper of
// the module may hold them).
constexpr int exitPollMs = 20;
// A module that allocates without end meets this limit, not the machine's memory. The sanitizers
// reserve address space far beyond it, so their builds go without.
constexpr rlim_t childDataLimit = rlim_t(4) << 30;

volatile sig_atomic_t interruptSeen = 0;

void onInterrupt(int)
{
    interruptSeen = 1;
}

// Cuts only once the text exceeds 32768 bytes, so that not each read has to shift it: 33000 bytes
// become the last 16384. Up to 32768 bytes can therefore remain in the result.
void keepTail(std::string& text)
{
    if (text.size() > 2 * keptOutput)
        text.erase(0, text.size() - keptOutput);
}

// Whatever the module did to this process's signals is not the child's to inherit.
void defaultSignals()
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            sigaction(signal, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void execChild(const std::vector<std::string>& arguments, int output[2], int setup[2],
                            int report[2], int reportDescriptor)
{
    defaultSignals();
    alarm(0);
    setpgid(0, 0);
    limitMemory();
    // The drawn descriptor first: the report pipe may hold a low number, which the steps after
    // reuse.
    dup2(report[1], reportDescriptor);
    dup2(output[1], 1);
    dup2(output[1], 2);
    dup2(setup[0], 3);
    for (int fd : {output[0], output[1], setup[0], setup[1], report[0], report[1]}) {
        if (fd != 1 && fd != 2 && fd != 3 && fd != reportDescriptor)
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

// A descriptor above the ones a process opens first and below its limit, drawn anew per child.
int drawDescriptor(std::random_device& random)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const long high = std::min<long>(long(limit.rlim_cur) - 1, 1000);
    const long low = std::min(64L, high / 2);
    return int(std::uniform_int_distribution<long>(low, high)(random));
}

std::string drawToken(std::random_device& device)
{
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i)
        token += digits[device() % 16];
    return token;
}

// The lines that carry `token`, without it.
std::string tokenLines(const std::string& text, const std::string& token)
{
    const std::string prefix = token + '\t';
    std::string lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (text.compare(start, prefix.size(), prefix) == 0)
            lines += text.substr(start + prefix.size(), end - start - prefix.size()) + '\n';
        start = end + 1;
    }
    return lines;
}

// Reads what the pipe holds now, a bounded amount so that a flood does not hold up the deadline;
// false once every writer has closed it.
bool drain(int fd, std::string& sink)
{
    char buffer[4096];
    for (int i = 0; i < 64; ++i) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            sink.append(buffer, std::size_t(n));
        else if (n == 0)
            return false;
        else if (errno != EINTR)
            return true;
    }
    return true;
}

} // namespace

ChildOutcome runChild(const std::vector<std::string>& arguments, int timeoutMs)
{
    // Made anew for each child: a device kept open would be a descriptor the checks count.
    std::random_device device;
    ChildOutcome outcome;
    const auto start = std::chrono::steady_clock::now();
    int output[2];
    int setup[2];
    int report[2];
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(setup, O_CLOEXEC) != 0 ||
        pipe2(report, O_CLOEXEC) != 0) {
        outcome.end = ChildOutcome::End::Lost;
        outcome.lost = "no pipe for the child";
        return outcome;
    }
    const int reportDescriptor = drawDescriptor(device);
    const std::string token = drawToken(device);
    // A module that ignores SIGCHLD would have the child reaped before its status is read.
    signal(SIGCHLD, SIG_DFL);
    const pid_t child = fork();
    if (child == 0)
        execChild(arguments, output, setup, report, reportDescriptor);
    for (int fd : {output[1], report[1], setup[0]})
        close(fd);
    if (child < 0) {
        for (int fd : {output[0], report[0], setup[1]})
            close(fd);
        outcome.end = ChildOutcome::End::Lost;
        outcome.lost = "the child process could not be started";
        return outcome;
    }
    const std::string handOver = std::to_string(reportDescriptor) + ' ' + token + '\n';
    if (write(setup[1], handOver.data(), handOver.size()) < 0)
        outcome.output = "the report channel could not be handed over";
    close(setup[1]);
    for (int fd : {output[0], report[0]})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    std::string rawReport;
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{output[0], POLLIN, 0}, {report[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.output, &rawReport};
    int status = 0;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || interruptSeen) {
            outcome.end =
                interruptSeen ? ChildOutcome::End::Interrupted : ChildOutcome::End::TimedOut;
            endProcessTree(child);
            break;
        }
        poll(fds, 2, int(std::min<long long>(left, exitPollMs)));
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && fds[i].revents != 0 && !drain(fds[i].fd, *sinks[i]))
                fds[i].fd = -1;
        }
        keepTail(outcome.output);
        const pid_t waited = waitpid(child, &status, WNOHANG);
        if (waited == child) {
            ended = true;
        } else if (waited < 0 && errno != EINTR) {
            outcome.end = ChildOutcome::End::Lost;
            outcome.lost = std::string("waitpid failed: ") + std::strerror(errno);
            endProcessTree(child);
            break;
        }
    }
    // What the child wrote before it ended; a helper that keeps the pipes open adds no more.
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd >= 0)
            drain(fds[i].fd, *sinks[i]);
    }
    close(output[0]);
    close(report[0]);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.report = tokenLines(rawReport, token);
    if (ended) {
        if (WIFSIGNALED(status)) {
            outcome.end = ChildOutcome::End::Signalled;
            outcome.status = WTERMSIG(status);
        } else {
            outcome.end = ChildOutcome::End::Exited;
            outcome.status = WEXITSTATUS(status);
        }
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

void limitMemory()
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const rlimit limit{childDataLimit, childDataLimit};
    setrlimit(RLIMIT_DATA, &limit);
#endif
}

void stopOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool interrupted()
{
    return interruptSeen != 0;
}
