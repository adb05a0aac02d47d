#include "cli/replacement_file.hpp"

#include <cerrno>
#include <cstdint>
#include <random>

#include "cli/result_stages.hpp"
#include "cli/system_file.hpp"
#include "cli/write_error.hpp"
#include "core/utf8_path.hpp"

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
    check_target(status, ec);
    {
        // An interruption between creating the file and arming its removal waits for the latter.
        const interrupts_held held;
        for (int attempt = 0;; ++attempt) {
            temporary_ = random_name_in(folder_);
            // Private until it is complete when it is to take over a replaced file's permissions.
            descriptor_ = create_new_file(temporary_, old_.has_value());
            if (descriptor_ >= 0) break;
            if (errno != EEXIST || attempt == 100) fail(write_failure_reason_from_errno(errno));
        }
        cleanup_.emplace(temporary_, descriptor_);
    }
    result_stage_reached(result_stage::created);
}

replacement_file::~replacement_file() {
    if (descriptor_ >= 0) {
        cleanup_->file_closed();
        close_file(descriptor_);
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
        errno = 0;
        const std::int64_t written = write_some(descriptor_, bytes.substr(0, largest_write));
        if (written <= 0) throw write_error(write_failure_reason_from_errno(errno));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    result_stage_reached(result_stage::written);
}

void replacement_file::commit() {
    result_stage_reached(result_stage::complete);
    put_in_place();
}

std::uint64_t replacement_file::size() const {
    const std::int64_t size = file_size(descriptor_);
    if (size < 0) throw write_error(write_failure_reason_from_errno(errno));
    return static_cast<std::uint64_t>(size);
}

}  // namespace quillmere::cli
