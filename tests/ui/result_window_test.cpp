/*
 * Follows a check from the two imports through the start button to the result window, then tests
 * that window's filter, preview, replacement and lifetime. A successful check puts a new window in
 * the place of the old one, while a failed check leaves the old window, its rows and its
 * corrections standing. The window is a child of the main window and shares ownership of the rows
 * with state. QPointer and weak_ptr observers show when windows and rows are really gone, without
 * keeping them alive.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <new>
#include <stdexcept>

#include "core/engine_error.hpp"
#include "tests/support/worker_fault.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Row colours by status: green for correct, yellow for a suspected error, red for no database
// account.
const char* const green = "#d9f7d9";
const char* const yellow = "#fff4cc";
const char* const red = "#ffd6d6";

// The operator's everyday road: import both lists, check, copy the final accounts.
TEST_F(ui_test, typical_road_from_import_to_clipboard) {
    import("import_database_button", "database.txt", "AB12CD34\nAB12CD35\n\n");
    // The blank third line counts towards the raw 3 but yields no account; the newline that ends
    // it adds no fourth line.
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 3 条 / 去重后 2 条");
    import("import_client_button", "client.csv", "账号\nAB12CD34\nAB12CD36\n");
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：原始 2 条 / 去重后 2 条");
    dialogs.log.clear();

    click_main("start_button");
    ASSERT_TRUE(ui.result_window);
    EXPECT_TRUE(ui.result_window->isVisible());
    EXPECT_EQ(ui.result_window->parentWidget(), main_window.get());
    EXPECT_EQ(ui.result_window->windowTitle(), "核对结果与修正 - V7.1 界面修正版");
    // The first two figures are the list sizes after removing repeats. The last three split the
    // client accounts by status: 1 + 1 + 0 = 2.
    EXPECT_EQ(
        summary_label()->text(),
        "数据库唯一号码：2    客户唯一号码：2    正确：1    疑似错误：1    数据库无此账户：0");
    EXPECT_EQ(filter_box()->currentText(), "全部");
    ASSERT_EQ(table_rows(), 2);
    EXPECT_THAT(cells(0), ElementsAre("AB12CD34", "AB12CD34", "正确", "", "完全一致", "AB12CD34"));
    // AB12CD36 is one character away from both AB12CD34 and AB12CD35; the one that stands first in
    // the database list is proposed.
    EXPECT_THAT(cells(1), ElementsAre("AB12CD34", "AB12CD36", "疑似错误", "错一位",
                                      "与数据库号码高度相似", "AB12CD34"));
    EXPECT_EQ(background(0), green);
    EXPECT_EQ(background(1), yellow);
    EXPECT_THAT(dialogs.log, IsEmpty());

    click_result("copy_final_button");
    // Final accounts are copied one per row without removing repeats, so AB12CD34 appears twice.
    EXPECT_EQ(clipboard(), "AB12CD34\nAB12CD34");
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::information, "成功",
                                             "全部可用的最终修正号码已复制到剪贴板。")));
    EXPECT_EQ(dialogs.log[0].parent, ui.result_window.data());
}

TEST_F(ui_test, result_window_reads_as_specified) {
    check("AB12CD34\n", "AB12CD34\nZZ\n");
    EXPECT_EQ(ui.result_window->minimumSize(), QSize(1400, 780));
    EXPECT_THAT(
        [&] {
            QStringList headings;
            for (int c = 0; c < 6; ++c)
                headings << table()->model()->headerData(c, Qt::Horizontal).toString();
            return headings;
        }(),
        ElementsAre("数据库号码", "客户提交号码", "核对状态", "错误类型", "建议说明",
                    "最终修正号码"));
    EXPECT_EQ(table()->model()->index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    // ZZ has no near match in the database, which makes row 1 the red case.
    EXPECT_EQ(background(1), red);

    QStringList filters;
    for (int i = 0; i < filter_box()->count(); ++i) filters << filter_box()->itemText(i);
    EXPECT_THAT(filters, ElementsAre("全部", "正确", "疑似错误", "数据库无此账户"));

    QStringList buttons;
    for (const char* name : {"apply_button", "edit_button", "restore_button", "copy_final_button",
                             "copy_problems_button", "copy_view_button"}) {
        buttons << widget<QPushButton>(ui.result_window, name)->text();
    }
    EXPECT_THAT(buttons,
                ElementsAre("一键应用建议", "手动修改选中项", "恢复默认修正值",
                            "复制全部最终修正号码", "复制疑似/无此账户记录", "复制当前筛选结果"));

    auto* help = widget<QPlainTextEdit>(ui.result_window, "help_box");
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_EQ(help->toPlainText(),
              "说明：\n"
              "1. 第一列表头“数据库号码”表示数据库原始号码。\n"
              "2. 选中任意一行时，右侧蓝色预览框会显示该行数据库号码。\n"
              "3. 绿色行 = 正确。\n"
              "4. 黄色行 = 疑似错误。\n"
              "5. 红色行 = 数据库无此账户。\n"
              "6. 双击某一行可手动修改最终修正号码。\n"
              "7. 如果数据库无此账户，数据库号码列会留空。");
    EXPECT_TRUE(preview_box()->isReadOnly());
    EXPECT_TRUE(preview_box()->text().isEmpty());
    // A line edit paints with the Text and Base roles, not with WindowText as a label does.
    EXPECT_EQ(preview_box()->palette().color(QPalette::Text).name(), "#0b5ed7");
    EXPECT_EQ(preview_box()->palette().color(QPalette::Base).name(), "#d9ecff");

    QStringList labels;
    // These captions are looked up by their text among all labels of the window, so no object
    // names are needed for them.
    for (const QLabel* label : ui.result_window->findChildren<QLabel*>()) labels << label->text();
    for (const char* text :
         {"筛选：", "操作区", "数据库号码预览", "蓝色预览框 = 当前选中行的数据库原始号码"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    }
    // Compares the two footers with each other, so they must change together but the wording is
    // not fixed here.
    EXPECT_EQ(widget<QLabel>(ui.result_window, "footer")->text(),
              widget<QLabel>(main_window.get(), "footer")->text());
}

TEST_F(ui_test, start_asks_for_the_missing_list_first) {
    click_main("start_button");
    // With both lists missing only the database is asked for; the client list gets its turn once
    // that is there.
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::warning, "提示", "请先导入数据库号码文件")));

    import("import_database_button", "database.txt", "E1\n");
    dialogs.log.clear();
    click_main("start_button");
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::warning, "提示", "请先导入客户提交号码文件")));
    EXPECT_FALSE(ui.result_window);
    // A refused start produces no rows, and all_rows can still be dereferenced before the first
    // check.
    EXPECT_TRUE(state.all_rows->empty());
}

TEST_F(ui_test, the_filter_narrows_the_table_and_comes_back) {
    check(sample_database, sample_client);
    choose_filter(QStringLiteral("疑似错误"));
    // Row numbers count within the filtered view: XY98ZW77 is row 3 of the full table but row 1
    // here.
    ASSERT_EQ(table_rows(), 2);
    EXPECT_EQ(cell(0, 1), "AB12CD36");
    EXPECT_EQ(cell(1, 1), "XY98ZW77");
    EXPECT_EQ(background(0), yellow);
    EXPECT_EQ(background(1), yellow);

    choose_filter(QStringLiteral("全部"));
    ASSERT_EQ(table_rows(), 4);
    QStringList order;
    for (int row = 0; row < 4; ++row) order << cell(row, 1);
    // The full view returns in the order of the client list, not grouped by status.
    EXPECT_THAT(order, ElementsAre("AB12CD34", "AB12CD36", "QQQQ1111", "XY98ZW77"));
}

TEST_F(ui_test, the_preview_shows_the_selected_rows_database_account) {
    check(sample_database, sample_client);
    click_row(1);
    EXPECT_EQ(preview_box()->text(), "AB12CD34");
    click_row(2);
    // Row 2 has no database account, so the preview must be emptied and not keep the text of row
    // 1.
    EXPECT_EQ(preview_box()->text(), "");
    // Of several selected rows the topmost counts, whatever the order of selecting.
    click_row(3);
    click_row(0, Qt::ControlModifier);
    EXPECT_EQ(preview_box()->text(), "AB12CD34");
    // A rebuild drops the selection, and the preview with it.
    choose_filter(QStringLiteral("正确"));
    EXPECT_EQ(preview_box()->text(), "");
}

TEST_F(ui_test, starting_again_leaves_one_window_with_the_new_rows) {
    check(sample_database, sample_client);
    choose_filter(QStringLiteral("数据库无此账户"));
    // A QPointer turns null when its object is destroyed, which is how the end of the old window
    // is seen below.
    const QPointer<QWidget> first = ui.result_window.data();

    import("import_client_button", "client2.txt", "XY98ZW76\n");
    click_main("start_button");
    EXPECT_FALSE(first);
    ASSERT_TRUE(ui.result_window);
    // Searching by object name would also find an old window that was merely hidden.
    EXPECT_EQ(main_window->findChildren<QWidget*>(QStringLiteral("result_window")).size(), 1);
    // The new window does not take over the old filter, which would have hidden its only row, a
    // correct one.
    EXPECT_EQ(filter_box()->currentText(), "全部");
    ASSERT_EQ(table_rows(), 1);
    EXPECT_EQ(cell(0, 1), "XY98ZW76");
}

using quillmere::testing::worker_fault;

TEST_F(ui_test, a_failed_check_keeps_the_earlier_window_and_its_corrections) {
    check(sample_database, sample_client);
    dialogs.texts.push_back(QStringLiteral("999"));
    // Row 2 is the one without a database account, so under the filter chosen next it becomes row
    // 0 and still shows 999.
    click_row(2);
    click_result("edit_button");
    choose_filter(QStringLiteral("数据库无此账户"));
    const QPointer<QWidget> first = ui.result_window.data();

    struct failure {
        void (*fault)(std::size_t);
        const char* message;
    };
    // Covers each way a failure is worded. bad_alloc and length_error both read as lack of memory,
    // a newline inside an exception's text is shown as a literal \n to keep the message on one
    // line, and an engine_error gets a Chinese sentence of its own.
    for (const failure& f :
         {failure{[](std::size_t) { throw std::bad_alloc(); }, "核对失败：内存不足"},
          failure{[](std::size_t) { throw std::runtime_error("坏\n行"); }, "核对失败：坏\\n行"},
          failure{[](std::size_t) { throw engine_error(engine_fault::database_too_long); },
                  "核对失败：数据库号码超过 4294967294 条，超出了核对的上限"},
          failure{[](std::size_t) { throw std::length_error("vector::_M_default_append"); },
                  "核对失败：内存不足"}}) {
        SCOPED_TRACE(f.message);
        {
            // From the import on: the check made ahead of the press fails as well.
            const worker_fault failing(f.fault);
            import("import_client_button", "client2.txt", "XY98ZW76\n");
            // Drops the entries of the import, which itself succeeds, so that the log holds just
            // the outcome of the press.
            dialogs.log.clear();
            click_main("start_button");
        }
        EXPECT_THAT(dialogs.log, ElementsAre(box(kind::error, "错误", f.message)));
        EXPECT_EQ(dialogs.log[0].parent, main_window.get());
        EXPECT_EQ(ui.result_window, first);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(filter_box()->currentText(), "数据库无此账户");
        ASSERT_EQ(table_rows(), 1);
        EXPECT_EQ(cell(0, 5), "999");
        // Still the four rows of the first check, although the client list in state is already the
        // new one with a single account.
        EXPECT_EQ(state.all_rows->size(), 4u);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // The next check that works replaces them.
    click_main("start_button");
    EXPECT_FALSE(first);
    EXPECT_EQ(table_rows(), 1);
    EXPECT_EQ(cell(0, 1), "XY98ZW76");
}

TEST_F(ui_test, a_window_closed_by_hand_is_built_again) {
    check(sample_database, sample_client);
    const QPointer<QWidget> shown_table = table();
    ui.result_window->close();
    // Closing only schedules the deletion. No event loop runs in the test, so the deferred delete
    // has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui.result_window);
    EXPECT_FALSE(shown_table);

    // The lists live in state and not in the window, so a press is enough to get all four rows
    // back.
    click_main("start_button");
    ASSERT_TRUE(ui.result_window);
    EXPECT_TRUE(ui.result_window->isVisible());
    EXPECT_EQ(table_rows(), 4);
    EXPECT_THAT(dialogs.log, IsEmpty());
}

// The window keeps the rows it shows: the state letting them go, as a later check does, takes
// nothing from under the table or the preview, and the rows go with the window.
TEST_F(ui_test, the_window_keeps_its_rows_when_the_state_lets_them_go) {
    check(sample_database, sample_client);
    // A weak_ptr watches the rows without owning them; a shared_ptr here would keep them alive and
    // spoil both expired() checks.
    const std::weak_ptr<const std::vector<result_row>> shown = state.all_rows;
    state.all_rows = std::make_shared<std::vector<result_row>>();
    state.all_sources = std::make_shared<const check_sources>();
    // State has let go, so the rows now live on only because the window holds them.
    EXPECT_FALSE(shown.expired());

    choose_filter(QStringLiteral("疑似错误"));
    ASSERT_EQ(table_rows(), 2);
    EXPECT_EQ(cell(1, 1), "XY98ZW77");
    click_row(0);
    EXPECT_EQ(preview_box()->text(), "AB12CD34");
    EXPECT_EQ(row_source_label()->text(), "客户文件第 2 行\n数据库文件第 1 行");

    ui.result_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing else may keep a share of the rows, or each closed window would leave its rows in
    // memory.
    EXPECT_TRUE(shown.expired());
}

TEST_F(ui_test, closing_the_main_window_ends_the_program) {
    check(sample_database, sample_client);
    // Queued so that the close happens inside exec(); closing beforehand would leave exec() with
    // nothing to end it. The result window is still open at that point and must not keep the
    // program running.
    QTimer::singleShot(0, main_window.get(), [this] { main_window->close(); });
    EXPECT_EQ(QApplication::exec(), 0);  // returns only once the event loop has ended
    const QPointer<QWidget> result = ui.result_window.data();
    // Destroying the main window must take its child, the result window, along.
    main_window.reset();
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace quillmere::ui::testing
