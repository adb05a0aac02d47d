#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// A list of account texts packed into one buffer, with where each one ends. Ten million short
// accounts as separate strings would cost 32 bytes each before their text; packed, each costs
// its text and four bytes. The texts never move once added, but grow the buffer: views into it
// last only until the next push_back.
class packed_accounts {
  public:
    using value_type = std::string_view;
    using size_type = std::size_t;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const packed_accounts* list, std::size_t at) : list_(list), at_(at) {}

        std::string_view operator*() const { return (*list_)[at_]; }
        std::string_view operator[](difference_type n) const {
            return (*list_)[at_ + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {list_, at_++}; }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {list_, at_--}; }
        const_iterator& operator+=(difference_type n) {
            at_ += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

      private:
        const packed_accounts* list_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;

    packed_accounts() = default;
    packed_accounts(std::initializer_list<std::string_view> texts);
    // Packs any range of texts (strings, views) in its order.
    template <std::ranges::input_range Texts>
    requires std::convertible_to<std::ranges::range_reference_t<Texts>, std::string_view>
    explicit packed_accounts(const Texts& texts) {
        // A range that can be read twice is measured first: growing by doubling would copy
        // every text once or twice more.
        if constexpr (std::ranges::forward_range<Texts>) {
            std::size_t count = 0, bytes = 0;
            for (std::string_view text : texts) {
                ++count;
                bytes += text.size();
            }
            reserve(count, bytes);
        }
        for (std::string_view text : texts) push_back(text);
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t start = i == 0 ? 0 : ends_[i - 1];
        return {text_.data() + start, ends_[i] - start};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Appends a text. Throws engine_error when the texts together would pass 4 GiB.
    void push_back(std::string_view text);
    // Room for `count` texts of `bytes` bytes in all, so that a list of known size is not
    // copied while it grows. Large buffers ask for huge pages.
    void reserve(std::size_t count, std::size_t bytes);
    // Gives back the room that an over-generous reserve left unused, when it is more than the
    // texts use.
    void shrink_to_fit();
    void clear();
    // Makes the list `ends.size()` texts that end where `ends` says (as ends() gives them), with
    // unwritten bytes: for a list filled on many threads at once, through text_data(), before
    // any of it is read.
    void assign_room(std::vector<std::uint32_t> ends);
    // Where texts of the sizes size_of(0), ..., size_of(count - 1) end, as assign_room takes
    // them. Throws engine_error when they pass 4 GiB.
    template <class SizeOf>
    static std::vector<std::uint32_t> ends_of(std::size_t count, SizeOf size_of) {
        std::vector<std::uint32_t> ends(count);
        std::uint64_t end = 0;
        for (std::size_t i = 0; i < count; ++i) {
            end += size_of(i);
            if (end > UINT32_MAX) throw_too_long();
            ends[i] = static_cast<std::uint32_t>(end);
        }
        return ends;
    }
    char* text_data() { return text_.data(); }

    // All texts side by side, and where text i ends in it (ends()[i]; it starts where text i - 1
    // ends, text 0 at 0).
    std::string_view text() const { return text_; }
    std::span<const std::uint32_t> ends() const { return ends_; }

    friend bool operator==(const packed_accounts& a, const packed_accounts& b) {
        return a.ends_ == b.ends_ && a.text_ == b.text_;
    }

  private:
    [[noreturn]] static void throw_too_long();

    std::string text_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace quillmere
