#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Seeded account lists for the reconciliation benchmarks. The client list mixes 70% database
// accounts, 20% database accounts with one or two typos (substitution, insertion, deletion,
// neighbour swap) and 10% unrelated accounts of the same shape, shuffled.
namespace quillmere::bench {

struct workload {
    std::vector<std::string> database;  // distinct
    std::vector<std::string> client;
};

// phone11: 11-digit mobile numbers (1, then 3-9, then nine digits).
// digits7: 7-digit numbers.
// alnum: 8 to 20 upper-case letters and digits.
// card: 16 to 19 digits behind the prefix 622202.
// iban: 22 characters as German IBANs: DE, two check digits, the bank code 3704 that every
// account shares, fourteen digits.
// short: 1 to 7 digits, a dense set where every query has many near neighbours.
// ties: 9 to 11 digits in families of close relatives, so that equal distances are common.
// long: 65 to 300 letters and digits, one in a thousand 3,000 to 5,000 long.
// shared_prefix: 100 characters whose first 70 are the same in every account: a piece cut over
// the whole account finds every account in the shared pieces.
// around64: 62 to 67 letters and digits, long enough that deletion neighbourhoods are dear.
// binary100: 100 characters of 0 and 1.
// random5000, random10000: 5,000 or 10,000 letters and digits.
// changed100k, changed1m: 100,000 or 1,000,000 letters and digits; every client account is a
// database account with one character substituted, in database order.
// two_changes: one text of 100 letters and digits with two characters changed: any cut leaves
// at most two pieces that not every account shares.
// near_identical: 100 letters and digits, each account one common text with one or two of its
// characters changed: every filter that looks at a part of the text finds them all alike.
// Throws std::invalid_argument for another name.
workload make_workload(std::string_view kind, std::size_t database_size, std::size_t client_size,
                       std::uint64_t seed);

}  // namespace quillmere::bench
