#include "ui/graphical_session.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"

namespace quillmere::ui {
namespace {

using quillmere::testing::run_program;

TEST(can_try_window, needs_a_display_a_wayland_session_or_a_chosen_platform) {
    struct test_case {
        session_environment environment;
        std::vector<const char*> arguments;
        bool expected;
    };
    const std::array cases{
        test_case{{}, {"quillmere"}, false},
        test_case{{"", "", ""}, {"quillmere"}, false},
        test_case{{nullptr, ":0", nullptr}, {"quillmere"}, true},
        test_case{{nullptr, nullptr, "wayland-0"}, {"quillmere"}, true},
        test_case{{"offscreen", nullptr, nullptr}, {"quillmere"}, true},
        test_case{{}, {"quillmere", "-platform", "offscreen"}, true},
        test_case{{}, {"quillmere", "--platform", "vnc"}, true},
        test_case{{}, {"quillmere", "platform"}, false},
    };
    for (const auto& c : cases) {
        std::vector<char*> arguments;
        for (const char* a : c.arguments) arguments.push_back(const_cast<char*>(a));
        EXPECT_EQ(can_try_window(c.environment, arguments), c.expected)
            << "display " << (c.environment.display ? c.environment.display : "(unset)")
            << ", arguments " << c.arguments.size();
    }
}

TEST(command_line_beside, finds_it_installed_or_in_the_build_tree) {
    const quillmere::testing::temp_dir dir;
    const auto bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(command_line_beside(bin / "quillmere"), "quillmere-cli");

    std::filesystem::create_directories(dir.path() / "cli");
    std::ofstream(dir.path() / "cli" / "quillmere-cli").put('\n');
    EXPECT_EQ(command_line_beside(dir.path() / "ui" / "quillmere"),
              (dir.path() / "cli" / "quillmere-cli").string());

    std::ofstream(bin / "quillmere-cli").put('\n');
    EXPECT_EQ(command_line_beside(bin / "quillmere"), (bin / "quillmere-cli").string());
}

// Windows has no display to be without.
#ifndef _WIN32
TEST(desktop_program, without_a_display_says_so_in_both_languages_instead_of_aborting) {
    const auto result = run_program("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                            "QT_QPA_PLATFORM", QUILLMERE_PROGRAM});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("需要图形界面"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("needs a graphical session"), std::string::npos);
    EXPECT_NE(result.err.find(QUILLMERE_CLI " --help"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("make screenshots"), std::string::npos);
}
#endif

}  // namespace
}  // namespace quillmere::ui
