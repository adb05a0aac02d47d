#include "core/accounts/xlsx/date_styles.hpp"

#include <charconv>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/accounts/cell_text.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {
namespace {

std::optional<int> format_id(const char** attributes) {
    const char* value = find_attribute(attributes, "numFmtId");
    if (value == nullptr) return std::nullopt;
    int id = 0;
    const char* end = value + std::strlen(value);
    const auto [ptr, ec] = std::from_chars(value, end, id);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return id;
}

// Number formats may be declared after the cell formats that use them, so the ids are kept
// and resolved at the end.
class styles_handler : public xml_handler {
  public:
    void start_element(std::string_view name, const char** attributes) override {
        if (name == "numFmt") {
            const auto id = format_id(attributes);
            const char* code = find_attribute(attributes, "formatCode");
            if (id && code != nullptr) custom_formats_[*id] = number_format_of_code(code);
        } else if (name == "cellXfs") {
            in_cell_formats_ = true;
        } else if (name == "xf" && in_cell_formats_) {
            cell_formats_.push_back(format_id(attributes).value_or(0));
        }
    }

    void end_element(std::string_view name) override {
        if (name == "cellXfs") in_cell_formats_ = false;
    }

    date_styles result() const {
        date_styles styles;
        for (const int id : cell_formats_) {
            const auto custom = custom_formats_.find(id);
            styles.add(custom != custom_formats_.end() ? custom->second
                                                       : builtin_number_format(id));
        }
        return styles;
    }

  private:
    std::unordered_map<int, number_format> custom_formats_;
    std::vector<int> cell_formats_;
    bool in_cell_formats_ = false;
};

}  // namespace

date_styles read_date_styles(const workbook_zip& zip, std::string_view part) {
    styles_handler handler;
    parse_part(zip, part, max_styles_part_bytes, handler);
    return handler.result();
}

}  // namespace quillmere::xlsx
