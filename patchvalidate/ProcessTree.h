#pragma once

#include <sys/types.h>

#include <vector>

// Every process of a run descends from the program the user started. Each of them adopts the
// orphans of its descendants (a subreaper), so a process that forks and lets its parent die, or
// calls setsid, still has an ancestor in the run that can see and end it.
void adoptOrphans();

// The processes whose parent this process is: those running, and those ended that nobody has
// waited for (zombies). A process that forks and ends while the list is read may hide the child
// it made; its own zombie is listed, and endAllChildren finds the child in a later wave.
std::vector<pid_t> livingChildren();
std::vector<pid_t> unreapedChildren();

// Kills `child` (and its process group) and everything descended from it, then reaps them all.
// Each wave's orphans come to this process, so the loop ends once none are left.
void endProcessTree(pid_t child);

// Kills and reaps every child of this process, and what descends from them; gives how many living
// ones there were at first.
int endAllChildren();
