#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/interrupt_cleanup.hpp"

namespace quillmere::cli {

// A new file written under a temporary name beside `target` (so on the same file system) and
// renamed over it only once complete: a failed or interrupted write never leaves half a file
// where the operator expects the result, and an existing file stays as it was until then.
//
// The temporary file is created anew, never opened if something is already there, and is
// written through the descriptor that created it, never opened again by name: in a folder
// others may write to, no one can put a link in its place meanwhile. Its name is as short
// whatever the target's, so any name the file system takes for the target works. It is removed
// again unless the replacement is committed, also when the program is interrupted.
//
// Like cp without -f, an existing target that is read-only or that the user may not write is
// refused; a replaced file keeps its permissions (and, where the system lets us, its group).
class replacement_file {
  public:
    // Checks the target and creates the temporary file at once, so an unwritable place is
    // reported before any long work. Throws write_error naming the target.
    explicit replacement_file(std::filesystem::path target);
    ~replacement_file();
    replacement_file(const replacement_file&) = delete;
    replacement_file& operator=(const replacement_file&) = delete;

    // The temporary file, open for reading and writing.
    int descriptor() const { return descriptor_; }

    // Writes all of `bytes` at the descriptor's position; throws write_error when it cannot.
    void write(std::string_view bytes);

    // Size of the temporary file now, as the system sees it.
    std::uint64_t size() const;

    // The folder the file is written in.
    const std::filesystem::path& folder() const { return folder_; }

    // The target as the operator wrote it, for messages.
    std::string target_name() const;

    // Makes the file durable, gives it the replaced file's permissions and renames it over the
    // target. Throws write_error naming the target.
    void commit();

  private:
    // Checks the target further as this system needs and notes what of an existing one the new
    // file takes over, before the temporary file is created. Each system has its own, as it has
    // its own put_in_place (replacement_file_posix.cpp,
    // replacement_file_windows.cpp).
    void check_target(const std::filesystem::file_status& status, std::error_code status_error);
    // What commit does once the file is complete.
    void put_in_place();
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    std::optional<removal_on_interrupt> cleanup_;
    bool committed_ = false;
    bool temporary_is_ours_ = true;  // false once something else was found in its place

    // What the replaced file had, when there is one and the system gives files these (Windows
    // does not).
    struct old_file {
        unsigned mode = 0;
        unsigned owner = 0;
        unsigned group = 0;
    };
    std::optional<old_file> old_;
};

}  // namespace quillmere::cli
