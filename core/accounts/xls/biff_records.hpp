#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillmere::xls {

// Record types of the workbook stream that the reader uses. Excel 2.x to 4.0 (BIFF2 to BIFF4)
// numbered some records differently, and a few numbers mean different layouts by version.
namespace biff {
inline constexpr std::uint16_t bof2 = 0x0009;
inline constexpr std::uint16_t bof3 = 0x0209;
inline constexpr std::uint16_t bof4 = 0x0409;
inline constexpr std::uint16_t bof = 0x0809;  // BIFF5 and BIFF8
inline constexpr std::uint16_t eof = 0x000A;
inline constexpr std::uint16_t continue_record = 0x003C;
inline constexpr std::uint16_t filepass = 0x002F;
inline constexpr std::uint16_t codepage = 0x0042;
inline constexpr std::uint16_t datemode = 0x0022;
inline constexpr std::uint16_t format2 = 0x001E;  // BIFF2 and BIFF3
inline constexpr std::uint16_t format = 0x041E;   // BIFF4 on
inline constexpr std::uint16_t xf3 = 0x0243;
inline constexpr std::uint16_t xf4 = 0x0443;
inline constexpr std::uint16_t xf = 0x00E0;
inline constexpr std::uint16_t sst = 0x00FC;
inline constexpr std::uint16_t boundsheet = 0x0085;

// Cell records: BIFF2 numbers, then BIFF3 on.
inline constexpr std::uint16_t blank2 = 0x0001;
inline constexpr std::uint16_t integer2 = 0x0002;
inline constexpr std::uint16_t number2 = 0x0003;
inline constexpr std::uint16_t label2 = 0x0004;
inline constexpr std::uint16_t boolerr2 = 0x0005;
inline constexpr std::uint16_t string2 = 0x0007;
inline constexpr std::uint16_t formula = 0x0006;  // BIFF2 and BIFF5 on, in different layouts
inline constexpr std::uint16_t formula3 = 0x0206;
inline constexpr std::uint16_t formula4 = 0x0406;
inline constexpr std::uint16_t blank = 0x0201;
inline constexpr std::uint16_t mulblank = 0x00BE;
inline constexpr std::uint16_t number = 0x0203;
inline constexpr std::uint16_t rk = 0x027E;
inline constexpr std::uint16_t mulrk = 0x00BD;
inline constexpr std::uint16_t labelsst = 0x00FD;
inline constexpr std::uint16_t label = 0x0204;
inline constexpr std::uint16_t rstring = 0x00D6;
inline constexpr std::uint16_t boolerr = 0x0205;
inline constexpr std::uint16_t string = 0x0207;

// Records that may stand between a formula and the STRING record with its result.
inline constexpr std::uint16_t array2 = 0x0021;
inline constexpr std::uint16_t table2 = 0x0036;
inline constexpr std::uint16_t table2_second = 0x0037;
inline constexpr std::uint16_t shrfmla = 0x04BC;
inline constexpr std::uint16_t array = 0x0221;
inline constexpr std::uint16_t table = 0x0236;

// BOF versions (BIFF5 and BIFF8 only; older versions are told by the BOF's own number).
inline constexpr std::uint16_t biff8 = 0x0600;
inline constexpr std::uint16_t biff5 = 0x0500;

// Substream types of a BOF record.
inline constexpr std::uint16_t workbook_globals = 0x0005;
inline constexpr std::uint16_t worksheet = 0x0010;
inline constexpr std::uint16_t chart = 0x0020;
inline constexpr std::uint16_t macro_sheet = 0x0040;
inline constexpr std::uint16_t workbook4 = 0x0100;  // the globals of an Excel 4.0 workbook
}  // namespace biff

struct biff_record {
    std::uint16_t type = 0;
    std::string_view data;
};

bool is_bof(std::uint16_t type);

// What a BOF record says: the BIFF version (2, 3, 4, 5 or 8; 0 for a BIFF5-style BOF of
// another version) and the type of the substream it opens. Nothing for a record that is no
// BOF or too short.
struct bof_header {
    int biff_version = 0;
    std::uint16_t substream = 0;
};
std::optional<bof_header> read_bof(const biff_record& record);

// Whether the bytes open with the BOF record of a workbook or worksheet stream that this
// reader can read: a BIFF5 or BIFF8 workbook, or an Excel 2.x to 4.0 document.
bool starts_with_bof(std::string_view bytes);

// Walks the records of a workbook stream: a 2-byte type, a 2-byte length, the data.
class record_cursor {
  public:
    // Throws xls_problem when `offset` lies past the stream's end.
    record_cursor(std::string_view stream, std::size_t offset);

    bool at_end() const { return pos_ >= stream_.size(); }
    std::size_t position() const { return pos_; }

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
