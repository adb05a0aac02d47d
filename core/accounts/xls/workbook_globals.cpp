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

constexpr std::uint8_t worksheet_type = 0;
constexpr std::uint8_t chart_type = 2;

sheet_kind kind_of(std::uint8_t type) {
    if (type == worksheet_type) return sheet_kind::worksheet;
    if (type == chart_type) return sheet_kind::chart;
    return sheet_kind::other;  // macro sheets, Visual Basic modules
}

// The SST record: total and unique counts, then the unique strings, running on through
// CONTINUE records. Writers state the unique count as 0 or too small, or leave bytes after the
// last string, so the strings are read as far as the records hold them. One that is cut off
// ends the table: a cell that refers to it fails by name.
void read_shared_strings(const std::vector<std::string_view>& segments, workbook_globals& globals) {
    continued_data data(segments);
    data.u32();
    const std::uint32_t unique = data.u32();
    std::size_t bytes = 0;
    for (const auto segment : segments) bytes += segment.size();
    auto& strings = globals.shared_strings;
    strings.reserve(std::min<std::size_t>(unique, bytes / 3));  // a string takes 3 bytes at least
    while (!data.at_end()) {
        if (const auto plain = data.plain_string()) {
            strings.push_back(*plain);
            continue;
        }
        std::string text;
        try {
            text = data.string(2, globals.encoding);
        } catch (const xls_problem&) {
            break;
        }
        globals.converted_strings.push_back(std::make_unique<const std::string>(std::move(text)));
        strings.push_back(*globals.converted_strings.back());
    }
}

// Whether a sheet name of `field` (a 1-byte character count, then the characters) is in BIFF8's
// form, with an option byte before 8- or 16-bit characters, or in BIFF5's, bytes in the code
// page. The record's length tells them apart, whatever version the workbook declares.
bool sheet_name_in_unicode(std::string_view field, bool declared) {
    if (field.empty()) return declared;
    const std::size_t count = static_cast<std::uint8_t>(field[0]);
    if (field.size() == 1 + count) return false;
    if (field.size() >= 2 && ((field[1] == 0 && field.size() == 2 + count) ||
                              (field[1] == 1 && field.size() == 2 + 2 * count))) {
        return true;
    }
    return declared;
}

class globals_reader {
  public:
    explicit globals_reader(std::string_view stream) : stream_(stream), cursor_(stream, 0) {}

    workbook_globals read() {
        const bof_header bof = read_first_bof();
        globals_.biff_version = bof.biff_version;
        globals_.encoding.unicode = bof.biff_version == 8;
        if (bof.biff_version >= 5) {
            read_substream();
            bound_sheets();
        } else if (bof.substream == biff::worksheet) {
            globals_.first_worksheet = worksheet_entry{"", 0, stream_.size()};
            read_substream();
        } else if (bof.substream == biff::workbook4) {
            read_substream();
            read_first_excel4_worksheet();
        }
        if (globals_.sheets.empty() && globals_.first_worksheet) {
            globals_.sheets.push_back(*globals_.first_worksheet);
        }
        resolve_number_formats();
        return std::move(globals_);
    }

  private:
    bof_header read_first_bof() {
        const auto bof = read_bof(cursor_.next());
        const bool biff5_style = bof && (bof->biff_version == 0 || bof->biff_version >= 5);
        if (!bof || (biff5_style && bof->substream != biff::workbook_globals)) {
            throw xls_problem("工作簿数据无法识别");
        }
        if (bof->biff_version == 0) {
            throw xls_problem("不支持这个版本的 Excel 文件，请在表格程序中另存为 .xlsx 后再导入");
        }
        return *bof;
    }

    // The records up to the EOF that ends the substream.
    void read_substream() {
        while (true) {
            if (cursor_.at_end()) throw xls_problem("工作簿数据不完整（缺少结束标记）");
            const biff_record record = cursor_.next();
            if (record.type == biff::eof) return;
            take(record);
        }
    }

    // A sheet's records end where the next sheet's begin.
    void bound_sheets() {
        const auto bound = [&](worksheet_entry& sheet) {
            sheet.end = stream_.size();
            for (const std::size_t offset : sheet_offsets_) {
                if (offset > sheet.offset) sheet.end = std::min(sheet.end, offset);
            }
        };
        for (auto& sheet : globals_.sheets) bound(sheet);
        if (globals_.first_worksheet) bound(*globals_.first_worksheet);
    }

    // An Excel 4.0 workbook keeps each sheet in a substream of its own after the globals, with
    // the records that name it in between, and each sheet has its own number formats.
    void read_first_excel4_worksheet() {
        while (!cursor_.at_end()) {
            const std::size_t offset = cursor_.position();
            const auto bof = read_bof(cursor_.next());
            if (!bof) continue;
            if (bof->substream == biff::worksheet) {
                globals_.first_worksheet = worksheet_entry{"", offset, stream_.size()};
                listed_formats_.clear();
                style_formats_.clear();
                read_substream();
                return;
            }
            skip_substream();
        }
    }

