/*
 * Counts the writing steps of the file layer before passing them to the system, so that a chosen
 * one can fail or end the process. Each wrapper asks Injected first, and a step made to fail never
 * reaches the system call.
 */
#include "base/file_fault.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace zv {

namespace {

std::atomic<long> failAt{0};
std::atomic<long> taken{0};
std::atomic<bool> noLinks{false};
std::atomic<long> killAt{0};
std::mutex hookMutex;
std::function<void()> sourceCheckHook;

// Counts a step; true when it is the one to fail.
bool Injected() {
    const long n = ++taken;
    if (n == killAt.load())
        std::_Exit(137);
    // Counting starts at 1, so 0 matches no step. With 3, steps one and two pass, the third fails
    // and the fourth passes again.
    if (n != failAt.load())
        return false;
    os::SetIoError();
    return true;
}

} // namespace

namespace file_fault {

void FailStep(long n) {
    failAt = n;
    taken = 0;
}

long StepsTaken() {
    return taken;
}

void FailLinks(bool fail) {
    noLinks = fail;
}

void KillAtStep(long n) {
    killAt = n;
    // The count is shared with FailStep, so setting either one restarts it for both.
    taken = 0;
}

void BeforeSourceCheck(std::function<void()> hook) {
    std::lock_guard lock(hookMutex);
    sourceCheckHook = std::move(hook);
}

} // namespace file_fault

namespace file_step {

os::File CreateNew(const std::string& path, bool privateFile) {
    if (Injected())
        return {};
    return os::File::CreateNew(path, privateFile);
}

bool Write(os::File& file, const char* data, std::size_t size) {
    return !Injected() && file.Write(data, size);
}

bool Flush(os::File& file) {
    return !Injected() && file.Flush();
}

bool WriteOut(os::File& file) {
    return !Injected() && file.WriteOut();
}

bool SyncFileSystems(const std::vector<std::string>& folders) {
    return !Injected() && os::SyncFileSystems(folders);
}

bool Rename(const std::string& from, const std::string& to) {
    return !Injected() && os::Replace(from, to);
}

bool Link(const std::string& existing, const std::string& link) {
    // Injected comes first, so a link refused by noLinks still counts as a step.
    return !Injected() && !noLinks && os::HardLink(existing, link);
}

void CheckingSources() {
    std::function<void()> hook;
    {
        std::lock_guard lock(hookMutex);
        // Copied under the lock but run after its release, so a hook may call BeforeSourceCheck
        // without deadlock.
        hook = sourceCheckHook;
    }
    if (hook)
        hook();
}

} // namespace file_step

} // namespace zv
