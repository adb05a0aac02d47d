/*
 * Hands the parsing thread chunks that a second thread inflates, through a ring of buffers guarded
 * by two running counts. The inflating thread raises filled_, read() raises emptied_, and each
 * waits on changed_ for the other. An empty chunk, from the end or a failure, is the last one
 * filled and is never given back, so later reads meet it again.
 */
#include "core/accounts/xlsx/part_read_ahead.hpp"

#include <algorithm>
#include <cstring>

namespace quillmere::xlsx {

part_read_ahead::part_read_ahead(part_reader& reader, std::size_t chunk_bytes)
    : reader_(reader), chunks_(chunks_ahead) {
    for (chunk& c : chunks_) c.bytes.resize(chunk_bytes);
    thread_ = std::jthread([this] { inflate(); });
}

part_read_ahead::~part_read_ahead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // thread_ is the last member, so it is joined before the mutex and the chunks are destroyed.
    changed_.notify_all();
}

void part_read_ahead::inflate() {
    for (;;) {
        std::size_t slot = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || filled_ - emptied_ < chunks_.size(); });
            if (stopping_) return;
            slot = filled_ % chunks_.size();
        }
        // Filled without the lock: with filled_ at 5 and emptied_ at 2 this writes slot 1 while
        // read() uses slot 2.
        chunk& c = chunks_[slot];
        c.taken = 0;
        c.failure = nullptr;
        try {
            c.size = reader_.read(c.bytes.data(), c.bytes.size());
        } catch (...) {
            c.size = 0;
            c.failure = std::current_exception();
        }
        const bool last = c.size == 0;
        {
            const std::lock_guard lock(mutex_);
            ++filled_;
        }
        changed_.notify_all();
        if (last) return;
    }
}

std::size_t part_read_ahead::read(char* buffer, std::size_t size) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return filled_ > emptied_; });
    chunk& c = chunks_[emptied_ % chunks_.size()];
    lock.unlock();
    if (c.failure) std::rethrow_exception(c.failure);
    const std::size_t given = std::min(size, c.size - c.taken);
    std::memcpy(buffer, c.bytes.data() + c.taken, given);
    c.taken += given;
    // The end stays where it is, for every read after it.
    if (c.size == 0 || c.taken < c.size) return given;
    lock.lock();
    ++emptied_;
    lock.unlock();
    changed_.notify_all();
    return given;
}

}  // namespace quillmere::xlsx
