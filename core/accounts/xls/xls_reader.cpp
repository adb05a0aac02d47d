#include "core/accounts/xls/xls_reader.hpp"

#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"

namespace quillmere {

account_list read_xls_list(const std::filesystem::path& path) {
    throw load_error("暂不支持旧版 .xls 文件“" + display_name(path) +
                     "”，请在表格程序中另存为 .xlsx 后再导入");
}

}  // namespace quillmere
