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
//
// The destination form and unit are staged (ctx.StagedPair) where they are
// saved and, as ctx.DestWrite says, committed together at the end of the run
// (Commit), left staged for the caller (Stage), or not written at all
// (DryRun). A failure discards whatever was staged, so the destination pair
// is either both new files or both as before.
RunOutcome btnConvertClick(ConversionContext& ctx, IConvertWindow& win);

bool ValidateFileNames(ConversionContext& ctx, IConvertWindow& win);
void ReadSourceDfm(ConversionContext& ctx, IConvertWindow& win, const std::string& path);
// Loads PasIn; a unit holding a character 0 fails.
void ReadSourcePas(ConversionContext& ctx);
void ConvertDfm(ConversionContext& ctx, IConvertWindow& win);
// Stages DfmOut as the destination form.
void SaveDestDfm(ConversionContext& ctx, IConvertWindow& win);
void ConvertPas(ConversionContext& ctx, IConvertWindow& win);
// Stages PasOut as the destination unit.
void SaveDestPas(ConversionContext& ctx);

} // namespace zv
