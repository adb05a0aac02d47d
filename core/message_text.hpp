#pragma once

#include <string>
#include <string_view>

#include "core/engine_error.hpp"

namespace quillmere {

// `text` with every control character shown as an escape (\n, \t, \r, \x1b; \u0085 for the C1
// controls, \u2028 and \u2029 for the Unicode line and paragraph separators), so that a file
// name, sheet name or header quoted in a message can never start a line of its own and forge
// one such as 去重后：999 条. Everything else, invalid UTF-8 included, is left as it is.
std::string escape_control_characters(std::string_view text);

// The operator's words for a fault of the engine.
const char* engine_fault_text(engine_fault fault);

// The operator's words for the exception being handled, never the English of a library:
// "内存不足" when memory ran out or a container could not grow, the system's failure by its
// kind, "程序内部错误" for a fault of the program itself, "未知错误" for something that is no
// std::exception, and otherwise the exception's own message, which this program writes in
// Chinese. Call it only inside a catch block.
std::string describe_current_exception();

}  // namespace quillmere
