// Binary form resource to form text.
#include "form/form_stream.h"
#include "form/resource_to_text.h"

namespace zv {

std::string ObjectResourceToText(std::string_view resource) {
    // Text is about twice the size of the binary resource; see TextSink.
    stream::TextSink out(resource.size() * 3 + 4096);
    stream::ResourceToText<stream::TextSink>(resource, out).Run();
    return out.Take();
}

} // namespace zv
