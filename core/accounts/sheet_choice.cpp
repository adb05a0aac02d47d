#include "core/accounts/sheet_choice.hpp"

#include <algorithm>
#include <string>

#include "core/accounts/load_error.hpp"

namespace quillmere {
namespace {

std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string kind_note(sheet_kind kind) {
    switch (kind) {
        case sheet_kind::worksheet:
            return "";
        case sheet_kind::chart:
            return "（图表）";
        case sheet_kind::other:
            return "（不是工作表）";
    }
    return "";
}

// "工作簿共 3 张：第 1 张“说明”、第 2 张“图表1”（图表）、第 3 张“名单”"
std::string listed_sheets(const std::vector<sheet_offer>& sheets) {
    std::string text = "工作簿共 " + std::to_string(sheets.size()) + " 张：";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0) text += "、";
        text += "第 " + std::to_string(i + 1) + " 张“" + sheets[i].name + "”" +
                kind_note(sheets[i].kind);
    }
    return text;
}

std::size_t named_sheet(const std::vector<sheet_offer>& sheets, const std::string& name) {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].name == name) return i;
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (lower_ascii(sheets[i].name) == lower_ascii(name)) return i;
    }
    throw choice_error("没有名为“" + name + "”的工作表；" + listed_sheets(sheets));
}

}  // namespace

std::size_t chosen_sheet(const std::vector<sheet_offer>& sheets, const sheet_choice& choice) {
    std::size_t chosen = 0;
    if (const auto* position = std::get_if<std::size_t>(&choice)) {
        if (*position >= sheets.size()) {
            throw choice_error("没有第 " + std::to_string(*position + 1) + " 张工作表；" +
                               listed_sheets(sheets));
        }
        chosen = *position;
    } else {
        chosen = named_sheet(sheets, std::get<std::string>(choice));
    }
    const sheet_offer& sheet = sheets[chosen];
    if (sheet.kind == sheet_kind::chart) {
        throw choice_error("第 " + std::to_string(chosen + 1) + " 张“" + sheet.name +
                           "”是图表，没有可以读取的单元格；" + listed_sheets(sheets));
    }
    if (sheet.kind == sheet_kind::other) {
        throw choice_error("第 " + std::to_string(chosen + 1) + " 张“" + sheet.name +
                           "”不是工作表（可能是宏表或对话框），没有可以读取的单元格；" +
                           listed_sheets(sheets));
    }
    return chosen;
}

}  // namespace quillmere
