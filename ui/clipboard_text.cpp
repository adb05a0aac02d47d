#include "ui/clipboard_text.hpp"

#include "core/support/huge_pages.hpp"

namespace quillmere::ui {
namespace {

constexpr std::size_t pending_bytes = 64 * 1024;

}  // namespace

void clipboard_text::begin(std::size_t total_bytes) {
    // UTF-8 never takes fewer code units than UTF-16: the text fits in as many QChars as bytes.
    text_.resize(static_cast<qsizetype>(total_bytes));
    advise_huge_pages(text_.data(), total_bytes * sizeof(QChar));
    end_ = text_.data();
    pending_.reserve(pending_bytes);
}

void clipboard_text::append(std::string_view piece) {
    pending_.append(piece);
    if (pending_.size() >= pending_bytes) decode_pending();
}

void clipboard_text::decode_pending() {
    end_ = decoder_.appendToBuffer(
        end_, QByteArrayView(pending_.data(), static_cast<qsizetype>(pending_.size())));
    pending_.clear();
}

QString clipboard_text::take() {
    decode_pending();
    text_.truncate(end_ - text_.constData());
    return std::move(text_);
}

}  // namespace quillmere::ui
