// What the run refuses before it writes anything.
#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/paths.h"
#include "core/report_family.h"
#include "core/run.h"
#include "unit/unit_passes.h"

namespace zv {

// The separator test reads only the text, so a path ending in one is refused even when no such
// folder exists; an empty destination skips it, as back() needs a character.
void RefuseFolderDestination(const std::string& destText) {
    const bool endsInSeparator =
        !destText.empty() && (destText.back() == '/' || destText.back() == '\\');
    if (endsInSeparator || os::Status(destText).Directory)
        throw Error(FormatMessage(msg::DestinationIsFolder, destText));
}

void RefuseUnitName(const std::string& destText) {
    // With the extension set to .pas first, the name tested is the unit's even when the user gave
    // the form file.
    const std::string unit = ChangeFileExt(destText, ".pas");
    const std::string name = DestUnitBaseName(unit);
    if (!IsPascalIdentifier(name))
        throw Error(FillMessage(msg::UnitNameNotIdentifier, {unit, name}));
}

void RefuseMissingSourceForm(const ConversionContext& ctx, const std::string& srcText,
                             const std::string& destText) {
    const std::string form = ChangeFileExt(srcText, ".dfm");
    const std::string unit = ChangeFileExt(srcText, ".pas");
    // Equal names return quietly here because ValidateFileNames, which RunSteps calls later,
    // reports them and ends the run as Refused.
    if (form == ChangeFileExt(destText, ".dfm") || unit == ChangeFileExt(destText, ".pas"))
        return;
    // A form whose bytes the caller handed over need not exist on disk; an entry with null bytes
    // does not count and leaves the decision to the disk.
    for (const auto& [path, bytes] : ctx.FReadFiles)
        if (path == form && bytes)
            return;
    if (os::Status(form).Exists)
        return;
    throw Error(os::Status(unit).Exists ? FormatMessage(msg::SourceFormMissing, form)
                                        : FillMessage(msg::SourcePairMissing, {unit, form}));
}

void RefuseZorvane3Form(const ConversionContext& ctx, const FormClasses& classes) {
    // A line break is a blank to the scan whatever its form, so the bytes
    // the caller scanned give what the lines give.
    std::string scratch;
    // PasIn must be loaded by now, which holds because RunSteps calls ReadSourcePas before
    // ConvertDfm.
    const UnitUses uses =
        ctx.FUnitUses ? *ctx.FUnitUses : ScanUses(ctx.FConvert.PasIn.TextView(scratch));
    if (ClassifyPair(classes, &uses) == PairKind::Zorvane3)
        throw AlreadyZorvane3Error(FormatMessage(msg::AlreadyZorvane3Form, ctx.FSrcDfmName));
}

} // namespace zv
