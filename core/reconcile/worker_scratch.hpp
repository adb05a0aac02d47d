#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace quillmere {

// Room that a worker keeps from one item to the next (a buffer of code points, of keys), so
// that its loop asks for memory once instead of for every item. It belongs to the worker's run
// in run_workers and goes with it.
//
// A thread_local object with a destructor would not do: when a thread ends on Windows, the
// thread-local storage of mingw-w64's runtime is freed before the destructors of the objects in
// it run, which then read and free memory that is no longer theirs. The threads of run_workers
// end after every run, and the heap they leave is corrupt. Only trivial thread_local values
// (pointers, numbers) are safe.
namespace scratch_detail {

struct room {
    std::vector<std::shared_ptr<void>> kept;  // by kind; shared_ptr<void> knows how to delete
};

inline thread_local room* current = nullptr;
inline std::atomic<std::size_t> kinds{0};

template <class T, class Tag>
std::size_t kind() {
    static const std::size_t number = kinds.fetch_add(1, std::memory_order_relaxed);
    return number;
}

// The room of a thread that is no worker of run_workers (the windows' thread, the one that
// checks ahead, a program's main thread): made once and kept, as such a thread lives as long as
// the program.
inline room& room_of_this_thread() {
    thread_local room* own = nullptr;
    if (own == nullptr) own = new room;
    return *own;
}

}  // namespace scratch_detail

// While it lives, worker_scratch on this thread hands out objects of its own room, which are
// freed with it. run_workers opens one for each worker.
class scratch_scope {
  public:
    scratch_scope() : outer_(scratch_detail::current) { scratch_detail::current = &room_; }
    ~scratch_scope() { scratch_detail::current = outer_; }
    scratch_scope(const scratch_scope&) = delete;
    scratch_scope& operator=(const scratch_scope&) = delete;

  private:
    scratch_detail::room room_;
    scratch_detail::room* outer_;
};

// This worker's object of type T for the use that Tag names (one per T and Tag), made empty on
// first use and kept, with what it holds, for as long as the worker's scope lives.
template <class T, class Tag = T>
T& worker_scratch() {
    scratch_detail::room& room = scratch_detail::current != nullptr
                                     ? *scratch_detail::current
                                     : scratch_detail::room_of_this_thread();
    const std::size_t kind = scratch_detail::kind<T, Tag>();
    if (kind >= room.kept.size()) room.kept.resize(kind + 1);
    std::shared_ptr<void>& kept = room.kept[kind];
    if (!kept) kept = std::make_shared<T>();
    return *static_cast<T*>(kept.get());
}

}  // namespace quillmere
