#include "cli/replacement_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include "cli/write_error.hpp"
#include "core/utf8_path.hpp"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quillmere::cli {
namespace {

// Writes of at most this many bytes at a time, which every system's write call takes.
constexpr std::size_t largest_write = std::size_t{1} << 30;

// ".quillmere-" and 64 random bits: 31 bytes, whatever the target is called.
std::filesystem::path random_name_in(const std::filesystem::path& folder) {
    static std::random_device random;
    const std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
    std::string name = ".quillmere-";
    for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(bits >> shift) & 0xF];
    return folder / (name + ".tmp");
}

bool is_read_only(std::filesystem::perms permissions) {
    using std::filesystem::perms;
    return (permissions & (perms::owner_write | perms::group_write | perms::others_write)) ==
           perms::none;
}

}  // namespace

replacement_file::replacement_file(std::filesystem::path target)
    : target_(std::move(target)),
      folder_(target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".")) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(target_, ec);
    if (status.type() == std::filesystem::file_type::directory) fail("这是一个文件夹");
    if (std::filesystem::exists(status)) {
        if (status.type() != std::filesystem::file_type::regular) fail("这不是普通文件");
        if (is_read_only(status.permissions())) {
            fail("文件是只读的，不会覆盖它；请换一个文件名，或先取消它的只读属性");
        }
    }
#ifdef _WIN32
    // Windows file systems take 255 UTF-16 units in a name. Said before anything is created:
    // the system's own error for a longer one differs between versions and file systems.
    if (target_.filename().native().size() > 255)
        fail(write_failure_reason(std::make_error_code(std::errc::filename_too_long)));
    for (int attempt = 0;; ++attempt) {
        temporary_ = random_name_in(folder_);
        const errno_t error = _wsopen_s(&descriptor_, temporary_.c_str(),
                                        _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                        _SH_DENYNO, _S_IREAD | _S_IWRITE);
        if (error == 0) break;
        descriptor_ = -1;
        if (error != EEXIST || attempt == 100) fail(write_failure_reason_from_errno(error));
    }
#else
    if (std::filesystem::exists(status)) {
        // As cp: a file we may not write is not replaced just because its folder lets us.
        if (access(target_.c_str(), W_OK) != 0) fail(write_failure_reason_from_errno(errno));
        struct stat old;
        if (stat(target_.c_str(), &old) != 0) fail(write_failure_reason_from_errno(errno));
        old_ = old_file{static_cast<unsigned>(old.st_mode & 07777),
                        static_cast<unsigned>(old.st_uid), static_cast<unsigned>(old.st_gid)};
    } else if (ec && ec != std::errc::no_such_file_or_directory) {
        fail(write_failure_reason(ec));
    }
    // Private until it is complete; a new file gets what the umask leaves of 0666, as any.
    const mode_t mode = old_ ? 0600 : 0666;
    // An interruption between creating the file and arming its removal waits for the latter.
    const interrupts_held held;
    for (int attempt = 0;; ++attempt) {
        temporary_ = random_name_in(folder_);
        descriptor_ = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor_ >= 0) break;
        if (errno != EEXIST || attempt == 100) fail(write_failure_reason_from_errno(errno));
    }
#endif
    cleanup_.emplace(temporary_, descriptor_);
}

replacement_file::~replacement_file() {
    if (descriptor_ >= 0) {
        cleanup_->file_closed();
#ifdef _WIN32
        _close(descriptor_);
#else
        close(descriptor_);
#endif
    }
    if (!committed_ && temporary_is_ours_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
    cleanup_->forget();
}

std::string replacement_file::target_name() const { return utf8_text(target_); }

void replacement_file::fail(const std::string& reason) const {
    throw write_error("无法写入“" + target_name() + "”：" + reason);
}

void replacement_file::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), largest_write);
        errno = 0;
#ifdef _WIN32
        const long long written =
            _write(descriptor_, bytes.data(), static_cast<unsigned int>(piece));
#else
        const long long written = ::write(descriptor_, bytes.data(), piece);
        if (written < 0 && errno == EINTR) continue;
#endif
        if (written <= 0) throw write_error(write_failure_reason_from_errno(errno));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::uint64_t replacement_file::size() const {
#ifdef _WIN32
    struct _stat64 info;
    if (_fstat64(descriptor_, &info) != 0) {
        throw write_error(write_failure_reason_from_errno(errno));
    }
#else
    struct stat info;
    if (fstat(descriptor_, &info) != 0) throw write_error(write_failure_reason_from_errno(errno));
#endif
    return static_cast<std::uint64_t>(info.st_size);
}

void replacement_file::commit() {
#ifdef _WIN32
    if (_commit(descriptor_) != 0) fail(write_failure_reason_from_errno(errno));
    // An open file cannot be renamed.
    cleanup_->file_closed();
    _close(descriptor_);
    descriptor_ = -1;
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) fail(write_failure_reason(ec));
    committed_ = true;
    cleanup_->forget();
#else
    if (fsync(descriptor_) != 0) fail(write_failure_reason_from_errno(errno));
    keep_old_permissions();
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
#endif
}

#ifndef _WIN32
void replacement_file::keep_old_permissions() {
    if (!old_) return;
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
#endif

}  // namespace quillmere::cli
