#include "core/accounts/xlsx/xml_part_parser.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <expat.h>

#include "core/accounts/read_progress.hpp"
#include "core/accounts/xlsx/markup_scanner.hpp"
#include "core/accounts/xlsx/part_read_ahead.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere::xlsx {
namespace {

constexpr std::size_t chunk_bytes = 256 * 1024;

struct parser_deleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

bool is_utf8_name(const char* encoding) {
    constexpr std::string_view utf8 = "utf-8";
    if (std::strlen(encoding) != utf8.size()) return false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((encoding[i] | 0x20) != (utf8[i] | 0x20)) return false;
    }
    return true;
}

// expat reads a part as UTF-16 when it begins with a byte-order mark or a null byte.
bool may_be_utf16(std::string_view first_bytes) {
    return first_bytes.starts_with("\xFE\xFF") || first_bytes.starts_with("\xFF\xFE") ||
           first_bytes.find('\0') < 2;
}

// A part's bytes for the parser, decompressed ahead on another thread when there are many, and
// each chunk an occasion to report progress and to stop when the work is called off.
class part_source {
  public:
    part_source(part_reader& reader, bool reports_progress)
        : reader_(reader), reports_progress_(reports_progress) {
        if (reader.declared_bytes() >= read_ahead_bytes) {
            try {
                ahead_.emplace(reader, chunk_bytes);
            } catch (const std::system_error&) {
                // No thread to spare: the parser inflates the part itself.
            }
        }
    }

    std::size_t read(char* buffer, std::size_t size) {
        stop_if_cancelled();
        const std::size_t got = ahead_ ? ahead_->read(buffer, size) : reader_.read(buffer, size);
        done_ += got;
        if (reports_progress_) report_read_progress(done_, reader_.declared_bytes());
        return got;
    }

  private:
    static constexpr std::uint64_t read_ahead_bytes = 4 * chunk_bytes;

    part_reader& reader_;
    bool reports_progress_;
    std::optional<part_read_ahead> ahead_;
    std::uint64_t done_ = 0;
};

// The bytes of a part that the markup scanner has yet to read; what it left unread at the
// end of one read comes first in the next.
class scan_buffer {
  public:
    explicit scan_buffer(std::string_view first) { append(first); }

    char* data() { return bytes_.data() + begin_; }
    std::size_t size() const { return end_ - begin_; }
    void consume(std::size_t bytes) { begin_ += bytes; }

    // Keeps the unread bytes and reads up to a chunk after them; returns how many came.
    std::size_t refill(part_source& reader) {
        std::memmove(bytes_.data(), bytes_.data() + begin_, size());
        end_ -= begin_;
        begin_ = 0;
        if (bytes_.size() < end_ + chunk_bytes) bytes_.resize(end_ + chunk_bytes);
        const std::size_t got = reader.read(bytes_.data() + end_, chunk_bytes);
        end_ += got;
        return got;
    }

  private:
    void append(std::string_view more) {
        bytes_.resize(std::max(more.size(), chunk_bytes));
        std::memcpy(bytes_.data(), more.data(), more.size());
        end_ = more.size();
    }

    std::vector<char> bytes_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// Feeds a part to expat and relays its events. Handler exceptions must not unwind through
// expat's C frames: they are kept and rethrown once XML_ParseBuffer has returned.
//
// When asked to scan, the content of the element the handler names (xml_handler::
// scan_content) goes to the markup scanner instead, and expat takes up again at its end tag:
// expat reads everything before it, so a prolog, a DOCTYPE or a malformed head are found as
// they always were; a second parser, opened with the elements around the content, reads what
// follows it.
class part_parser {
  public:
    part_parser(xml_handler& handler, std::string_view part, bool scan)
        : handler_(handler), part_(part), scan_(scan) {
        start_parser();
        if (scan_) XML_SetXmlDeclHandler(parser_.get(), on_declaration);
    }

    // False when the scanner met markup it does not read, or expat found the rest of the part
    // malformed (its place would be counted from the wrong line): the handler's state is then
    // to be thrown away and the part read again without scanning.
    bool run(part_source& reader) {
        bool first = true;
        while (true) {
            void* buffer = XML_GetBuffer(parser_.get(), static_cast<int>(chunk_bytes));
            if (buffer == nullptr) throw std::bad_alloc();
            const std::size_t got = reader.read(static_cast<char*>(buffer), chunk_bytes);
            if (first && may_be_utf16(std::string_view(static_cast<char*>(buffer), got))) {
                scan_ = false;
            }
            first = false;
            fed_ += got;
            const bool last = got == 0;
            const XML_Status status = XML_ParseBuffer(parser_.get(), static_cast<int>(got), last);
            if (pending_) std::rethrow_exception(pending_);
            if (status == XML_STATUS_SUSPENDED) return scan_section(reader, last);
            if (status != XML_STATUS_OK) fail();
            check_markup_length();
            if (last) return true;
        }
    }

  private:
    static part_parser& self(void* user_data) { return *static_cast<part_parser*>(user_data); }

    void start_parser() {
        parser_.reset(XML_ParserCreate(nullptr));
        if (!parser_) throw std::bad_alloc();
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(parser_.get(), on_start, on_end);
        XML_SetCharacterDataHandler(parser_.get(), on_text);
        XML_SetStartDoctypeDeclHandler(parser_.get(), on_doctype);
    }

    void check_markup_length() const {
        if (fed_ - fed_at_last_event_ > max_markup_bytes) {
            throw workbook_problem(std::string(part_) + " 中有超长的 XML 标记，无法读取");
        }
    }

