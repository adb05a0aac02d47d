#pragma once

#include <stdexcept>
#include <string>

namespace quillmere::xls {

// A fault found inside a .xls file, described without the file's name (the reader's entry
// points add it): Chinese text for the operator.
class xls_problem : public std::runtime_error {
  public:
    explicit xls_problem(const std::string& what) : std::runtime_error(what) {}
};

inline xls_problem encrypted_workbook() {
    return xls_problem("文件已加密（设置了打开密码），请在表格程序中取消密码、另存后再导入");
}

}  // namespace quillmere::xls
