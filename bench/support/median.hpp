#pragma once

#include <algorithm>
#include <vector>

namespace quillmere::bench {

// The middle of `values`, or the mean of the two middle ones: a time that one slow round
// (another process on the core) does not move.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace quillmere::bench
