// zvconvert-cli: the conversion of the desktop program, for scripts and batches.
#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "cli/console_window.h"
#include "core/run.h"
#include "form/form_stream.h"
#include "migrate/migration.h"
#include "migrate/tree_check.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "base/wide_text.h"

#include <windows.h>

#include <shellapi.h>
#else
#include <unistd.h>
#endif

#ifndef ZV_VERSION
#define ZV_VERSION "0"
#endif

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitNotOverwritten = 3;
constexpr int ExitNoSourceUnit = 4;
constexpr int ExitInterrupted = 130;

const char* Usage =
    "Usage:\n"
    "  zvconvert-cli convert [--binary] [--force] [--trace] [--quiet] [--notes] [--ancestor FILE]\n"
    "                        [--preserve] [--drop-unknown] SOURCE DEST\n"
    "  zvconvert-cli migrate (--out DIR | --in-place [--no-backup] | --dry-run [--diff])\n"
    "                        [--text | --binary] [-j N] [--quiet] [--notes] [--report FILE.json]\n"
    "                        [--html FILE.html] [--preserve] [--drop-unknown] [--follow-links]\n"
    "                        PATH...\n"
    "  zvconvert-cli check PATH...\n"
    "  zvconvert-cli form-to-text IN OUT\n"
    "  zvconvert-cli form-to-binary IN OUT\n"
    "  zvconvert-cli --help | --version\n"
    "\n"
    "convert: converts the Zorvane 1 report form SOURCE (unit and form file) to\n"
    "the Zorvane 3 report form DEST. Both names get the extensions .pas and .dfm.\n"
    "  --binary    write the destination form as a binary form resource (default: text)\n"
    "  --force     overwrite an existing destination unit without asking\n"
    "  --trace     print every status text and progress position on stderr\n"
    "  --quiet     do not print the review list (what to check by hand) on stderr\n"
    "  --notes     print the notes of the review list too, not only its warnings\n"
    "  --ancestor  the ancestor form of a descendant SOURCE (default: searched\n"
    "              among the forms in SOURCE's folder)\n"
    "  --preserve  keep what Zorvane 3 can carry: band, group header and detail-link\n"
    "              event handlers whose headings fit (the headings get the Sender\n"
    "              parameter), band fonts, links, Tag, Enabled and frames, and a\n"
    "              calculation's PrintMask as Mask\n"
    "  --drop-unknown  remove the properties Zorvane 3 does not publish (each with a\n"
    "              note) instead of warning of them\n"
    "  A form that is already Zorvane 3, or a DEST that is a folder, is refused.\n"
    "migrate: converts every Zorvane 1 report pair (X.pas with X.dfm) in the\n"
    "folders (searched recursively) and files given; others are skipped with the reason.\n"
    "  --out DIR     write the converted pairs under DIR at their relative paths\n"
    "  --in-place    replace the pairs, keeping the originals under\n"
    "                PATH/zvconvert-backup/YYYYMMDD-HHMMSS/ at their relative paths\n"
    "  --no-backup   with --in-place: keep no originals\n"
    "  --dry-run     convert in memory and write nothing; --diff prints unified diffs\n"
    "  --text, --binary  destination form format (default: that of the source)\n"
    "  -j N          convert N pairs at a time (default: the number of cores)\n"
    "  --quiet       print only failures and the summary\n"
    "  --notes       print the notes of the review list too, not only its warnings;\n"
    "                after the list come the findings by kind and the reports with\n"
    "                most warnings\n"
    "  --report FILE.json  write every pair's paths, status, message and findings\n"
    "                (default: report.json in the --out folder or the run's backup\n"
    "                folder), and the same as a page, FILE.html, beside it\n"
    "  --html FILE.html  write the page for people there too\n"
    "  --preserve, --drop-unknown  as for convert\n"
    "  --follow-links  follow symbolic links that lead outside the PATHs too\n"
    "A second run on the same folders waits until the first is done; Ctrl+C stops\n"
    "taking new pairs, finishes those under way and prints the summary.\n"
    "check: checks the Zorvane 3 form files (text or binary) in the folders\n"
    "(searched recursively) and files given against what Zorvane 3 publishes, and\n"
    "prints a warning for each property that Zorvane 3 does not have.\n"
    "form-to-text: a binary form resource to a text form file.\n"
    "form-to-binary: a text form file to a binary form resource.\n"
    "\n"
    "Exit codes: 0 done, 1 failure (check: a warning or a form it could not read),\n"
    "2 bad usage, 3 destination not overwritten, 4 source unit missing (nothing\n"
    "converted), 130 interrupted.\n";

// Set by SIGINT and SIGTERM (Ctrl+C and Ctrl+Break on a Windows console).
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    interrupted = true;
}

// A migration stops taking pairs on an interrupt; a closed output (| head)
// stops the printing, not the conversions.
void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
#ifdef SIGBREAK
    std::signal(SIGBREAK, OnInterrupt);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

