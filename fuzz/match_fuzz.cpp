// The matcher's index against the plain procedure. The input is read as a small program that
// builds a database list and client accounts: fresh texts over a few alphabets (digits, two
// letters, Chinese and code points outside the BMP), copies of earlier accounts with a few
// typos, heads of earlier accounts with fresh tails, bank cards behind a shared prefix,
// IBAN-like accounts around a shared bank code, one 100-character text changed in a place or
// two, and fresh texts of the lengths where the way of matching changes, so that
// near-duplicates, shared text and every length a piece shape meets are common; the database
// may hold the empty account. Every way of running the index (deletions, pieces of any shape,
// as the costs choose), on one thread and on several, must give the plain answers: the
// matches, and the count and the listed positions of the equally near alternatives.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/reference/plain_match.hpp"

namespace {

using quillmere::match_options;

constexpr std::size_t most_accounts = 40;
constexpr std::size_t most_queries = 24;
constexpr std::size_t longest_text = 110;

constexpr std::u32string_view alphabets[] = {U"0123456789", U"01", U"12AZ张三丰𝟏𝟐😀", U"3"};
constexpr quillmere::piece_shape shapes[] = {{3, 1},  {4, 2}, {5, 3},  {8, 1},
                                             {16, 1}, {6, 4}, {12, 2}, {2, 1}};

class program {
  public:
    program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::u32string fresh_text(program& in, std::size_t length) {
    const std::u32string_view alphabet = alphabets[in.next() % std::size(alphabets)];
    std::uint32_t state = in.next() * 2654435761u + 1;
    std::u32string text(length, U' ');
    for (char32_t& c : text) {
        state = state * 1103515245u + 12345u;
        c = alphabet[(state >> 16) % alphabet.size()];
    }
    return text;
}

std::u32string with_typos(program& in, std::u32string text, unsigned typos) {
    const std::u32string_view alphabet = alphabets[2];
    for (unsigned t = 0; t < typos; ++t) {
        const std::uint8_t kind = in.next();
        const std::size_t at = text.empty() ? 0 : in.next() % text.size();
        const char32_t c = alphabet[in.next() % alphabet.size()];
        switch (kind % 4) {
            case 0:
                if (!text.empty()) text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                break;
            case 2:
                if (!text.empty()) text.erase(at, 1);
                break;
            default:
                if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
        }
    }
    return text;
}

// One text of 100 code points that near-identical accounts are made from.
const std::u32string& common_text() {
    static const std::u32string text = [] {
        std::u32string made(100, U'0');
        std::uint32_t state = 7;
        for (char32_t& c : made) {
            state = state * 1103515245u + 12345u;
            c = U"0123456789"[(state >> 16) % 10];
        }
        return made;
    }();
    return text;
}

// Lengths where the way of matching changes: the match limit (6 and 7 code points) and the
// shortest account each piece shape can cut (two code points per piece), with their neighbours.
constexpr std::size_t switch_lengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                          15, 16, 17, 23, 24, 25, 31, 32, 33, 63, 64, 65};

std::u32string next_account(program& in, const std::vector<std::u32string>& made) {
    const std::uint8_t op = in.next();
    switch (op % 8) {
        case 4:  // a bank card: the bank's prefix, then 10 to 13 more
            return U"622202" + fresh_text(in, 10 + in.next() % 4);
        case 5:  // IBAN-like: country, check digits, the bank code that all share, the account
            return U"DE" + fresh_text(in, 2) + U"3704" + fresh_text(in, 14);
        case 6: {  // the common text changed in one or two places
            std::u32string text = common_text();
            for (unsigned place = 1 + in.next() % 2; place > 0; --place) {
                text[in.next() % text.size()] = U"0123456789AB"[in.next() % 12];
            }
            return text;
        }
        case 7:  // a length where the way of matching changes
            return fresh_text(in, switch_lengths[in.next() % std::size(switch_lengths)]);
        default:
            break;
    }
    if (made.empty() || op % 8 == 0) return fresh_text(in, in.next() % (longest_text - 10));
    const std::u32string& earlier = made[in.next() % made.size()];
    if (op % 8 == 3) {
        const std::size_t head = in.next() % (earlier.size() + 1);
        return earlier.substr(0, head) + fresh_text(in, in.next() % 40);
    }
    return with_typos(in, earlier, 1 + (op / 8) % 3);
}

void fail(const char* how, std::size_t q, std::string_view query, std::size_t got,
          std::size_t expected) {
    std::fprintf(stderr, "%s: query %zu '%.*s': index %zd, plain %zd\n", how, q,
                 static_cast<int>(query.size()), query.data(), static_cast<std::ptrdiff_t>(got),
                 static_cast<std::ptrdiff_t>(expected));
    std::abort();
}

void print_alternatives(const char* which, const quillmere::alternatives_list& list) {
    std::fprintf(stderr, "%s:", which);
    for (const auto& a : list) {
        std::fprintf(stderr, " query %u: %u [", a.query, a.count);
        for (std::size_t i = 0; i < a.listed(); ++i) std::fprintf(stderr, " %u", a.positions[i]);
        std::fprintf(stderr, " ]");
    }
    std::fprintf(stderr, "\n");
}

void fail_alternatives(const char* how, const quillmere::alternatives_list& got,
                       const quillmere::alternatives_list& expected) {
    std::fprintf(stderr, "%s: equally near alternatives differ\n", how);
    print_alternatives("index", got);
    print_alternatives("plain", expected);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    program in(data, size);
    const std::uint8_t settings = in.next();
    const std::size_t database_size = in.next() % (most_accounts + 1);

    std::vector<std::u32string> made;
    quillmere::packed_accounts database;
    std::vector<std::string> client;
    std::set<std::string> in_database;
    while (!in.done() && client.size() < most_queries) {
        std::u32string text = next_account(in, made);
        if (text.size() > longest_text) text.resize(longest_text);
        made.push_back(text);
        std::string account = quillmere::utf8::encode(text);
        if (database.size() < database_size) {
            // The programs never pass an empty account, but the matcher takes any list.
            const bool allowed = !account.empty() || (settings & 128);
            if (allowed && in_database.insert(account).second) database.push_back(account);
        } else {
            client.push_back(std::move(account));
        }
    }
    const std::vector<std::string_view> queries(client.begin(), client.end());

    std::vector<std::size_t> plain;
    quillmere::alternatives_list plain_alternatives;
    for (std::string_view query : queries) {
        plain.push_back(quillmere::find_best_match_position_plain(query, database));
        auto alternatives = quillmere::find_equal_alternatives_plain(query, database);
        alternatives.query = static_cast<std::uint32_t>(plain.size() - 1);
        if (alternatives.count > 0) plain_alternatives.push_back(alternatives);
    }

    // The index as the costs choose on one thread; on three, the deletion join with small
    // groups and chunks, and pieces cut in a shape from the input with hot values from few
    // accounts.
    match_options alone;
    alone.how = match_options::method::index;
    alone.threads = 1;
    match_options joined;
    joined.how = match_options::method::index;
    joined.candidates = match_options::source::deletions;
    joined.threads = 3;
    if (settings & 1) {
        joined.join.build_variants = 64 + settings;
        joined.join.chunk_variants = 32 + settings;
    }
    match_options pieces;
    pieces.how = match_options::method::index;
    pieces.candidates = match_options::source::pieces;
    pieces.threads = 3;
    pieces.shape = shapes[settings / 2 % std::size(shapes)];
    pieces.hot_count = 1 + settings / 32 % 4;
    match_options automatic;
    automatic.threads = 2;
    automatic.hot_count = 1 + settings / 64 % 2;
    const std::pair<const char*, const match_options*> ways[] = {
        {"index, one thread", &alone},
        {"deletions, three threads", &joined},
        {"pieces, three threads", &pieces},
        {"automatic", &automatic}};
    for (const auto& [how, options] : ways) {
        quillmere::alternatives_list alternatives;
        const std::vector<std::size_t> fast =
            quillmere::find_best_matches(queries, database, *options, &alternatives);
        for (std::size_t q = 0; q < queries.size(); ++q) {
            if (fast[q] != plain[q]) fail(how, q, queries[q], fast[q], plain[q]);
        }
        if (alternatives != plain_alternatives)
            fail_alternatives(how, alternatives, plain_alternatives);
    }
    return 0;
}
