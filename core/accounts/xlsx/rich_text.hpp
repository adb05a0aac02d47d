#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere::xlsx {

// Collects the text of one string item: a shared string (<si>) or an inline string (<is>).
// The texts of its <t> elements are joined, so rich-text runs (<r><t>) come out as one text,
// while phonetic guides (<rPh>) are skipped. _xHHHH_ escapes are decoded.
class rich_text {
  public:
    // Events of the elements inside the item.
    void start_element(std::string_view name);
    void end_element(std::string_view name);
    void character_data(std::string_view text);

    // The text so far (complete once the item has ended).
    const std::string& text() const { return text_; }
    // Starts a new item.
    void clear();

  private:
    std::string text_;
    std::size_t t_start_ = 0;  // where the open <t> element's text begins
    bool in_t_ = false;
    int phonetic_depth_ = 0;
};

// Decodes the _xHHHH_ escapes (hexadecimal UTF-16 code units, e.g. _x000D_ for a carriage
// return, _x005F_ for an underscore) in text[from..] in place. A lone surrogate stays as written.
void decode_escapes(std::string& text, std::size_t from = 0);

}  // namespace quillmere::xlsx
