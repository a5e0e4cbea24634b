/*
 * Holds each text as an inline constexpr pointer to a string literal, so including the header adds
 * no second copy of a constant, and the text lives as long as the program. Some constants are
 * whole messages; others are fragments, often in lower case, worded to fill a %s in another
 * message or to stand beside it. Placeholders carry no names, so changing their number, order or
 * kind in a text has to go together with the code that fills it. Line numbers in the findings
 * about forms and units are %s, so they arrive as text; %d stands just in NulCharacter, LineError,
 * NestingTooDeep, SummaryCounts and SummarySkipped.
 */
#pragma once

#include <string>

// The program's user-visible texts, kept in one place.
namespace zv::msg {

// Takes the path alone and gives no reason; NotARegularFile is the same sentence with its reason
// after a colon.
inline constexpr const char* CannotOpenFile = "Cannot open file %s";
inline constexpr const char* CannotCreateFile = "Cannot create file %s";
// Reasons of the file layer's own, where no system call failed.
inline constexpr const char* ReasonIsFolder = "it is a folder";
// The reasons here begin in lower case with "it" or "its" and have no full stop, so that they read
// on after a colon or inside parentheses once the file has been named.
inline constexpr const char* ReasonExists = "it exists already";
inline constexpr const char* ReasonLinkLoop = "its symbolic links lead round in a loop";
// Words the case that os::FileStatus calls Special. File::OpenRead does not open such a path,
// because the open or a read could block for ever, so no failed system call supplies a reason.
// NotARegularFile says the same as a whole sentence.
inline constexpr const char* ReasonNotRegular =
    "it is not a regular file (a FIFO, device or socket)";
inline constexpr const char* StreamReadError = "Stream read error";
// For a failure with no file at hand; StreamWriteErrorIn begins with the same words and adds the
// file and the reason.
inline constexpr const char* StreamWriteError = "Stream write error";
inline constexpr const char* InvalidStreamFormat = "Invalid stream format";
inline constexpr const char* InvalidIndex = "Invalid index";
// Takes the file first and the offset second, the offset as a number: "File a.dfm holds a NUL
// character at offset 512".
inline constexpr const char* NulCharacter = "File %s holds a NUL character at offset %d";
inline constexpr const char* Utf16Text =
    "File %s is UTF-16 text; save it as 8-bit text (ANSI or UTF-8) and convert it again";
// A failed write, with the file and the system's reason.
inline constexpr const char* StreamWriteErrorIn = "Stream write error: %s (%s)";
inline constexpr const char* NotARegularFile =
    "Cannot open file %s: not a regular file (a FIFO, device or socket)";

// Commits interrupted by a killed run, finished by the next one.
inline constexpr const char* CommitFinished = "Finished the interrupted commit of %s";
// The opposite outcome to CommitFinished: an interrupted commit is either completed or undone.
// JournalUnreadable below is for the case where neither can be done.
inline constexpr const char* CommitRolledBack = "Rolled back the interrupted commit of %s";
// The %s is the journal here, not a file of the commit as in the two texts above.
inline constexpr const char* JournalUnreadable =
    "Cannot finish the interrupted commit recorded in %s; its files are left as they are";
// A journal that recovery will not act on, and why.
inline constexpr const char* JournalRefused =
    "Refused the journal %s: %s; nothing in its folder was recovered or changed";
// A clause rather than a sentence: it begins in lower case so that it can serve as the reason
// inside another message. The first %s is the journal, the second one of the reasons below, as in
// "which was refused (it is a symbolic link)".
inline constexpr const char* JournalRefusedHere =
    "its folder holds the journal %s, which was refused (%s); move it away, then run again";
// From here on come the reasons for JournalRefused and JournalRefusedHere, in which "it" is the
// journal: "Refused the journal J: it is a symbolic link; nothing in its folder was recovered or
// changed".
inline constexpr const char* JournalIsLink = "it is a symbolic link";
inline constexpr const char* JournalNotRegular = "it is not a regular file";
inline constexpr const char* JournalTooLarge = "it is larger than any journal zvconvert writes";
inline constexpr const char* JournalOtherOwner = "it belongs to another user";
// Has a placeholder of its own, so it must be filled before the result goes into the %s of
// JournalRefused. The same holds for the reasons below that name a file.
inline constexpr const char* JournalCannotRead = "it cannot be read (%s)";
inline constexpr const char* JournalMalformed = "it is not a journal zvconvert writes";
inline constexpr const char* JournalForeignName =
    "it names %s, which is not a file of its own folder";
inline constexpr const char* JournalNotSideName =
    "it names %s as a staged or kept file, which the file layer never names so";
// Here the subject is the %s, a file other than the journal; JournalIsLink says "it" for the
// journal itself. Exchanging the two would blame the wrong file.
inline constexpr const char* JournalEntryLink = "%s is a symbolic link";
inline constexpr const char* JournalEntryNotRegular = "%s is not a regular file";
// Short enough to be copied without memory: it is the message when none is left.
inline constexpr const char* OutOfMemory = "Out of memory";
// The text has 13 characters. Common std::string implementations hold at least 15 inside the
// object itself, so copying it into a string allocates nothing. A wording of 16 or more stops the
// build here, instead of asking for memory at the moment there is none.
static_assert(std::char_traits<char>::length(OutOfMemory) < 16);
inline constexpr const char* WaitingForRun = "Waiting for another zvconvert run on %s to finish...";
// A source saved again after the run read it, found before it is replaced.
inline constexpr const char* SourceChanged = "%s changed while it was being converted; run again";

inline constexpr const char* SameFileNames =
    "Source and destination filenames can not be the same!";
inline constexpr const char* OverwriteQuestion =
    "The file %s already exists.  Do you want to overwrite it?";

// The status texts that end in a space have no placeholder: the name is put straight after them,
// as "Reading " and "a.dfm" give "Reading a.dfm". Without the final space the words would run
// together.
inline constexpr const char* StatusReading = "Reading ";
inline constexpr const char* StatusConverting = "Converting ";
inline constexpr const char* StatusSaving = "Saving ";
inline constexpr const char* StatusReadingObject = "Reading object ";
inline constexpr const char* StatusConvertingObjects = "Converting ZV1 objects to ZV3 ";
// Complete as it stands, hence no space at its end.
inline constexpr const char* StatusReady = "Ready";

// Marks a unit line for deletion; as a line comment it is harmless if it stays.
inline constexpr const char* DeleteMarker = "//DeLeTeZV ";

// Form stream: binary form resources and form text.
inline constexpr const char* LineError = "%s on line %d";
inline constexpr const char* IdentifierExpected = "Identifier expected";
inline constexpr const char* StringExpected = "String expected";
inline constexpr const char* NumberExpected = "Number expected";
inline constexpr const char* CharExpected = "''%s'' expected";
inline constexpr const char* SymbolExpected = "%s expected";
inline constexpr const char* InvalidString = "Invalid string constant";
inline constexpr const char* InvalidBinary = "Invalid binary value";
inline constexpr const char* InvalidPropertyValue = "Invalid property value";
inline constexpr const char* NestingTooDeep = "Form nested deeper than %d levels";

// What the run refuses or cannot finish.
inline constexpr const char* AlreadyZorvane3Form =
    "%s is already a Zorvane 3 report form; nothing was converted";
// Neighbouring literals are joined with nothing between them, so the space at a line break has to
// stand inside one of the pieces, here at the end of the first.
inline constexpr const char* DestinationIsFolder =
    "The destination %s is a folder; give the name of the converted report form (its unit and "
    "form file get the extensions .pas and .dfm)";
// The last two %s touch on purpose. The fourth takes UnreadableSourceObject, which brings its own
// leading space, or an empty text when no object can be named: "a.dfm(12): the form does not read:
// Number expected in Label1 (TLabel); nothing was converted".
inline constexpr const char* UnreadableSourceForm =
    "%s(%s): the form does not read: %s%s; nothing was converted";
inline constexpr const char* UnreadableSourceObject = " in %s (%s)";
// A form whose bytes are no form text and no binary form resource that reads.
inline constexpr const char* UnreadableSourceBytes =
    "%s: the form does not read: %s; nothing was converted";
// The order is component, class, line, file. UnreadableConvertedForm takes the same four and then
// a fifth, the reason in parentheses.
inline constexpr const char* UnnestedConvertedForm =
    "%s (%s) from line %s of %s: the converted form does not nest its objects as they were "
    "converted; nothing was written";
inline constexpr const char* ReviewNestingByObjects =
    "%s (%s) and the objects after it are indented otherwise than their object and end lines "
    "nest them; converted as the object and end lines nest them";
// Has no placeholder, since it concerns the form as a whole. It also warns about the other
// findings: their line numbers count lines of the rewritten text and cannot be looked up in the
// source as it was.
inline constexpr const char* ReviewFormLaidOutAnew =
    "The objects of this form do not each open and end on lines of their own; converted as "
    "written out anew, one object line and end line each, and the lines named are of that text";
inline constexpr const char* UnreadableConvertedForm =
    "%s (%s) from line %s of %s: the converted form cannot be read (%s); nothing was written";

// Descendant forms and their ancestors.
inline constexpr const char* AncestorNotFound = "Ancestor for '%s' not found";
inline constexpr const char* AncestorCycle = "The ancestors of form class %s form a cycle";
inline constexpr const char* ReviewAncestorUsed = "Converted against its ancestor %s";
inline constexpr const char* ReviewNoAncestor =
    "No ancestor form found for %s; converted without its ancestor";
inline constexpr const char* ReviewNotExpressible =
    "This change cannot be expressed in a descendant form; written as converted: %s";
inline constexpr const char* ReviewInlineKept = "Frame %s kept as it is, not converted";

// The desktop window and its settings store.
inline constexpr const char* TruncatedDisplay = "Display truncated to fit TMemo contrainsts";
inline constexpr const char* InvalidDataType = "Invalid data type for '%s'";
inline constexpr const char* FailedToGetData = "Failed to get data for '%s'";
inline constexpr const char* FailedToSetData = "Failed to set data for '%s'";
inline constexpr const char* ErrorCaption = "Error";
inline constexpr const char* WarningCaption = "Warning";
inline constexpr const char* InformationCaption = "Information";
inline constexpr const char* UnitNameNotIdentifier =
    "%s would begin \"unit %s;\", which does not compile: a unit name is a Pascal identifier "
    "(letters, digits and _, not beginning with a digit); rename the file; nothing was converted";
inline constexpr const char* SourceUnitMissing =
    "The source unit %s does not exist; nothing was converted";
inline constexpr const char* SourceFormMissing =
    "The source form %s does not exist; nothing was converted";
// For both files missing at once, the unit named first and the form second; the two texts above
// are for one of them missing.
inline constexpr const char* SourcePairMissing =
    "Neither the source unit %s nor its form %s exists; nothing was converted";

// Migration of whole trees.
inline constexpr const char* SkipAlreadyZorvane3 = "already Zorvane 3";
// The Skip texts are bare reasons without a path, short enough for the parentheses of
// SummarySkipped: "  skipped (no Zorvane 1 report): 4".
inline constexpr const char* SkipNoReport = "no Zorvane 1 report";
inline constexpr const char* SkipUnitMissing = "unit missing";
inline constexpr const char* SkipLinkOutside = "link leads outside the tree";
inline constexpr const char* SkipNotRegularFile = "not a regular file";
// The long form of SkipLinkOutside, with the path in front, for a line that stands by itself.
inline constexpr const char* LinkOutside = "%s: link leads outside the tree, not followed";
// Two names that differ only in letter case are two files on one system and a single file on
// another, such as Windows by default, where one result would land on the other.
inline constexpr const char* CaseTwin = "%s: differs from %s only in letter case; not converted";
inline constexpr const char* Interrupted = "Interrupted: %s not started";
// This and PairNotStarted carry the verb as well as the noun, so that Interrupted reads right for
// either number once the count is put before them: "Interrupted: 3 pairs were not started",
// "Interrupted: 1 pair was not started".
inline constexpr const char* PairsNotStarted = "pairs were";
inline constexpr const char* PairNotStarted = "pair was";
// ORIGINAL.dfm is part of the advice as printed, not a placeholder; the single %s is the ancestor
// form.
inline constexpr const char* AncestorOriginalMissing =
    "The ancestor form %s is already converted and its original is not in zvconvert-backup; "
    "convert this form with: zvconvert-cli convert --ancestor ORIGINAL.dfm";
inline constexpr const char* CannotWriteReport = "Cannot write the report %s: %s";
inline constexpr const char* NoSuchPath = "%s: no such file or folder";
inline constexpr const char* NotAPairFile = "%s: neither a .pas nor a .dfm file";
inline constexpr const char* NoFormBeside = "%s: no form file beside it";
inline constexpr const char* CannotReadFolder = "Cannot read folder %s";
// Differs from ReasonLinkLoop, where the links never arrive at a file. This link does arrive, but
// at a folder already searched, and following it would go through the same files again.
inline constexpr const char* LinkLoop =
    "%s: symbolic link to a folder already searched, not followed";
inline constexpr const char* BackupExists = "Backup %s already exists";
// Converting in place replaces the sources, and the backup is what keeps the originals. Where no
// backup can be written, the pairs are therefore left unconverted.
inline constexpr const char* BackupThroughLink =
    "%s is a symbolic link; no backup is written through it, so the pairs below it are not "
    "converted in place";
inline constexpr const char* CannotCreateFolder = "Cannot create folder %s";
// Runs that cannot be meant, refused before anything is written, and a run
// that found nothing.
inline constexpr const char* OutIsSourceFolder =
    "The output folder %s is the folder %s given to convert: the converted pairs would replace "
    "their sources; use --in-place to replace them (with backups)";
// The output folder comes first, the source folder second. With source a and output a/b this text
// applies; with source a/b and output a it is OutHoldsSource.
inline constexpr const char* OutInsideSource =
    "The output folder %s lies inside the folder %s given to convert: a later run would read the "
    "converted pairs as sources; give a folder outside it";
inline constexpr const char* OutHoldsSource =
    "The output folder %s holds the folder %s given to convert: the converted pairs would be "
    "written among the sources; give a folder outside it";
// For a pair given by itself rather than a folder: the second %s is the pair, and its folder is
// the one that clashes.
inline constexpr const char* PairOwnDestination =
    "The output folder %s is the folder of %s given to convert: the pair would be its own "
    "destination; give another folder, or use --in-place to replace it (with backups)";
// Two pairs of the same name from different folders meet here: a/X.pas and b/X.pas, both written
// to out, would each become out/X.pas.
inline constexpr const char* SharedDestination =
    "The pairs %s and %s would both be written to %s; give each path an --out folder of its own";
// Starts with a space because it is put directly after another text. It names both folders as they
// are once links are followed, for a clash that the paths as given do not show. ReportThroughLinks
// does the same for a single path.
inline constexpr const char* ThroughLinks = " (the folders once links are followed: %s and %s)";
// The second %s is a folder here; in ReportIsPairOf it is the pair's other file, and in
// ReportInBackups the owner of the backup folder. Each of these texts refuses a report path that
// would destroy or disturb something the run itself needs.
inline constexpr const char* ReportIsPairFile =
    "The report %s is a unit or form file in %s, which this run reads or writes: the report would "
    "take its place; give the report another name";
inline constexpr const char* ReportIsPairOf =
    "The report %s is the form or unit of %s, which this run reads or writes: the report would "
    "take its place; give the report another name";
inline constexpr const char* ReportInBackups =
    "The report %s lies in the backup folder of %s, which this run reads or writes; give the "
    "report another place";
inline constexpr const char* ReportIsRules =
    "The report %s is the rules file of this run, which it reads: the report would take its "
    "place; give the report another name";
inline constexpr const char* ReportNamedTwice = "--report and --html name the same file %s";
inline constexpr const char* ReportThroughLinks = " (%s once links are followed)";
inline constexpr const char* NoPairsFound =
    "No report form pair (X.pas with X.dfm) was found in %s; is the path right?";
inline constexpr const char* DestinationExists = "%s already exists; use --force to replace it";
inline constexpr const char* EarlierRun =
    "%s holds the result of an earlier run; use --force to replace it";
// The last lines of a run: where its report, its pages and its backups are.
inline constexpr const char* WrittenReport = "Report: %s";
inline constexpr const char* WrittenPage = "Page: %s";
inline constexpr const char* WrittenBackups = "Backups: %s";
inline constexpr const char* WrittenUnit = "Unit: %s";
inline constexpr const char* WrittenForm = "Form: %s";
inline constexpr const char* KeptReport =
    "%s: kept as an earlier run wrote it; this run wrote nothing";
// The first three are numbers with their words in the text. The last two are ready phrases that
// have to bring their own noun, so that one and many can be worded differently.
inline constexpr const char* SummaryCounts = "%d converted, %d skipped, %d failed, %s, %s";
// The window's Folder page.
inline constexpr const char* FolderMissing = "Choose the folder to convert";
inline constexpr const char* OutFolderMissing =
    "Choose the folder to write into, or convert in place";
inline constexpr const char* FolderCancelling =
    "Cancelling: the pairs under way finish or roll back...";
// Takes the reason before the count. The two spaces in front set the line in, under the counts.
inline constexpr const char* SummarySkipped = "  skipped (%s): %d";
inline constexpr const char* SummaryFailed = "  failed: %s";
// After the review list: the findings grouped by the shape of their message,
// and the reports that ask for most work.
inline constexpr const char* SummaryWarningKinds = "Warnings by kind:";
inline constexpr const char* SummaryNoteKinds = "Notes by kind:";
inline constexpr const char* SummaryKind = "  %s: %s in %s";
// Set in by four spaces, two more than SummaryKind, so that it reads as a detail of the kind above
// it.
inline constexpr const char* SummaryMostOften = "    most often: %s";
inline constexpr const char* SummaryMostWarnings = "Reports with most warnings:";
inline constexpr const char* SummaryReportWarnings = "  %s: %s";
inline constexpr const char* NotesHidden = "%s not shown; --notes shows them";
// A kind that makes up most of a run's warnings, and what deals with it.
inline constexpr const char* SummaryDominantKind = "Most warnings (%s of %s) %s";
// Begins with a verb because it completes the last %s of SummaryDominantKind; RemedyEventRemoved
// does too: "Most warnings (40 of 55) are of removed event handlers: run again with --preserve to
// keep those whose headings fit".
inline constexpr const char* RemedyUnknownProperty =
    "name properties Zorvane 3 does not have: run again with --drop-unknown to remove them (a "
    "note for each), or map them";
inline constexpr const char* RemedyEventRemoved =
    "are of removed event handlers: run again with --preserve to keep those whose headings fit";

// The review list: what a conversion could not carry over by itself. Each
// "%s" is filled in order; form findings begin with the component and its
// class.
inline constexpr const char* ReviewDroppedEvent =
    "%s (%s): the %s event handler %s was removed; re-attach it by hand";
inline constexpr const char* ReviewDroppedProperty = "%s (%s): property %s = %s was removed";
// Leaves out the "= %s" of the text above: with an empty value that one would print an equals sign
// with nothing after it.
inline constexpr const char* ReviewDroppedEmptyProperty = "%s (%s): property %s was removed";
inline constexpr const char* ReviewUnresolvedDataSource =
    "%s (%s): %s = %s was removed, no data source of that name is in this form; set the data "
    "set by hand";
// The third %s is the word that opens the object. In Delphi form text an object opened with
// "inherited" lists just what differs from the ancestor, so the rest of its values are not in this
// form to be converted.
inline constexpr const char* ReviewKeptObject =
    "%s (%s) is opened with \"%s\" and was kept as it is; convert the ancestor form, then "
    "review the overrides";
inline constexpr const char* ReviewUnconvertedClass =
    "%s (%s): no conversion rule for this class; the class was kept as it is";
// The position is the number in brackets after the class in form text, as in "inherited Label1:
// TLabel [2]"; it sets the object's place among its siblings.
inline constexpr const char* ReviewPositionedObject =
    "%s (%s) has the position %s of a descendant form and was not converted; the class was kept "
    "as it is";
// Six placeholders: component, class, property, value, receiver and the receiver's line. The
// receiver is a phrase with its own noun, which ReviewToSubDetail and ReviewToGroup supply.
inline constexpr const char* ReviewCarriedValue = "%s (%s): %s = %s went to %s (line %s)";
inline constexpr const char* ReviewToSubDetail = "band %s through detail link %s";
inline constexpr const char* ReviewLostValue =
    "%s (%s): %s = %s was removed and reached no expression; write the expression by hand";
inline constexpr const char* ReviewNoOwnField =
    "%s (%s): %s = %s was removed; the component has no DataField of its own, so it got no "
    "expression (none is taken from another component); write the expression by hand";
// The last %s is the advice, either UseSubDetail or UseSummary: "is a band type no Zorvane 3 band
// takes; use rbSummary".
inline constexpr const char* ReviewBandType =
    "%s (%s): BandType = %s is a band type no Zorvane 3 band takes; %s";
inline constexpr const char* UseSubDetail =
    "no detail link names this band, so it did not become a TZVSubDetail: make it one, with a "
    "Master, by hand";
inline constexpr const char* UseSummary = "use rbSummary";
inline constexpr const char* ReviewOutsideBands =
    "%s (%s) lies on %s, outside every band: it was never printed, and is not now; put it on a "
    "band or delete it";
inline constexpr const char* ReviewPaperSizeKept =
    "%s (%s): PaperSize = %s has no zvp prefix to drop and was kept as it is, now Page.PaperSize";
// A removed detail link ends in one of three ways: its band was found (this text), it names a band
// that is not there (ReviewLinkWithoutBand), or it names none (ReviewLinkNamesNoBand). In the last
// two its settings are lost.
inline constexpr const char* ReviewLinkMoved =
    "%s (%s) was removed; its settings went to band %s (line %s), now a TZVSubDetail";
inline constexpr const char* ReviewLinkWithoutBand =
    "%s (%s) was removed; no band named '%s' was found, so its settings are lost; set them on "
    "the detail band by hand";
inline constexpr const char* ReviewLinkNamesNoBand =
    "%s (%s) was removed; it names no detail band, so its settings are lost; set them on the "
    "detail band by hand";
inline constexpr const char* ReviewSubDetailWithout =
    "%s (%s) has no %s to give; band %s, now a TZVSubDetail, got no such line; set it by hand if "
    "the band needs one";
// The third %s is the old Master, the fourth the new one. A Master left as it was would name a
// component that is no longer in the form; ReviewMasterRemoved covers the link that has no band to
// put in its place.
inline constexpr const char* ReviewMasterRelinked =
    "%s (%s): Master = %s named a detail link, which was removed; it now names %s, the band that "
    "link made a TZVSubDetail";
inline constexpr const char* ReviewMasterRemoved =
    "%s (%s): Master = %s named a detail link, which was removed and found no band; the Master "
    "line was removed, set the master by hand";
inline constexpr const char* ReviewRemovedReference =
    "%s (%s): %s = %s names a component that this conversion removed; set it by hand";
inline constexpr const char* ReviewHeaderMerged =
    "%s (%s) was merged into group %s (line %s) and removed; its components and height moved "
    "to the group";
// Checked against what Zorvane 3 publishes.
// One warning per object: the one property in the singular, several as a
// list ("A, B and C").
inline constexpr const char* ReviewUnknownProperty =
    "%s (%s): Zorvane 3 has no property %s; Delphi stops loading the form there. Remove it with "
    "--drop-unknown or map it";
// The third %s takes the whole list. Since Delphi stops at the first unknown property, naming just
// that one would reveal the next only at the next attempt.
inline constexpr const char* ReviewUnknownProperties =
    "%s (%s): Zorvane 3 has no properties %s; Delphi stops loading the form at the first. Remove "
    "them with --drop-unknown or map them";
// The check command reads Zorvane 3 forms, one line per property.
inline constexpr const char* CheckUnknownProperty =
    "%s (%s): Zorvane 3 has no property %s; Delphi stops loading the form there. Remove it or map "
    "it by hand";
// The note that --drop-unknown leaves behind, one for each property, whereas the warnings above
// gather all those of an object.
inline constexpr const char* ReviewUnknownPropertyDropped =
    "%s (%s): property %s was removed; Zorvane 3 has no such property";
inline constexpr const char* ReviewUsesWithoutZorvan =
    "uses clause without the unit Zorvan to replace; add Zorvax, ZVExpr and Zvctrls by hand";
inline constexpr const char* ReviewNoUses =
    "no uses clause before the implementation section; add Zorvax, ZVExpr and Zvctrls by hand";
// The second and third %s touch because they are the handler's name and its parameter list, which
// brings its own parentheses: "BandPrint" and "(Sender: TObject)". The other texts with "%s%s"
// after "heading" or "read" are built alike.
inline constexpr const char* ReviewHeadingNotFound =
    "%s: no heading %s%s found for the report's %s event; change its parameter list to %s by "
    "hand";
inline constexpr const char* ReviewEarlierReportHeading =
    "%s: its headings now read %s%s, as the %s event of report %s needs (the form has more "
    "than one report)";
// Here the second name is certain to clash, so it is taken out. Under a compiler directive the two
// names may never be compiled together, so ReviewUnitNamedTwiceConditional leaves both and asks
// for a check.
inline constexpr const char* ReviewUnitNamedTwice =
    "uses clause: %s was named before, on line %s; removed here, as Delphi stops at a unit "
    "named twice";
inline constexpr const char* ReviewUnitNamedTwiceConditional =
    "uses clause: %s is also named on line %s, one of them under a compiler directive; make "
    "sure that no set of defines names it twice";
// Delphi fills a form's component fields by name while loading, so a field whose component has
// left the form would stay nil.
inline constexpr const char* ReviewFieldDroppedBand =
    "field %s: the header band was removed from the form; delete this declaration";
inline constexpr const char* ReviewFieldDetailLink =
    "field %s: detail links are removed from the form; delete this declaration";
inline constexpr const char* ReviewFieldSubDetail =
    "field %s: the band became a sub-detail band; declare it as TZVSubDetail";
inline constexpr const char* ReviewFieldBandImage =
    "field %s: the image became a report image; declare it as TZVImage";

// The check of the converted unit's code: lines the compiler stops at, or
// that no longer do what they did.
inline constexpr const char* ReviewCodeRemoved =
    "%s (%s): the code names this component, which the conversion removed: %s; change the line "
    "by hand";
// This and the next two fill the third %s of ReviewCodeRemoved and say what became of the
// component: a link that found its band, a link that found none, or a header merged into a group.
inline constexpr const char* CodeBecameSubDetail =
    "its settings went to band %s, now a TZVSubDetail";
inline constexpr const char* CodeBecameNothing = "it found no band to take its settings";
inline constexpr const char* CodeBecameGroup = "it was merged into group %s";
inline constexpr const char* ReviewCodeUnknownMember =
    "%s (%s): Zorvane 3 has no member %s on this class (neither published nor seen in Zorvane 3 "
    "code); Delphi stops compiling here. Change the line by hand";
// The parentheses take a complete hint such as CodeOldReport, "use TZorvan". ReviewCodeOldUnit has
// the word "use" in its own text, so CodeOldUnits gives names alone.
inline constexpr const char* ReviewCodeOldClass =
    "class %s has no Zorvane 3 counterpart (%s); Delphi stops compiling here";
inline constexpr const char* ReviewCodeOldUnit =
    "unit %s has no Zorvane 3 counterpart (use %s); Delphi stops compiling here";
inline constexpr const char* ReviewCodeOldConstant =
    "constant %s has no Zorvane 3 counterpart (%s); Delphi stops compiling here";
inline constexpr const char* CodeOldReport = "use TZorvan";
inline constexpr const char* CodeOldLink = "detail links became TZVSubDetail bands";
inline constexpr const char* CodeKeptClass = "no conversion rule for this class";
// The same three units are written out in ReviewUsesWithoutZorvan and ReviewNoUses; a change to
// the list has to be made in all three texts.
inline constexpr const char* CodeOldUnits = "Zorvax, ZVExpr and Zvctrls";
inline constexpr const char* CodeOldSubDetail = "use a TZVSubDetail band with a Master";
inline constexpr const char* CodeOldOperation = "write the calculation as an Expression";
// Reports a change already written into the unit. ReviewCodeRewrite takes the same five values in
// the same order, but merely proposes the change until --preserve is given.
inline constexpr const char* ReviewCodeRewritten = "%s (%s): code %s now reads %s (%s)";
inline constexpr const char* ReviewCodeRewrite =
    "%s (%s): code %s keeps its behaviour as %s (%s); --preserve writes it";
// The CodeWhy texts fill the final parentheses of the two texts above; this one has to be filled
// first with the property and the band.
inline constexpr const char* CodeWhyLink = "the detail link handed %s to band %s";
inline constexpr const char* CodeWhyGroup = "Zorvane 3 groups take an Expression";
inline constexpr const char* CodeWhyEnabled = "Zorvane 3 prints a printable by its Enabled";
inline constexpr const char* ReviewCodeGroupField =
    "%s (%s): Zorvane 3 groups have no DataField and this value is not a literal; set Expression "
    "to '%s' followed by the field by hand";

// With --preserve: what was kept, and why an event handler was not.
inline constexpr const char* ReviewKeptEvent = "%s (%s): kept: %s = %s%s; %s";
// Fills the last %s of ReviewKeptEvent when the headings had to change; KeptHeadingsAlready is for
// those that fitted as they were.
inline constexpr const char* KeptHeadingsRewritten = "its headings now read %s%s";
inline constexpr const char* KeptHeadingsAlready = "its headings already read %s%s";
// Brings its own "; " and is put after a headings text, so nothing is left over when no parameter
// went.
inline constexpr const char* KeptParameterGone = "; parameter %s went, its body does not use it";
// Fits the %s that directly follows the value in ReviewKeptEvent and ReviewKeptProperty, hence its
// leading space; for a component that stayed where it was, that place is empty.
inline constexpr const char* KeptOnSubDetail = " (now on band %s, line %s)";
inline constexpr const char* ReviewKeptProperty = "%s (%s): kept: %s = %s%s";
inline constexpr const char* ReviewKeptMask = "%s (%s): kept: %s = %s, now Mask";
inline constexpr const char* ReviewToGroup = "group %s";
inline constexpr const char* ReviewDroppedEventWhy =
    "%s (%s): the %s event handler %s was removed; re-attach it by hand (not kept: %s)";
inline constexpr const char* ReviewDroppedReference =
    "%s (%s): property %s = %s was removed, no band of that name is left in the form";
// The NotKept texts are the reasons for the last %s of ReviewDroppedEventWhy, so they read on
// after "not kept: ". Those with placeholders are filled beforehand.
inline constexpr const char* NotKeptNoHeading = "the unit has no heading %s%s";
inline constexpr const char* NotKeptDeclaredTwice = "the unit has more than one heading %s";
// A Pascal method has its heading in both places, and they have to agree. With one of them not
// found, changing the other alone would leave a unit that does not compile.
inline constexpr const char* NotKeptOnlyDeclared =
    "its heading is in the class declaration but not in the implementation section";
inline constexpr const char* NotKeptOnlyImplemented =
    "its heading is in the implementation section but not in the class declaration";
// A call or assignment elsewhere relies on the present parameter list and could stop compiling if
// the headings were changed.
inline constexpr const char* NotKeptNamedElsewhere =
    "the unit names %s on line %s besides its headings";
inline constexpr const char* NotKeptShape = "its parameters %s are not %s";
inline constexpr const char* NotKeptHeadingsDiffer =
    "its declaration and implementation headings differ";
inline constexpr const char* NotKeptUsesParameter = "its body uses the parameter %s";
inline constexpr const char* NotKeptOtherWiring = "it is also wired to %s.%s";
// Wraps another of these reasons, so two fillings come before the message itself: "its body uses
// the parameter P, in the ancestor's unit".
inline constexpr const char* NotKeptInAncestor = "%s, in the ancestor's unit";
inline constexpr const char* NotKeptNoBand = "no band is left to take it";

// A project's rules file.
inline constexpr const char* RulesFileBad = "rules file %s, line %s, column %s: %s";
inline constexpr const char* RuleApplied = "rule %s: %s (%s): %s";
// For a rule that acts on the unit's text, where there is no component and class to name as in
// RuleApplied.
inline constexpr const char* RuleAppliedUnit = "rule %s: %s";
inline constexpr const char* RuleStale = "rule %s matched nothing in this run";
inline constexpr const char* RuleNoSuchClass = "rule %s: Zorvane 3 publishes no class %s";
inline constexpr const char* RuleNoSuchProperty =
    "rule %s: the Zorvane 3 class %s publishes no property %s";

} // namespace zv::msg
