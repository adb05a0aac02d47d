#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/accounts/normalize_account.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string once = quillmere::normalize_account(raw);
    // A cleaned account never has a space left, whatever came in.
    if (once.find(' ') != std::string::npos) __builtin_trap();
    quillmere::normalize_account(once);
    return 0;
}
