/*
 * Supplies the starting table of four report events, pairing the old parameter list of each with
 * its new one and leaving its handler name empty.
 */
#include "state/context.h"

namespace zv {

TEventTable MakeEventTable() {
    return {{
        {"BeforePrint", "", "(var PrintReport: Boolean)",
         "(Sender: TCustomZorvan; var PrintReport: Boolean)"},
        {"OnEndPage", "", "(Sender: TObject)", "(Sender: TCustomZorvan)"},
        {"OnNeedData", "", "(var MoreData: Boolean)", "(Sender: TObject; var MoreData: Boolean)"},
        {"OnStartPage", "", "(Sender: TObject)", "(Sender: TCustomZorvan)"},
    }};
}

} // namespace zv
