/*
 * Holds the program's help as fixed text and looks it up by command or option name. The general
 * help is put together from the summary table at each call, while a command's help is one literal
 * returned whole. An unknown name gives an empty result instead of an error, and main.cpp uses
 * that emptiness as a test: whether a command exists, and whether an option takes a value. Nothing
 * here is tied to the parser, so an option, range or exit code changed there has to be changed in
 * these texts by hand.
 */
#include "cli/help_texts.h"

#include <array>
#include <utility>

namespace zv::cli {

namespace {

// The options named here are the ones RunCommand registers for convert; the parser's own help is
// switched off there, so an option missing from this text is not listed for the user. Exit codes 0
// to 4 repeat the Exit constants of main.cpp. Neighbouring literals join into one string, so each
// line needs its own newline.
const char* const ConvertHelp =
    "Usage: zvconvert-cli convert [--binary] [--force] [--trace] [--quiet] [--notes]\n"
    "         [--ancestor FILE] [--preserve] [--drop-unknown] [--rules FILE]\n"
    "         SOURCE DEST\n"
    "\n"
    "Converts the Zorvane 1 report form SOURCE (its unit and form file) to the\n"
    "Zorvane 3 report form DEST. Both names get the extensions .pas and .dfm.\n"
    "A form that is already Zorvane 3, or a DEST that is a folder, is refused.\n"
    "\n"
    "  --binary        write the destination form as a binary form resource\n"
    "                  (default: form text)\n"
    "  --force         replace an existing destination unit without asking (without\n"
    "                  it the question is asked at a terminal, answered no\n"
    "                  elsewhere)\n"
    "  --trace         print every status text and progress position on stderr\n"
    "  --quiet         print neither the review list (what to check by hand) nor\n"
    "                  the files written\n"
    "  --notes         show notes as well as warnings in the review list\n"
    "  --ancestor FILE the ancestor form of a descendant SOURCE (default: searched\n"
    "                  in SOURCE's folder, then in the folder above and the folders\n"
    "                  in it, then likewise one folder further up; the nearest wins)\n"
    "  --preserve      keep what Zorvane 3 can carry: band, group header and\n"
    "                  detail-link event handlers whose headings fit (they get the\n"
    "                  Sender parameter), band fonts, links, Tag, Enabled and\n"
    "                  frames, and a calculation's PrintMask as Mask\n"
    "  --drop-unknown  remove the properties Zorvane 3 does not publish (each with a\n"
    "                  note) instead of warning of them\n"
    "  --rules FILE    the project's rules file (TOML): its own units, classes and\n"
    "                  properties mapped, dropped or kept, each change a note; a\n"
    "                  file that does not read is bad usage and nothing is converted\n"
    "  -h, --help      print this help\n"
    "\n"
    "The review list is printed on stderr as FILE(LINE): Warning: TEXT lines (and\n"
    "Note: lines with --notes), with the lines of the source form text and unit;\n"
    "then the two files written are named on stdout (not with --quiet). DEST's\n"
    "folder is made when it does not exist.\n"
    "\n"
    "Exit codes: 0 converted, 1 failure (the message follows \"zvconvert-cli: \"),\n"
    "2 bad usage, 3 destination not overwritten, 4 source unit missing (nothing\n"
    "converted).\n";

// Three rules in the usage are enforced elsewhere: Migrate demands exactly one of --out,
// --in-place and --dry-run and takes --force just with --out, and the parser refuses --text
// together with --binary. The range 1 to 1024 is stated again in RulesHelp and in the option
// table, and ParseJobs checks it; the four have to agree.
const char* const MigrateHelp =
    "Usage: zvconvert-cli migrate (--out DIR [--force] | --in-place [--no-backup] |\n"
    "         --dry-run [--diff]) [--text | --binary] [-j N] [--quiet] [--notes]\n"
    "         [--report FILE.json] [--html FILE] [--preserve] [--drop-unknown]\n"
    "         [--rules FILE] [--follow-links] PATH...\n"
    "\n"
    "Converts every Zorvane 1 report pair (X.pas with X.dfm) in the folders\n"
    "(searched recursively) and files given; other pairs are skipped with the\n"
    "reason, so a second run converts nothing.\n"
    "\n"
    "  --out DIR       write the converted pairs under DIR at their relative paths;\n"
    "                  DIR may not be a folder given, lie inside one or hold one\n"
    "  --force         with --out: replace destination files that exist (without it\n"
    "                  such a pair fails and the others go on; a DIR that holds\n"
    "                  the result of an earlier run is refused)\n"
    "  --in-place      replace the pairs, keeping the originals under\n"
    "                  PATH/zvconvert-backup/YYYYMMDD-HHMMSS/ at their paths\n"
    "  --no-backup     with --in-place: keep no originals\n"
    "  --dry-run       convert in memory and write nothing\n"
    "  --diff          with --dry-run: print unified diffs of units and form text\n"
    "  --text, --binary  the destination form's format (default: the source's)\n"
    "  -j, --jobs N    convert N pairs at a time, 1 to 1024 (default: the cores);\n"
    "                  what is printed and written is the same for any N\n"
    "  --quiet         print only failures and the summary\n"
    "  --notes         show notes as well as warnings in the review list\n"
    "  --report FILE.json  write the JSON report there instead\n"
    "  --html FILE     also write the review as a self-contained HTML page\n"
    "  --preserve, --drop-unknown, --rules FILE  as for convert; the summary names\n"
    "                  the rules that applied nowhere, the report each rule's count\n"
    "  --follow-links  follow symbolic links that lead outside the PATHs too\n"
    "  -h, --help      print this help\n"
    "\n"
    "At the end come the review list (warnings; notes with --notes), the findings\n"
    "by kind and the reports with most warnings, and a summary. Every run writes\n"
    "the JSON report of every pair's paths, status, message and findings, and the\n"
    "same as a page for people (report.html beside it): into the --out folder, or\n"
    "the run's backup folder with --in-place, or where --report says; the last\n"
    "lines name them and the backup folder. A run that writes no pair keeps the\n"
    "report an earlier run left there. A second run on the same folders waits\n"
    "until the first is done; Ctrl+C stops taking new pairs, finishes those under\n"
    "way and prints the summary.\n"
    "\n"
    "Exit codes: 0 all converted or skipped, 1 some pair or path failed, or no pair\n"
    "was found at all, 2 bad usage (nothing was written), 130 interrupted.\n";

// Exit code 1 covers two results that Check joins: a warning count above 0 and a check that
// failed. The warnings are this command's product, hence stdout, where convert sends its review
// list to stderr.
const char* const CheckHelp =
    "Usage: zvconvert-cli check [--rules FILE] PATH...\n"
    "\n"
    "Checks the Zorvane 3 form files (form text or binary) in the folders (searched\n"
    "recursively) and files given against what Zorvane 3 publishes, and prints a\n"
    "FILE(LINE): Warning: line on stdout for each property that Zorvane 3 does not\n"
    "have (Delphi stops loading a form there).\n"
    "\n"
    "  --rules FILE    what the rules file keeps counts as published\n"
    "  -h, --help      print this help\n"
    "\n"
    "Exit codes: 0 no warning, 1 a warning or a form it could not read, 2 bad usage.\n";

// The usage line shows a redirection because the draft goes to stdout; messages go to stderr and
// so stay out of FILE. Here rules is the command, while --rules is an option shared with convert,
// migrate and check.
const char* const RulesHelp =
    "Usage: zvconvert-cli rules [--rules FILE] [--preserve] [-j N] PATH... > FILE\n"
    "\n"
    "Converts the report pairs in the folders and files given in memory, writing\n"
    "nothing, and prints the first draft of a rules file on stdout: class by class\n"
    "the properties Zorvane 3 does not publish (with the number of objects and\n"
    "reports and values seen), the classes no rule converts (with the closest\n"
    "Zorvane 3 class), and the units of the uses clauses that are neither\n"
    "Zorvane 3's nor the project's own; each as a commented-out line to decide.\n"
    "\n"
    "  --rules FILE    convert with these rules: list only what they do not decide\n"
    "  --preserve      convert as migrate --preserve does\n"
    "  -j, --jobs N    convert N pairs at a time, 1 to 1024 (default: the cores)\n"
    "  -h, --help      print this help\n"
    "\n"
    "Exit codes: 0 done, 1 some pair or path failed, 2 bad usage.\n";

// This text and the next describe one function, FormTool, run in its two directions. IN and OUT
// are both required, and any other number of names ends with exit code 2.
const char* const ToTextHelp = "Usage: zvconvert-cli form-to-text IN OUT\n"
                               "\n"
                               "Writes the binary form resource IN as the text form file OUT.\n"
                               "\n"
                               "  -h, --help      print this help\n"
                               "\n"
                               "Exit codes: 0 done, 1 failure, 2 bad usage.\n";

const char* const ToBinaryHelp = "Usage: zvconvert-cli form-to-binary IN OUT\n"
                                 "\n"
                                 "Writes the text form file IN as the binary form resource OUT.\n"
                                 "\n"
                                 "  -h, --help      print this help\n"
                                 "\n"
                                 "Exit codes: 0 done, 1 failure, 2 bad usage.\n";

// The names and their order repeat Commands in help_texts.h, which main.cpp searches to find the
// command on the command line. A new command needs an entry in both, a branch in CommandHelp and a
// larger array size here: one entry too many does not compile, while a size too large leaves an
// empty pair that prints as a line of spaces.
const std::array<std::pair<std::string_view, std::string_view>, 6> Summaries = {{
    {"convert", "convert one Zorvane 1 report form (its unit and form)"},
    {"migrate", "convert every Zorvane 1 report form in folders, with a report"},
    {"check", "check Zorvane 3 forms against what Zorvane 3 publishes"},
    {"rules", "the first draft of a rules file for a tree's own extensions"},
    {"form-to-text", "a binary form resource to form text"},
    {"form-to-binary", "form text to a binary form resource"},
}};

// Keyed by the exact spelling, so -j and --jobs each have an entry and a message can name the one
// that was typed. Flags have no entry, which is what makes OptionTakes return empty for them. Each
// text is worded to follow "option NAME takes ".
const std::array<std::pair<std::string_view, std::string_view>, 7> Takes = {{
    {"-j", "a number of threads from 1 to 1024"},
    {"--jobs", "a number of threads from 1 to 1024"},
    {"--out", "a folder (DIR) to write the converted pairs under"},
    {"--report", "a file name (FILE.json) for the report"},
    {"--html", "a file name (FILE) for the HTML page"},
    {"--ancestor", "the ancestor's form file (FILE)"},
    {"--rules", "a rules file (FILE)"},
}};

} // namespace

// The exit codes in the closing text are those of the commands taken together; a command's own
// help lists just the ones it can end with.
std::string GeneralHelp() {
    std::string text = "Usage: zvconvert-cli COMMAND [OPTION...] ARGUMENT...\n"
                       "       zvconvert-cli COMMAND --help\n"
                       "       zvconvert-cli --help | --version\n"
                       "\n"
                       "Converts Delphi report forms from Zorvane 1 to Zorvane 3.\n"
                       "\n"
                       "Commands:\n";
    for (const auto& [name, summary] : Summaries) {
        std::string line = "  " + std::string(name);
        // Pads the name column to 18 characters: "  check" is 7 long and gets 11 spaces, "
        // form-to-binary" is 16 long and gets 2. A name of more than 16 letters would lose its end
        // here, as resize shortens as well as lengthens.
        line.resize(18, ' ');
        text += line + std::string(summary) + "\n";
    }
    text += "\n"
            "\"zvconvert-cli COMMAND --help\" prints a command's options; the manual page\n"
            "zvconvert-cli(1) has all of it. After \"--\", every argument is a file or\n"
            "folder, even one that begins with \"-\".\n"
            "\n"
            "Exit codes: 0 done, 1 failure, 2 bad usage, 3 destination not overwritten,\n"
            "4 source unit missing, 130 interrupted.\n";
    return text;
}

// Compares the whole name, case included, so "Convert" or "conv" finds nothing.
std::string CommandHelp(std::string_view command) {
    if (command == "convert")
        return ConvertHelp;
    if (command == "migrate")
        return MigrateHelp;
    if (command == "check")
        return CheckHelp;
    if (command == "rules")
        return RulesHelp;
    if (command == "form-to-text")
        return ToTextHelp;
    if (command == "form-to-binary")
        return ToBinaryHelp;
    // TellWhereHelpIs relies on this being empty to point to the general help when no command was
    // named.
    return {};
}

// The view returned points into a literal, so it stays valid for the whole run.
std::string_view OptionTakes(std::string_view option) {
    for (const auto& [name, takes] : Takes)
        if (name == option)
            return takes;
    // ParseErrorText takes this empty view as the sign to keep the parser's own message.
    return {};
}

// Meant for an option that is in the table; for another the text would break off after "takes ".
// The value is ignored when missing is true, so ParseErrorText passes an empty one.
std::string OptionError(std::string_view option, std::string_view value, bool missing) {
    std::string text =
        "option " + std::string(option) + " takes " + std::string(OptionTakes(option));
    // With the value "0" for --jobs the text becomes "option --jobs takes a number of threads from
    // 1 to 1024, not '0'". For --rules with its value missing it stops at "a rules file (FILE)".
    if (!missing)
        text += ", not '" + std::string(value) + "'";
    return text;
}

} // namespace zv::cli
