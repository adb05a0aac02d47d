#include "core/accounts/xlsx/workbook_layout.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/accounts/sheet_choice.hpp"
#include "core/accounts/xlsx/package_parts.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {
namespace {

constexpr std::string_view default_workbook_part = "xl/workbook.xml";
constexpr std::string_view shared_strings_type =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view styles_type =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

const relationship* find_kind(const std::vector<relationship>& relationships,
                              std::string_view kind) {
    for (const auto& r : relationships) {
        if (is_relationship_kind(r, kind)) return &r;
    }
    return nullptr;
}

sheet_kind kind_of(const relationship& r) {
    if (is_relationship_kind(r, "worksheet")) return sheet_kind::worksheet;
    if (is_relationship_kind(r, "chartsheet")) return sheet_kind::chart;
    return sheet_kind::other;
}

// Reads the workbook part: its date system and every sheet, with the part of each.
class workbook_handler : public xml_handler {
  public:
    explicit workbook_handler(const std::vector<relationship>& relationships)
        : relationships_(relationships) {}

    void start_element(std::string_view name, const char** attributes) override {
        if (name == "workbookPr") {
            const char* date1904 = find_attribute(attributes, "date1904");
            if (date1904 != nullptr) {
                const std::string_view value(date1904);
                date1904_ = value == "1" || value == "true";
            }
        } else if (name == "sheets") {
            in_sheets_ = true;
        } else if (name == "sheet" && in_sheets_) {
            const char* sheet_name = find_attribute(attributes, "name");
            workbook_sheet sheet{sheet_name == nullptr ? "" : sheet_name, sheet_kind::other, ""};
            const char* id = find_attribute(attributes, "id");
            for (const auto& r : relationships_) {
                if (id != nullptr && r.id == id) {
                    sheet.kind = kind_of(r);
                    sheet.part = r.target;
                    break;
                }
            }
            sheets_.push_back(std::move(sheet));
        }
    }
    void end_element(std::string_view name) override {
        if (name == "sheets") in_sheets_ = false;
    }

    bool date1904() const { return date1904_; }
    std::vector<workbook_sheet>& sheets() { return sheets_; }

  private:
    const std::vector<relationship>& relationships_;
    bool date1904_ = false;
    bool in_sheets_ = false;
    std::vector<workbook_sheet> sheets_;
};

std::optional<std::string> find_part(const workbook_zip& zip,
                                     const std::vector<relationship>& relationships,
                                     std::string_view kind, std::string_view content_type) {
    const relationship* r = find_kind(relationships, kind);
    if (r != nullptr && zip.contains(r->target)) return r->target;
    auto declared = find_part_by_content_type(zip, content_type);
    if (declared && zip.contains(*declared)) return declared;
    return std::nullopt;
}

}  // namespace

std::vector<sheet_offer> sheet_offers(const std::vector<workbook_sheet>& sheets) {
    std::vector<sheet_offer> offers;
    for (const auto& sheet : sheets) offers.push_back({sheet.name, sheet.kind});
    return offers;
}

workbook_layout find_workbook_layout(const workbook_zip& zip,
                                     const std::optional<sheet_choice>& choice) {
    const auto package = read_relationships(zip, "");
    const relationship* office_document = find_kind(package, "officeDocument");
    const std::string workbook_part =
        office_document != nullptr ? office_document->target : std::string(default_workbook_part);
    if (!zip.contains(workbook_part)) {
        throw workbook_problem("找不到工作簿内容 " + workbook_part +
                               "（文件可能不是 Excel 工作簿，或已损坏）");
    }

    const auto relationships = read_relationships(zip, workbook_part);
    workbook_handler workbook(relationships);
    parse_part(zip, workbook_part, max_small_part_bytes, workbook);

    workbook_layout layout;
    layout.sheets = std::move(workbook.sheets());
    if (choice) {
        layout.sheet = chosen_sheet(sheet_offers(layout.sheets), *choice);
    } else {
        const auto first = std::find_if(
            layout.sheets.begin(), layout.sheets.end(),
            [](const workbook_sheet& sheet) { return sheet.kind == sheet_kind::worksheet; });
        if (first == layout.sheets.end()) throw workbook_problem("工作簿中没有工作表");
        layout.sheet = static_cast<std::size_t>(first - layout.sheets.begin());
    }
    layout.sheet_name = layout.sheets[layout.sheet].name;
    layout.sheet_part = layout.sheets[layout.sheet].part;
    if (!zip.contains(layout.sheet_part)) {
        throw workbook_problem("找不到工作表“" + layout.sheet_name + "”的内容 " +
                               layout.sheet_part);
    }
    layout.date1904 = workbook.date1904();
    layout.shared_strings_part =
        find_part(zip, relationships, "sharedStrings", shared_strings_type);
    layout.styles_part = find_part(zip, relationships, "styles", styles_type);
    return layout;
}

}  // namespace quillmere::xlsx
