#pragma once

#include "base/errors.h"

#include <string>
#include <string_view>

namespace zv {

// A failure of the form-text reader at a line of the text it reads:
// "REASON on line LINE".
class FormTextError : public Error {
  public:
    FormTextError(std::string_view reason, int line);
    const std::string& Reason() const { return reason_; }
    int Line() const { return line_; }

  private:
    std::string reason_;
    int line_;
};

// A binary form resource (resource header, then a "TPF0" component stream)
// to form text, every line followed by CR LF.
std::string ObjectResourceToText(std::string_view resource);

// Form text to a binary form resource. Fails with FormTextError where the
// text does not read.
std::string ObjectTextToResource(std::string_view text);

} // namespace zv
