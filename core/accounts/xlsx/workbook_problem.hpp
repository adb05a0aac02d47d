#pragma once

#include <stdexcept>
#include <string>

namespace quillmere::xlsx {

// Something wrong inside a workbook, described without the file's name (e.g. "工作表 Sheet1 的
// B12：…"); the reader turns it into a load_error that names the file.
class workbook_problem : public std::runtime_error {
  public:
    explicit workbook_problem(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace quillmere::xlsx