    void skip_substream() {
        for (int depth = 1; depth > 0;) {
            if (cursor_.at_end()) throw xls_problem("工作簿数据不完整（缺少结束标记）");
            const std::uint16_t type = cursor_.next().type;
            if (is_bof(type)) {
                ++depth;
            } else if (type == biff::eof) {
                --depth;
            }
        }
    }

    // BIFF2 cells name their number format; later ones an XF, which names it. Up to BIFF4
    // every format a file uses is listed in its FORMAT records, numbered by their order; from
    // BIFF5 on the records give their number, and the built-in ones are left out.
    void resolve_number_formats() {
        auto& formats = globals_.number_formats;
        if (globals_.biff_version == 2) {
            formats = listed_formats_;
            return;
        }
        for (const std::uint16_t format : style_formats_) {
            if (globals_.biff_version <= 4) {
                formats.push_back(format < listed_formats_.size() ? listed_formats_[format]
                                                                  : number_format());
                continue;
            }
            const auto custom = custom_formats_.find(format);
            formats.push_back(custom != custom_formats_.end() ? custom->second
                                                              : builtin_number_format(format));
        }
    }

    void take(const biff_record& record) {
        const std::string_view data = record.data;
        const int version = globals_.biff_version;
        switch (record.type) {
            case biff::filepass:
                throw encrypted_workbook();
            case biff::codepage:
                if (!unicode() && data.size() >= 2) {
                    globals_.encoding.codepage = codepage_decoder(u16(data, 0));
                }
                break;
            case biff::datemode:
                globals_.date1904 = data.size() >= 2 && u16(data, 0) == 1;
                break;
            case biff::format2:
                if (version <= 3) listed_formats_.push_back(format_of(data, 1));
                break;
            case biff::format:
                // BIFF4 leaves the first two bytes unused.
                if (version == 4) {
                    listed_formats_.push_back(data.size() >= 2 ? format_of(data.substr(2), 1)
                                                               : number_format());
                } else if (version >= 5 && data.size() >= 2) {
                    custom_formats_[u16(data, 0)] = format_of(data.substr(2), unicode() ? 2 : 1);
                }
                break;
            case biff::xf3:
            case biff::xf4:
                if (version == 3 || version == 4) {
                    style_formats_.push_back(data.size() >= 2 ? static_cast<std::uint8_t>(data[1])
                                                              : 0);
                }
                break;
            case biff::xf:
                if (version >= 5) style_formats_.push_back(data.size() >= 4 ? u16(data, 2) : 0);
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
                if (version < 5 || data.size() < 6) break;
                sheet_offsets_.push_back(u32(data, 0));
                take_sheet(data);
                break;
            default:
                break;
        }
    }

    bool unicode() const { return globals_.encoding.unicode; }

    // A BOUNDSHEET record. The first worksheet is the one read unless another is chosen: a name
    // of any other sheet that cannot be read leaves that sheet unnamed, as it always could.
    void take_sheet(std::string_view data) {
        worksheet_entry sheet{"", u32(data, 0), 0, kind_of(static_cast<std::uint8_t>(data[5]))};
        const bool first = !globals_.first_worksheet && sheet.kind == sheet_kind::worksheet;
        if (first) {
            sheet.name = sheet_name(data.substr(6));
            globals_.first_worksheet = sheet;
        } else {
            try {
                sheet.name = sheet_name(data.substr(6));
            } catch (const xls_problem&) {
            }
        }
        globals_.sheets.push_back(std::move(sheet));
    }

    // How a FORMAT record's code shows a number. A code that its record does not hold in full
    // shows it plainly: the cells that use it stay readable, as numbers.
    number_format format_of(std::string_view data, std::size_t count_bytes) {
        try {
            return number_format_of_code(continued_string(data, count_bytes, globals_.encoding));
        } catch (const xls_problem&) {
            return {};
        }
    }

    std::string sheet_name(std::string_view field) {
        const bool in_unicode = sheet_name_in_unicode(field, unicode());
        if (in_unicode == unicode()) return continued_string(field, 1, globals_.encoding);
        string_encoding other;
        other.unicode = in_unicode;
        return continued_string(field, 1, other);
    }

    std::string continued_string(std::string_view data, std::size_t count_bytes,
                                 const string_encoding& encoding) {
        segments_.assign(1, data);
        cursor_.take_continues(segments_);
        continued_data reader(segments_);
        return reader.string(count_bytes, encoding);
    }

    std::string_view stream_;
    record_cursor cursor_;
    workbook_globals globals_;
    std::vector<std::size_t> sheet_offsets_;
    std::vector<std::uint16_t> style_formats_;
    std::vector<number_format> listed_formats_;  // up to BIFF4, by the order of the FORMAT records
    std::unordered_map<std::uint16_t, number_format> custom_formats_;
    std::vector<std::string_view> segments_;
};

}  // namespace

workbook_globals read_workbook_globals(std::string_view stream) {
    return globals_reader(stream).read();
}

}  // namespace quillmere::xls
