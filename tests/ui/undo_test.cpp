/*
 * Drives undo and redo of row changes in the result window by clicks and keys, and checks what the
 * operator then sees. Each test starts with the sample lists already checked, where row 1 shows
 * AB12CD34 in column 5. The scripted dialogs answer the edits, so an answer is queued before the
 * click that asks for it. Results are read from the cells, the selection and the clipboard; the
 * stack itself is asked just for its count.
 */
#include <QUndoStack>
#include <algorithm>
#include <functional>

#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class undo_test : public sample_check_test {
  protected:
    void edit_row(int row, const QString& typed) {
        dialogs.texts.push_back(typed);
        double_click_row(row);
    }

    QList<int> selected_rows() const {
        QList<int> rows;
        for (const QModelIndex& index : table()->selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
        // The selection model promises no order, so the rows are sorted to compare with ascending
        // lists.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // What the operator can take away: both texts of all the rows, through the copy buttons.
    QStringList copied() {
        QStringList texts;
        for (const char* button : {"copy_final_button", "copy_problems_button"}) {
            click_result(button);
            texts << clipboard();
        }
        return texts;
    }

    // The key goes to the table, as the search field has a Ctrl+Z of its own.
    void key(Qt::Key key) { QTest::keyClick(table(), key, Qt::ControlModifier); }
};

TEST_F(undo_test, an_edit_keeps_the_selection_so_restore_works_at_once) {
    edit_row(1, QStringLiteral("999"));
    EXPECT_EQ(cell(1, 5), "999");
    EXPECT_THAT(selected_rows(), ElementsAre(1));
    EXPECT_EQ(table()->currentIndex().row(), 1);
    EXPECT_EQ(preview_box()->text(), "AB12CD34");
    click_result("restore_button");
    EXPECT_EQ(cell(1, 5), "AB12CD34");
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::text, "手动修改", "请输入新的最终修正号码：")));

    // Of two selected rows the first is edited, and both stay selected.
    click_row(3);
    // Row 0 is clicked second, so the row edited is the upper one and not the one clicked first.
    click_row(0, Qt::ControlModifier);
    dialogs.texts.push_back(QStringLiteral("111"));
    click_result("edit_button");
    EXPECT_EQ(cell(0, 5), "111");
    EXPECT_THAT(selected_rows(), ElementsAre(0, 3));
    click_result("apply_button");
    EXPECT_THAT(selected_rows(), ElementsAre(0, 3));
}

// Each action is one step: Ctrl+Z or 撤销 brings back the rows and the texts as they were
// before it, with the rows it changed selected; Ctrl+Y or 重做 makes it again.
TEST_F(undo_test, each_action_is_one_step_undone_and_redone_with_its_rows_selected) {
    struct action {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> act;
        // In ascending order, as it is compared with the sorted selection and its front is the
        // expected current row.
        QList<int> changed;
    };
    for (const action& a : {
             action{"an edit by double click",
                    [] {},
                    [this] { edit_row(2, QStringLiteral("999")); },
                    {2}},
             action{"an edit by the button",
                    [] {},
                    [this] {
                        click_row(0);
                        dialogs.texts.push_back(QStringLiteral("  ＡＢ１ "));
                        click_result("edit_button");
                    },
                    {0}},
             action{"restore",
                    [this] { edit_row(3, QStringLiteral("X")); },
                    [this] {
                        click_row(3);
                        click_result("restore_button");
                    },
                    {3}},
             action{"apply after edits of three rows",
                    [this] {
                        // Row 2 is missing from the database, so apply leaves its E2 alone and
                        // changes rows 1 and 3.
                        for (int row : {1, 2, 3}) edit_row(row, QStringLiteral("E%1").arg(row));
                        // Moves the selection off the edited rows, so that rows 1 and 3 are not
                        // selected beforehand.
                        click_row(0);
                    },
                    [this] { click_result("apply_button"); },
                    {1, 3}},
         }) {
        SCOPED_TRACE(a.what);
        // A new check for each case drops the steps and edits of the case before it.
        check(sample_database, sample_client);
        a.prepare();
        const QStringList before = copied();
        a.act();
        const QStringList after = copied();
        // An action without effect would let the comparisons below pass for nothing.
        ASSERT_NE(after, before);
        // An undone step still counts, so the same number at the end shows that undo and redo
        // moved along the stack and pushed nothing. After three edits and the apply it is 4.
        const int steps = ui.result_window->steps().count();

        key(Qt::Key_Z);
        EXPECT_EQ(copied(), before);
        EXPECT_EQ(selected_rows(), a.changed);
        EXPECT_EQ(table()->currentIndex().row(), a.changed.front());
        key(Qt::Key_Y);
        EXPECT_EQ(copied(), after);
        EXPECT_EQ(selected_rows(), a.changed);

        click_result("undo_button");
        EXPECT_EQ(copied(), before);
        click_result("redo_button");
        EXPECT_EQ(copied(), after);
        EXPECT_EQ(ui.result_window->steps().count(), steps);
    }
}

TEST_F(undo_test, the_buttons_name_the_step_and_only_changes_are_steps) {
    auto* undo = widget<QPushButton>(ui.result_window, "undo_button");
    auto* redo = widget<QPushButton>(ui.result_window, "redo_button");
    EXPECT_EQ(undo->text(), "撤销");
    EXPECT_EQ(redo->text(), "重做");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // What changes nothing is no step: proposals already taken, a row at its default, the same
    // text typed again. The boxes are shown as ever.
    click_result("apply_button");
    click_row(1);
    click_result("restore_button");
    edit_row(1, QStringLiteral("AB12CD34"));
    EXPECT_FALSE(undo->isEnabled());
    // check cleared the log, so its front is the box of the apply that changed nothing.
    EXPECT_EQ(dialogs.log.front().title, "完成");

    edit_row(1, QStringLiteral("999"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->toolTip(), "撤销：手动修改（Ctrl+Z）");
    click_result("undo_button");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->toolTip(), "重做：手动修改（Ctrl+Y）");

    // In the search field Ctrl+Z takes back the typing, not the rows.
    click_result("redo_button");
    // The redo has put 999 back, so an undo that went to the rows would show in the cell.
    QTest::keyClicks(search(), "AB");
    QTest::keyClick(search(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(search()->text(), "");
    EXPECT_EQ(cell(1, 5), "999");

    // A new check starts with no steps.
    click_main("start_button");
    EXPECT_FALSE(widget<QPushButton>(ui.result_window, "undo_button")->isEnabled());
}

TEST_F(undo_test, a_step_reaches_rows_the_filter_hides) {
    edit_row(1, QStringLiteral("999"));
    choose_filter(QStringLiteral("正确"));
    click_row(0);
    key(Qt::Key_Z);
    // The step changed a row with no place in the filtered table, so the selection is emptied and
    // the preview with it.
    EXPECT_THAT(selected_rows(), IsEmpty());
    EXPECT_EQ(preview_box()->text(), "");
    choose_filter(QStringLiteral("全部"));
    EXPECT_EQ(cell(1, 5), "AB12CD34");
}

}  // namespace
}  // namespace quillmere::ui::testing
