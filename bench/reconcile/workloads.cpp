#include "bench/reconcile/workloads.hpp"

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <unordered_set>

namespace quillmere::bench {
namespace {

constexpr std::string_view digits = "0123456789";
constexpr std::string_view alphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

using rng = std::mt19937_64;

std::size_t below(rng& random, std::size_t n) { return random() % n; }

std::string random_text(rng& random, std::string_view alphabet, std::size_t length) {
    std::string text(length, ' ');
    for (char& c : text) c = alphabet[below(random, alphabet.size())];
    return text;
}

std::size_t between(rng& random, std::size_t lo, std::size_t hi) {
    return lo + below(random, hi - lo + 1);
}

// `head`, then `length` random code units of `alphabet`.
std::string headed_text(rng& random, std::string_view head, std::string_view alphabet,
                        std::size_t length) {
    std::string text(head);
    text += random_text(random, alphabet, length);
    return text;
}

// The same random text of `length` letters and digits at every call.
const std::string& common_text(std::size_t length) {
    static const std::string text = [length] {
        rng fixed(100);
        return random_text(fixed, alphanumerics, length);
    }();
    return text;
}

// A code unit of `alphabet` other than `c`.
char other_than(rng& random, std::string_view alphabet, char c) {
    for (;;) {
        const char other = alphabet[below(random, alphabet.size())];
        if (other != c) return other;
    }
}

// One typo that changes the text: substitution, insertion, deletion or a swap of two
// different neighbours.
void add_typo(std::string& text, std::string_view alphabet, rng& random) {
    for (;;) {
        const std::size_t at = below(random, text.size());
        const char other = alphabet[below(random, alphabet.size())];
        switch (below(random, 4)) {
            case 0:
                if (text[at] == other) continue;
                text[at] = other;
                return;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), other);
                return;
            case 2:
                if (text.size() < 2) continue;
                text.erase(at, 1);
                return;
            default:
                if (at + 1 >= text.size() || text[at] == text[at + 1]) continue;
                std::swap(text[at], text[at + 1]);
                return;
        }
    }
}

struct shape {
    std::string_view alphabet;
    std::function<std::string(rng&)> make;
};

shape shape_of(std::string_view kind) {
    if (kind == "phone11") {
        return {digits, [](rng& r) {
                    const char start[] = {'1', "3456789"[below(r, 7)]};
                    return headed_text(r, {start, 2}, digits, 9);
                }};
    }
    if (kind == "digits7") {
        return {digits, [](rng& r) {
                    return headed_text(r, {"123456789" + below(r, 9), 1}, digits, 6);
                }};
    }
    if (kind == "alnum") {
        return {alphanumerics,
                [](rng& r) { return random_text(r, alphanumerics, between(r, 8, 20)); }};
    }
    if (kind == "card") {
        return {digits,
                [](rng& r) { return headed_text(r, "622202", digits, between(r, 10, 13)); }};
    }
    if (kind == "iban") {
        // Country letters, two check digits, the bank code every account of the bank shares,
        // then fourteen digits of the account itself.
        return {alphanumerics, [](rng& r) {
                    return headed_text(r, "DE", digits, 2) + "3704" + random_text(r, digits, 14);
                }};
    }
    if (kind == "short") {
        return {digits, [](rng& r) { return random_text(r, digits, between(r, 1, 7)); }};
    }
    if (kind == "long") {
        return {alphanumerics, [](rng& r) {
                    const std::size_t length =
                        below(r, 1000) == 0 ? between(r, 3000, 5000) : between(r, 65, 300);
                    return random_text(r, alphanumerics, length);
                }};
    }
    if (kind == "shared_prefix") {
        return {alphanumerics,
                [](rng& r) { return headed_text(r, std::string(70, 'P'), alphanumerics, 30); }};
    }
    if (kind == "around64") {
        return {alphanumerics,
                [](rng& r) { return random_text(r, alphanumerics, between(r, 62, 67)); }};
    }
    if (kind == "binary100") return {"01", [](rng& r) { return random_text(r, "01", 100); }};
    if (kind == "random5000") {
        return {alphanumerics, [](rng& r) { return random_text(r, alphanumerics, 5000); }};
    }
    if (kind == "random10000") {
        return {alphanumerics, [](rng& r) { return random_text(r, alphanumerics, 10000); }};
    }
    if (kind == "changed100k") {
        return {alphanumerics, [](rng& r) { return random_text(r, alphanumerics, 100000); }};
    }
    if (kind == "changed1m") {
        return {alphanumerics, [](rng& r) { return random_text(r, alphanumerics, 1000000); }};
    }
    if (kind == "two_changes") {
        return {alphanumerics, [](rng& r) {
                    static const std::string base = [] {
                        rng fixed(100);
                        return random_text(fixed, alphanumerics, 100);
                    }();
                    std::string text = base;
                    for (int change = 0; change < 2; ++change) {
                        text[below(r, text.size())] = alphanumerics[below(r, alphanumerics.size())];
                    }
                    return text;
                }};
    }
    if (kind == "near_identical") {
        return {alphanumerics, [](rng& r) {
                    std::string text = common_text(100);
                    const std::size_t places = between(r, 1, 2);
                    std::size_t changed = text.size();
                    for (std::size_t place = 0; place < places; ++place) {
                        std::size_t at;
                        do at = below(r, text.size());
                        while (at == changed);
                        changed = at;
                        text[at] = other_than(r, alphanumerics, text[at]);
                    }
                    return text;
                }};
    }
    throw std::invalid_argument("unknown workload " + std::string(kind));
}

