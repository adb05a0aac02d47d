// The matcher's index against the plain procedure. The input is read as a small program that
// builds a database list and client accounts: fresh texts over a few alphabets (digits, two
// letters, Chinese and code points outside the BMP), copies of earlier accounts with a few
// typos, and heads of earlier accounts with fresh tails, up to past 64 code points, so that
// near-duplicates, shared prefixes and both sides of the join's length limit are common. Every
// way of running the index, on one thread and on several, must give the plain answers: the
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
#include "core/reconcile/nearest_match.hpp"
#include "core/reconcile/reference/plain_match.hpp"

namespace {

using quillmere::match_options;

constexpr std::size_t most_accounts = 40;
constexpr std::size_t most_queries = 24;
constexpr std::size_t longest_text = 110;

constexpr std::u32string_view alphabets[] = {U"0123456789", U"01", U"12AZ张三丰𝟏𝟐😀", U"3"};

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

std::u32string next_account(program& in, const std::vector<std::u32string>& made) {
    const std::uint8_t op = in.next();
    if (made.empty() || op % 4 == 0) return fresh_text(in, in.next() % (longest_text - 10));
    const std::u32string& earlier = made[in.next() % made.size()];
    if (op % 4 == 3) {
        const std::size_t head = in.next() % (earlier.size() + 1);
        return earlier.substr(0, head) + fresh_text(in, in.next() % 40);
    }
    return with_typos(in, earlier, 1 + (op / 4) % 3);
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
            if (!account.empty() && in_database.insert(account).second) database.push_back(account);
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

    // The index at its defaults on one thread, and with limits from the input on three: small
    // groups and chunks in the join, segments from fewer code points, keys of few accounts.
    match_options alone;
    alone.how = match_options::method::index;
    alone.threads = 1;
    match_options crowded;
    crowded.how = match_options::method::index;
    crowded.threads = 3;
    if (settings & 1) crowded.longest_joined = 8 + settings / 8 % 64;
    if (settings & 2) crowded.segment_key_limit = 1 + settings / 16 % 4;
    if (settings & 4) {
        crowded.join.build_variants = 64 + settings;
        crowded.join.chunk_variants = 32 + settings;
    }
    match_options automatic;
    automatic.threads = 2;
    const std::pair<const char*, const match_options*> ways[] = {{"index, one thread", &alone},
                                                                 {"index, three threads", &crowded},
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
