#include "core/accounts/xlsx/package_parts.hpp"

#include "core/accounts/xlsx/part_names.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {
namespace {

class relationships_handler : public xml_handler {
  public:
    relationships_handler(std::string_view source_part, std::vector<relationship>& out)
        : source_part_(source_part), out_(out) {}

    void start_element(std::string_view name, const char** attributes) override {
        if (name != "Relationship") return;
        const char* id = find_attribute(attributes, "Id");
        const char* type = find_attribute(attributes, "Type");
        const char* target = find_attribute(attributes, "Target");
        const char* mode = find_attribute(attributes, "TargetMode");
        if (id == nullptr || type == nullptr || target == nullptr) return;
        if (mode != nullptr && std::string_view(mode) == "External") return;
        out_.push_back({id, type, resolve_target(source_part_, target)});
    }
    void end_element(std::string_view) override {}

  private:
    std::string_view source_part_;
    std::vector<relationship>& out_;
};

class content_types_handler : public xml_handler {
  public:
    explicit content_types_handler(std::string_view wanted) : wanted_(wanted) {}

    void start_element(std::string_view name, const char** attributes) override {
        if (found_ || name != "Override") return;
        const char* type = find_attribute(attributes, "ContentType");
        const char* part = find_attribute(attributes, "PartName");
        if (type != nullptr && part != nullptr && std::string_view(type) == wanted_) {
            found_ = resolve_target("", part);
        }
    }
    void end_element(std::string_view) override {}

    std::optional<std::string> found() const { return found_; }

  private:
    std::string_view wanted_;
    std::optional<std::string> found_;
};

}  // namespace

std::vector<relationship> read_relationships(const workbook_zip& zip,
                                             std::string_view source_part) {
    std::vector<relationship> found;
    const std::string part = relationships_part(source_part);
    if (!zip.contains(part)) return found;
    relationships_handler handler(source_part, found);
    parse_part(zip, part, max_small_part_bytes, handler);
    return found;
}

bool is_relationship_kind(const relationship& r, std::string_view kind) {
    const std::string_view type(r.type);
    return type.size() > kind.size() && type.ends_with(kind) &&
           type[type.size() - kind.size() - 1] == '/';
}

std::optional<std::string> find_part_by_content_type(const workbook_zip& zip,
                                                     std::string_view content_type) {
    constexpr std::string_view part = "[Content_Types].xml";
    if (!zip.contains(part)) return std::nullopt;
    content_types_handler handler(content_type);
    parse_part(zip, part, max_small_part_bytes, handler);
    return handler.found();
}

}  // namespace quillmere::xlsx