    bool scan_section(part_source& reader, bool last) {
        scan_buffer bytes(section_rest_);
        section_rest_ = std::string();
        markup_scanner scanner(handler_, depth_);
        while (true) {
            std::size_t consumed = 0;
            const auto outcome = scanner.scan(bytes.data(), bytes.size(), last, consumed);
            bytes.consume(consumed);
            if (outcome == markup_scanner::outcome::section_end) break;
            if (outcome == markup_scanner::outcome::unreadable) return false;
            const std::size_t got = bytes.refill(reader);
            fed_ += got;
            last = got == 0;
        }
        return finish_after_section(reader, bytes, last);
    }

    // Opens a new parser inside the elements around the section, without telling the handler,
    // and gives it the section's end tag and the rest of the part.
    bool finish_after_section(part_source& reader, scan_buffer& bytes, bool last) {
        start_parser();
        std::string opening;
        for (const std::string& name : open_) opening += "<" + name + ">";
        muted_ = true;
        depth_ = 0;
        const XML_Status opened =
            XML_Parse(parser_.get(), opening.data(), static_cast<int>(opening.size()), XML_FALSE);
        muted_ = false;
        if (opened != XML_STATUS_OK) return false;
        fed_at_last_event_ = fed_;
        if (!parse_after_section(bytes.data(), bytes.size(), last)) return false;
        while (!last) {
            void* buffer = XML_GetBuffer(parser_.get(), static_cast<int>(chunk_bytes));
            if (buffer == nullptr) throw std::bad_alloc();
            const std::size_t got = reader.read(static_cast<char*>(buffer), chunk_bytes);
            fed_ += got;
            last = got == 0;
            const XML_Status status = XML_ParseBuffer(parser_.get(), static_cast<int>(got), last);
            if (pending_) std::rethrow_exception(pending_);
            if (status != XML_STATUS_OK) return no_memory_or_false();
            check_markup_length();
        }
        return true;
    }

    bool parse_after_section(const char* data, std::size_t size, bool last) {
        const XML_Status status =
            XML_Parse(parser_.get(), data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
        if (pending_) std::rethrow_exception(pending_);
        if (status != XML_STATUS_OK) return no_memory_or_false();
        return true;
    }

    bool no_memory_or_false() const {
        if (XML_GetErrorCode(parser_.get()) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        return false;
    }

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
        if (p.muted_) {
            ++p.depth_;
            return;
        }
        p.relay([&] {
            if (++p.depth_ > max_element_depth) {
                throw workbook_problem(std::string(p.part_) + " 的 XML 元素嵌套超过 " +
                                       std::to_string(max_element_depth) + " 层，无法读取");
            }
            p.handler_.start_element(local_name(name), attributes);
            if (p.scan_) p.open_.emplace_back(name);
            if (p.scan_ && p.handler_.scan_content()) p.begin_section();
        });
    }

    static void on_end(void* user_data, const XML_Char* name) {
        auto& p = self(user_data);
        if (p.muted_) return;
        p.relay([&] {
            --p.depth_;
            if (p.scan_) p.open_.pop_back();
            p.handler_.end_element(local_name(name));
        });
    }

    // Called within the section's start tag: what expat holds after it goes to the scanner.
    void begin_section() {
        int offset = 0;
        int size = 0;
        const char* context = XML_GetInputContext(parser_.get(), &offset, &size);
        const int tag = XML_GetCurrentByteCount(parser_.get());
        // An empty element (<sheetData/>) has no content to scan.
        if (context == nullptr || tag < 2 || context[offset + tag - 2] == '/') return;
        section_rest_.assign(context + offset + tag, static_cast<std::size_t>(size - offset - tag));
        scan_ = false;
        XML_StopParser(parser_.get(), XML_TRUE);
    }

    static void on_text(void* user_data, const XML_Char* text, int length) {
        auto& p = self(user_data);
        p.relay([&] {
            p.handler_.character_data(std::string_view(text, static_cast<std::size_t>(length)));
        });
    }

    static void on_declaration(void* user_data, const XML_Char*, const XML_Char* encoding, int) {
        auto& p = self(user_data);
        if (encoding != nullptr && !is_utf8_name(encoding)) p.scan_ = false;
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
    bool scan_;
    std::unique_ptr<XML_ParserStruct, parser_deleter> parser_;
    std::exception_ptr pending_;
    int depth_ = 0;
    bool muted_ = false;
    std::vector<std::string> open_;  // qualified names of the open elements, while scanning
    std::string section_rest_;       // what expat held after the section's start tag
    std::uint64_t fed_ = 0;
    std::uint64_t fed_at_last_event_ = 0;
};

}  // namespace

std::string_view local_name(const char* name) {
    // Names are short: one pass finds both their end and their last colon.
    const char* after_colon = name;
    const char* at = name;
    for (; *at != '\0'; ++at) {
        if (*at == ':') after_colon = at + 1;
    }
    return std::string_view(after_colon, static_cast<std::size_t>(at - after_colon));
}

const char* find_attribute(const char** attributes, std::string_view name) {
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (local_name(a[0]) == name) return a[1];
    }
    return nullptr;
}

void parse_part(const workbook_zip& zip, std::string_view part, std::uint64_t max_bytes,
                xml_handler& handler, bool reports_progress) {
    part_reader reader = zip.open(part, max_bytes);
    part_source source(reader, reports_progress);
    part_parser(handler, part, false).run(source);
}

bool scan_part(const workbook_zip& zip, std::string_view part, std::uint64_t max_bytes,
               xml_handler& handler, bool reports_progress) {
    part_reader reader = zip.open(part, max_bytes);
    part_source source(reader, reports_progress);
    return part_parser(handler, part, true).run(source);
}

}  // namespace quillmere::xlsx
