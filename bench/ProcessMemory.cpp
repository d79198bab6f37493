/*
 * Adds up the proportional set size of a process tree from /proc. It first maps every visible pid
 * to its parent pid from /proc/<pid>/stat. Then, for each pid whose chain of ancestors reaches the
 * root, it sums the Pss line of its smaps_rollup, which is given in kB.
 */
#include "ProcessMemory.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <dirent.h>

long TreePssKb(pid_t root) {
    std::map<pid_t, pid_t> parent;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            // Entries such as "self" or "." give 0 from atoi and are skipped.
            const pid_t pid = std::atoi(e->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
            std::string s;
            std::getline(stat, s);
            // The command name sits in parentheses and may itself hold spaces or ')'. So the last
            // ')' is searched for, and two characters (") ") are skipped to reach the state and
            // then the parent pid.
            const auto close = s.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(s.substr(close + 2));
            char state;
            pid_t ppid;
            rest >> state >> ppid;
            parent[pid] = ppid;
        }
        closedir(d);
    }
    long total = 0;
    for (const auto& [pid, ppid] : parent) {
        pid_t p = pid;
        // Walks up until it reaches the root, pid 1, or a parent not in the map, which becomes 0.
        // The root itself matches at once and is counted.
        while (p > 1 && p != root)
            p = parent.count(p) ? parent[p] : 0;
        if (p != root)
            continue;
        // A process that has exited since the scan gives an empty stream and adds nothing.
        std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string line;
        while (std::getline(smaps, line))
            if (line.rfind("Pss:", 0) == 0)
                total += std::atol(line.c_str() + 4);
    }
    return total;
}
