// Placeholders for the form passes until they are written.
#include "form/form_passes.h"

namespace zv {

// A namespace-scope const has internal linkage unless an earlier declaration says extern, so other
// files reach these tables only through such a declaration in the included header. The empty
// braces value-initialise every record.
const std::array<TEventRec, 18> ReportPropTable{};
const std::array<TEventRec, 10> BandPropTable{};

void BuildDataSourceMap(ConversionContext&) {}
void ConvertReports(ConversionContext&) {}
void ConvertReportNode(ConversionContext&, StringList&) {}
void MoveBandsToReport(ConversionContext&) {}
void ConvertBands(ConversionContext&) {}
void ConvertBandNode(StringList&) {}
void ConvertPrintables(ConversionContext&) {}
void ConvertCalcs(ConversionContext&) {}
void ConvertImages(ConversionContext&) {}
void ConvertDetailLinks(ConversionContext&) {}
void ConvertGroups(ConversionContext&) {}

} // namespace zv
