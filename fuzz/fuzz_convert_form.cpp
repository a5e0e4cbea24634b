// Any bytes as form text and as unit text through every pass: either a
// converted pair or one of our errors, never a crash, hang or stray access.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/errors.h"
#include "form/form_passes.h"
#include "form/tree_build.h"
#include "state/quiet_window.h"
#include "unit/unit_passes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    zv::ConversionContext ctx;
    zv::QuietWindow win;
    ctx.FDestPasName = "Dest.pas";
    // Half the inputs run as the command line does: the source lines go once
    // the tree has them, and the tree goes as it is written.
    ctx.KeepTree = ctx.KeepSourceForm = size % 2 == 0;
    ctx.FConvert.DfmIn.LoadFromText(input);
    try {
        zv::ConvertTree(ctx, win, ctx.FConvert.DfmIn);
    } catch (const zv::Error&) {
        // The tree stays as far as the passes got; it must still write out.
    }
    zv::WriteTree(ctx, win);
    ctx.FConvert.PasIn.LoadFromText(input);
    ctx.FConvert.PasOut = ctx.FConvert.PasIn;
    zv::RunUnitPasses(ctx);
    return 0;
}
