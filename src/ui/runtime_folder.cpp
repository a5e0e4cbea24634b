#include "ui/runtime_folder.h"

#include <QByteArray>
#include <QtGlobal>

#include <random>
#include <string>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

RuntimeFolder::RuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        return;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path folder = base / ("zvconvert-runtime-" + std::to_string(random()));
        // A name taken already is someone else's: another one.
        if (!fs::create_directory(folder, error))
            continue;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
        if (error) {
            fs::remove(folder, error);
            return;
        }
        made_ = folder;
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder.string()));
        return;
    }
}

RuntimeFolder::~RuntimeFolder() {
    if (made_.empty())
        return;
    qunsetenv("XDG_RUNTIME_DIR");
    std::error_code error;
    fs::remove_all(made_, error);
}

} // namespace zv
