#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <zip.h>

namespace quillmere::xlsx {

// What the parts of a package have decompressed to together, each part counted once however
// often it is read, against max_inflated_bytes of the package's size.
struct package_inflation {
    std::uint64_t total = 0;
    std::uint64_t limit = 0;
    std::map<zip_uint64_t, std::uint64_t> by_part;  // by entry: the most read of it at once
};

// One part of the package, opened for reading. Counts what it decompresses itself, because
// libzip does not hold an entry to its declared size: a part that expands past the size its
// headers declare, or past its bound, or takes the package past its bound, is a zip bomb and
// stops the load at once.
class part_reader {
  public:
    // `declared_bytes` is what the headers say the part holds, when they say it.
    // `size_changed`, when given, tells whether a read error comes from the file changing.
    // `inflation` is the package's, `most_read` the part's count in it.
    part_reader(zip_file_t* file, std::string name, std::uint64_t max_bytes,
                std::optional<std::uint64_t> declared_bytes, const bool* size_changed,
                package_inflation& inflation, std::uint64_t& most_read);
    ~part_reader();
    part_reader(const part_reader&) = delete;
    part_reader& operator=(const part_reader&) = delete;

    // Fills up to `size` bytes of `buffer` and returns how many; 0 at the end of the part.
    // Throws workbook_problem when the part is corrupt or too large.
    std::size_t read(char* buffer, std::size_t size);

    const std::string& name() const { return name_; }
    // What the headers declare the part holds, 0 when they do not say.
    std::uint64_t declared_bytes() const { return declared_bytes_.value_or(0); }

  private:
    zip_file_t* file_;
    std::string name_;
    std::uint64_t max_bytes_;
    std::optional<std::uint64_t> declared_bytes_;
    const bool* size_changed_;
    package_inflation& inflation_;
    std::uint64_t& most_read_;
    std::uint64_t total_ = 0;
};

// A workbook's zip package, read in place: from the file through a stream, or from bytes in
// memory. Nothing is ever extracted to disk. Part names are matched without regard to ASCII
// case, with '\' read as '/' and no leading '/', as writers differ on all three; two entries
// that match one name make that part ambiguous, and reading it fails.
class workbook_zip {
  public:
    // Throws load_error for a missing, folder or unreadable file, workbook_problem when the
    // file is no readable zip package.
    static workbook_zip open_file(const std::filesystem::path& path);
    // The package in an open file of `size` bytes (as measured when it was opened).
    static workbook_zip open_stream(std::ifstream in, std::uint64_t size);
    // `bytes` must outlive the package.
    static workbook_zip open_bytes(std::string_view bytes);
    // The package in an open C file of `size` bytes, read from its start; the package owns
    // the file and closes it. For a file known only by what it was opened as.
    //
    // Each of these throws workbook_problem, before libzip reads the central directory, when
    // the package declares more than max_zip_entries entries.
    static workbook_zip open_handle(std::FILE* file, std::uint64_t size);

    workbook_zip(workbook_zip&& other) noexcept;
    workbook_zip& operator=(workbook_zip&&) = delete;
    workbook_zip(const workbook_zip&) = delete;
    ~workbook_zip();

    // Throws workbook_problem when two entries match the name.
    bool contains(std::string_view part) const { return find(part).has_value(); }

    // Throws workbook_problem when the part is missing, ambiguous, encrypted, declares or
    // decompresses to more than `max_bytes`, or cannot be decompressed.
    part_reader open(std::string_view part, std::uint64_t max_bytes) const;

    // The size that the headers of a part declare it decompresses to (which it may belie); 0
    // when they do not say.
    std::uint64_t declared_size(std::string_view part) const;

    // Size of the file (or of the bytes) the package was read from.
    std::uint64_t size() const { return size_; }

    // Throws workbook_problem when a read has found the file shorter or longer than it was
    // when opened: another program is writing it.
    void require_unchanged() const;

  private:
    workbook_zip(zip_t* archive, std::uint64_t size, std::unique_ptr<bool> size_changed);
    static workbook_zip open_source(zip_source_t* source, std::string_view first_bytes,
                                    std::uint64_t size, std::unique_ptr<bool> size_changed);
    std::optional<zip_uint64_t> find(std::string_view part) const;
    std::optional<std::uint64_t> declared_size_of(zip_uint64_t index) const;

    zip_t* archive_;
    std::uint64_t size_;
    std::unique_ptr<bool> size_changed_;  // set by the file source; null for bytes in memory
    std::unique_ptr<package_inflation> inflation_;
};

}  // namespace quillmere::xlsx
