#ifdef _WIN32

#include "base/os_file.h"

#include "base/wide_text.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <utility>
#include <windows.h>

namespace zv::os {

namespace {

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t Raw(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// The path for the wide calls; false for an empty path or one that is not
// UTF-8, which no call may then see.
bool Wide(const std::string& path, std::wstring& wide) {
    bool ok = false;
    wide = WidenUtf8(path, &ok);
    return ok && !wide.empty();
}

// Everyone may read, write and rename or delete the file meanwhile, so a file
// open here never stops the replacement of a destination.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ReadFile and WriteFile take at most a DWORD per call.
constexpr std::size_t MaxChunk = 1u << 30;

// A name the system takes for a device in every folder (NUL, CON, COM1, and
// so on), or a path of the device namespace.
bool IsDeviceName(const std::string& path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0)
        return true;
    std::string stem = path;
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == ':'))
        stem.pop_back();
    const std::size_t slash = stem.find_last_of("/\\:");
    stem = stem.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& c : stem)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

FileStatus Status(const std::string& path) {
    if (IsDeviceName(path))
        return {true, false, true};
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Wide(path, wide) || !::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return {};
    return {true, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, false};
}

FileStamp Stamp(const std::string& path) {
    std::wstring wide;
    if (!Wide(path, wide))
        return {};
    // Attributes only, so that any file, open elsewhere or not, can be told.
    const HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool ok = ::GetFileInformationByHandle(handle, &info) != 0;
    // Where the file system keeps no change time, the write time stands in.
    const bool changed =
        ok && ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) != 0;
    ::CloseHandle(handle);
    if (!ok)
        return {};
    // File times count 100 ns steps from 1601.
    constexpr std::int64_t From1601To1970 = 116444736000000000LL;
    const std::int64_t written =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    const std::int64_t change = changed ? basic.ChangeTime.QuadPart : written;
    return {true,
            (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
            (written - From1601To1970) * 100,
            (change - From1601To1970) * 100,
            info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

EntryStatus LinkStatus(const std::string& path) {
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Wide(path, wide) || !::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return {};
    const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return {true, link, !link && !folder};
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ' ||
        name.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos)
        return false;
    // CON, NUL, COM1... name devices whatever their extension.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device)
            return false;
    return !(stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
             stem[3] >= '0' && stem[3] <= '9');
}

void SetIoError() {
    ::SetLastError(ERROR_WRITE_FAULT);
}

std::string ErrorText() {
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n && text ? NarrowToUtf8(text) : "error " + std::to_string(code);
    if (text)
        ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

File File::OpenRead(const std::string& path) {
    std::wstring wide;
    if (!Wide(path, wide))
        return File();
    File file(Raw(::CreateFileW(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)));
    // Only disk files: a pipe or a device could block a read for ever.
    if (file.Valid() && ::GetFileType(Handle(file.handle_)) != FILE_TYPE_DISK) {
        file.Close();
        ::SetLastError(ERROR_INVALID_PARAMETER);
    }
    return file;
}

File File::OpenReadNoLink(const std::string& path) {
    std::wstring wide;
    if (!Wide(path, wide))
        return File();
    // The reparse point itself is opened, and refused.
    File file(Raw(::CreateFileW(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.Valid() && (::GetFileType(Handle(file.handle_)) != FILE_TYPE_DISK ||
                         !::GetFileInformationByHandle(Handle(file.handle_), &info) ||
                         (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
        file.Close();
        ::SetLastError(ERROR_CANT_ACCESS_FILE);
    }
    return file;
}

File File::OpenWriteInto(const std::string& path) {
    std::wstring wide;
    if (!Wide(path, wide))
        return File();
    return File(Raw(::CreateFileW(wide.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)));
}

File File::CreateNew(const std::string& path, bool) {
    std::wstring wide;
    if (!Wide(path, wide))
        return File();
    return File(Raw(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

bool File::Valid() const {
    return Handle(handle_) != INVALID_HANDLE_VALUE && handle_ != 0;
}

bool File::IsDirectory() const {
    BY_HANDLE_FILE_INFORMATION info{};
    return Valid() && ::GetFileInformationByHandle(Handle(handle_), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::size_t File::Size() const {
    LARGE_INTEGER size{};
    return Valid() && ::GetFileSizeEx(Handle(handle_), &size) && size.QuadPart > 0
               ? static_cast<std::size_t>(size.QuadPart)
               : 0;
}

bool File::OwnedByUser() const {
    // Files take their access rights from their folder; a folder others may
    // write into is the user's to choose.
    return Valid();
}

long long File::Read(char* buffer, std::size_t size) {
    DWORD n = 0;
    if (!::ReadFile(Handle(handle_), buffer, static_cast<DWORD>(std::min(size, MaxChunk)), &n,
                    nullptr))
        return -1;
    return n;
}

bool File::Write(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        if (!::WriteFile(Handle(handle_), data + done,
                         static_cast<DWORD>(std::min(size - done, MaxChunk)), &n, nullptr) ||
            n == 0)
            return false;
        done += n;
    }
    return true;
}

void File::CopyPermissionsFrom(const std::string&) {
    // A new file takes its access rights from its folder, as the file it
    // replaces did; there are no permission bits to carry over.
}

void File::StartFlush() {}

bool File::Flush() {
    return ::FlushFileBuffers(Handle(handle_)) != 0;
}

bool File::WriteOut() {
    return Flush();
}

bool File::Close() {
    if (!Valid())
        return true;
    return ::CloseHandle(Handle(std::exchange(handle_, -1))) != 0;
}

bool Replace(const std::string& from, const std::string& to) {
    std::wstring wideFrom, wideTo;
    return Wide(from, wideFrom) && Wide(to, wideTo) &&
           ::MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool HardLink(const std::string& existing, const std::string& link) {
    std::wstring wideExisting, wideLink;
    return Wide(existing, wideExisting) && Wide(link, wideLink) &&
           ::CreateHardLinkW(wideLink.c_str(), wideExisting.c_str(), nullptr) != 0;
}

bool Remove(const std::string& path) {
    std::wstring wide;
    if (!Wide(path, wide))
        return false;
    if (::DeleteFileW(wide.c_str()) != 0)
        return true;
    // A read-only file is not deleted: the files removed here are the run's
    // own, such as the second name of an original kept read-only.
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
        !::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        ::SetLastError(error);
        return false;
    }
    if (::DeleteFileW(wide.c_str()) != 0)
        return true;
    const DWORD failed = ::GetLastError();
    ::SetFileAttributesW(wide.c_str(), attributes);
    ::SetLastError(failed);
    return false;
}

void SyncFolder(const std::string&) {
    // Renames are written through (MOVEFILE_WRITE_THROUGH).
}

bool SyncFileSystems(const std::vector<std::string>&) {
    // Each file was flushed by WriteOut.
    return true;
}

// A named mutex per folder stands for the lock: Windows has no advisory lock
// on a folder, and a mutex is given up by the system when its holder dies. A
// shared lock is always granted, so runs exclude each other on the same
// folder only.
FolderLock::~FolderLock() {
    if (handle_ == -1)
        return;
    if (held_)
        ::ReleaseMutex(Handle(handle_));
    ::CloseHandle(Handle(handle_));
}

bool FolderLock::Opened() const {
    return true;
}

bool FolderLock::Lock(const std::string& folder, Kind kind, bool wait) {
    if (kind == Kind::Shared || held_)
        return true;
    if (handle_ == -1) {
        std::wstring wide;
        if (!Wide(folder, wide))
            return true;
        // Folder names differ in case only in their spelling.
        ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        std::uint64_t hash = 14695981039346656037ull;
        for (const wchar_t c : wide)
            hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
        wchar_t name[64];
        ::swprintf(name, 64, L"Local\\zvconvert-folder-%016llx",
                   static_cast<unsigned long long>(hash));
        const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
        if (mutex == nullptr)
            return true;
        handle_ = Raw(mutex);
    }
    const DWORD got = ::WaitForSingleObject(Handle(handle_), wait ? INFINITE : 0);
    held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
    return held_;
}

} // namespace zv::os

#endif
