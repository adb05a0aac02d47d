#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/support/huge_pages.hpp"

namespace quillmere {

// An allocator that leaves trivial elements uninitialised when a vector grows: the matcher's
// large buffers are always written before they are read, and zeroing them first would only
// touch every page one more time. Large buffers ask for large pages.
template <class T>
struct default_init_allocator : std::allocator<T> {
    static constexpr std::size_t large_buffer = std::size_t{8} << 20;

    default_init_allocator() = default;
    template <class U>
    default_init_allocator(const default_init_allocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        T* data = std::allocator<T>::allocate(n);
        if (n * sizeof(T) >= large_buffer) advise_huge_pages(data, n * sizeof(T));
        return data;
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using uninitialized_vector = std::vector<T, default_init_allocator<T>>;

}  // namespace quillmere
