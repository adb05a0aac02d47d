#pragma once

#include <QString>
#include <string_view>

namespace quillmere::ui {

// The core's UTF-8 text as Qt holds it.
inline QString utf8_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quillmere::ui
