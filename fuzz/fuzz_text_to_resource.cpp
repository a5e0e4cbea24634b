// Any bytes as form text: either a resource or one of our errors. A resource
// made from text must convert back to text, and that text must be stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "form/form_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string resource;
    try {
        resource = zv::ObjectTextToResource(input);
    } catch (const zv::Error&) {
        return 0;
    }
    std::string text = zv::ObjectResourceToText(resource);
    if (zv::ObjectResourceToText(zv::ObjectTextToResource(text)) != text)
        std::abort();
    return 0;
}