// Families: a stem and relatives one or two typos away from it.
std::vector<std::string> family_accounts(std::size_t count, rng& random) {
    std::vector<std::string> accounts;
    std::unordered_set<std::string> seen;
    while (accounts.size() < count) {
        const std::string stem = random_text(random, digits, between(random, 9, 11));
        for (int relative = 0; relative < 12 && accounts.size() < count; ++relative) {
            std::string account = stem;
            for (std::size_t t = between(random, 0, 2); t > 0; --t)
                add_typo(account, digits, random);
            if (seen.insert(account).second) accounts.push_back(std::move(account));
        }
    }
    return accounts;
}

std::vector<std::string> distinct_accounts(const shape& s, std::size_t count, rng& random) {
    std::vector<std::string> accounts;
    std::unordered_set<std::string> seen;
    accounts.reserve(count);
    while (accounts.size() < count) {
        std::string account = s.make(random);
        if (seen.insert(account).second) accounts.push_back(std::move(account));
    }
    return accounts;
}

}  // namespace

workload make_workload(std::string_view kind, std::size_t database_size, std::size_t client_size,
                       std::uint64_t seed) {
    rng random(seed);
    workload w;
    const bool families = kind == "ties";
    const shape s =
        families ? shape{digits, [](rng& r) { return random_text(r, digits, between(r, 9, 11)); }}
                 : shape_of(kind);
    w.database = families ? family_accounts(database_size, random)
                          : distinct_accounts(s, database_size, random);

    // The changed kinds: every client account is a database account with one substitution.
    const bool changed = kind.starts_with("changed");
    const std::size_t members = changed ? 0 : std::min(client_size * 7 / 10, database_size);
    const std::size_t typos = changed ? client_size : client_size * 2 / 10;
    std::vector<std::size_t> order(database_size);
    for (std::size_t i = 0; i < database_size; ++i) order[i] = i;
    for (std::size_t i = 0; i < members; ++i)
        std::swap(order[i], order[i + below(random, database_size - i)]);
    w.client.reserve(client_size);
    for (std::size_t i = 0; i < members; ++i) w.client.push_back(w.database[order[i]]);
    for (std::size_t i = 0; i < typos && database_size > 0; ++i) {
        std::string account =
            w.database[changed ? i % database_size : below(random, database_size)];
        if (changed) {
            char& at = account[below(random, account.size())];
            at = at == 'X' ? 'Y' : 'X';
        } else {
            for (std::size_t t = between(random, 1, 2); t > 0; --t)
                add_typo(account, s.alphabet, random);
        }
        w.client.push_back(std::move(account));
    }
    while (w.client.size() < client_size) w.client.push_back(s.make(random));
    std::shuffle(w.client.begin(), w.client.end(), random);
    return w;
}

}  // namespace quillmere::bench
