#include <gtest/gtest.h>

#include <QApplication>

#include "ui/translations.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
#ifdef _WIN32
    // The windows are always tested offscreen. Wine does not hand QT_ variables of the Unix
    // side to Windows programs, so the platform is chosen here when the caller did not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    quillmere::ui::install_chinese_translations(app);
    return RUN_ALL_TESTS();
}
