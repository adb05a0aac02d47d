#include "core/accounts/xlsx/xlsx_reader.hpp"

#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"

namespace quillmere {

account_list read_xlsx_list(const std::filesystem::path& path) {
    throw load_error("暂时无法读取 .xlsx 文件“" + display_name(path) + "”");
}

}  // namespace quillmere
