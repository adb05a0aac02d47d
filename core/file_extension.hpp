#pragma once

#include <filesystem>
#include <string>

namespace quillmere {

// The extension of a file's name with its full stop, in ASCII lower case (".xlsx" for
// 名单.XLSX), which decides how a list is read and how a result file is written. It runs from
// the name's last full stop; full stops that open the name start none, so ".txt" and "..csv"
// have none, and neither has a name without a full stop: the empty text.
std::string extension_of(const std::filesystem::path& file);

}  // namespace quillmere
