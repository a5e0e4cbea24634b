#pragma once

// What the migration benchmarks share: work timed in a child process of its
// own, a flushed copy of a tree as the floor for writing it durably, medians.
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zv::bench {

struct Timing {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

// Runs the work in a child process, so that each run starts alike and its
// CPU time and memory are its own. out is emptied first.
template <typename Work> Timing InChild(const std::filesystem::path& out, Work work) {
    std::filesystem::remove_all(out);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Timing t;
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    t.peakKilobytes = usage.ru_maxrss;
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

// Every file of the tree copied to out, each flushed to the disk, as the
// floor for writing the same number of files durably.
inline bool CopyFlushed(const std::filesystem::path& tree, const std::filesystem::path& out) {
    namespace fs = std::filesystem;
    std::vector<char> buffer(1 << 16);
    for (const auto& e : fs::recursive_directory_iterator(tree)) {
        const fs::path to = out / fs::relative(e.path(), tree);
        if (e.is_directory()) {
            fs::create_directories(to);
            continue;
        }
        const int in = ::open(e.path().c_str(), O_RDONLY);
        const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (in < 0 || fd < 0)
            return false;
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            if (::write(fd, buffer.data(), static_cast<std::size_t>(n)) != n)
                return false;
        const bool ok = ::fsync(fd) == 0;
        ::close(in);
        ::close(fd);
        if (!ok)
            return false;
    }
    return true;
}

inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace zv::bench
