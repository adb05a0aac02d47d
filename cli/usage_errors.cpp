#include "cli/usage_errors.hpp"

#include <string_view>
#include <vector>

namespace quillmere::cli {
namespace {

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += " ";
        text += "“" + argument + "”";
    }
    return text;
}

const CLI::App* parsed_command(const CLI::App& app) {
    for (const CLI::App* command : app.get_subcommands()) {
        if (command->parsed()) return command;
    }
    return nullptr;
}

std::string missing_argument(const CLI::App& app) {
    const CLI::App* command = parsed_command(app);
    if (command == nullptr) {
        const std::vector<std::string> given = app.remaining(true);
        if (given.empty()) return "缺少命令：clean 或 check";
        return "无法识别的命令" + joined({given.front()}) + "：应为 clean 或 check";
    }
    for (const CLI::Option* option : command->get_options()) {
        if (option->get_required() && option->count() == 0) {
            return command->get_name() + " 缺少参数 " + option->get_name();
        }
    }
    return "缺少参数";
}

// CLI11 names the option first in each of its messages about an option's values, and gives the
// same error for a value missing as for an option of one value given more than once: the values
// it holds tell them apart.
std::string misused_option(const CLI::ParseError& error, const CLI::App& app) {
    const std::string_view what = error.what();
    if (const CLI::App* command = parsed_command(app)) {
        for (const CLI::Option* option : command->get_options()) {
            const std::string name = option->get_name();
            if (name.empty() || !what.starts_with(name)) continue;
            if (option->get_items_expected_max() == 1 && option->count() > 1) {
                return "选项 " + name + " 只能给一次";
            }
            return "选项 " + name + " 缺少取值";
        }
    }
    return "选项的取值个数不对";
}

}  // namespace

std::string describe_parse_error(const CLI::ParseError& error, const CLI::App& app) {
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return missing_argument(app);
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining(true);
        if (!extras.empty()) return "无法识别或多余的参数：" + joined(extras);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return misused_option(error, app);
    }
    // Nothing this program's options can cause; the parser's own words, for support.
    return "命令行有误（" + std::string(error.what()) + "）";
}

}  // namespace quillmere::cli
