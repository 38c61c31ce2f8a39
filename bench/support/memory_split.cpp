/*
 * Sorts the process's resident memory into kinds from Linux's /proc files. ReadMemorySplit walks
 * smaps, remembering the path in each mapping's header and booking the size lines that follow
 * under it. ResidentMegabytes reads just one total, which PeakMemorySplit uses to decide when the
 * full walk is worth its cost.
 */
#include "support/memory_split.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace lr::bench {

namespace {

bool IsRasteriserCode(const char* path) {
    return std::strstr(path, "libLLVM") != nullptr || std::strstr(path, "_dri.so") != nullptr ||
           std::strstr(path, "libgallium") != nullptr;
}

std::string OwnExecutable() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // readlink adds no terminator, so the string is built from the returned length. On failure the
    // empty result matches no file mapping, and gameCodeMb stays 0.
    if (n <= 0) return {};
    return std::string(path, static_cast<size_t>(n));
}

}  // namespace

MemorySplit ReadMemorySplit() {
    MemorySplit split;
    FILE* file = std::fopen("/proc/self/smaps", "r");
    if (!file) return split;
    static const std::string self = OwnExecutable();
    char line[4352];
    // The mapping a "Rss:" line belongs to: its path, empty for anonymous memory.
    std::string path;
    while (std::fgets(line, sizeof(line), file)) {
        unsigned long kb = 0;
        if (std::sscanf(line, "Rss: %lu kB", &kb) == 1) {
            double mb = static_cast<double>(kb) / 1024.0;
            split.totalMb += mb;
            // Pseudo-files such as [heap] and [stack] are anonymous memory too.
            if (path.empty() || path[0] == '[') {
                split.anonymousMb += mb;
                continue;
            }
            split.fileMb += mb;
            if (IsRasteriserCode(path.c_str())) split.rasteriserCodeMb += mb;
            if (path == self) split.gameCodeMb += mb;
            continue;
        }
        // These pages are already part of the mapping's Rss, so they are not added to the total
        // again.
        if (std::sscanf(line, "Anonymous: %lu kB", &kb) == 1) {
            if (!path.empty() && path[0] != '[')
                split.fileCopiedMb += static_cast<double>(kb) / 1024.0;
            continue;
        }
        // A mapping's header: "start-end perms offset dev inode [path]".
        unsigned long inode = 0;
        int pathAt = 0;
        char range[64];
        // Skipped fields and %n do not count towards the result, so 2 means range and inode were
        // read. The space before %n passes the padding, leaving `pathAt` at the path, or at the
        // line's end for a mapping without one.
        if (std::sscanf(line, "%63s %*s %*s %*s %lu %n", range, &inode, &pathAt) >= 2 &&
            std::strchr(range, '-') != nullptr) {
            path.assign(line + pathAt);
            while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
        }
    }
    std::fclose(file);
#if defined(__GLIBC__)
    struct mallinfo2 heap = mallinfo2();
    // Blocks the allocator mapped separately (hblkhd) are not in uordblks, so both are added.
    split.heapInUseMb = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    split.heapFreeMb = static_cast<double>(heap.fordblks) / 1048576.0;
#endif
    return split;
}

double ResidentMegabytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long pages = 0, resident = 0;
    int read = std::fscanf(file, "%lu %lu", &pages, &resident);
    std::fclose(file);
    if (read != 2) return 0;
    // The kernel counts in pages: 25,600 pages of 4,096 bytes make 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

bool PeakMemorySplit::Sample() {
    double now = ResidentMegabytes();
    // Compares with the last full read, so slow growth adds up: after a read at 200 MB, 200.4 is
    // skipped and 200.6 is read.
    if (now <= lastReadMb_ + 0.5) return false;
    lastReadMb_ = now;
    MemorySplit split = ReadMemorySplit();
    // The two figures are taken at different moments, so the split's own total decides whether
    // this is a peak.
    if (split.totalMb <= peak_.totalMb) return false;
    peak_ = split;
    return true;
}

}  // namespace lr::bench
