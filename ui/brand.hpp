#pragma once

#include <QString>

// What the windows say about the tool itself.
namespace quillmere::ui {

// The homepage: the main window's link shows it and opens it.
inline const QString homepage_address = QStringLiteral("https://quillmere.example.com/");

// The credit line at the foot of the main window and of the result window.
inline const QString credit_line = QStringLiteral("Quillmere 账号核对工具 · Quillmere 开发组制作");

}  // namespace quillmere::ui
