#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmere {

// For entries written by several slices into radix partitions: turns each slice's count of
// entries per partition (cursor[slice][partition]) into where that slice writes its first
// entry of the partition, the slices one after another within each partition, and returns
// where each partition starts, the total last.
inline std::vector<std::uint64_t> partition_starts(std::vector<std::vector<std::uint64_t>>& cursor,
                                                   std::size_t partitions) {
    std::vector<std::uint64_t> start(partitions + 1);
    std::uint64_t total = 0;
    for (std::size_t p = 0; p < partitions; ++p) {
        start[p] = total;
        for (std::vector<std::uint64_t>& slice : cursor) {
            const std::uint64_t count = slice[p];
            slice[p] = total;
            total += count;
        }
    }
    start[partitions] = total;
    return start;
}

}  // namespace quillmere