// The arguments as UTF-8. Windows hands main() the arguments in the ANSI code
// page, which cannot hold every file name, so they are taken from the wide
// command line instead; and the console shows UTF-8 for this process.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide) {
        std::vector<std::string> args;
        for (int i = 1; i < count; ++i)
            args.push_back(zv::NarrowToUtf8(wide[i]));
        ::LocalFree(wide);
        return args;
    }
#endif
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StdinIsTerminal() {
#ifdef _WIN32
    // Only a console has a console mode (the NUL device counts as a terminal
    // for _isatty).
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
    return ::isatty(STDIN_FILENO) != 0;
#endif
}

bool StderrIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

int BadUsage(const std::string& why) {
    std::cerr << "zvconvert-cli: " << why << "\n" << Usage;
    return ExitUsage;
}

// Options a command does not know are left over by the parser; the first one
// is named in the usage message.
std::string UnknownOption(const std::vector<std::string>& left) {
    for (const auto& a : left)
        if (a.size() > 1 && a[0] == '-')
            return a;
    return {};
}

struct ConvertArgs {
    zv::ConsoleWindow::Options Window;
    bool Quiet = false;
    bool Notes = false;
    bool Preserve = false;
    bool DropUnknown = false;
    std::string Ancestor;
    std::vector<std::string> Names;
};

// Warnings ask for work by hand; the notes only when asked for.
void PrintReviewList(const zv::ReviewList& review, bool notes) {
    for (const auto& finding : review.Findings())
        if (notes || finding.Level == zv::Finding::Severity::Warning)
            std::cerr << zv::FormatFinding(finding) << '\n';
    const auto hidden = static_cast<long long>(review.Count(zv::Finding::Severity::Note));
    if (!notes && hidden > 0)
        std::cerr << zv::FormatMessage(zv::msg::NotesHidden, "", hidden) << '\n';
}

int Convert(CLI::App& command, ConvertArgs& args) {
    if (auto option = UnknownOption(command.remaining()); !option.empty())
        return BadUsage("unknown option " + option);
    for (const auto& extra : command.remaining())
        args.Names.push_back(extra);
    if (args.Names.size() != 2)
        return BadUsage("convert takes SOURCE and DEST");
    args.Window.Source = args.Names[0];
    args.Window.Dest = args.Names[1];
    args.Window.Interactive = StdinIsTerminal();

    zv::ConsoleWindow win(args.Window, std::cin, std::cerr);
    zv::ConversionContext ctx;
    ctx.FAncestorDfmName = args.Ancestor;
    ctx.Preserve = args.Preserve;
    ctx.DropUnknownProperties = args.DropUnknown;
    switch (zv::btnConvertClick(ctx, win)) {
    case zv::RunOutcome::Refused:
        if (win.OverwriteRefused())
            return ExitNotOverwritten;
        return win.ErrorShown() ? ExitFailure : ExitNotOverwritten;
    case zv::RunOutcome::NoSourceUnit:
        std::cerr << "zvconvert-cli: source unit " << ctx.FSrcPasName
                  << " does not exist; nothing was converted\n";
        return ExitNoSourceUnit;
    case zv::RunOutcome::Converted:
        break;
    }
    if (!args.Quiet)
        PrintReviewList(ctx.Review, args.Notes);
    return ExitOk;
}

int FormTool(CLI::App& command, std::vector<std::string> names, bool toText) {
    for (const auto& extra : command.remaining())
        names.push_back(extra);
    if (names.size() != 2)
        return BadUsage("takes IN and OUT");
    const std::string input = zv::ReadFileBytes(names[0]);
    zv::WriteFileAtomic(names[1],
                        toText ? zv::ObjectResourceToText(input) : zv::ObjectTextToResource(input));
    return ExitOk;
}

int Check(const std::vector<std::string>& paths) {
    if (paths.empty())
        return BadUsage("check takes at least one PATH");
    const zv::TreeCheckResult result = zv::CheckTrees(paths, std::cout, std::cerr);
    return result.Warnings > 0 || result.Failed ? ExitFailure : ExitOk;
}

struct MigrateArgs {
    zv::MigrateOptions Options;
    std::string OutDir;
    bool InPlace = false;
    bool DryRun = false;
    bool NoBackup = false;
    bool Text = false;
    bool Binary = false;
};

