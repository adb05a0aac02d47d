#include "core/file_extension.hpp"

#include "core/ascii_case.hpp"
#include "core/utf8_path.hpp"

namespace quillmere {

std::string extension_of(const std::filesystem::path& file) {
    const std::string name = utf8_text(file.filename());
    const std::size_t body = name.find_first_not_of('.');
    const std::size_t dot = name.rfind('.');
    if (body == std::string::npos || dot == std::string::npos || dot < body) return {};
    return ascii_lower(name.substr(dot));
}

}  // namespace quillmere
