#pragma once

#include <QString>

#include "core/version.hpp"
#include "ui/utf8_qstring.hpp"

class QLabel;

// What the windows say about the tool itself.
namespace quillmere::ui {

// The homepage: the main window's link shows it and opens it.
inline const QString homepage_address = QStringLiteral("https://quillmere.example.com/");

// The version as the titles show it: "V7.1".
inline const QString version_mark = QStringLiteral("V") + utf8_qstring(version);

inline const QString main_window_title =
    QStringLiteral("Quillmere %1 界面修正版").arg(version_mark);
inline const QString main_window_heading = QStringLiteral("Quillmere %1 正式版").arg(version_mark);
inline const QString result_window_title =
    QStringLiteral("核对结果与修正 - %1 界面修正版").arg(version_mark);

// The credit line at the foot of the main window and of the result window: bold green, left to
// the window to place.
QLabel* new_credit_footer();

}  // namespace quillmere::ui
