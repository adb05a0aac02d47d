#include "core/accounts/xls/workbook_globals.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/accounts/cell_text.hpp"
#include "core/accounts/xls/biff_records.hpp"
#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

using little_endian::u16;
using little_endian::u32;

constexpr std::uint16_t workbook_globals_type = 0x0005;
constexpr std::uint8_t worksheet_type = 0;

// The SST record: total and unique counts, then the unique strings, running on through
// CONTINUE records.
void read_shared_strings(const std::vector<std::string_view>& segments, workbook_globals& globals) {
    continued_data data(segments);
    data.u32();
    const std::uint32_t unique = data.u32();
    std::size_t bytes = 0;
    for (const auto segment : segments) bytes += segment.size();
    auto& strings = globals.shared_strings;
    strings.reserve(std::min<std::size_t>(unique, bytes / 3));  // a string takes 3 bytes at least
    while (strings.size() < unique && !data.at_end()) {
        if (const auto plain = data.plain_string()) {
            strings.push_back(*plain);
            continue;
        }
        globals.converted_strings.push_back(
            std::make_unique<const std::string>(data.string(2, globals.encoding)));
        strings.push_back(*globals.converted_strings.back());
    }
}

class globals_reader {
  public:
    explicit globals_reader(std::string_view stream) : stream_(stream), cursor_(stream, 0) {}

    workbook_globals read() {
        read_bof();
        while (true) {
            if (cursor_.at_end()) throw xls_problem("工作簿数据不完整（缺少结束标记）");
            const biff_record record = cursor_.next();
            if (record.type == biff::eof) break;
            take(record);
        }
        if (auto& sheet = globals_.first_worksheet) {
            sheet->end = stream_.size();
            for (const std::size_t offset : sheet_offsets_) {
                if (offset > sheet->offset) sheet->end = std::min(sheet->end, offset);
            }
        }
        for (const std::uint16_t format : style_formats_) {
            const auto custom = custom_date_formats_.find(format);
            globals_.date_styles.push_back(custom != custom_date_formats_.end()
                                               ? custom->second
                                               : is_builtin_date_format(format));
        }
        return std::move(globals_);
    }

  private:
    void read_bof() {
        const biff_record bof = cursor_.next();
        if (bof.type != biff::bof || bof.data.size() < 4 ||
            u16(bof.data, 2) != workbook_globals_type) {
            throw xls_problem("工作簿数据无法识别");
        }
        const std::uint16_t version = u16(bof.data, 0);
        if (version != biff::biff8 && version != biff::biff5) {
            throw xls_problem("不支持这个版本的 Excel 文件，请在表格程序中另存为 .xlsx 后再导入");
        }
        globals_.encoding.unicode = version == biff::biff8;
    }

    void take(const biff_record& record) {
        const std::string_view data = record.data;
        switch (record.type) {
            case biff::filepass:
                throw encrypted_workbook();
            case biff::codepage:
                if (!globals_.encoding.unicode && data.size() >= 2) {
                    globals_.encoding.codepage = codepage_decoder(u16(data, 0));
                }
                break;
            case biff::datemode:
                globals_.date1904 = data.size() >= 2 && u16(data, 0) == 1;
                break;
            case biff::format:
                if (data.size() >= 2) {
                    const std::uint16_t id = u16(data, 0);
                    const std::string code = continued_string(data.substr(2), unicode() ? 2 : 1);
                    custom_date_formats_[id] = is_date_format_code(code);
                }
                break;
            case biff::xf:
                style_formats_.push_back(data.size() >= 4 ? u16(data, 2) : 0);
                break;
            case biff::sst:
                if (unicode()) {
                    segments_.assign(1, data);
                    cursor_.take_continues(segments_);
                    globals_.shared_strings.clear();
                    globals_.converted_strings.clear();
                    read_shared_strings(segments_, globals_);
                }
                break;
            case biff::boundsheet:
                if (data.size() < 6) break;
                sheet_offsets_.push_back(u32(data, 0));
                if (!globals_.first_worksheet &&
                    static_cast<std::uint8_t>(data[5]) == worksheet_type) {
                    globals_.first_worksheet =
                        worksheet_entry{continued_string(data.substr(6), 1), u32(data, 0)};
                }
                break;
            default:
                break;
        }
    }

    bool unicode() const { return globals_.encoding.unicode; }

    std::string continued_string(std::string_view data, std::size_t count_bytes) {
        segments_.assign(1, data);
        cursor_.take_continues(segments_);
        continued_data reader(segments_);
        return reader.string(count_bytes, globals_.encoding);
    }

    std::string_view stream_;
    record_cursor cursor_;
    workbook_globals globals_;
    std::vector<std::size_t> sheet_offsets_;
    std::vector<std::uint16_t> style_formats_;
    std::unordered_map<std::uint16_t, bool> custom_date_formats_;
    std::vector<std::string_view> segments_;
};

}  // namespace

workbook_globals read_workbook_globals(std::string_view stream) {
    return globals_reader(stream).read();
}

}  // namespace quillmere::xls
