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

// A list past one of the bounds on what cleaning may hold, found where the file's name is not
// known: the message goes on from the name, which load_accounts puts before it.
class list_limit_error : public load_error {
  public:
    using load_error::load_error;
};

// A column, sheet or encoding asked for that the file does not have, or cannot have: the
// message names what there is instead. Not the file's fault but the request's.
class choice_error : public load_error {
  public:
    using load_error::load_error;
};

// A text or CSV file that is not valid UTF-8: it may well read in another encoding.
class not_utf8_error : public load_error {
  public:
    using load_error::load_error;
};

}  // namespace quillmere
