#include "core/accounts/xlsx/shared_strings.hpp"

#include <algorithm>
#include <string>

#include "core/accounts/xlsx/rich_text.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {
namespace {

static_assert(max_shared_string_bytes <= UINT32_MAX, "ends are 32-bit offsets");

class shared_strings_handler : public xml_handler {
  public:
    shared_strings_handler(std::string_view part, shared_strings& strings)
        : part_(part), strings_(strings) {}

    void start_element(std::string_view name, const char**) override {
        ++depth_;
        scan_root_ = depth_ == 1;
        if (depth_ == 2 && name == "si") {
            in_item_ = true;
            item_.clear();
        } else if (in_item_) {
            item_.start_element(name);
        }
    }

    void end_element(std::string_view name) override {
        if (depth_ == 2 && in_item_) {
            in_item_ = false;
            strings_.add(item_.text());
        } else if (in_item_) {
            item_.end_element(name);
        }
        --depth_;
    }

    void character_data(std::string_view text) override {
        if (!in_item_) return;
        item_.character_data(text);
        if (item_.text().size() > max_cell_text_bytes) {
            throw workbook_problem(
                std::string(part_) + " 第 " + std::to_string(strings_.size() + 1) +
                " 个共享字符串太长（超过 " + std::to_string(max_cell_text_bytes) + " 字节）");
        }
    }

    // The items of the table are the content of its root.
    bool scan_content() const override { return scan_root_; }

  private:
    std::string_view part_;
    shared_strings& strings_;
    rich_text item_;
    int depth_ = 0;
    bool in_item_ = false;
    bool scan_root_ = false;
};

}  // namespace

void shared_strings::reserve(std::uint64_t part_bytes) {
    // Text is shorter than its markup, and every item takes five bytes at least ("<si/>").
    const std::uint64_t bound = std::min(max_bytes_, max_shared_string_bytes);
    text_.reserve(static_cast<std::size_t>(std::min(part_bytes, bound)));
    ends_.reserve(static_cast<std::size_t>(std::min(part_bytes / 5, bound / 4)));
}

void shared_strings::add(std::string_view text) {
    if (ends_.size() >= max_shared_strings) {
        throw workbook_problem("共享字符串超过 " + std::to_string(max_shared_strings) +
                               " 个，无法读取");
    }
    if (text_.size() + text.size() > max_shared_string_bytes) {
        throw workbook_problem("共享字符串总长超过 " +
                               std::to_string(max_shared_string_bytes >> 20) + " MB，无法读取");
    }
    if (bytes() + text.size() + sizeof(std::uint32_t) > max_bytes_) {
        throw workbook_problem(
            "共享字符串超过 " + std::to_string(max_bytes_ >> 20) +
            " MB，远多于这个大小的工作簿所能有的，无法读取（文件可能是恶意构造的压缩包）");
    }
    text_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

shared_strings read_shared_strings(const workbook_zip& zip, std::string_view part,
                                   std::uint64_t max_bytes, markup_reading reading) {
    if (reading == markup_reading::scanner_first) {
        shared_strings strings(max_bytes);
        strings.reserve(zip.declared_size(part));
        shared_strings_handler handler(part, strings);
        if (scan_part(zip, part, max_shared_strings_part_bytes, handler)) return strings;
    }
    shared_strings strings(max_bytes);
    strings.reserve(zip.declared_size(part));
    shared_strings_handler handler(part, strings);
    parse_part(zip, part, max_shared_strings_part_bytes, handler);
    return strings;
}

}  // namespace quillmere::xlsx
