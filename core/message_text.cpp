#include "core/message_text.hpp"

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>

namespace quillmere {
namespace {

void append_hex_escape(std::string& out, const char* prefix, std::uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(hex[(value >> shift) & 0xF]);
}

// The system's own text would be English: its number at least lets support look it up.
std::string system_failure_text(std::error_code error) {
    if (error == std::errc::not_enough_memory) return "内存不足";
    if (error == std::errc::resource_unavailable_try_again) return "系统资源暂时不足，请稍后重试";
    return "系统错误（错误码 " + std::to_string(error.value()) + "）";
}

}  // namespace

std::string escape_control_characters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            switch (byte) {
                case '\n':
                    out += "\\n";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    append_hex_escape(out, "\\x", byte, 2);
            }
            continue;
        }
        // C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                append_hex_escape(out, "\\u", next, 4);
                ++i;
                continue;
            }
        }
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (byte == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            if (last == 0xA8 || last == 0xA9) {
                append_hex_escape(out, "\\u", 0x2000u + last - 0x80u, 4);
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

const char* engine_fault_text(engine_fault fault) {
    switch (fault) {
        case engine_fault::database_too_long:
            return "数据库号码超过 4294967294 条，超出了核对的上限";
        case engine_fault::client_too_long:
            return "客户提交号码超过 4294967294 条，超出了核对的上限";
        case engine_fault::list_too_long:
            return "名单中不同的号码超过 1610612736 条，超出了去重的上限";
        case engine_fault::index_too_large:
            return "号码太多，查找相近号码的索引超过 4294967295 项，超出了核对的上限";
        case engine_fault::texts_too_long:
            return "号码的总长度超过 4 GB，超出了程序的上限";
        case engine_fault::normalization_missing:
            return "缺少 ICU 的 NFKC 数据，无法清洗号码：程序安装不完整，请重新安装";
    }
    return "程序内部错误";
}

const char* engine_error::what() const noexcept { return engine_fault_text(fault_); }

std::string describe_current_exception() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "内存不足";
    } catch (const std::length_error&) {
        // A standard container asked to grow past the most it can hold.
        return "内存不足";
    } catch (const std::system_error& e) {
        return system_failure_text(e.code());
    } catch (const std::logic_error&) {
        // Only a precondition of the program's own code, never the input, throws one.
        return "程序内部错误";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "未知错误";
    }
}

}  // namespace quillmere
