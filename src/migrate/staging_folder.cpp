/*
 * Makes a folder under a random name on construction and removes it with its contents on
 * destruction.
 */
#include "migrate/staging_folder.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

StagingFolder::StagingFolder(const std::string& parent) {
    std::error_code ec;
    const fs::path base = parent.empty() ? fs::temp_directory_path(ec) : Utf8Path(parent);
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path dir = base / (".zvmigrate-" + std::to_string(rd()));
        // create_directory gives false without an error when the folder already exists, so that
        // name is passed over and another drawn, up to 16 times.
        if (fs::create_directory(dir, ec) && !ec) {
            path_ = PathUtf8(dir) + "/";
            return;
        }
    }
    throw Error(WithReason(FormatMessage(msg::CannotCreateFolder, PathUtf8(base)),
                           ec ? ec.message() : std::string()));
}

StagingFolder::~StagingFolder() {
    std::error_code ec;
    fs::remove_all(Utf8Path(path_), ec);
}

} // namespace zv
