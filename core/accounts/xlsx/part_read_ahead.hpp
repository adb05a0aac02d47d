#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// Decompresses a part on a thread of its own, a few chunks ahead of the thread that parses it:
// on two processors, inflating a large sheet then costs its reading no time. The chunks come
// in order, and what the reader throws comes where it was thrown, after the chunks before it.
class part_read_ahead {
  public:
    // Starts reading `reader`, which must outlive this, in chunks of `chunk_bytes`.
    part_read_ahead(part_reader& reader, std::size_t chunk_bytes);
    // Stops the thread, also when the parser gave up before the end.
    ~part_read_ahead();
    part_read_ahead(const part_read_ahead&) = delete;
    part_read_ahead& operator=(const part_read_ahead&) = delete;

    // As part_reader::read: fills up to `size` bytes and returns how many, 0 at the end.
    std::size_t read(char* buffer, std::size_t size);

  private:
    struct chunk {
        std::vector<char> bytes;
        std::size_t size = 0;
        std::size_t taken = 0;
        std::exception_ptr failure;
    };
    static constexpr std::size_t chunks_ahead = 4;

    void inflate();

    part_reader& reader_;
    std::vector<chunk> chunks_;
    std::size_t filled_ = 0;   // chunks the thread has filled, counted from the start
    std::size_t emptied_ = 0;  // chunks the parser has finished with
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::jthread thread_;
};

}  // namespace quillmere::xlsx
