#pragma once

#include "base/os_file.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

// A seam for tests: every step of the file layer that writes can be made to
// fail. The steps are creating a file, writing it, flushing it (or writing
// it out, and flushing the file systems that hold what was written out),
// renaming a file over another and linking a second name to a file; they are counted
// from 1 in the order they are taken.
namespace file_fault {

// From now on the n-th step fails; 0 lets every step through. Starts the count again.
void FailStep(long n);
// Steps taken since the last FailStep.
long StepsTaken();
// Makes every link fail, as on a file system without hard links.
void FailLinks(bool fail);
// From now on the process ends at once, as if killed, when it is about to
// take the n-th step; 0 turns it off. Starts the count again.
void KillAtStep(long n);
// From now on hook runs each time a commit is about to check that the
// sources it replaces are as they were read, as a program saving a source
// at that moment would; null: none. Not a step: counts nothing.
void BeforeSourceCheck(std::function<void()> hook);

} // namespace file_fault

// The system calls of those steps, each counted and failed on request.
namespace file_step {

os::File CreateNew(const std::string& path, bool privateFile = false);
bool Write(os::File& file, const char* data, std::size_t size);
bool Flush(os::File& file);
bool WriteOut(os::File& file);
bool SyncFileSystems(const std::vector<std::string>& folders);
bool Rename(const std::string& from, const std::string& to);
bool Link(const std::string& existing, const std::string& link);
// Where a commit checks its sources: runs the hook of BeforeSourceCheck.
void CheckingSources();

} // namespace file_step

} // namespace zv
