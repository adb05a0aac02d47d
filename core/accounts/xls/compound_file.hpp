#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::xls {

// An OLE2 compound file (the container of .xls workbooks) read from its bytes, which must
// outlive it. Every sector number, chain and size is checked against the file: a chain that
// loops or leaves the file, or a stream larger than the file, is an xls_problem, never a loop,
// an out-of-range read or an allocation the file cannot back. Parts of the allocation table
// that the file does not hold fail only the chains that pass through them.
class compound_file {
  public:
    // Reads the header, the sector allocation tables and the directory. Throws xls_problem
    // when the bytes are not a compound file or these parts are damaged or cut short.
    explicit compound_file(std::string_view bytes);

    // The content of the stream of this name directly inside the root storage (names compare
    // without regard to ASCII case), or nothing when there is none. The content is a view into
    // the file's bytes when its sectors follow one another, as writers lay them out, and is
    // otherwise gathered into `gathered`.
    std::optional<std::string_view> root_stream(std::u16string_view name,
                                                std::string& gathered) const;

  private:
    struct directory_entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    void read_header();
    bool holds_sector(std::uint32_t number) const;
    void read_allocation_table();
    std::vector<std::uint32_t> allocation_sector_numbers() const;
    void read_directory();
    std::string_view sector(std::uint32_t number) const;
    std::string chain_bytes(std::uint32_t start) const;
    std::string_view regular_stream(std::uint32_t start, std::uint64_t size,
                                    std::string& gathered) const;
    std::string_view small_stream(std::uint32_t start, std::uint64_t size,
                                  std::string& gathered) const;

    std::string_view bytes_;
    unsigned sector_shift_ = 9;
    std::size_t sector_size_ = 512;
    std::uint32_t fat_sector_count_ = 0;
    std::uint32_t first_directory_sector_ = 0;
    std::uint32_t first_mini_fat_sector_ = 0;
    std::uint32_t first_difat_sector_ = 0;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> mini_fat_;
    std::vector<directory_entry> entries_;
};

}  // namespace quillmere::xls
