#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace quillmere::cli {

// A result that could not be written. The message is the reason in the operator's words; the
// command prints it after "写出结果失败：".
class write_error : public std::runtime_error {
  public:
    explicit write_error(const std::string& reason) : std::runtime_error(reason) {}
};

// The operator's words for why a write failed, in Chinese: the cause, or for one no operator
// meets the system's error number. Compared through std::errc, so Windows error codes read
// the same.
std::string write_failure_reason(std::error_code error);

// The same for the errno of a failed C or stream call (EIO when it left none).
std::string write_failure_reason_from_errno(int error_number);

}  // namespace quillmere::cli
