#include "cli/replacement_file.hpp"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

#include "cli/utf8_path.hpp"
#include "cli/write_error.hpp"

namespace quillmere::cli {
namespace {

// A name no one else picks: 64 random bits. The file is ours once created, and the name is
// checked first so that nothing already there is ever truncated.
std::filesystem::path unused_name_beside(const std::filesystem::path& target) {
    std::random_device random;
    for (;;) {
        const std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
        char hex[17];
        for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(bits >> (60 - 4 * i)) & 0xF];
        hex[16] = '\0';
        std::filesystem::path name = target;
        name += std::string(".") + hex + ".tmp";
        std::error_code ec;  // a folder that cannot be read: creating the file says why
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

}  // namespace

replacement_file::replacement_file(std::filesystem::path target) : target_(std::move(target)) {
    std::error_code ec;
    if (std::filesystem::is_directory(target_, ec)) {
        throw write_error("无法写入“" + target_name() + "”：这是一个文件夹");
    }
    temporary_ = unused_name_beside(target_);
    errno = 0;
    std::ofstream create(temporary_, std::ios::binary);
    if (!create) {
        throw write_error("无法写入“" + target_name() + "”：" +
                          write_failure_reason_from_errno(errno));
    }
}

replacement_file::~replacement_file() {
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

std::string replacement_file::target_name() const { return utf8_text(target_); }

void replacement_file::commit() {
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) throw write_error("无法写入“" + target_name() + "”：" + write_failure_reason(ec));
    committed_ = true;
}

}  // namespace quillmere::cli
