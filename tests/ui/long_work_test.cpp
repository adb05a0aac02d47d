// Work that lasts: a reading or a check shown in its band with 取消 while the windows go on.
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <atomic>
#include <functional>
#include <new>
#include <thread>

#include "tests/support/held_reading.hpp"
#include "tests/support/worker_fault.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using quillmere::testing::worker_fault;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::atomic<int> workers_started{0};

// The check's workers wait here, each before its work, until let go or called off.
std::atomic<bool> check_held{false};
std::atomic<int> workers_waiting{0};

void hold_check(std::size_t) {
    ++workers_waiting;
    while (check_held) {
        try {
            stop_if_cancelled();
        } catch (...) {
            --workers_waiting;
            throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    --workers_waiting;
}

class long_work_test : public ui_test {
  protected:
    progress_band& band(const char* role) const {
        return *widget<progress_band>(main_window.get(), role);
    }
    QWidget* control(const char* name) const { return widget(main_window.get(), name); }

    // Whether a file dragged over `target` would be taken.
    bool welcomes_a_file(QWidget* target) const {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/名单.txt"))});
        QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    }

    // What the operator sees of the main window's lists.
    struct shown_lists {
        QString database_label, client_label, database_column;
        std::vector<std::string> database, client;
        bool operator==(const shown_lists&) const = default;
    };
    shown_lists lists_shown() const {
        shown_lists shown{ui.database_count_label->text(),
                          ui.client_count_label->text(),
                          ui.database_choices->column_button()->text(),
                          {},
                          {}};
        for (std::string_view account : state.database_accounts)
            shown.database.emplace_back(account);
        for (std::string_view account : state.client_accounts) shown.client.emplace_back(account);
        return shown;
    }
};

// A reading that lasts over a second shows its stage and how far it is with 取消, while what
// would read the same side or check is disabled and the other side may still be imported.
// 取消 calls the reading off and keeps the earlier list, its labels and line as they were; the
// side may then be read again.
TEST_F(long_work_test, a_reading_that_lasts_shows_its_stage_and_cancel_keeps_the_earlier_list) {
    const worker_fault counting([](std::size_t) { ++workers_started; });
    import("import_database_button", "数据库.csv", "姓名,账号\n张三,AB12CD34\n李四,XY98ZW76\n");
    // Every check's workers are counted from here on (a reading may have workers of its own): the
    // check made ahead of the lists is the only one the test may see.
    workers_started = 0;
    import("import_client_button", "客户.txt", "AB12CD35\n");
    const shown_lists before = lists_shown();
    struct held_case {
        const char* what;
        read_stage stage;
        const char* shown;
        std::function<void()> start;
    };
    const held_case cases[] = {
        {"a file, while read", read_stage::reading, "读取文件",
         [this] { import("import_database_button", "新.txt", "NEW1\nNEW2\n"); }},
        {"pasted lines, while cleaned", read_stage::cleaning, "清洗去重",
         [this] {
             QApplication::clipboard()->setText(QStringLiteral("NEW1\nNEW2\n"));
             click_main("paste_database_button");
         }},
        {"another column of the table, while cleaned", read_stage::cleaning, "清洗去重",
         [this] {
             dialogs.items.push_back(0);
             QTest::mouseClick(ui.database_choices->column_button(), Qt::LeftButton);
         }},
    };
    for (const held_case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.log.clear();
        {
            const quillmere::ui::testing::held_reading held(c.stage);
            c.start();
            // Back from the click once the second has passed, the reading still held.
            ASSERT_TRUE(held_reading::holding());
            progress_band& reading = band("database_progress");
            EXPECT_TRUE(reading.isVisible());
            EXPECT_EQ(reading.stage().text(), c.shown);
            EXPECT_EQ(reading.cancel_button().text(), "取消");
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the windows go on";
            EXPECT_FALSE(control("import_database_button")->isEnabled());
            EXPECT_FALSE(control("paste_database_button")->isEnabled());
            EXPECT_FALSE(ui.database_choices->isEnabled());
            EXPECT_FALSE(control("start_button")->isEnabled());
            EXPECT_TRUE(control("import_client_button")->isEnabled());
            EXPECT_FALSE(band("client_progress").isVisible());
            EXPECT_FALSE(welcomes_a_file(ui.database_count_label));
            EXPECT_TRUE(welcomes_a_file(ui.client_count_label));

            QTest::mouseClick(&reading.cancel_button(), Qt::LeftButton);
            EXPECT_FALSE(reading.isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return ui.database_reading.wait({}); }))
                << "called off, the held reading stops";
        }
        QTest::qWait(50);
        EXPECT_TRUE(lists_shown() == before);
        for (const shown& box : dialogs.log) {
            EXPECT_TRUE(box.what == kind::file || box.what == kind::menu) << box.text.toStdString();
        }
        EXPECT_TRUE(control("import_database_button")->isEnabled());
        EXPECT_TRUE(control("start_button")->isEnabled());
    }
    // The check made ahead of the earlier lists is still theirs: the press takes it. (Showing
    // the rows may count them on workers, but takes far fewer than a check.)
    const int ahead = workers_started.exchange(0);
    click_main("start_button");
    ASSERT_TRUE(ui.result_window);
    EXPECT_EQ(table_rows(), 1);
    EXPECT_EQ(cell(0, 0), "AB12CD34");
    const int at_press = workers_started.exchange(0);
    (void)check_lists(state);
    EXPECT_EQ(ahead, workers_started.load());
    EXPECT_LT(at_press, workers_started.load() / 2);
    import("import_database_button", "新.txt", "NEW1\nNEW2\n");
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 2 条 / 去重后 2 条");
}

