// A valid form with every line indented at random (blanks, tabs, none) and
// some line breaks turned into blanks: the tree must nest exactly as the
// form-text reader reads the form, or the form is refused; never a tree of
// another shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "form/form_passes.h"
#include "form/form_stream.h"
#include "state/quiet_window.h"

namespace {

constexpr std::string_view Lines[] = {
    "object Form1: TForm1",
    "Caption = 'Orders'",
    "object Orders: TTable",
    "TableName = 'ORDERS'",
    "end",
    "object dsOrders: TDataSource",
    "DataSet = Orders",
    "end",
    "object Panel1: TPanel",
    "object Rep: TZorvane",
    "DataSource = dsOrders",
    "ReportTitle = 'A title ' +",
    "'over two lines'",
    "object Title: TZVBand",
    "BandType = rbTitle",
    "object L1: TZVLabel",
    "Caption = 'Orders'",
    "end",
    "end",
    "object Detail: TZVBand",
    "object T1: TZVDBText",
    "Lines.Strings = (",
    "'a'",
    "'end')",
    "Picture.Data = {",
    "0A0B0C",
    "0D}",
    "end",
    "inherited I1: TZVLabel",
    "end",
    "end",
    "end",
    "end",
    "object Table2: TTable",
    "end",
    "end",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    std::size_t at = 0;
    auto next = [&]() -> unsigned { return at < size ? data[at++] : 0; };
    for (std::string_view line : Lines) {
        const unsigned b = next();
        // Low bits: how deep; high bits: blanks, tabs, or a mix.
        for (unsigned i = 0; i < (b & 15); ++i)
            text += (b & 0x80) && (!(b & 0x40) || i % 2) ? '\t' : ' ';
        text.append(line);
        // Now and then no line break, so that lines share objects.
        text += (next() & 0x0F) == 0 ? " " : "\r\n";
    }
    zv::ConversionContext ctx;
    zv::QuietWindow win;
    ctx.FConvert.DfmIn.LoadFromText(text);
    const zv::FormNesting read = zv::ReadFormNesting(text);
    try {
        zv::BuildReadTree(ctx, win, ctx.FConvert.DfmIn);
    } catch (const zv::Error&) {
        return 0;
    }
    std::size_t k = 0;
    for (const zv::TreeNode* n = ctx.Tree.Root(); n; n = n->Next(), ++k)
        if (k >= read.Objects.size() || n->Level() != read.Objects[k].Depth)
            std::abort();
    if (k != read.Objects.size())
        std::abort();
    return 0;
}
