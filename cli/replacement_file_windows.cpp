// What replacing a file takes on Windows: names of at most 255 UTF-16 units, and the file closed
// before it can be renamed.

#include <io.h>
#include <cerrno>

#include "cli/replacement_file.hpp"
#include "cli/system_file.hpp"
#include "cli/write_error.hpp"
#include "core/utf8_path.hpp"

namespace quillmere::cli {

void replacement_file::check_target(const std::filesystem::file_status& /*status*/,
                                    std::error_code /*status_error*/) {
    // Windows file systems take 255 UTF-16 units in a name. Said before anything is created:
    // the system's own error for a longer one differs between versions and file systems.
    if (target_.filename().native().size() > 255)
        fail(write_failure_reason(std::make_error_code(std::errc::filename_too_long)));
}

void replacement_file::put_in_place() {
    if (_commit(descriptor_) != 0) fail(write_failure_reason_from_errno(errno));
    // An open file cannot be renamed.
    cleanup_->file_closed();
    close_file(descriptor_);
    descriptor_ = -1;
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) fail(write_failure_reason(ec));
    committed_ = true;
    cleanup_->forget();
}

}  // namespace quillmere::cli
