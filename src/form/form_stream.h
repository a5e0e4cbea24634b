#pragma once

#include "base/errors.h"
#include "state/form_nesting.h"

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

// A form text that does not read, with the object the reader was in (empty
// before the first one).
class FormReadError : public FormTextError {
  public:
    FormReadError(const FormTextError& e, std::string_view object, std::string_view className)
        : FormTextError(e), object_(object), class_(className) {}
    const std::string& Object() const { return object_; }
    const std::string& Class() const { return class_; }

  private:
    std::string object_;
    std::string class_;
};

// A binary form resource (resource header, then a "TPF0" component stream)
// to form text, every line followed by CR LF.
std::string ObjectResourceToText(std::string_view resource);

// Form text to a binary form resource. Fails with FormReadError where the
// text does not read. Given a nesting, fills it with the objects read.
std::string ObjectTextToResource(std::string_view text, FormNesting* nesting = nullptr);

// Reads form text as ObjectTextToResource does, writing nothing: the
// nesting of its objects, or FormReadError.
FormNesting ReadFormNesting(std::string_view text);

} // namespace zv
