#pragma once

class QCoreApplication;

namespace quillmere::ui {

// Loads Qt's own simplified Chinese texts, so that standard buttons and dialogs read 确定,
// 取消, 打开. Returns false when they are not installed; the program then runs with Qt's
// English texts.
bool install_chinese_translations(QCoreApplication& app);

}  // namespace quillmere::ui
