#pragma once

#include "inherit/ancestor_index.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

// How many forms still to convert need each converted ancestor the index
// shares, so that one is let go once its last descendant is done: a run
// over many copies of a tree then holds an ancestor only while its copy is
// converted. A form whose unit names another ancestor by the time it is
// converted only costs a second conversion of that ancestor.
class AncestorUsers {
  public:
    // formPaths: the form of each pair, as the index knows it.
    AncestorUsers(const FormIndex& index, const std::vector<std::string>& formPaths);
    // The pair at this position is done; safe on any thread.
    void Done(std::size_t pair);

  private:
    const FormIndex& index_;
    std::vector<std::string> chainOf_;
    std::unordered_map<std::string, std::size_t> users_;
    std::mutex mutex_;
};

} // namespace zv
