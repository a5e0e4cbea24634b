// zvconvert-cli: the conversion of the desktop program, for scripts and batches.
#include "base/errors.h"
#include "base/file_io.h"
#include "cli/console_window.h"
#include "core/run.h"
#include "form/form_stream.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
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

const char* Usage =
    "Usage:\n"
    "  zvconvert-cli convert [--binary] [--force] [--trace] [--quiet] [--ancestor FILE]\n"
    "                        SOURCE DEST\n"
    "  zvconvert-cli form-to-text IN OUT\n"
    "  zvconvert-cli form-to-binary IN OUT\n"
    "  zvconvert-cli --help | --version\n"
    "\n"
    "convert: converts the Zorvane 1 report form SOURCE (unit and form file) to\n"
    "the Zorvane 3 report form DEST. Both names get the extensions .pas and .dfm.\n"
    "  --binary  write the destination form as a binary form resource (default: text)\n"
    "  --force   overwrite an existing destination unit without asking\n"
    "  --trace   print every status text and progress position on stderr\n"
    "  --quiet   do not print the review list (what to check by hand) on stderr\n"
    "  --ancestor FILE  the ancestor form of a descendant SOURCE (default: searched\n"
    "            among the forms in SOURCE's folder)\n"
    "form-to-text: a binary form resource to a text form file.\n"
    "form-to-binary: a text form file to a binary form resource.\n"
    "\n"
    "Exit codes: 0 done, 1 failure, 2 bad usage, 3 destination not overwritten,\n"
    "4 source unit missing (nothing converted).\n";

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

int BadUsage(const std::string& why) {
    std::cerr << "zvconvert-cli: " << why << "\n" << Usage;
    return ExitUsage;
}

int Convert(const std::vector<std::string>& args) {
    zv::ConsoleWindow::Options options;
    std::vector<std::string> names;
    std::string ancestor;
    bool quiet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ancestor") {
            if (++i == args.size())
                return BadUsage("--ancestor takes FILE");
            ancestor = args[i];
        } else if (a == "--quiet")
            quiet = true;
        else if (a == "--binary")
            options.Binary = true;
        else if (a == "--force")
            options.Force = true;
        else if (a == "--trace")
            options.Trace = true;
        else if (a.size() > 1 && a[0] == '-' && a != "--")
            return BadUsage("unknown option " + a);
        else if (a != "--")
            names.push_back(a);
    }
    if (names.size() != 2)
        return BadUsage("convert takes SOURCE and DEST");
    options.Source = names[0];
    options.Dest = names[1];
    options.Interactive = StdinIsTerminal();

    zv::ConsoleWindow win(options, std::cin, std::cerr);
    zv::ConversionContext ctx;
    ctx.FAncestorDfmName = ancestor;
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
    if (!quiet)
        for (const zv::Finding& finding : ctx.Review.Findings())
            std::cerr << zv::FormatFinding(finding) << "\n";
    return ExitOk;
}

int FormTool(const std::vector<std::string>& args, bool toText) {
    if (args.size() != 2)
        return BadUsage("takes IN and OUT");
    const std::string input = zv::ReadFileBytes(args[0]);
    zv::WriteFileAtomic(args[1],
                        toText ? zv::ObjectResourceToText(input) : zv::ObjectTextToResource(input));
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = Arguments(argc, argv);
    if (args.empty())
        return BadUsage("no command given");
    const std::string command = args.front();
    args.erase(args.begin());
    try {
        if (command == "--help" || command == "-h") {
            std::cout << Usage;
            return ExitOk;
        }
        if (command == "--version") {
            std::cout << "zvconvert-cli " << ZV_VERSION << "\n";
            return ExitOk;
        }
        if (command == "convert")
            return Convert(args);
        if (command == "form-to-text")
            return FormTool(args, true);
        if (command == "form-to-binary")
            return FormTool(args, false);
        return BadUsage("unknown command " + command);
    } catch (const std::exception& e) {
        std::cerr << "zvconvert-cli: " << e.what() << "\n";
        return ExitFailure;
    }
}
