#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillmere {

class best_matches;

// How many equally near alternatives are named per query; all of them are counted.
inline constexpr std::size_t listed_alternatives = 5;

// The other database accounts at the same distance from a query as its match, within the same
// length window: how many there are, and the first of them in database order (positions).
struct equal_alternatives {
    std::uint32_t query = 0;
    std::uint32_t count = 0;
    std::array<std::uint32_t, listed_alternatives> positions{};

    std::size_t listed() const { return count < listed_alternatives ? count : listed_alternatives; }
    bool operator==(const equal_alternatives&) const = default;
};

// The queries that have equally near alternatives, by query; the others have none.
using alternatives_list = std::vector<equal_alternatives>;

// Candidates measured while the best match is searched, kept to find the equally near ones
// afterwards: the search lets candidates that only tie the best be measured too, and logs every
// account that ties the best so far without being it. Once the search is over, those at the
// query's final distance are the alternatives. Many threads log at once, each into the stripe
// of its query; the stripes are many, so that two threads seldom want the same one, and each is
// held only while an entry is appended.
class equal_match_log {
  public:
    void log(std::size_t q, std::size_t distance, std::uint32_t position);
    // The alternatives of every query that `best` holds a match for. Empties the log.
    alternatives_list resolve(const best_matches& best, std::size_t threads);

  private:
    struct entry {
        std::uint32_t query;
        std::uint32_t position;
        std::uint32_t distance;
    };
    // Its own cache line each, so that threads logging into neighbouring stripes do not take
    // the line from one another.
    struct alignas(64) stripe {
        std::atomic_flag busy = ATOMIC_FLAG_INIT;
        std::vector<entry> entries;
    };
    static constexpr std::size_t stripes = 4096;
    std::unique_ptr<stripe[]> stripes_ = std::make_unique<stripe[]>(stripes);
};

}  // namespace quillmere
