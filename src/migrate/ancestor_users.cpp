#include "migrate/ancestor_users.h"

#include "base/errors.h"

namespace zv {

AncestorUsers::AncestorUsers(const FormIndex& index, const std::vector<std::string>& formPaths)
    : index_(index), chainOf_(formPaths.size()) {
    for (std::size_t i = 0; i < formPaths.size(); ++i) {
        const std::size_t slot = index.SlotOfPath(formPaths[i]);
        if (slot == index.Added())
            continue;
        const FormIndex::Head head = index.HeadAt(slot);
        if (!head.Inherited || head.AncestorClass->empty())
            continue;
        try {
            chainOf_[i] = ChainKey(index, *head.AncestorClass, *head.Path);
        } catch (const Error&) {
            // A cycle: the pair fails on its own and shares nothing.
            continue;
        }
        if (!chainOf_[i].empty())
            ++users_[chainOf_[i]];
    }
}

void AncestorUsers::Done(std::size_t pair) {
    if (pair >= chainOf_.size() || chainOf_[pair].empty())
        return;
    std::lock_guard lock(mutex_);
    if (--users_[chainOf_[pair]] == 0)
        index_.ForgetShared(chainOf_[pair]);
}

} // namespace zv
