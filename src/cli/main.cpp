// zvconvert-cli: the conversion of the desktop program, for scripts and batches.
#include "base/control_escape.h"
#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/output_file.h"
#include "base/paths.h"
#include "base/text_encoding.h"
#include "base/utf8_path.h"
#include "cli/console_window.h"
#include "cli/help_texts.h"
#include "cli/terminal_text.h"
#include "core/run.h"
#include "draft/draft_command.h"
#include "form/form_stream.h"
#include "migrate/migration.h"
#include "migrate/out_folder_check.h"
#include "migrate/tree_check.h"
#include "rules/rules_file.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "base/wide_text.h"

#include <windows.h>

#include <shellapi.h>
// Windows names a macro after our message formatter.
#undef FormatMessage
#else
#include <unistd.h>
#endif

#ifndef ZV_VERSION
// The build can define the version; without that, --version prints 0.
#define ZV_VERSION "0"
#endif

namespace {

// Scripts depend on these numbers and the help texts repeat them, so a change here has to be made
// there too. 130 follows the shell convention of 128 plus the signal number, SIGINT being 2.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitNotOverwritten = 3;
constexpr int ExitNoSourceUnit = 4;
constexpr int ExitInterrupted = 130;

// Set by SIGINT and SIGTERM (Ctrl+C and Ctrl+Break on a Windows console).
std::atomic<bool> interrupted{false};
// A signal handler may touch an atomic just when it is lock-free; a platform where it is not fails
// to compile here.
static_assert(std::atomic<bool>::is_always_lock_free);

// Does no more than set the flag, because printing or taking memory is not allowed in a signal
// handler. The migration gets the flag's address as its Cancel option.
extern "C" void OnInterrupt(int) {
    interrupted = true;
}

// A migration stops taking pairs on an interrupt; a closed output (| head)
// stops the printing, not the conversions.
void CatchInterrupts() {
    // Called by Migrate alone, so in the other commands Ctrl+C keeps its default effect of ending
    // the process.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
#ifdef SIGBREAK
    std::signal(SIGBREAK, OnInterrupt);
#endif
#ifdef SIGPIPE
    // With the signal ignored, writing to a closed pipe fails as an ordinary stream error instead
    // of ending the process in the middle of a pair.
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
    // A null result means that the split failed; the arguments of main are then used after all.
    if (wide) {
        std::vector<std::string> args;
        // Starts at 1 to leave out the program's name, as argv + 1 does below. The array is one
        // block that the system allocated, hence the single LocalFree after the loop.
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

// The reason, then where the usage is told: the reason stays in sight.
void TellWhereHelpIs(std::string_view command) {
    if (zv::cli::CommandHelp(command).empty())
        std::cerr << "Run 'zvconvert-cli --help' for the commands.\n";
    else
        std::cerr << "Run 'zvconvert-cli " << command << " --help' for its usage.\n";
}

// Returns the exit code so that a caller can report and leave in one statement. Without a command
// the hint names the general help.
int BadUsage(const std::string& why, std::string_view command = {}) {
    std::cerr << "zvconvert-cli: " << why << "\n";
    TellWhereHelpIs(command);
    return ExitUsage;
}

// The first command named on the command line, for the usage after an error.
std::string_view CommandNamed(const std::vector<std::string>& args) {
    // Looks at the arguments in order and takes the first that equals a command name, whatever its
    // place. The view returned belongs to Commands, not to args, so it outlives them. The result
    // serves just for the hint after a parser error.
    for (const std::string& arg : args)
        for (std::string_view command : zv::cli::Commands)
            if (arg == command)
                return command;
    return {};
}

// "--" after the command ends its options: what follows are its operands
// (names of files and folders), whatever they begin with. They are taken
// off args.
std::vector<std::string> TakeOperands(std::vector<std::string>& args) {
    // Has to run before the parser sees args. From "convert --force -- -a.pas out" it leaves
    // "convert --force" in args and returns "-a.pas" and "out". A "--" before the command, or
    // without one, is left for the parser.
    const auto command = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
        return std::ranges::find(zv::cli::Commands, arg) != std::end(zv::cli::Commands);
    });
    if (command == args.end())
        return {};
    const auto end = std::find(command + 1, args.end(), "--");
    if (end == args.end())
        return {};
    std::vector<std::string> operands(end + 1, args.end());
    // Removes the "--" itself as well; the operands were copied out on the line before, since
    // erasing destroys them.
    args.erase(end, args.end());
    return operands;
}

// A parser error about an option's value says what the option takes, with
// the option as it was typed (-j or --jobs).
std::string ParseErrorText(const CLI::ParseError& e, const std::vector<std::string>& args) {
    // Reads the option's name from the text before the first colon. If there is no colon, find
    // gives npos and the whole message is looked up, which matches no option, so the message is
    // returned unchanged.
    const std::string what = e.what();
    std::string option = what.substr(0, what.find(':'));
    if (zv::cli::OptionTakes(option).empty())
        return what;
    // The parser names the option by its long form even when -j was typed. If --jobs is not among
    // the arguments, the short form must have been used.
    if (option == "--jobs" && std::find(args.begin(), args.end(), "--jobs") == args.end())
        option = "-j";
    return zv::cli::OptionError(option, "", true);
}

// -j N: a number of threads from 1 to 1024.
bool ParseJobs(const std::string& text, unsigned& jobs) {
    // The length and digit checks come before stoul, which would otherwise throw on "abc" or on a
    // number too large, and would accept "-1". "2000" passes them and is refused by the range
    // below; "0012" is read as 12.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Written even when the range check then fails, so a caller must not use jobs after a false
    // result. Draft and Migrate both stop there.
    jobs = static_cast<unsigned>(std::stoul(text));
    return jobs >= 1 && jobs <= 1024;
}

// Options a command does not know are left over by the parser; the first one
// is named in the usage message.
std::string UnknownOption(const std::vector<std::string>& left) {
    // A lone "-" is not taken for an option and stays among the names.
    for (const auto& a : left)
        if (a.size() > 1 && a[0] == '-')
            return a;
    return {};
}

// --rules FILE, read before anything is converted; a file that does not
// read is bad usage.
struct RulesArg {
    // File is filled by the parser, Rules later by ReadRules. Get returns null until then, and
    // also when no file was given. Its pointer leads into this object, which therefore has to
    // outlive the run that uses the rules.
    std::string File;
    std::optional<zv::RuleSet> Rules;
    const zv::RuleSet* Get() const { return Rules ? &*Rules : nullptr; }
};

// The result is the exit code to end with, or nullopt to go on, both when the rules were read and
// when no file was given. Errors other than zv::Error pass through to the caller.
std::optional<int> ReadRules(RulesArg& arg, std::string_view command) {
    if (arg.File.empty())
        return std::nullopt;
    try {
        arg.Rules = zv::ReadRulesFile(arg.File);
    } catch (const zv::Error& e) {
        return BadUsage(zv::cli::NativeSeparators(e.what()), command);
    }
    return std::nullopt;
}

// The parser fills everything but Names, Window.Source, Window.Dest and Window.Interactive, which
// Convert sets afterwards.
struct ConvertArgs {
    zv::ConsoleWindow::Options Window;
    bool Quiet = false;
    bool Notes = false;
    bool Preserve = false;
    bool DropUnknown = false;
    std::string Ancestor;
    RulesArg Rules;
    std::vector<std::string> Names;
};

// Warnings ask for work by hand; the notes only when asked for.
void PrintReviewList(const zv::ReviewList& review, bool notes) {
    // Each finding is a copy, so changing the separators in its file name for display leaves the
    // review list as it was.
    for (zv::Finding finding : review.Findings())
        if (notes || finding.Level == zv::Finding::Severity::Warning) {
            finding.File = zv::cli::NativeSeparators(finding.File);
            std::cerr << zv::FormatFinding(finding) << '\n';
        }
    // When notes are held back their number is still told, so that a short list is not mistaken
    // for the whole.
    const auto hidden = static_cast<long long>(review.Count(zv::Finding::Severity::Note));
    if (!notes && hidden > 0)
        std::cerr << zv::FormatMessage(zv::msg::NotesHidden, zv::CountOf(hidden, "note", "notes"))
                  << '\n';
}

// The destination's folder, made as migrate --out makes its own: only for a
// source form that is there, so that a run refused for it leaves nothing.
void MakeDestinationFolder(const std::string& source, const std::string& dest) {
    // A destination that is empty or ends in a separator names no file, so no folder is made for
    // it.
    if (dest.empty() || dest.back() == '/' || dest.back() == '\\' ||
        !zv::FileExists(zv::ChangeFileExt(source, ".dfm")))
        return;
    const std::string folder = zv::ExtractFilePath(zv::ChangeFileExt(dest, ".pas"));
    // With an error code create_directories does not throw on a failure. The code is not looked
    // at; the conversion goes on either way.
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::create_directories(zv::Utf8Path(folder), ec);
}

// Declared ahead for Convert, which wraps it to catch running out of memory.
int ConvertPair(ConvertArgs& args);

// The parser leaves both unknown options and file names in remaining(), so the options are looked
// for first and the rest become names. Operands from after "--" are added without that check:
// "convert a.pas -- -b.pas" gives the names a.pas and -b.pas.
int Convert(CLI::App& command, ConvertArgs& args, const std::vector<std::string>& operands) {
    if (auto option = UnknownOption(command.remaining()); !option.empty())
        return BadUsage("unknown option " + option, "convert");
    for (const auto& extra : command.remaining())
        args.Names.push_back(extra);
    args.Names.insert(args.Names.end(), operands.begin(), operands.end());
    if (args.Names.size() != 2)
        return BadUsage("convert takes SOURCE and DEST", "convert");
    args.Window.Source = args.Names[0];
    args.Window.Dest = args.Names[1];
    args.Window.Interactive = StdinIsTerminal();
    // Comes before the destination folder is made, so that a rules file that does not read leaves
    // nothing behind.
    if (const auto bad = ReadRules(args.Rules, "convert"))
        return *bad;
    try {
        MakeDestinationFolder(args.Window.Source, args.Window.Dest);
        // If memory runs out in here, the context and the window are destroyed on the way out,
        // before the handler below prints its message.
        return ConvertPair(args);
    } catch (const std::bad_alloc&) {
        // Said with what is already in memory: the pair it was converting.
        std::cerr << "zvconvert-cli: " << args.Window.Source << ": " << zv::msg::OutOfMemory
                  << "\n";
        return ExitFailure;
    }
}

int ConvertPair(ConvertArgs& args) {
    zv::ConsoleWindow win(args.Window, std::cin, std::cerr);
    zv::ConversionContext ctx;
    // After the run this function reads the file names, the review list and the rule hits from the
    // context, not the tree or the source form, so neither has to be kept.
    ctx.KeepTree = false;
    ctx.KeepSourceForm = false;
    ctx.FAncestorDfmName = args.Ancestor;
    ctx.Preserve = args.Preserve;
    ctx.DropUnknownProperties = args.DropUnknown;
    // Points into args, which lives in RunCommand until the command is done; null means no rules.
    ctx.Rules = args.Rules.Get();
    switch (zv::btnConvertClick(ctx, win)) {
    case zv::RunOutcome::Refused:
        // Three cases share this outcome: the question could not be asked (3), an error was shown
        // (1), or the user answered no, in which case neither flag is set (3).
        if (win.OverwriteRefused())
            return ExitNotOverwritten;
        return win.ErrorShown() ? ExitFailure : ExitNotOverwritten;
    case zv::RunOutcome::NoSourceUnit:
        std::cerr << "zvconvert-cli: source unit " << zv::cli::NativeSeparators(ctx.FSrcPasName)
                  << " does not exist; nothing was converted\n";
        return ExitNoSourceUnit;
    case zv::RunOutcome::Converted:
        break;
    }
    // Stale rules are found from the hits the run has counted, so this has to follow the
    // conversion; and it has to precede the printing, or the findings would miss the list.
    if (ctx.Rules) {
        for (const zv::Finding& f : zv::RuleTargetWarnings(*ctx.Rules))
            ctx.Review.Add(f);
        for (const zv::Finding& f : zv::StaleRules(*ctx.Rules, ctx.RuleHits))
            ctx.Review.Add(f);
    }
    if (!args.Quiet) {
        PrintReviewList(ctx.Review, args.Notes);
        // The file names go to stdout and the review to stderr, so a script can read the names
        // alone.
        std::cout
            << zv::cli::NativeSeparators(zv::FormatMessage(zv::msg::WrittenUnit, ctx.FDestPasName))
            << "\n"
            << zv::cli::NativeSeparators(zv::FormatMessage(zv::msg::WrittenForm, ctx.FDestDfmName))
            << "\n";
    }
    return ExitOk;
}

// Serves form-to-text and form-to-binary, with toText choosing the direction. Names and operands
// are gathered as in Convert. A failure to read, convert or write is thrown on to main, which
// gives exit code 1.
int FormTool(CLI::App& command, std::vector<std::string> names,
             const std::vector<std::string>& operands, bool toText) {
    if (auto option = UnknownOption(command.remaining()); !option.empty())
        return BadUsage("unknown option " + option, command.get_name());
    for (const auto& extra : command.remaining())
        names.push_back(extra);
    names.insert(names.end(), operands.begin(), operands.end());
    if (names.size() != 2)
        return BadUsage(command.get_name() + " takes IN and OUT", command.get_name());
    const std::string input = zv::ReadFileBytes(names[0]);
    std::string output;
    try {
        output = toText ? zv::ObjectResourceToText(input) : zv::ObjectTextToResource(input);
    } catch (const zv::Error& e) {
        // The reader's reason alone does not say which file.
        throw zv::Error(names[0] + ": " + e.what());
    }
    // Reached when the whole output is ready in memory, so input that does not convert leaves OUT
    // as it was.
    zv::WriteOutputFile(names[1], output);
    return ExitOk;
}

int Check(const std::vector<std::string>& paths, RulesArg& rules) {
    if (paths.empty())
        return BadUsage("check takes at least one PATH", "check");
    if (const auto bad = ReadRules(rules, "check"))
        return *bad;
    const zv::TreeCheckResult result = zv::CheckTrees(paths, std::cout, std::cerr, rules.Get());
    // A warning is a failure here, so that a script can test a tree of forms by the exit code
    // alone.
    return result.Warnings > 0 || result.Failed ? ExitFailure : ExitOk;
}

// Jobs stays text until ParseJobs has checked it, so that the message can quote the value as it
// was typed.
struct DraftArgs {
    std::vector<std::string> Paths;
    RulesArg Rules;
    std::string Jobs;
    std::string JobsOption = "-j";
    bool Preserve = false;
};

int Draft(DraftArgs& args) {
    // hardware_concurrency may return 0 when the number of cores is not known; max turns that into
    // one thread.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    if (!args.Jobs.empty() && !ParseJobs(args.Jobs, jobs))
        return BadUsage(zv::cli::OptionError(args.JobsOption, args.Jobs, false), "rules");
    if (args.Paths.empty())
        return BadUsage("rules takes at least one PATH", "rules");
    if (const auto bad = ReadRules(args.Rules, "rules"))
        return *bad;
    const int code = zv::WriteRulesDraft(args.Paths, args.Rules.Get(), jobs, args.Preserve,
                                         std::cout, std::cerr);
    // The library's code for bad usage is turned into this program's; other codes are passed on
    // unchanged.
    return code == zv::MigrateBadUsage ? ExitUsage : code;
}

// The command line as the parser leaves it. Migrate checks how the options go together and then
// completes Options from the other fields. An empty OutDir means that --out was not given.
struct MigrateArgs {
    zv::MigrateOptions Options;
    std::string OutDir;
    bool InPlace = false;
    bool DryRun = false;
    bool NoBackup = false;
    bool Text = false;
    bool Binary = false;
    std::string Jobs;
    std::string JobsOption = "-j"; // as typed, for the message
    RulesArg Rules;
};

int Migrate(MigrateArgs& args) {
    zv::MigrateOptions& o = args.Options;
    // Without -j the default that RunCommand put into Options stays.
    if (!args.Jobs.empty() && !ParseJobs(args.Jobs, o.Jobs))
        return BadUsage(zv::cli::OptionError(args.JobsOption, args.Jobs, false), "migrate");
    // Counts the modes asked for: "--out x --dry-run" gives 2 and no mode at all gives 0, and both
    // are refused.
    const int modes =
        (args.OutDir.empty() ? 0 : 1) + (args.InPlace ? 1 : 0) + (args.DryRun ? 1 : 0);
    if (modes != 1)
        return BadUsage("migrate takes exactly one of --out, --in-place and --dry-run", "migrate");
    if (o.Diff && !args.DryRun)
        return BadUsage("--diff goes with --dry-run", "migrate");
    if (o.Force && args.OutDir.empty())
        return BadUsage("--force goes with --out", "migrate");
    if (o.Paths.empty())
        return BadUsage("migrate takes at least one PATH", "migrate");
    // A report written over the rules file would destroy it, so the two are compared before any
    // work starts.
    for (const std::string& report : {o.ReportFile, o.HtmlFile})
        if (!report.empty() && !args.Rules.File.empty() &&
            zv::SameOutputFile(report, args.Rules.File))
            return BadUsage(
                zv::cli::NativeSeparators(zv::FormatMessage(zv::msg::ReportIsRules, report)),
                "migrate");
    if (const auto bad = ReadRules(args.Rules, "migrate"))
        return *bad;
    // Set after ReadRules, since Get returns null before the file is read.
    o.Rules = args.Rules.Get();
    // Exactly one mode is set by now, so the last arm can only mean --out.
    o.Mode = args.DryRun    ? zv::MigrateOptions::Output::DryRun
             : args.InPlace ? zv::MigrateOptions::Output::InPlace
                            : zv::MigrateOptions::Output::OutFolder;
    o.OutDir = args.OutDir;
    o.Backup = !args.NoBackup;
    // With neither flag FormAsText is left untouched, which stands for the source's own format.
    // The parser has refused both together, so Text being false here means --binary.
    if (args.Text || args.Binary)
        o.FormAsText = args.Text;
    // Placed after the usage checks, just before the flag is handed to the run. The flag is a
    // global, so its address stays valid throughout.
    CatchInterrupts();
    o.Cancel = &interrupted;
    o.ShowPaths = zv::cli::NativeSeparators;
    // Form text is turned into UTF-8 for display just where the terminal can show it; otherwise
    // the option keeps its default.
    if (zv::cli::TerminalIsUtf8())
        o.ShowFormText = zv::Win1252ToUtf8;
    const int code = zv::RunMigration(o, std::cout, std::cerr, StderrIsTerminal());
    if (code == zv::MigrateBadUsage)
        TellWhereHelpIs("migrate");
    return code == zv::MigrateInterrupted ? ExitInterrupted : code;
}

// Takes the operands off, declares the options, parses, answers help and version, and then runs
// one command. The parser keeps references to the variables bound here, so they have to be
// declared before the parse and live through it.
int RunCommand(int argc, char** argv) {
    std::vector<std::string> args = Arguments(argc, argv);
    if (args.empty())
        return BadUsage("no command given");
    const std::vector<std::string> operands = TakeOperands(args);

    CLI::App app{"zvconvert-cli"};
    // Without an argument this removes the library's built-in help flag, so that -h and --help can
    // be plain flags answered with the texts of help_texts.cpp.
    app.set_help_flag();
    // Subcommands added after this inherit it, so unknown arguments do not end the parse but wait
    // in remaining(), where each command words its own message.
    app.allow_extras();
    bool help = false, version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    // -h and --help after a command: that command's help.
    bool commandHelp = false;

    ConvertArgs convertArgs;
    CLI::App* convert = app.add_subcommand("convert");
    convert->set_help_flag();
    convert->add_flag("-h,--help", commandHelp);
    // convert has no positional option, so its SOURCE and DEST arrive among the extras and Convert
    // picks them up there.
    convert->allow_extras();
    convert->add_flag("--binary", convertArgs.Window.Binary);
    convert->add_flag("--force", convertArgs.Window.Force);
    convert->add_flag("--trace", convertArgs.Window.Trace);
    convert->add_flag("--quiet", convertArgs.Quiet);
    convert->add_flag("--notes", convertArgs.Notes);
    convert->add_option("--ancestor", convertArgs.Ancestor);
    convert->add_flag("--preserve", convertArgs.Preserve);
    convert->add_flag("--drop-unknown", convertArgs.DropUnknown);
    convert->add_option("--rules", convertArgs.Rules.File);

    std::vector<std::string> checkPaths;
    CLI::App* check = app.add_subcommand("check");
    check->set_help_flag();
    check->add_flag("-h,--help", commandHelp);
    RulesArg checkRules;
    check->add_option("--rules", checkRules.File);
    // Takes the names that belong to no option, so what is left over for check can be reported as
    // an unknown option.
    check->add_option("PATH", checkPaths);

    DraftArgs draftArgs;
    CLI::App* draft = app.add_subcommand("rules");
    draft->set_help_flag();
    draft->add_flag("-h,--help", commandHelp);
    draft->add_option("--rules", draftArgs.Rules.File);
    draft->add_option("-j,--jobs", draftArgs.Jobs);
    draft->add_flag("--preserve", draftArgs.Preserve);
    draft->add_option("PATH", draftArgs.Paths);

    std::vector<std::string> toTextNames, toBinaryNames;
    CLI::App* toText = app.add_subcommand("form-to-text");
    CLI::App* toBinary = app.add_subcommand("form-to-binary");
    for (CLI::App* tool : {toText, toBinary}) {
        tool->set_help_flag();
        tool->add_flag("-h,--help", commandHelp);
        tool->allow_extras();
    }

    MigrateArgs migrateArgs;
    migrateArgs.Options.Jobs = std::max(1u, std::thread::hardware_concurrency());
    CLI::App* migrate = app.add_subcommand("migrate");
    migrate->set_help_flag();
    migrate->add_flag("-h,--help", commandHelp);
    migrate->add_option("--out", migrateArgs.OutDir);
    migrate->add_flag("--in-place", migrateArgs.InPlace);
    migrate->add_flag("--dry-run", migrateArgs.DryRun);
    migrate->add_flag("--no-backup", migrateArgs.NoBackup);
    migrate->add_flag("--force", migrateArgs.Options.Force);
    migrate->add_flag("--diff", migrateArgs.Options.Diff);
    auto* text = migrate->add_flag("--text", migrateArgs.Text);
    // Giving both formats becomes a parser error, reported as bad usage before Migrate runs.
    migrate->add_flag("--binary", migrateArgs.Binary)->excludes(text);
    migrate->add_option("-j,--jobs", migrateArgs.Jobs);
    migrate->add_flag("--drop-unknown", migrateArgs.Options.DropUnknown);
    migrate->add_flag("--quiet", migrateArgs.Options.Quiet);
    migrate->add_flag("--notes", migrateArgs.Options.Notes);
    migrate->add_option("--report", migrateArgs.Options.ReportFile);
    migrate->add_option("--html", migrateArgs.Options.HtmlFile);
    migrate->add_flag("--preserve", migrateArgs.Options.Preserve);
    migrate->add_flag("--follow-links", migrateArgs.Options.FollowLinks);
    migrate->add_option("--rules", migrateArgs.Rules.File);
    migrate->add_option("PATH", migrateArgs.Options.Paths);

    // Set for both commands, as just one of them will run; it makes the message about a bad number
    // name the option as typed.
    if (std::find(args.begin(), args.end(), "--jobs") != args.end())
        migrateArgs.JobsOption = draftArgs.JobsOption = "--jobs";
    const std::string_view named = CommandNamed(args);
    try {
        // The parser takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // Works on a reversed copy, so args is still whole for ParseErrorText.
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return BadUsage(ParseErrorText(e, args), named);
    }

    // A failure of the command is said by main.
    for (CLI::App* command : app.get_subcommands()) {
        // Asked before the command checks its arguments, so "convert --help" works without SOURCE
        // and DEST. The one flag is shared by the subcommands, and the loop visits those that were
        // given.
        if (commandHelp) {
            std::cout << zv::cli::CommandHelp(command->get_name());
            return ExitOk;
        }
    }
    if (help) {
        std::cout << zv::cli::GeneralHelp();
        return ExitOk;
    }
    if (version) {
        std::cout << "zvconvert-cli " << ZV_VERSION << "\n";
        return ExitOk;
    }
    // A subcommand converts to true when it was found on the command line.
    if (*convert)
        return Convert(*convert, convertArgs, operands);
    if (*check) {
        if (!check->remaining().empty())
            return BadUsage("unknown option " + check->remaining().front(), "check");
        // Operands go after the paths the parser found: "check a -- -b" checks a and then -b.
        checkPaths.insert(checkPaths.end(), operands.begin(), operands.end());
        return Check(checkPaths, checkRules);
    }
    if (*draft) {
        if (!draft->remaining().empty())
            return BadUsage("unknown option " + draft->remaining().front(), "rules");
        draftArgs.Paths.insert(draftArgs.Paths.end(), operands.begin(), operands.end());
        return Draft(draftArgs);
    }
    if (*toText)
        return FormTool(*toText, toTextNames, operands, true);
    if (*toBinary)
        return FormTool(*toBinary, toBinaryNames, operands, false);
    if (*migrate) {
        if (!migrate->remaining().empty())
            return BadUsage("unknown option " + migrate->remaining().front(), "migrate");
        std::vector<std::string>& paths = migrateArgs.Options.Paths;
        paths.insert(paths.end(), operands.begin(), operands.end());
        return Migrate(migrateArgs);
    }
    // No command matched, so the first leftover is what was typed in its place.
    if (!app.remaining().empty())
        return BadUsage("unknown command " + app.remaining().front());
    return BadUsage("no command given");
}

} // namespace

