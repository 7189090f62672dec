/*
 * Finds this process's direct children by scanning /proc for entries whose parent is this pid, and
 * kills and reaps them in waves. The death of a child hands its own children to the nearest
 * subreaper, so once adoptOrphans has run here, the next scan shows them as direct children and a
 * later wave ends them. The same scan serves the lists of living and of ended children.
 */
#include "patchvalidate/ProcessTree.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A fork bomb outruns any sweep; past this many waves the rest is left to the kernel.
constexpr int maximumWaves = 1000;

struct ChildEntry {
    pid_t pid;
    bool zombie;
};

std::vector<ChildEntry> children()
{
    std::vector<ChildEntry> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        // An entry counts as a pid only when its whole name is a positive number: "self" gives 0,
        // and "12x" leaves end on the x.
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* file = std::fopen(path, "r");
        if (!file)
            continue;
        char line[512];
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            found.push_back({pid_t(pid), state == 'Z' || state == 'X'});
    }
    closedir(proc);
    return found;
}

std::vector<pid_t> childrenWhere(bool zombie)
{
    std::vector<pid_t> chosen;
    for (const ChildEntry& child : children()) {
        if (child.zombie == zombie)
            chosen.push_back(child.pid);
    }
    return chosen;
}

} // namespace

void adoptOrphans()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<pid_t> livingChildren()
{
    return childrenWhere(false);
}

std::vector<pid_t> unreapedChildren()
{
    return childrenWhere(true);
}

void endProcessTree(pid_t child)
{
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    // Reaped before the sweep, so that its orphans have already changed parent when the first scan
    // looks for them.
    waitpid(child, nullptr, 0);
    endAllChildren();
}

int endAllChildren()
{
    int living = -1;
    for (int wave = 0; wave < maximumWaves; ++wave) {
        const std::vector<ChildEntry> found = children();
        // Counted on the first scan alone, without zombies: three children of which one is a
        // zombie give 2, whatever later waves find.
        if (living < 0) {
            living = 0;
            for (const ChildEntry& child : found)
                living += child.zombie ? 0 : 1;
        }
        if (found.empty())
            break;
        for (const ChildEntry& child : found) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
    }
    return living;
}
