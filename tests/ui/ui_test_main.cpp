#include <gtest/gtest.h>

#include <QApplication>

#include "ui/translations.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    quillmere::ui::install_chinese_translations(app);
    return RUN_ALL_TESTS();
}
