/*
 * Does the descriptor work through the Windows C runtime, turning its results into the -1 or null
 * pointer that callers test for.
 */
#include "cli/system_file.hpp"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

namespace quillmere::cli {

// Windows has no permissions that keep a file from others but its owner: `private_file` says
// nothing here.
int create_new_file(const std::filesystem::path& path, bool /*private_file*/) {
    int descriptor = -1;
    // _O_BINARY keeps line ends as written, and _SH_DENYNO lets the file be opened again elsewhere
    // meanwhile.
    const errno_t error = _wsopen_s(&descriptor, path.c_str(),
                                    _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                    _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (error == 0) return descriptor;
    // The error comes back as a value, so it is stored where callers look for it.
    errno = error;
    return -1;
}

std::int64_t write_some(int descriptor, std::string_view bytes) {
    return _write(descriptor, bytes.data(), static_cast<unsigned int>(bytes.size()));
}

std::int64_t file_size(int descriptor) {
    struct _stat64 info;
    if (_fstat64(descriptor, &info) != 0) return -1;
    return info.st_size;
}

void close_file(int descriptor) { _close(descriptor); }

std::FILE* open_reading_copy(int descriptor) {
    const int copy = _dup(descriptor);
    std::FILE* file = copy >= 0 ? _fdopen(copy, "rb") : nullptr;
    // Without a stream to own it, the copy would stay open.
    if (file == nullptr && copy >= 0) _close(copy);
    return file;
}

}  // namespace quillmere::cli
