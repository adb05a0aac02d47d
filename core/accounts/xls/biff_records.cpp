#include "core/accounts/xls/biff_records.hpp"

#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

using little_endian::u16;

constexpr std::size_t header_size = 4;

xls_problem cut_record() { return xls_problem("工作簿数据已损坏（记录不完整）"); }

}  // namespace

bool is_bof(std::uint16_t type) {
    return type == biff::bof2 || type == biff::bof3 || type == biff::bof4 || type == biff::bof;
}

std::optional<bof_header> read_bof(const biff_record& record) {
    if (!is_bof(record.type) || record.data.size() < 4) return std::nullopt;
    bof_header header{0, u16(record.data, 2)};
    switch (record.type) {
        case biff::bof2:
            header.biff_version = 2;
            break;
        case biff::bof3:
            header.biff_version = 3;
            break;
        case biff::bof4:
            header.biff_version = 4;
            break;
        default: {
            const std::uint16_t version = u16(record.data, 0);
            header.biff_version = version == biff::biff8 ? 8 : version == biff::biff5 ? 5 : 0;
        }
    }
    return header;
}

bool starts_with_bof(std::string_view bytes) {
    if (bytes.size() < header_size) return false;
    const std::size_t length = u16(bytes, 2);
    if (bytes.size() - header_size < length) return false;
    const auto bof = read_bof({u16(bytes, 0), bytes.substr(header_size, length)});
    if (!bof || bof->biff_version == 0) return false;
    if (bof->biff_version >= 5) return bof->substream == biff::workbook_globals;
    switch (bof->substream) {
        case biff::worksheet:
        case biff::chart:
        case biff::macro_sheet:
            return true;
        case biff::workbook4:
            return bof->biff_version == 4;
        default:
            return false;
    }
}

record_cursor::record_cursor(std::string_view stream, std::size_t offset)
    : stream_(stream), pos_(offset) {
    if (offset > stream.size()) throw cut_record();
}

biff_record record_cursor::next() {
    if (stream_.size() - pos_ < header_size) throw cut_record();
    const std::uint16_t type = u16(stream_, pos_);
    const std::size_t length = u16(stream_, pos_ + 2);
    if (stream_.size() - pos_ - header_size < length) throw cut_record();
    const biff_record record{type, stream_.substr(pos_ + header_size, length)};
    pos_ += header_size + length;
    return record;
}

void record_cursor::take_continues(std::vector<std::string_view>& segments) {
    while (stream_.size() - pos_ >= header_size && u16(stream_, pos_) == biff::continue_record) {
        segments.push_back(next().data);
    }
}

}  // namespace quillmere::xls
