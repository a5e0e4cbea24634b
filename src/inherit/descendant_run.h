#pragma once

#include "inherit/ancestor_index.h"
#include "inherit/form_blocks.h"
#include "state/context.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// An "inline" object (a frame) taken out of a form while the passes run, and
// where it goes back.
struct DetachedFrame {
    std::string ParentName;
    bool UnderRoot = false;
    std::size_t Position = 0;
    FormBlock Block;
};

std::vector<DetachedFrame> DetachFrames(FormBlock& root);
void AttachFrames(FormBlock& root, const std::vector<DetachedFrame>& frames);

// A plain form (no "inherited" objects) through every form pass in a
// conversion context of its own, with no window; its frames are kept out of
// the passes and put back.
// With preserveUnits, the form's unit and its ancestors' units, nearest
// first: converted with --preserve, as the form's own conversion is. Its
// failures name the form as path.
FormBlock ConvertFormAlone(const FormBlock& form,
                           const std::vector<StringList>* preserveUnits = nullptr,
                           const std::string& path = {});

// A descendant form on its way through the run: its ancestor already
// converted, and the merged form the passes are to convert.
struct DescendantJob {
    DescendantJob() = default;
    // Moved only: SourceBlocks points into Source.
    DescendantJob(DescendantJob&&) = default;
    DescendantJob& operator=(DescendantJob&&) = default;
    DescendantJob(const DescendantJob&) = delete;
    DescendantJob& operator=(const DescendantJob&) = delete;

    FormBlock Source;
    // The objects of Source by name.
    BlockIndex SourceBlocks;
    // Shared read-only with the other descendants of the ancestor.
    std::shared_ptr<const SharedAncestor> Ancestor;
    std::vector<DetachedFrame> Frames;
    // The merged form without its frames, for ConvertTree.
    StringList MergedText;

    // FindBlock in Source.
    const FormBlock* FindInSource(std::string_view name) const {
        return SourceBlocks.Find(Source, name);
    }
};

// Whether form text opens its root object with "inherited".
bool IsDescendantText(const StringList& formText);

// Where the source form stands among the forms of FFormIndex: FIndexedPath,
// else FSrcDfmName.
const std::string& IndexedPath(const ConversionContext& ctx);

// Finds the ancestor of the source form of the run: the form given in
// FAncestorDfmName, else the form index of the context, else the forms in
// the source form's folder and the folders around it (SearchAncestor), the
// nearest first either way; the ancestor class comes from the unit (PasIn).
std::optional<AncestorChain> FindAncestorOf(const ConversionContext& ctx, const FormBlock& source);

// The ancestor of class ancestorClass for the form at formPath, searched in
// the levels of AncestorSearchLevels, nearest first.
std::optional<AncestorChain> SearchAncestor(const std::string& formPath,
                                            const std::string& ancestorClass);

// Prepares the conversion of the descendant form text in DfmIn against its
// ancestor: converts the ancestor in a context of its own (once for all the
// descendants that find it in the context's form index) and merges. Empty
// for a form that is no descendant, and for one whose ancestor is not found
// (the review list then says so).
std::optional<DescendantJob> StartDescendant(ConversionContext& ctx);

// The same with a given ancestor (a batch that resolved it itself).
DescendantJob StartDescendant(ConversionContext& ctx, FormBlock source, AncestorChain ancestor);

// After the passes converted the job's merged form and WriteTree put it in
// DfmOut: replaces DfmOut by the converted form written as a descendant of
// the converted ancestor, its object lines numbered with the lines of their
// objects in the source, and notes in the review list what it could not
// express.
void FinishDescendant(ConversionContext& ctx, const DescendantJob& job);

} // namespace zv
