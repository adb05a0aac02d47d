// The temporary file of a result is written only through what created it.
#ifndef _WIN32

#include "cli/replacement_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/write_error.hpp"
#include "tests/support/run_program.hpp"

namespace quillmere {
namespace {

using ::testing::HasSubstr;
using testing::read_whole;
using testing::temp_dir;

std::filesystem::path only_temporary_in(const std::filesystem::path& folder) {
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            EXPECT_TRUE(found.empty()) << "two temporary files";
            found = entry.path();
        }
    }
    return found;
}

TEST(replacement_file, what_is_put_in_place_of_the_temporary_file_is_never_written_or_kept) {
    temp_dir dir;
    const auto target = dir.write("结果.csv", "old");
    const auto theirs = dir.write("别人的.txt", "theirs");
    for (const bool as_link : {true, false}) {
        cli::replacement_file file(target);
        // In a folder others may write to, someone swaps the file for a link to another of
        // theirs, or for a file of their own, between its creation and its renaming.
        const auto temporary = only_temporary_in(dir.path());
        ASSERT_FALSE(temporary.empty());
        std::filesystem::remove(temporary);
        if (as_link) {
            std::filesystem::create_symlink(theirs, temporary);
        } else {
            dir.write(temporary.filename().string(), "planted");
        }
        file.write("new");
        try {
            file.commit();
            ADD_FAILURE() << "committed";
        } catch (const cli::write_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("被其他程序替换或删除，结果没有写出"));
        }
        EXPECT_EQ(read_whole(theirs), "theirs");
        EXPECT_EQ(read_whole(target), "old");
        std::filesystem::remove(temporary);
    }
}

}  // namespace
}  // namespace quillmere

#endif
