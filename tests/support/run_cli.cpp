/*
 * Starts the command line program as a child process, waits for it to end, and gathers its exit
 * code and both output streams. Each platform has its own Run, which sends the streams to two
 * files; RunCli then reads these files back through the TempDir, so they must not be read before
 * Run has returned.
 */
#include "support/run_cli.h"

#include <cstdlib>

#ifdef _WIN32
#include "base/wide_text.h"

#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace zv::test {

namespace {

#ifdef _WIN32

// A handle the child inherits, closed when it goes out of scope.
class InheritedFile {
  public:
    InheritedFile(const std::wstring& path, DWORD access, DWORD disposition) {
        // TRUE makes the handle inheritable; without it the child could not use the handles named
        // in its startup data.
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        handle_ = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~InheritedFile() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;
    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
};

int Run(const std::string& args, const std::string& outFile, const std::string& errFile) {
    InheritedFile in(L"NUL", GENERIC_READ, OPEN_EXISTING);
    InheritedFile out(WidenUtf8(outFile), GENERIC_WRITE, CREATE_ALWAYS);
    InheritedFile err(WidenUtf8(errFile), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Without this flag the three handles below are ignored.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in.Get();
    si.hStdOutput = out.Get();
    si.hStdError = err.Get();
    // The program's path is quoted because it may hold blanks. CreateProcessW may write into the
    // command line, so it gets the string's own buffer through data().
    std::wstring command = L"\"" + WidenUtf8(ZV_CLI) + L"\" " + WidenUtf8(args);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                          &pi))
        return -1;
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    // Asked for only after the wait; before that the code would be that of a process still
    // running.
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

#else

int Run(const std::string& args, const std::string& outFile, const std::string& errFile) {
    const std::string command =
        std::string(ZV_CLI) + " " + args + " </dev/null >" + outFile + " 2>" + errFile;
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code itself, so it is unpacked here. Anything but
    // a normal exit gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

} // namespace

CliResult RunCli(const std::string& args, const TempDir& dir) {
    CliResult r;
    r.code = Run(args, dir.File("stdout.txt"), dir.File("stderr.txt"));
    r.out = dir.Read("stdout.txt");
    r.err = dir.Read("stderr.txt");
#ifdef _WIN32
    // The C runtime writes the line ends of the console streams as CR LF.
    for (std::string* s : {&r.out, &r.err})
        for (auto at = s->find("\r\n"); at != std::string::npos; at = s->find("\r\n", at))
            s->erase(at, 1);
#endif
    return r;
}

} // namespace zv::test