// Whatever a command prints shows the control characters of names and form
// text escaped, so that a file cannot drive the terminal.
class EscapedStandardStreams {
  public:
    // The members are initialized in the order of their declaration: both buffers first take the
    // streams' original targets, and then rdbuf installs them and returns those targets for the
    // destructor.
    EscapedStandardStreams()
        : out_(std::cout.rdbuf()), err_(std::cerr.rdbuf()), outTo_(std::cout.rdbuf(&out_)),
          errTo_(std::cerr.rdbuf(&err_)) {}
    ~EscapedStandardStreams() {
        // What the buffers still hold goes out first; then the original targets are put back
        // before the buffers are destroyed, or the streams would point to dead objects when they
        // are flushed at exit.
        out_.FlushPending();
        err_.FlushPending();
        std::cout.flush();
        std::cerr.flush();
        std::cout.rdbuf(outTo_);
        std::cerr.rdbuf(errTo_);
    }
    EscapedStandardStreams(const EscapedStandardStreams&) = delete;
    EscapedStandardStreams& operator=(const EscapedStandardStreams&) = delete;

  private:
    // Must stay declared before the two pointers, whose initializers change the streams that these
    // are built from.
    zv::ControlEscapingBuffer out_;
    zv::ControlEscapingBuffer err_;
    std::streambuf* outTo_;
    std::streambuf* errTo_;
};

// The last chance: a failure that got this far (memory ran out, even while
// saying why something else failed) is said without taking any more memory.
int main(int argc, char** argv) {
    // Lives until main returns, so the message of a failure below is escaped too.
    const EscapedStandardStreams escaped;
    std::exception_ptr failure;
    try {
        return RunCommand(argc, argv);
    } catch (...) {
        // Keeps the exception beyond the handler, so that its text is made after the command's
        // objects are gone.
        failure = std::current_exception();
    }
    std::string text = zv::FailureText(failure);
    // Changing the separators may itself run out of memory; the assignment then does not happen
    // and the text is printed as it stood.
    try {
        text = zv::cli::NativeSeparators(text);
    } catch (const std::bad_alloc&) {
    }
    std::cerr << "zvconvert-cli: " << text << "\n";
    return ExitFailure;
}
