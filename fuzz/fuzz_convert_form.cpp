// Any bytes as form text and as unit text through every pass: either a
// converted pair or one of our errors, never a crash, hang or stray access.
// Half the inputs also go through the text trimmed for the tree, as the
// command line reads a form, which must give the same form, findings and
// errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "form/form_passes.h"
#include "form/tree_build.h"
#include "state/quiet_window.h"
#include "unit/unit_passes.h"

namespace {

// The form written, every finding and the error, as one text.
std::string ConvertForm(std::string text, bool asCommandLine) {
    zv::ConversionContext ctx;
    zv::QuietWindow win;
    ctx.FDestPasName = "Dest.pas";
    // As the command line does: the source lines go once the tree has them,
    // and the tree goes as it is written.
    ctx.KeepTree = ctx.KeepSourceForm = !asCommandLine;
    if (asCommandLine)
        zv::TrimForTree(text);
    ctx.FConvert.DfmIn.LoadFromText(std::move(text));
    std::string result;
    try {
        zv::ConvertTree(ctx, win, ctx.FConvert.DfmIn);
    } catch (const zv::Error& e) {
        // The tree stays as far as the passes got; it must still write out.
        result = e.what();
    }
    zv::WriteTree(ctx, win);
    result += ctx.FConvert.DfmOut.Text();
    for (const zv::Finding& f : ctx.Review.Findings())
        result += std::to_string(f.Line) + f.Component + f.Class + f.Message + "\n";
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string kept = ConvertForm(std::string(input), false);
    if (size % 2 == 1 && ConvertForm(std::string(input), true) != kept)
        std::abort();
    zv::ConversionContext ctx;
    ctx.FConvert.PasIn.LoadFromText(input);
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    zv::RunUnitPasses(ctx);
    return 0;
}
