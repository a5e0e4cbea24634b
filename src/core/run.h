#pragma once

#include "base/errors.h"
#include "state/context.h"
#include "state/window.h"

#include <string>

namespace zv {

// The run's refusal of a form that is already a Zorvane 3 report form.
class AlreadyZorvane3Error : public Error {
  public:
    using Error::Error;
};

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
// Fails when the destination the user gave is a folder or ends in a path
// separator: the run would write files with no name in it.
void RefuseFolderDestination(const std::string& destText);
// Fails when the destination unit's name would not compile ("unit -j;").
void RefuseUnitName(const std::string& destText);
// A source form that is not there fails with a message that says so, and
// names the unit too when it is missing as well; before the overwrite
// question, which it makes moot, and after the refusal of equal names.
void RefuseMissingSourceForm(const ConversionContext& ctx, const std::string& srcText,
                             const std::string& destText);
// Fails with AlreadyZorvane3Error when the form text (a descendant merged
// with its ancestor) and the unit (PasIn) make a Zorvane 3 report form.
void RefuseZorvane3Form(const ConversionContext& ctx, const FormClasses& classes);
void ReadSourceDfm(ConversionContext& ctx, IConvertWindow& win, const std::string& path);
// Loads PasIn; a unit holding a character 0 fails.
void ReadSourcePas(ConversionContext& ctx);
void ConvertDfm(ConversionContext& ctx, IConvertWindow& win);
// Reads DfmOut back with the form-text reader, then stages it as the
// destination form; text that does not read fails, naming the object and its
// line in the source form.
void SaveDestDfm(ConversionContext& ctx, IConvertWindow& win);
void ConvertPas(ConversionContext& ctx, IConvertWindow& win);
// Stages PasOut as the destination unit.
void SaveDestPas(ConversionContext& ctx);

} // namespace zv
