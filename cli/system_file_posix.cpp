/*
 * Thin wrappers over POSIX descriptor calls, which leave errno as the failing call set it.
 */
#include "cli/system_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillmere::cli {

int create_new_file(const std::filesystem::path& path, bool private_file) {
    // O_EXCL makes an existing path fail with EEXIST.
    return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, private_file ? 0600 : 0666);
}

std::int64_t write_some(int descriptor, std::string_view bytes) {
    for (;;) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        // A short count is returned as it is, so the caller must write the rest.
        if (written >= 0 || errno != EINTR) return written;
    }
}

std::int64_t file_size(int descriptor) {
    struct stat info;
    if (fstat(descriptor, &info) != 0) return -1;
    return info.st_size;
}

void close_file(int descriptor) { close(descriptor); }

std::FILE* open_reading_copy(int descriptor) {
    const int copy = dup(descriptor);
    std::FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    // fdopen takes over the descriptor only when it succeeds.
    if (file == nullptr && copy >= 0) close(copy);
    return file;
}

}  // namespace quillmere::cli
