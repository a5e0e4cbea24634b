// Runs fuzz entry points over files without libFuzzer, so the seed corpus is
// replayed by the ordinary test run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Feeds the files named on the command line, or those directly inside a named directory, one by
// one to the linked fuzz entry point; a crash there ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        auto run = [&](const std::filesystem::path& file) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            std::string data = bytes.str();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
            ++files;
        };
        // Subdirectories are not entered, as the iterator is not recursive and other entries are
        // skipped.
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    run(entry.path());
        } else {
            run(arg);
        }
    }
    std::cout << files << " inputs replayed\n";
    // No arguments or an empty directory gives exit code 1, so a run that replayed nothing does
    // not pass.
    return files > 0 ? 0 : 1;
}
