#pragma once

#include <filesystem>
#include <string>

namespace quillmere::cli {

// A new file written under a temporary name beside `target` (so on the same file system) and
// renamed over it only once complete: a failed or interrupted write never leaves half a file
// where the operator expects the result, and an existing file stays as it was until then.
// The temporary file is removed again unless the replacement is committed.
class replacement_file {
  public:
    // Creates the empty temporary file at once, so an unwritable place is reported before any
    // long work. Throws write_error naming the target.
    explicit replacement_file(std::filesystem::path target);
    ~replacement_file();
    replacement_file(const replacement_file&) = delete;
    replacement_file& operator=(const replacement_file&) = delete;

    // Where to write the new contents.
    const std::filesystem::path& temporary_path() const { return temporary_; }

    // The target as the operator wrote it, for messages.
    std::string target_name() const;

    // Renames the temporary file over the target. Throws write_error naming the target.
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

}  // namespace quillmere::cli