// A reading that lasts ends as any other: stored and reported, or its failure shown as always,
// once no box is open; the other side is read meanwhile.
TEST_F(long_work_test, a_reading_that_lasts_is_reported_as_any_once_it_ends) {
    {
        const quillmere::ui::testing::held_reading held(read_stage::cleaning);
        import("import_database_button", "数据库.csv", "账号\nAB12CD34\nAB12CD34\nXY98ZW76\n");
        ASSERT_TRUE(band("database_progress").isVisible());
        // A workbook is only read: its reading passes the hold, as the other side's.
        dialogs.files.push_back(QStringLiteral(QUILLMERE_TEST_DIR "/fixtures/id_numbers.xlsx"));
        click_main("import_client_button");
        EXPECT_FALSE(band("client_progress").isVisible());
        EXPECT_EQ(dialogs.log.back().title, "成功");
        dialogs.log.clear();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !band("database_progress").isVisible(); }));
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::information, "成功",
                                             "数据库号码导入成功。\n原始：3 条\n去重后：2 条")));
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 3 条 / 去重后 2 条");
    EXPECT_TRUE(control("start_button")->isEnabled());

    // A text that is not UTF-8 fails as ever, offering GB18030 under the count.
    dialogs.log.clear();
    {
        const quillmere::ui::testing::held_reading held(read_stage::reading);
        import("import_database_button", "gbk.txt", "\xD5\xCB\xBA\xC5\n");
        ASSERT_TRUE(band("database_progress").isVisible());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !band("database_progress").isVisible(); }));
    ASSERT_EQ(dialogs.log.size(), 2u);
    EXPECT_EQ(dialogs.log[1].title, "错误");
    EXPECT_TRUE(dialogs.log[1].text.startsWith("导入数据库号码失败：文件“gbk.txt”不是 UTF-8"))
        << dialogs.log[1].text.toStdString();
    EXPECT_TRUE(ui.database_choices->gb18030_button()->isVisible());
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 3 条 / 去重后 2 条");
}

// Closing the main window while a list is read calls the reading off: the program ends at once
// instead of reading on.
TEST_F(long_work_test, closing_the_main_window_calls_the_reading_off) {
    const quillmere::ui::testing::held_reading held(read_stage::reading);
    import("import_database_button", "数据库.txt", "AB12CD34\n");
    ASSERT_TRUE(band("database_progress").isVisible());
    main_window.reset();
    EXPECT_TRUE(ui.database_reading.wait(std::chrono::seconds(10)));
    EXPECT_FALSE(held_reading::holding());
    EXPECT_THAT(dialogs.log, ElementsAre(::testing::Field(&shown::what, kind::file)));
}

// The press of 开始核对 while the check made ahead lasts shows it (核对) with 取消, and keeps
// both lists from changing under it; 取消 calls it off and keeps the earlier window and its
// corrections. A check that lasts and then ends opens its window; one that fails says so as
// always.
TEST_F(long_work_test, a_check_that_lasts_shows_itself_and_cancel_keeps_the_earlier_window) {
    check(sample_database, sample_client);
    dialogs.texts.push_back(QStringLiteral("999"));
    click_row(2);
    click_result("edit_button");
    const QPointer<QWidget> first = ui.result_window.data();
    const std::vector<result_row> first_rows = *state.all_rows;

    check_held = true;
    const worker_fault holding(hold_check);
    import("import_client_button", "客户2.txt", "XY98ZW77\nQQ\n");
    dialogs.log.clear();
    click_main("start_button");
    progress_band& checking = band("check_progress");
    ASSERT_TRUE(checking.isVisible());
    EXPECT_EQ(checking.stage().text(), "核对");
    EXPECT_FALSE(control("start_button")->isEnabled());
    EXPECT_FALSE(control("import_database_button")->isEnabled());
    EXPECT_FALSE(control("paste_client_button")->isEnabled());
    EXPECT_EQ(ui.result_window, first);

    QTest::mouseClick(&checking.cancel_button(), Qt::LeftButton);
    EXPECT_FALSE(checking.isVisible());
    EXPECT_TRUE(control("start_button")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([] { return workers_waiting == 0; })) << "called off";
    EXPECT_THAT(dialogs.log, IsEmpty());
    EXPECT_EQ(ui.result_window, first);
    ASSERT_EQ(state.all_rows->size(), first_rows.size());
    EXPECT_EQ((*state.all_rows)[2].final_account, "999");

    // Pressed again, the check is made again; let go, it opens its window.
    click_main("start_button");
    ASSERT_TRUE(checking.isVisible());
    check_held = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.result_window != first; }));
    EXPECT_FALSE(checking.isVisible());
    EXPECT_EQ(table_rows(), 2);
    EXPECT_THAT(dialogs.log, IsEmpty());
}

TEST_F(long_work_test, a_check_that_lasts_and_fails_says_so_and_keeps_the_earlier_window) {
    check(sample_database, sample_client);
    const QPointer<QWidget> first = ui.result_window.data();
    check_held = true;
    const worker_fault failing([](std::size_t worker) {
        hold_check(worker);
        throw std::bad_alloc();
    });
    import("import_client_button", "客户2.txt", "XY98ZW77\nQQ\n");
    dialogs.log.clear();
    click_main("start_button");
    ASSERT_TRUE(band("check_progress").isVisible());
    check_held = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !band("check_progress").isVisible(); }));
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::error, "错误", "核对失败：内存不足")));
    EXPECT_EQ(ui.result_window, first);
    EXPECT_EQ(table_rows(), 4);
}

}  // namespace
}  // namespace quillmere::ui::testing
