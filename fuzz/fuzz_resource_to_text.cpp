// Any bytes as a binary form resource: either form text or one of our errors.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/errors.h"
#include "form/form_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        zv::ObjectResourceToText(input);
    } catch (const zv::Error&) {
    }
    return 0;
}