int Migrate(MigrateArgs& args) {
    zv::MigrateOptions& o = args.Options;
    const int modes =
        (args.OutDir.empty() ? 0 : 1) + (args.InPlace ? 1 : 0) + (args.DryRun ? 1 : 0);
    if (modes != 1)
        return BadUsage("migrate takes exactly one of --out, --in-place and --dry-run");
    if (o.Diff && !args.DryRun)
        return BadUsage("--diff goes with --dry-run");
    if (o.Paths.empty())
        return BadUsage("migrate takes at least one PATH");
    o.Mode = args.DryRun    ? zv::MigrateOptions::Output::DryRun
             : args.InPlace ? zv::MigrateOptions::Output::InPlace
                            : zv::MigrateOptions::Output::OutFolder;
    o.OutDir = args.OutDir;
    o.Backup = !args.NoBackup;
    if (args.Text || args.Binary)
        o.FormAsText = args.Text;
    CatchInterrupts();
    o.Cancel = &interrupted;
    const int code = zv::RunMigration(o, std::cout, std::cerr, StderrIsTerminal());
    if (code == zv::MigrateBadUsage)
        std::cerr << Usage;
    return code == zv::MigrateInterrupted ? ExitInterrupted : code;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = Arguments(argc, argv);
    if (args.empty())
        return BadUsage("no command given");

    CLI::App app{"zvconvert-cli"};
    app.set_help_flag();
    app.allow_extras();
    bool help = false, version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);

    ConvertArgs convertArgs;
    CLI::App* convert = app.add_subcommand("convert");
    convert->set_help_flag();
    convert->allow_extras();
    convert->add_flag("--binary", convertArgs.Window.Binary);
    convert->add_flag("--force", convertArgs.Window.Force);
    convert->add_flag("--trace", convertArgs.Window.Trace);
    convert->add_flag("--quiet", convertArgs.Quiet);
    convert->add_flag("--notes", convertArgs.Notes);
    convert->add_option("--ancestor", convertArgs.Ancestor);
    convert->add_flag("--preserve", convertArgs.Preserve);
    convert->add_flag("--drop-unknown", convertArgs.DropUnknown);

    std::vector<std::string> checkPaths;
    CLI::App* check = app.add_subcommand("check");
    check->set_help_flag();
    check->add_option("PATH", checkPaths);

    std::vector<std::string> toTextNames, toBinaryNames;
    CLI::App* toText = app.add_subcommand("form-to-text");
    CLI::App* toBinary = app.add_subcommand("form-to-binary");
    for (CLI::App* tool : {toText, toBinary}) {
        tool->set_help_flag();
        tool->allow_extras();
    }

    MigrateArgs migrateArgs;
    migrateArgs.Options.Jobs = std::max(1u, std::thread::hardware_concurrency());
    CLI::App* migrate = app.add_subcommand("migrate");
    migrate->set_help_flag();
    migrate->add_option("--out", migrateArgs.OutDir);
    migrate->add_flag("--in-place", migrateArgs.InPlace);
    migrate->add_flag("--dry-run", migrateArgs.DryRun);
    migrate->add_flag("--no-backup", migrateArgs.NoBackup);
    migrate->add_flag("--diff", migrateArgs.Options.Diff);
    auto* text = migrate->add_flag("--text", migrateArgs.Text);
    migrate->add_flag("--binary", migrateArgs.Binary)->excludes(text);
    migrate->add_option("-j,--jobs", migrateArgs.Options.Jobs)->check(CLI::Range(1u, 1024u));
    migrate->add_flag("--drop-unknown", migrateArgs.Options.DropUnknown);
    migrate->add_flag("--quiet", migrateArgs.Options.Quiet);
    migrate->add_flag("--notes", migrateArgs.Options.Notes);
    migrate->add_option("--report", migrateArgs.Options.ReportFile);
    migrate->add_option("--html", migrateArgs.Options.HtmlFile);
    migrate->add_flag("--preserve", migrateArgs.Options.Preserve);
    migrate->add_flag("--follow-links", migrateArgs.Options.FollowLinks);
    migrate->add_option("PATH", migrateArgs.Options.Paths);

    try {
        // The parser takes the arguments last first.
        std::reverse(args.begin(), args.end());
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return BadUsage(e.what());
    }

    try {
        if (help) {
            std::cout << Usage;
            return ExitOk;
        }
        if (version) {
            std::cout << "zvconvert-cli " << ZV_VERSION << "\n";
            return ExitOk;
        }
        if (*convert)
            return Convert(*convert, convertArgs);
        if (*check) {
            if (!check->remaining().empty())
                return BadUsage("unknown option " + check->remaining().front());
            return Check(checkPaths);
        }
        if (*toText)
            return FormTool(*toText, toTextNames, true);
        if (*toBinary)
            return FormTool(*toBinary, toBinaryNames, false);
        if (*migrate) {
            if (!migrate->remaining().empty())
                return BadUsage("unknown option " + migrate->remaining().front());
            return Migrate(migrateArgs);
        }
        if (!app.remaining().empty())
            return BadUsage("unknown command " + app.remaining().front());
        return BadUsage("no command given");
    } catch (const std::exception& e) {
        std::cerr << "zvconvert-cli: " << e.what() << "\n";
        return ExitFailure;
    }
}
