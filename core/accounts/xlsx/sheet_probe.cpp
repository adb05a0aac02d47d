#include "core/accounts/xlsx/sheet_probe.hpp"

#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {
namespace {

// Thrown to stop the parse once the answer is known.
struct enough_rows {};

// Counts the rows of <sheetData> with a cell whose value (<v>, or the text of <is>) is not
// empty.
class probe_handler : public xml_handler {
  public:
    void start_element(std::string_view name, const char**) override {
        ++depth_;
        if (sheet_data_depth_ == 0) {
            if (name == "sheetData") sheet_data_depth_ = depth_;
            return;
        }
        const int level = depth_ - sheet_data_depth_;
        if (level == 1 && name == "row") row_has_value_ = false;
        if (level == 3 && (name == "v" || name == "is")) value_depth_ = depth_;
    }

    void end_element(std::string_view) override {
        if (sheet_data_depth_ != 0) {
            const int level = depth_ - sheet_data_depth_;
            if (level == 0) sheet_data_depth_ = 0;
            if (depth_ == value_depth_) value_depth_ = 0;
            if (level == 1 && row_has_value_ && ++rows_ == 2) throw enough_rows();
        }
        --depth_;
    }

    void character_data(std::string_view text) override {
        if (value_depth_ != 0 && !text.empty()) row_has_value_ = true;
    }

  private:
    int depth_ = 0;
    int sheet_data_depth_ = 0;
    int value_depth_ = 0;  // of the <v> or <is> element the parser is in; 0 outside one
    bool row_has_value_ = false;
    int rows_ = 0;
};

}  // namespace

bool sheet_has_data(const workbook_zip& zip, std::string_view part) {
    if (!zip.contains(part)) return false;
    probe_handler handler;
    try {
        parse_part(zip, part, max_sheet_part_bytes, handler);
    } catch (const enough_rows&) {
        return true;
    } catch (const workbook_problem&) {
        return false;
    }
    return false;
}

}  // namespace quillmere::xlsx
