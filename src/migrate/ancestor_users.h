#pragma once

#include "inherit/ancestor_index.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

// How many forms still to convert need each converted ancestor the index
// shares, and each form of the index as a link of their chains, so that
// both are let go once their last descendant is done: a run over many
// copies of a tree then holds an ancestor only while its copy is converted.
// A form whose unit names another ancestor by the time it is converted only
// costs a second conversion or parse of that ancestor.
class AncestorUsers {
  public:
    // formPaths: the form of each pair, as the index knows it. Lets go of
    // every form the index parsed so far (to order the pairs): each is
    // parsed again when its first descendant comes.
    AncestorUsers(const FormIndex& index, const std::vector<std::string>& formPaths);
    // The pair at this position is done; safe on any thread.
    void Done(std::size_t pair);

  private:
    const FormIndex& index_;
    std::vector<std::string> chainOf_;
    std::unordered_map<std::string, std::size_t> users_;
    std::vector<std::vector<std::size_t>> linksOf_;
    std::vector<std::size_t> linkUsers_;
    std::mutex mutex_;
};

} // namespace zv
