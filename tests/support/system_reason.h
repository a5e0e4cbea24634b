#pragma once

#include <string>

namespace zv::test {

// The system's reasons as the file layer appends them to its messages, in
// the words of the system the tests run on.
std::string NoSuchFileReason();   // a file that is not there
std::string NoSuchFolderReason(); // a file in a folder that is not there
std::string IoReason();           // a failure made on purpose (file_fault.h)

} // namespace zv::test
