#include "core/accounts/read_progress.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/accounts/load_accounts.hpp"
#include "core/accounts/pasted_list.hpp"
#include "core/support/parallel.hpp"
#include "tests/support/temp_dir.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAreArray;
using testing::temp_dir;

struct report {
    read_stage stage;
    std::uint64_t done, total;
};

// Every report of one load, in order; `heard` is told of each as it comes.
struct recorder final : read_progress {
    std::vector<report> reports;
    std::function<void()> heard = [] {};

    void advanced(read_stage stage, std::uint64_t done, std::uint64_t total) override {
        reports.push_back({stage, done, total});
        heard();
    }

    // The stages in the order they came, each once.
    std::vector<read_stage> stages() const {
        std::vector<read_stage> seen;
        for (const report& r : reports) {
            if (seen.empty() || seen.back() != r.stage) seen.push_back(r.stage);
        }
        return seen;
    }
};

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(QUILLMERE_TEST_DIR) / name;
}

// Lines enough for several pieces of every reader.
std::string many_lines(const std::string& header) {
    std::string text = header;
    for (int i = 0; text.size() < 5 * (std::size_t{1} << 20); ++i) {
        text += "A" + std::to_string(100000 + i % 90000) + "\n";
    }
    return text;
}

// Every stage a list goes through is told in order, each from the start of its pieces to its
// whole; the bytes read are the file's. What is read does not change for being watched.
TEST(read_progress, every_reader_tells_its_stages_in_order_each_up_to_its_total) {
    temp_dir dir;
    const std::string text = many_lines("");
    const std::string csv = many_lines("姓名,账号\n");
    struct file_case {
        const char* what;
        std::filesystem::path path;
        load_options options;
        std::vector<read_stage> stages;
    };
    const std::vector<file_case> cases{
        {"text", dir.write("list.txt", text), {}, {read_stage::reading}},
        {"CSV", dir.write("list.csv", csv), {}, {read_stage::reading, read_stage::cleaning}},
        {"GB18030 text",
         dir.write("gbk.txt", "\xD5\xCB\xBA\xC5\n" + text),
         {.encoding = text_encoding::gb18030},
         {read_stage::reading, read_stage::cleaning}},
        {".xls", fixture("xls/xlwt_strings.xls"), {}, {read_stage::reading, read_stage::cleaning}},
        {".xlsx", fixture("xlsx/fixtures/long_sheet.xlsx"), {}, {read_stage::reading}},
    };
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder progress;
        account_list watched;
        {
            const read_progress_scope scope(&progress);
            watched = load_accounts(c.path, c.options);
        }
        const account_list unwatched = load_accounts(c.path, c.options);
        EXPECT_EQ(watched.raw_count, unwatched.raw_count);
        EXPECT_EQ(static_cast<const packed_accounts&>(watched.accounts), unwatched.accounts);

        EXPECT_THAT(progress.stages(), ElementsAreArray(c.stages));
        for (std::size_t i = 1; i < progress.reports.size(); ++i) {
            const report& before = progress.reports[i - 1];
            const report& now = progress.reports[i];
            if (before.stage == now.stage) {
                EXPECT_LE(before.done, now.done) << i;
            }
        }
        for (std::size_t i = 0; i < progress.reports.size(); ++i) {
            const bool last_of_stage = i + 1 == progress.reports.size() ||
                                       progress.reports[i + 1].stage != progress.reports[i].stage;
            if (last_of_stage) {
                EXPECT_EQ(progress.reports[i].done, progress.reports[i].total) << i;
            }
        }
        if (c.stages.size() == 2) {
            EXPECT_EQ(progress.reports.front().total, std::filesystem::file_size(c.path));
        }
    }
    // A workbook's shared strings come before its sheet, in the same stage and of the same whole.
    {
        recorder progress;
        const read_progress_scope scope(&progress);
        (void)load_accounts(fixture("xlsx/fixtures/long_sheet.xlsx"));
        ASSERT_GE(progress.reports.size(), 2u);
        EXPECT_EQ(progress.reports.front().done, 268u) << "xl/sharedStrings.xml";
        EXPECT_EQ(progress.reports.front().total, 268u + 12433u);
    }
    // Text that is in memory already is only cleaned.
    for (const char* pasted : {"AB12\nAB13\n", "序号\t账号\n1\tAB12\n"}) {
        recorder progress;
        const read_progress_scope scope(&progress);
        (void)read_pasted_list(pasted);
        EXPECT_THAT(progress.stages(), ElementsAreArray({read_stage::cleaning})) << pasted;
    }
}

// Called off while it reads, a load stops at the next piece instead of reading on.
TEST(read_progress, a_load_called_off_stops_at_its_next_piece) {
    temp_dir dir;
    const std::string text = many_lines("");
    const auto text_file = dir.write("list.txt", text);
    const auto csv_file = dir.write("list.csv", "账号\n" + text);
    const std::pair<const char*, std::function<void()>> loads[] = {
        {"text file", [&] { load_accounts(text_file); }},
        {"CSV file", [&] { load_accounts(csv_file); }},
        {"standard input", [&] { load_text_lines(text, "标准输入"); }},
    };
    for (const auto& [what, load] : loads) {
        std::atomic<bool> called_off{false};
        recorder progress;
        progress.heard = [&] { called_off = true; };
        const read_progress_scope scope(&progress);
        const cancel_scope cancel(&called_off);
        EXPECT_THROW(load(), work_cancelled) << what;
        EXPECT_EQ(progress.reports.size(), 1u) << what;
    }
}

}  // namespace
}  // namespace quillmere
