// The check command run in-process, so that a worker of the check can be made to fail
// through the test seam of the parallel loops.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cli/check_command.hpp"
#include "core/support/engine_error.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/worker_fault.hpp"

namespace quillmere {
namespace {

using testing::read_whole;
using testing::temp_dir;
using testing::worker_fault;

struct command_run {
    int exit_code = -1;
    std::string out;
    std::string err;
};

cli::check_request check_of(const std::filesystem::path& database,
                            const std::filesystem::path& client) {
    cli::check_request request;
    request.database.file = database;
    request.client.file = client;
    return request;
}

command_run run_in_process(const cli::check_request& request) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    command_run run;
    app_state state;
    run.exit_code = cli::run_check_command(request, state);
    run.out = ::testing::internal::GetCapturedStdout();
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

TEST(cli_check_failure, a_failing_worker_ends_the_command_with_a_message) {
    temp_dir dir;
    const auto database = dir.write("db.txt", "AB12CD34\nAB12CD35\n");
    const auto client = dir.write("client.txt", "AB12CD34\nAB12CD36\n");
    const auto old_result = dir.write("结果.csv", "old");
    const struct {
        void (*fault)(std::size_t);
        std::string message;
    } cases[]{
        {[](std::size_t) { throw std::bad_alloc(); }, "核对失败：内存不足\n"},
        {[](std::size_t) { throw std::runtime_error("U_ILLEGAL_ARGUMENT_ERROR"); },
         "核对失败：U_ILLEGAL_ARGUMENT_ERROR\n"},
        // The bounds of the engine and the failures of the library, in the operator's words.
        {[](std::size_t) { throw engine_error(engine_fault::index_too_large); },
         "核对失败：号码太多，查找相近号码的索引超过 4294967295 项，超出了核对的上限\n"},
        {[](std::size_t) { throw std::length_error("vector::reserve"); }, "核对失败：内存不足\n"},
        {[](std::size_t) {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         "核对失败：系统资源暂时不足，请稍后重试\n"},
        {[](std::size_t) { throw std::invalid_argument("piece shape does not fit"); },
         "核对失败：程序内部错误\n"}};
    for (const auto& c : cases) {
        for (const bool to_file : {false, true}) {
            cli::check_request request = check_of(database, client);
            if (to_file) request.file = cli::result_file{old_result, cli::result_format::csv};
            const worker_fault fault(c.fault);
            const command_run run = run_in_process(request);
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.message);
        }
    }
    // The result file asked for was never touched, and nothing was left beside it.
    EXPECT_EQ(read_whole(old_result), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              3);

    // Without the fault the same run succeeds.
    const command_run run = run_in_process(check_of(database, client));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out,
              "AB12CD34\tAB12CD34\t正确\t\t完全一致\tAB12CD34\n"
              "AB12CD34\tAB12CD36\t疑似错误\t错一位\t与数据库号码高度相似\tAB12CD34\n");
}

}  // namespace
}  // namespace quillmere
