#pragma once

#include <CLI/CLI.hpp>

namespace quillmere::cli {

// Makes `app`'s --help speak the operator's language, CLI11's own words (用法, 选项, 参数, 命令)
// included, with the descriptions lined up as a terminal shows Chinese: two columns a
// character. Call it before adding options and subcommands, which take over its settings.
void speak_chinese(CLI::App& app);

// The same for a subcommand's own help flag, which CLI11 makes before the settings are taken.
void speak_chinese_in(CLI::App& command);

}  // namespace quillmere::cli
