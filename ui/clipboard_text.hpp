#pragma once

#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>

#include "core/output/clipboard_texts.hpp"

namespace quillmere::ui {

// Turns a clipboard text into the UTF-16 QString the clipboard takes while the core writes it,
// a few dozen kilobytes at a time: a million rows never exist in both encodings at once.
class clipboard_text final : public text_sink {
  public:
    void begin(std::size_t total_bytes) override;
    void append(std::string_view piece) override;
    QString take();

  private:
    void decode_pending();

    QString text_;
    QChar* end_ = nullptr;
    std::string pending_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace quillmere::ui
