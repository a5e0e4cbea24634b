// An ancestor form and a descendant of it, both any bytes, through the whole
// descendant conversion: merged, converted, written back as a descendant of
// the converted ancestor. Either a form or one of our errors, never a crash,
// hang or stray access.
// Input: ANCESTOR FORM NUL DESCENDANT FORM NUL DESCENDANT UNIT.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "form/form_passes.h"
#include "form/tree_build.h"
#include "inherit/ancestor_index.h"
#include "inherit/descendant_run.h"
#include "state/quiet_window.h"

namespace {

std::string_view Cut(std::string_view& rest) {
    const auto end = rest.find('\0');
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view ancestorText = Cut(rest);
    const std::string_view descendantText = Cut(rest);
    const std::string_view unitText = rest;
    try {
        zv::StringList ancestorLines;
        ancestorLines.LoadFromText(ancestorText);
        zv::IndexedForm ancestor;
        ancestor.Path = "Base.dfm";
        ancestor.Root = zv::ParseFormBlocks(ancestorLines);
        zv::FormIndex index;
        index.Add(std::move(ancestor));

        zv::ConversionContext ctx;
        zv::QuietWindow win;
        ctx.FFormIndex = &index;
        ctx.FSrcDfmName = "Child.dfm";
        ctx.FSrcPasName = "Child.pas";
        ctx.FDestPasName = "Dest.pas";
        ctx.FConvert.DfmIn.LoadFromText(descendantText);
        ctx.FConvert.PasIn.LoadFromText(unitText);
        const auto job = zv::StartDescendant(ctx);
        zv::ConvertTree(ctx, win, job ? job->MergedText : ctx.FConvert.DfmIn);
        ctx.FConvert.DfmOut.Clear();
        zv::WriteTree(ctx, win);
        if (job)
            zv::FinishDescendant(ctx, *job);
    } catch (const zv::Error&) {
    }
    return 0;
}
