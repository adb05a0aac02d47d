#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "ui/offscreen_screen.hpp"
#include "ui/translations.hpp"

namespace {

// The screen the windows are tested on: a desktop's 1920 × 1080 unless --screen=WIDTHxHEIGHT
// or --screen=WIDTHxHEIGHT@DPI gives another, its area without the task bar.
struct screen_size {
    int width = 1920;
    int height = 1080;
    int dpi = 96;
};

bool read_screen(int argc, char** argv, screen_size& screen) {
    constexpr const char* option = "--screen=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) != 0) continue;
        const char* size = argv[i] + std::strlen(option);
        if (std::sscanf(size, "%dx%d@%d", &screen.width, &screen.height, &screen.dpi) < 2 ||
            screen.width <= 0 || screen.height <= 0 || screen.dpi <= 0) {
            std::fprintf(stderr, "--screen takes WIDTHxHEIGHT or WIDTHxHEIGHT@DPI, not %s\n", size);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    screen_size screen;
    if (!read_screen(argc, argv, screen)) return 2;
#ifdef _WIN32
    // The windows are always tested offscreen. Wine does not hand QT_ variables of the Unix
    // side to Windows programs, so the platform is chosen here when the caller did not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    const quillmere::ui::offscreen_screen offscreen(screen.width, screen.height, screen.dpi);
    QApplication app(argc, argv);
    quillmere::ui::install_chinese_translations(app);
    return RUN_ALL_TESTS();
}
