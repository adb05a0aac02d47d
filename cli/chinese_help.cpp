/*
 * Gives CLI11's help Chinese labels and lays out option rows by terminal columns instead of bytes.
 * speak_chinese installs the formatter on the app, then passes the app to speak_chinese_in, which
 * sets the option group and help flag and also serves subcommands.
 */
#include "cli/chinese_help.hpp"

#include <memory>
#include <sstream>
#include <string>

namespace quillmere::cli {
namespace {

constexpr const char* options_group = "选项";
constexpr const char* help_description = "显示这份帮助后退出";

// Terminal columns of UTF-8 text whose characters outside ASCII are all Chinese or full-width.
std::size_t columns_of(const std::string& text) {
    std::size_t columns = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++columns;
        } else if ((byte & 0xC0) != 0x80) {
            // Only a character's lead byte adds columns; continuation bytes (10xxxxxx) add none,
            // so 用法, six bytes, counts as 4.
            columns += 2;
        }
    }
    return columns;
}

// CLI11 pads the option column by bytes: three bytes a Chinese character would push every
// description that follows one out of line.
class chinese_formatter : public CLI::Formatter {
  public:
    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        const std::string name =
            "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        const std::size_t width = get_column_width();
        std::ostringstream out;
        out << name;
        const std::string indent(width, ' ');
        if (!description.empty()) {
            const std::size_t used = columns_of(name);
            // With a width of 36, a name of 30 columns gets 6 spaces; one of 36 or more moves the
            // description to the next line, so the unsigned subtraction never wraps.
            out << (used >= width ? "\n" + indent : std::string(width - used, ' '));
            for (const char c : description) {
                out.put(c);
                if (c == '\n') out << indent;
            }
        }
        out << "\n";
        return out.str();
    }
};

}  // namespace

void speak_chinese(CLI::App& app) {
    auto formatter = std::make_shared<chinese_formatter>();
    formatter->label("Usage", "用法");
    formatter->label("OPTIONS", "选项");
    formatter->label("SUBCOMMAND", "命令");
    formatter->label("Positionals", "参数");
    formatter->label("REQUIRED", "必需");
    formatter->label("TEXT", "文字");
    formatter->column_width(36);
    app.formatter(formatter);
    speak_chinese_in(app);
}

void speak_chinese_in(CLI::App& command) {
    // The group must be set before the help flag is made, because CLI11 copies these defaults into
    // an option as it is added.
    command.option_defaults()->group(options_group);
    command.set_help_flag("-h,--help", help_description);
}

}  // namespace quillmere::cli
