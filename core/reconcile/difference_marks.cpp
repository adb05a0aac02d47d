#include "core/reconcile/difference_marks.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/reconcile/match/account_texts.hpp"

namespace quillmere {
namespace {

constexpr std::uint32_t unreachable = std::numeric_limits<std::uint32_t>::max() / 2;

// The distance table restricted to the cells with |j - i| <= band: row i, column j is stored at
// i * width + (j - i + band).
class banded_table {
  public:
    banded_table(std::u32string_view a, std::u32string_view b, std::size_t band)
        : band_(band),
          width_(2 * band + 1),
          b_length_(b.size()),
          cells_((a.size() + 1) * width_, unreachable) {
        for (std::size_t i = 0; i <= a.size(); ++i) {
            const std::size_t first = i > band ? i - band : 0;
            const std::size_t last = std::min(b.size(), i + band);
            for (std::size_t j = first; j <= last; ++j) {
                std::uint32_t best;
                if (i == 0) {
                    best = static_cast<std::uint32_t>(j);
                } else if (j == 0) {
                    best = static_cast<std::uint32_t>(i);
                } else {
                    best = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
                    best = std::min({best, at(i - 1, j) + 1, at(i, j - 1) + 1});
                }
                cells_[index(i, j)] = best;
            }
        }
    }

    // unreachable outside the band.
    std::uint32_t at(std::size_t i, std::size_t j) const {
        if (j > b_length_ || j + band_ < i || i + band_ < j) return unreachable;
        return cells_[index(i, j)];
    }

  private:
    std::size_t index(std::size_t i, std::size_t j) const { return i * width_ + (j + band_ - i); }

    std::size_t band_;
    std::size_t width_;
    std::size_t b_length_;
    std::vector<std::uint32_t> cells_;
};

// Follows one optimal path back from the last cell, preferring a match or substitution, then a
// character of `a` alone, then one of `b` alone. Positions are shifted by `offset`, the common
// start cut off before.
void read_back(const banded_table& table, std::u32string_view a, std::u32string_view b,
               std::size_t offset, difference_marks& marks) {
    std::size_t i = a.size();
    std::size_t j = b.size();
    while (i > 0 || j > 0) {
        const std::uint32_t here = table.at(i, j);
        if (i > 0 && j > 0 && table.at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1) == here) {
            if (a[i - 1] != b[j - 1]) {
                marks.a.characters.push_back(offset + i - 1);
                marks.b.characters.push_back(offset + j - 1);
            }
            --i;
            --j;
        } else if (i > 0 && table.at(i - 1, j) + 1 == here) {
            marks.a.characters.push_back(offset + i - 1);
            marks.b.gaps.push_back(offset + j);
            --i;
        } else {
            marks.b.characters.push_back(offset + j - 1);
            marks.a.gaps.push_back(offset + i);
            --j;
        }
    }
}

void put_in_order(std::vector<std::size_t>& positions) {
    std::reverse(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

}  // namespace

difference_marks mark_differences(std::string_view a_text, std::string_view b_text) {
    std::u32string a_buffer;
    std::u32string b_buffer;
    std::u32string_view a = decode_into(a_text, a_buffer);
    std::u32string_view b = decode_into(b_text, b_buffer);

    // A common start or end is part of some optimal script: only the middle needs the table.
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t start = 0;
    while (start < shorter && a[start] == b[start]) ++start;
    std::size_t end = 0;
    while (end < shorter - start && a[a.size() - 1 - end] == b[b.size() - 1 - end]) ++end;
    a = a.substr(start, a.size() - start - end);
    b = b.substr(start, b.size() - start - end);

    difference_marks marks;
    if (a.empty() && b.empty()) return marks;
    // A result within the band is the true distance: a cheaper path would stay inside it too.
    std::size_t band =
        std::max<std::size_t>(1, a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    for (;;) {
        const banded_table table(a, b, band);
        if (table.at(a.size(), b.size()) <= band) {
            read_back(table, a, b, start, marks);
            break;
        }
        band *= 2;
    }
    for (std::vector<std::size_t>* positions :
         {&marks.a.characters, &marks.a.gaps, &marks.b.characters, &marks.b.gaps}) {
        put_in_order(*positions);
    }
    return marks;
}

}  // namespace quillmere
