#pragma once

#include <stdexcept>
#include <string>

namespace quillmere {

// Every failure to read a list: one message text for the operator (Chinese, UTF-8), which
// says what is wrong and where.
class load_error : public std::runtime_error {
  public:
    explicit load_error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmere
