#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace quillmere::xls {

// Turns the byte strings of BIFF5 workbooks (Excel 95 and earlier) into UTF-8 by the code page
// that the workbook's CODEPAGE record names.
class codepage_decoder {
  public:
    // Throws xls_problem for a code page that cannot be converted.
    explicit codepage_decoder(std::uint16_t codepage);

    std::string decode(std::string_view bytes) const;

  private:
    struct closer {
        void operator()(UConverter* converter) const;
    };
    std::unique_ptr<UConverter, closer> converter_;
    bool ascii_compatible_ = true;
};

// Workbooks that name no code page were written for Western Windows.
inline constexpr std::uint16_t default_codepage = 1252;

}  // namespace quillmere::xls
