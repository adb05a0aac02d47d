#include "core/accounts/xls/biff_records.hpp"

#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

constexpr std::size_t header_size = 4;

xls_problem cut_record() { return xls_problem("工作簿数据已损坏（记录不完整）"); }

}  // namespace

record_cursor::record_cursor(std::string_view stream, std::size_t offset)
    : stream_(stream), pos_(offset) {
    if (offset > stream.size()) throw cut_record();
}

biff_record record_cursor::next() {
    if (stream_.size() - pos_ < header_size) throw cut_record();
    const std::uint16_t type = little_endian::u16(stream_, pos_);
    const std::size_t length = little_endian::u16(stream_, pos_ + 2);
    if (stream_.size() - pos_ - header_size < length) throw cut_record();
    const biff_record record{type, stream_.substr(pos_ + header_size, length)};
    pos_ += header_size + length;
    return record;
}

void record_cursor::take_continues(std::vector<std::string_view>& segments) {
    while (stream_.size() - pos_ >= header_size &&
           little_endian::u16(stream_, pos_) == biff::continue_record) {
        segments.push_back(next().data);
    }
}

}  // namespace quillmere::xls
