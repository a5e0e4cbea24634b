/*
 * Carries a conversion's window calls to a terminal: errors, notices and questions go to err,
 * status and progress too when tracing is on. Two flags remember a shown error and a refused
 * question, which ConvertPair reads after the run to pick the exit code.
 */
#include "cli/console_window.h"

#include "cli/terminal_text.h"

#include <istream>
#include <ostream>
#include <string>

namespace zv {

ConsoleWindow::ConsoleWindow(Options options, std::istream& in, std::ostream& err)
    : options_(std::move(options)), in_(in), err_(err) {
    Source = options_.Source;
    Dest = options_.Dest;
}

void ConsoleWindow::SetStatus(const std::string& text) {
    if (options_.Trace)
        err_ << "status: " << text << '\n';
}

void ConsoleWindow::SetProgress(int position) {
    if (options_.Trace)
        err_ << "progress: " << position << '\n';
}

void ConsoleWindow::ShowError(const std::string& message) {
    errorShown_ = true;
    err_ << "zvconvert-cli: " << cli::NativeSeparators(message) << '\n';
}

void ConsoleWindow::ShowNotice(const std::string& message) {
    err_ << "zvconvert-cli: " << cli::NativeSeparators(message) << '\n';
}

bool ConsoleWindow::AskOverwrite(const std::string& question) {
    if (options_.Force)
        return true;
    // Without a terminal nobody can answer, so in is not read and the refusal is recorded.
    if (!options_.Interactive) {
        overwriteRefused_ = true;
        err_ << "zvconvert-cli: " << cli::NativeSeparators(question) << '\n'
             << "zvconvert-cli: not overwriting without --force\n";
        return false;
    }
    err_ << cli::NativeSeparators(question) << " [y/N] " << std::flush;
    std::string answer;
    // End of input counts as no, like any answer not listed below.
    if (!std::getline(in_, answer))
        return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

} // namespace zv
