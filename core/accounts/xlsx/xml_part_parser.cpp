#include "core/accounts/xlsx/xml_part_parser.hpp"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include <expat.h>

#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"

namespace quillmere::xlsx {
namespace {

constexpr std::size_t chunk_bytes = 256 * 1024;

struct parser_deleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Feeds a part to expat and relays its events. Handler exceptions must not unwind through
// expat's C frames: they are kept and rethrown once XML_ParseBuffer has returned.
class part_parser {
  public:
    part_parser(xml_handler& handler, std::string_view part)
        : handler_(handler), part_(part), parser_(XML_ParserCreate(nullptr)) {
        if (!parser_) throw std::bad_alloc();
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(parser_.get(), on_start, on_end);
        XML_SetCharacterDataHandler(parser_.get(), on_text);
        XML_SetStartDoctypeDeclHandler(parser_.get(), on_doctype);
    }

    void run(part_reader& reader) {
        while (true) {
            void* buffer = XML_GetBuffer(parser_.get(), static_cast<int>(chunk_bytes));
            if (buffer == nullptr) throw std::bad_alloc();
            const std::size_t got = reader.read(static_cast<char*>(buffer), chunk_bytes);
            fed_ += got;
            const bool last = got == 0;
            if (XML_ParseBuffer(parser_.get(), static_cast<int>(got), last) != XML_STATUS_OK) {
                fail();
            }
            if (pending_) std::rethrow_exception(pending_);
            if (fed_ - fed_at_last_event_ > max_markup_bytes) {
                throw workbook_problem(std::string(part_) + " 中有超长的 XML 标记，无法读取");
            }
            if (last) return;
        }
    }

  private:
    static part_parser& self(void* user_data) { return *static_cast<part_parser*>(user_data); }

    template <class Call>
    void relay(Call call) {
        if (pending_) return;
        fed_at_last_event_ = fed_;
        try {
            call();
        } catch (...) {
            pending_ = std::current_exception();
            XML_StopParser(parser_.get(), XML_FALSE);
        }
    }

    static void on_start(void* user_data, const XML_Char* name, const XML_Char** attributes) {
        auto& p = self(user_data);
        p.relay([&] {
            if (++p.depth_ > max_element_depth) {
                throw workbook_problem(std::string(p.part_) + " 的 XML 元素嵌套超过 " +
                                       std::to_string(max_element_depth) + " 层，无法读取");
            }
            p.handler_.start_element(local_name(name), attributes);
        });
    }

    static void on_end(void* user_data, const XML_Char* name) {
        auto& p = self(user_data);
        p.relay([&] {
            --p.depth_;
            p.handler_.end_element(local_name(name));
        });
    }

    static void on_text(void* user_data, const XML_Char* text, int length) {
        auto& p = self(user_data);
        p.relay([&] {
            p.handler_.character_data(std::string_view(text, static_cast<std::size_t>(length)));
        });
    }

    static void on_doctype(void* user_data, const XML_Char*, const XML_Char*, const XML_Char*,
                           int) {
        auto& p = self(user_data);
        p.relay([&]() -> void {
            throw workbook_problem(std::string(p.part_) +
                                   " 含有 DOCTYPE 声明，正常的工作簿没有，为安全起见不予读取");
        });
    }

    [[noreturn]] void fail() {
        if (pending_) std::rethrow_exception(pending_);
        const XML_Error code = XML_GetErrorCode(parser_.get());
        if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        throw workbook_problem(std::string(part_) + " 的 XML 格式错误（第 " +
                               std::to_string(XML_GetCurrentLineNumber(parser_.get())) + " 行第 " +
                               std::to_string(XML_GetCurrentColumnNumber(parser_.get()) + 1) +
                               " 列）");
    }

    xml_handler& handler_;
    std::string_view part_;
    std::unique_ptr<XML_ParserStruct, parser_deleter> parser_;
    std::exception_ptr pending_;
    int depth_ = 0;
    std::uint64_t fed_ = 0;
    std::uint64_t fed_at_last_event_ = 0;
};

}  // namespace

std::string_view local_name(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon == nullptr ? std::string_view(name) : std::string_view(colon + 1);
}

const char* find_attribute(const char** attributes, std::string_view name) {
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (local_name(a[0]) == name) return a[1];
    }
    return nullptr;
}

void parse_part(const workbook_zip& zip, std::string_view part, std::uint64_t max_bytes,
                xml_handler& handler) {
    part_reader reader = zip.open(part, max_bytes);
    part_parser(handler, part).run(reader);
}

}  // namespace quillmere::xlsx
