#pragma once

#include "base/file_fault.h"

#include <functional>
#include <utility>

namespace zv::test {

// Runs hook where a commit checks its sources, for as long as it lives: the
// moment a program saving a source would lose its edit to the conversion.
class SourceCheckHook {
  public:
    explicit SourceCheckHook(std::function<void()> hook) {
        file_fault::BeforeSourceCheck(std::move(hook));
    }
    ~SourceCheckHook() { file_fault::BeforeSourceCheck(nullptr); }
    SourceCheckHook(const SourceCheckHook&) = delete;
    SourceCheckHook& operator=(const SourceCheckHook&) = delete;
};

} // namespace zv::test
