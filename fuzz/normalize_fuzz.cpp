#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/accounts/normalize_account.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string once = quillmere::normalize_account(raw);
    // A cleaned account never has a space left, whatever came in.
    if (once.find(' ') != std::string::npos) __builtin_trap();
    quillmere::normalize_account(once);
    // The bounded cleaning gives the same account, or nothing.
    const auto within = quillmere::normalize_account_within(raw, 16);
    if (within && *within != once) __builtin_trap();
    // Long values are normalised in pieces of 64 KiB. One input in 32 (each check costs
    // 64 KiB of work) are put just past a seam: "x" composes with nothing before it and no
    // cleaning step takes it away, so the seam must change nothing.
    if (size < 2 || data[0] % 32 != 0) return 0;
    const std::size_t pad = 65535 - data[1] % 8;
    const std::string x_raw = "x" + std::string(raw);
    if (quillmere::normalize_account(std::string(pad, 'x') + x_raw) !=
        std::string(pad, 'x') + quillmere::normalize_account(x_raw)) {
        __builtin_trap();
    }
    return 0;
}
