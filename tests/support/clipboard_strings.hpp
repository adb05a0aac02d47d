/*
 * Collects what the clipboard writers send to a text_sink into one string. Each of the three text
 * functions gives as_string a lambda that runs its writer on a fresh string_sink, whose buffer is
 * then moved out.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/output/clipboard_texts.hpp"
#include "core/support/huge_pages.hpp"

// The three clipboard texts made whole, as strings to compare or to time.
namespace quillmere::testing {

class string_sink final : public text_sink {
  public:
    void begin(std::size_t total_bytes) override {
        // Reserving first gives the buffer its final address before the huge-page advice is asked
        // for it; the text stays empty until append.
        text.reserve(total_bytes);
        advise_huge_pages(text.data(), total_bytes);
    }
    void append(std::string_view piece) override { text.append(piece); }

    std::string text;
};

template <class Write>
std::string as_string(Write write) {
    string_sink sink;
    write(sink);
    // A member of a local is not moved implicitly on return: without std::move the whole text
    // would be copied.
    return std::move(sink.text);
}

inline std::string all_final_text(const std::vector<result_row>& all_rows) {
    return as_string([&](text_sink& out) { write_all_final_text(all_rows, out); });
}

inline std::string problem_records_text(const std::vector<result_row>& all_rows) {
    return as_string([&](text_sink& out) { write_problem_records_text(all_rows, out); });
}

inline std::string current_view_text(const std::vector<result_row>& all_rows,
                                     status_filter filter) {
    return as_string([&](text_sink& out) { write_current_view_text(all_rows, filter, out); });
}

}  // namespace quillmere::testing
