#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/accounts/load_error.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "core/accounts/xlsx/xlsx_reader.hpp"

// Reads each input twice, with the markup scanner and with expat alone, and stops on any
// difference: the same accounts, counts, column and notes, or the same message. The first
// worksheet is read, then each other sheet and another column as the operator may pick them:
// every sheet goes through the same cell rules.
//
// An input that begins with "PK" is a whole workbook (seeded with the reader's fixtures,
// tests/core/accounts/xlsx/fixtures). Any other is the markup of a workbook's two bulk parts,
// the shared strings before the first null byte and the worksheet after it (all of it when
// there is none), put into a package of stored entries, so that mutations reach the markup
// instead of breaking the compression.
namespace {

using quillmere::xlsx::markup_reading;

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string stored_zip(const std::vector<std::pair<std::string_view, std::string_view>>& parts) {
    std::string zip;
    std::string directory;
    for (const auto& [name, bytes] : parts) {
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        const auto offset = static_cast<std::uint32_t>(zip.size());
        const auto size = static_cast<std::uint32_t>(bytes.size());
        for (std::string* header : {&zip, &directory}) {
            const bool central = header == &directory;
            put32(*header, central ? 0x02014B50 : 0x04034B50);
            if (central) put16(*header, 20);
            for (const unsigned field : {20u, 0u, 0u, 0u, 0u}) put16(*header, field);
            put32(*header, crc);
            put32(*header, size);
            put32(*header, size);
            put16(*header, static_cast<unsigned>(name.size()));
            put16(*header, 0);
            if (central) {
                for (int field = 0; field < 4; ++field) put16(*header, 0);
                put32(*header, 0);
                put32(*header, offset);
            }
            header->append(name);
        }
        zip.append(bytes);
    }
    const auto directory_offset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    put32(zip, 0x06054B50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, static_cast<unsigned>(parts.size()));
    put16(zip, static_cast<unsigned>(parts.size()));
    put32(zip, static_cast<std::uint32_t>(directory.size()));
    put32(zip, directory_offset);
    put16(zip, 0);
    return zip;
}

std::string workbook_of_markup(std::string_view input) {
    const auto split = input.find('\0');
    const std::string_view strings =
        split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view sheet =
        split == std::string_view::npos ? input : input.substr(split + 1);
    constexpr std::string_view workbook =
        R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)";
    constexpr std::string_view relationships =
        R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="sheet.xml"/>)"
        R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="strings.xml"/>)"
        R"(<Relationship Id="rId3" Type="x/styles" Target="styles.xml"/></Relationships>)";
    // Style 1 shows dates.
    constexpr std::string_view styles =
        R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
    return stored_zip({{"xl/workbook.xml", workbook},
                       {"xl/_rels/workbook.xml.rels", relationships},
                       {"xl/styles.xml", styles},
                       {"xl/strings.xml", strings},
                       {"xl/sheet.xml", sheet}});
}

struct reading {
    std::string failure;
    std::size_t sheets = 0;
    quillmere::account_list list;
};

reading read(std::string_view bytes, const quillmere::load_options& options, markup_reading how) {
    try {
        reading done{"", 0, quillmere::read_xlsx_bytes(bytes, "fuzz.xlsx", options, how)};
        done.sheets = done.list.sheets.size();
        return done;
    } catch (const quillmere::empty_first_sheet_error& e) {
        return {e.what(), e.sheets.size(), {}};
    } catch (const quillmere::load_error& e) {
        return {e.what(), 0, {}};
    }
}

bool same(const quillmere::account_list& a, const quillmere::account_list& b) {
    const auto column = [](const quillmere::account_list& l) {
        return l.column ? std::pair(l.column->index, l.column->header)
                        : std::pair(std::size_t{0}, std::string("-"));
    };
    return a.raw_count == b.raw_count &&
           static_cast<const quillmere::packed_accounts&>(a.accounts) ==
               static_cast<const quillmere::packed_accounts&>(b.accounts) &&
           a.accounts.origins.first_lines == b.accounts.origins.first_lines &&
           a.accounts.origins.occurrences == b.accounts.origins.occurrences &&
           column(a) == column(b) && a.imprecise.count == b.imprecise.count &&
           a.imprecise.first_cell == b.imprecise.first_cell;
}

// Both readings of the package under `options`, which must agree.
reading read_both_ways(std::string_view package, const quillmere::load_options& options) {
    const reading scanned = read(package, options, markup_reading::scanner_first);
    const reading judged = read(package, options, markup_reading::expat_only);
    if (scanned.failure != judged.failure || !same(scanned.list, judged.list)) __builtin_trap();
    if (scanned.list.accounts.size() > scanned.list.raw_count) __builtin_trap();
    return scanned;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string package =
        input.starts_with("PK") ? std::string(input) : workbook_of_markup(input);
    std::size_t sheets = 1;
    for (std::size_t sheet = 0; sheet < sheets && sheet < 8; ++sheet) {
        quillmere::load_options options;
        if (sheet > 0) options.sheet = sheet;
        const reading first = read_both_ways(package, options);
        sheets = first.sheets;
        if (!first.failure.empty()) continue;
        const quillmere::account_list& list = first.list;
        if (list.sheet >= list.sheets.size() && !list.sheets.empty()) __builtin_trap();
        if (list.columns.empty()) continue;
        options.column = list.columns.size() - 1;
        read_both_ways(package, options);
    }
    return 0;
}
