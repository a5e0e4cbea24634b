/*
 * Counts, for a list of pairs, how many still need each shared ancestor chain and each index slot,
 * and lets an entry go when its count falls to zero. The constructor does all the counting up;
 * Done counts down under the mutex and expects one call per pair, since a second would take off a
 * use that belongs to another.
 */
#include "migrate/ancestor_users.h"

#include "base/errors.h"
#include "base/free_memory.h"

namespace zv {

AncestorUsers::AncestorUsers(const FormIndex& index, const std::vector<std::string>& formPaths)
    : index_(index), chainOf_(formPaths.size()), linksOf_(formPaths.size()),
      linkUsers_(index.Added(), 0) {
    const std::vector<std::size_t> slots = index.SlotsOfPaths(formPaths);
    for (std::size_t i = 0; i < formPaths.size(); ++i) {
        const std::size_t slot = slots[i];
        // A slot equal to Added() means the index does not know the path; the pair keeps empty
        // entries, so Done has nothing to count down.
        if (slot == index.Added())
            continue;
        const FormIndex::Head head = index.HeadAt(slot);
        if (!head.Inherited || head.AncestorClass->empty())
            continue;
        try {
            chainOf_[i] = ChainKey(index, *head.AncestorClass, *head.Path);
            linksOf_[i] = index.ChainSlots(*head.AncestorClass, *head.Path);
        } catch (const Error&) {
            // A cycle: the pair fails on its own and shares nothing.
            continue;
        }
        if (!chainOf_[i].empty())
            ++users_[chainOf_[i]];
        for (const std::size_t link : linksOf_[i])
            ++linkUsers_[link];
    }
    for (std::size_t slot = 0; slot < index.Added(); ++slot)
        index.Release(slot);
}

void AncestorUsers::Done(std::size_t pair) {
    if (pair >= chainOf_.size())
        return;
    std::lock_guard lock(mutex_);
    if (!chainOf_[pair].empty() && --users_[chainOf_[pair]] == 0)
        index_.ForgetShared(chainOf_[pair]);
    bool released = false;
    for (const std::size_t link : linksOf_[pair])
        if (--linkUsers_[link] == 0) {
            index_.Release(link);
            released = true;
        }
    if (released)
        ReturnFreeMemory();
}

} // namespace zv
