// What replacing a file takes on POSIX systems: its permissions, owner and group carried over,
// and the name checked to still be the file written before it is renamed.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/replacement_file.hpp"
#include "cli/write_error.hpp"
#include "core/utf8_path.hpp"

namespace quillmere::cli {

void replacement_file::check_target(const std::filesystem::file_status& status,
                                    std::error_code status_error) {
    if (std::filesystem::exists(status)) {
        // As cp: a file we may not write is not replaced just because its folder lets us.
        if (access(target_.c_str(), W_OK) != 0) fail(write_failure_reason_from_errno(errno));
        struct stat old;
        if (stat(target_.c_str(), &old) != 0) fail(write_failure_reason_from_errno(errno));
        old_ = old_file{static_cast<unsigned>(old.st_mode & 07777),
                        static_cast<unsigned>(old.st_uid), static_cast<unsigned>(old.st_gid)};
    } else if (status_error && status_error != std::errc::no_such_file_or_directory) {
        fail(write_failure_reason(status_error));
    }
}

void replacement_file::put_in_place() {
    if (fsync(descriptor_) != 0) fail(write_failure_reason_from_errno(errno));
    if (old_) {
        mode_t mode = old_->mode & 0777;
        if (old_->owner != geteuid() || old_->group != getegid()) {
            if (fchown(descriptor_, old_->owner, old_->group) != 0 &&
                fchown(descriptor_, static_cast<uid_t>(-1), old_->group) != 0) {
                // The file will belong to our group, which gets no more than anyone else had.
                mode = (mode & ~mode_t{070}) | ((mode & 07) << 3);
            }
        }
        if (fchmod(descriptor_, mode) != 0) fail(write_failure_reason_from_errno(errno));
    }
    const interrupts_held held;
    // The name must still be the file written: in a folder others may write to, someone
    // could have put something else there.
    struct stat written, named;
    if (fstat(descriptor_, &written) != 0 || lstat(temporary_.c_str(), &named) != 0 ||
        written.st_dev != named.st_dev || written.st_ino != named.st_ino) {
        temporary_is_ours_ = false;
        fail("写入期间临时文件“" + utf8_text(temporary_.filename()) +
             "”被其他程序替换或删除，结果没有写出");
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(write_failure_reason_from_errno(errno));
    }
    committed_ = true;
    cleanup_->forget();
}

}  // namespace quillmere::cli
