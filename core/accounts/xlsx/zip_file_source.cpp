#include "core/accounts/xlsx/zip_file_source.hpp"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace quillmere::xlsx {
namespace {

struct file_source {
    std::ifstream in;
    std::uint64_t size = 0;
    bool* size_changed = nullptr;
    std::uint64_t offset = 0;         // where libzip reads next
    std::uint64_t stream_offset = 0;  // where the stream stands: seek only when they differ
    zip_error_t error{};
};

zip_int64_t fail(file_source& source, int zip_error, int system_error) {
    zip_error_set(&source.error, zip_error, system_error);
    return -1;
}

zip_int64_t read_at_offset(file_source& source, void* data, zip_uint64_t length) {
    const std::uint64_t wanted = std::min<std::uint64_t>(length, source.size - source.offset);
    if (wanted == 0) return 0;
    source.in.clear();
    if (source.stream_offset != source.offset) {
        if (!source.in.seekg(static_cast<std::streamoff>(source.offset))) {
            return fail(source, ZIP_ER_SEEK, errno);
        }
        source.stream_offset = source.offset;
    }
    source.in.read(static_cast<char*>(data), static_cast<std::streamsize>(wanted));
    const auto got = static_cast<std::uint64_t>(source.in.gcount());
    source.stream_offset += got;
    if (got < wanted) *source.size_changed = true;
    if (got == 0) return fail(source, ZIP_ER_READ, errno);
    source.offset += got;
    if (source.offset == source.size && source.in.peek() != std::ifstream::traits_type::eof()) {
        *source.size_changed = true;
    }
    return static_cast<zip_int64_t>(got);
}

zip_int64_t file_source_callback(void* userdata, void* data, zip_uint64_t length,
                                 zip_source_cmd_t command) {
    auto& source = *static_cast<file_source*>(userdata);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source.offset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return read_at_offset(source, data, length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
            if (stat == nullptr) return -1;
            zip_stat_init(stat);
            stat->size = source.size;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source.error);
            delete &source;
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t offset = zip_source_seek_compute_offset(source.offset, source.size,
                                                                      data, length, &source.error);
            if (offset < 0) return -1;
            source.offset = static_cast<std::uint64_t>(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(source.offset);
        case ZIP_SOURCE_SUPPORTS:
            // An empty file is no workbook: saying so lets libzip refuse it as "not a zip".
            return ZIP_SOURCE_SUPPORTS_SEEKABLE |
                   ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0;
        default:
            return fail(source, ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace

zip_source_t* make_zip_file_source(std::ifstream in, std::uint64_t size, bool& size_changed,
                                   zip_error_t* error) {
    auto source = std::make_unique<file_source>();
    source->in = std::move(in);
    source->size = size;
    source->size_changed = &size_changed;
    zip_error_init(&source->error);
    zip_source_t* zip_source =
        zip_source_function_create(file_source_callback, source.get(), error);
    if (zip_source == nullptr) {
        zip_error_fini(&source->error);
        return nullptr;
    }
    source.release();  // freed by ZIP_SOURCE_FREE
    return zip_source;
}

}  // namespace quillmere::xlsx
