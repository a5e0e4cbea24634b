#pragma once

#include "core/context.h"

#include <array>

namespace zv {

// Report properties that survive, with their new names.
extern const std::array<TEventRec, 18> ReportPropTable;
// Band properties that survive, with their new names.
extern const std::array<TEventRec, 10> BandPropTable;

// The form passes, in the order the conversion runs them. Each walks the
// component tree of the context and changes it and the context in place.
void BuildDataSourceMap(ConversionContext& ctx);
void ConvertReports(ConversionContext& ctx);
void ConvertReportNode(ConversionContext& ctx, StringList& lines);
void MoveBandsToReport(ConversionContext& ctx);
void ConvertBands(ConversionContext& ctx);
void ConvertBandNode(StringList& lines);
void ConvertPrintables(ConversionContext& ctx);
void ConvertCalcs(ConversionContext& ctx);
void ConvertImages(ConversionContext& ctx);
void ConvertDetailLinks(ConversionContext& ctx);
void ConvertGroups(ConversionContext& ctx);

} // namespace zv
