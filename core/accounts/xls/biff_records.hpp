#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillmere::xls {

// Record types of the workbook stream that the reader uses (BIFF5 and BIFF8).
namespace biff {
inline constexpr std::uint16_t bof = 0x0809;
inline constexpr std::uint16_t eof = 0x000A;
inline constexpr std::uint16_t continue_record = 0x003C;
inline constexpr std::uint16_t filepass = 0x002F;
inline constexpr std::uint16_t codepage = 0x0042;
inline constexpr std::uint16_t datemode = 0x0022;
inline constexpr std::uint16_t format = 0x041E;
inline constexpr std::uint16_t xf = 0x00E0;
inline constexpr std::uint16_t sst = 0x00FC;
inline constexpr std::uint16_t boundsheet = 0x0085;
inline constexpr std::uint16_t number = 0x0203;
inline constexpr std::uint16_t rk = 0x027E;
inline constexpr std::uint16_t mulrk = 0x00BD;
inline constexpr std::uint16_t labelsst = 0x00FD;
inline constexpr std::uint16_t label = 0x0204;
inline constexpr std::uint16_t rstring = 0x00D6;
inline constexpr std::uint16_t boolerr = 0x0205;
inline constexpr std::uint16_t formula = 0x0006;
inline constexpr std::uint16_t string = 0x0207;
inline constexpr std::uint16_t shrfmla = 0x04BC;
inline constexpr std::uint16_t array = 0x0221;
inline constexpr std::uint16_t table = 0x0236;

// BOF versions.
inline constexpr std::uint16_t biff8 = 0x0600;
inline constexpr std::uint16_t biff5 = 0x0500;
}  // namespace biff

struct biff_record {
    std::uint16_t type = 0;
    std::string_view data;
};

// Walks the records of a workbook stream: a 2-byte type, a 2-byte length, the data.
class record_cursor {
  public:
    // Throws xls_problem when `offset` lies past the stream's end.
    record_cursor(std::string_view stream, std::size_t offset);

    bool at_end() const { return pos_ >= stream_.size(); }

    // Throws xls_problem for a record that runs past the stream's end.
    biff_record next();

    // Appends the data of the CONTINUE records that follow the last record, and moves past
    // them: a record longer than the format's 8,224-byte limit goes on in them.
    void take_continues(std::vector<std::string_view>& segments);

  private:
    std::string_view stream_;
    std::size_t pos_;
};

}  // namespace quillmere::xls
