#pragma once

#include "state/context.h"
#include "state/window.h"

namespace zv {

enum class RunOutcome {
    Refused,      // equal file names, or overwrite declined
    NoSourceUnit, // the source form was read and shown; nothing converted
    Converted,
};

// The Convert command. The clean-up (progress 0, "Ready", Convert enabled)
// always runs; a failure is passed on after it.
RunOutcome btnConvertClick(ConversionContext& ctx, IConvertWindow& win);

bool ValidateFileNames(ConversionContext& ctx, IConvertWindow& win);
void ReadSourceDfm(ConversionContext& ctx, IConvertWindow& win, const std::string& path);
void ConvertDfm(ConversionContext& ctx, IConvertWindow& win);
void SaveDestDfm(ConversionContext& ctx, IConvertWindow& win);
void ConvertPas(ConversionContext& ctx, IConvertWindow& win);

} // namespace zv
