#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class actions_test : public sample_check_test {
  protected:
    void edit_row(int row, const QString& typed) {
        dialogs.texts.push_back(typed);
        double_click_row(row);
    }
};

TEST_F(actions_test, double_click_edits_the_final_account_and_keeps_the_status) {
    edit_row(1, QStringLiteral("  ＡＢ１２ＣＤ９９ "));
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_THAT(dialogs.log[0], box(kind::text, "手动修改", "请输入新的最终修正号码："));
    EXPECT_EQ(dialogs.log[0].extra, "AB12CD34");
    EXPECT_EQ(dialogs.log[0].parent, ui.result_window.data());
    EXPECT_THAT(cells(1), ElementsAre("AB12CD34", "AB12CD36", "疑似错误", "错一位",
                                      "与数据库号码高度相似", "AB12CD99"));
    EXPECT_EQ(background(1), "#fff4cc");

    // Cancelling changes nothing; an empty answer clears the final account.
    dialogs.texts.push_back(std::nullopt);
    double_click_row(1);
    EXPECT_EQ(cell(1, 5), "AB12CD99");
    edit_row(1, QStringLiteral("   "));
    EXPECT_EQ(cell(1, 5), "");
    EXPECT_EQ(cell(1, 2), "疑似错误");
}

TEST_F(actions_test, the_edit_button_changes_only_the_first_selected_row) {
    click_row(3);
    click_row(1, Qt::ControlModifier);
    dialogs.texts.push_back(QStringLiteral("999"));
    click_result("edit_button");
    EXPECT_EQ(cell(1, 5), "999");
    EXPECT_EQ(cell(3, 5), "XY98ZW76");
}

TEST_F(actions_test, apply_takes_every_proposal_again_and_keeps_other_edits) {
    edit_row(1, QStringLiteral("999"));
    edit_row(2, QStringLiteral("999"));
    edit_row(3, QStringLiteral("999"));
    dialogs.log.clear();
    click_result("apply_button");
    QStringList finals;
    for (int row = 0; row < 4; ++row) finals << cell(row, 5);
    EXPECT_THAT(finals, ElementsAre("AB12CD34", "AB12CD34", "999", "XY98ZW76"));
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::information, "完成",
                                             "已把疑似错误项的数据库号码应用到最终修正号码。")));
}

TEST_F(actions_test, restore_returns_a_row_to_its_default) {
    edit_row(0, QStringLiteral("111"));
    edit_row(2, QStringLiteral("222"));
    dialogs.log.clear();
    click_row(0);
    click_result("restore_button");
    EXPECT_EQ(cell(0, 5), "AB12CD34");
    click_row(2);
    click_result("restore_button");
    EXPECT_EQ(cell(2, 5), "");
    EXPECT_EQ(background(2), "#ffd6d6");
    EXPECT_THAT(dialogs.log, IsEmpty());
}

TEST_F(actions_test, edit_and_restore_without_a_selection_only_warn) {
    edit_row(2, QStringLiteral("333"));
    table()->clearSelection();
    dialogs.log.clear();
    for (const char* button : {"edit_button", "restore_button"}) {
        click_result(button);
    }
    const auto warning = box(kind::warning, "提示", "请先选中一条记录");
    EXPECT_THAT(dialogs.log, ElementsAre(warning, warning));
    EXPECT_EQ(cell(2, 5), "333");
}

TEST_F(actions_test, copies_put_their_texts_on_the_clipboard_and_confirm) {
    click_result("copy_problems_button");
    EXPECT_EQ(clipboard(),
              "数据库号码: AB12CD34\t客户提交号码: AB12CD36\t核对状态: 疑似错误\t错误类型: "
              "错一位\t建议说明: 与数据库号码高度相似\t最终修正号码: AB12CD34\n"
              "数据库号码: \t客户提交号码: QQQQ1111\t核对状态: 数据库无此账户\t错误类型: "
              "无法匹配\t建议说明: 数据库中未找到可用匹配\t最终修正号码: \n"
              "数据库号码: XY98ZW76\t客户提交号码: XY98ZW77\t核对状态: 疑似错误\t错误类型: "
              "错一位\t建议说明: 与数据库号码高度相似\t最终修正号码: XY98ZW76");

    choose_filter(QStringLiteral("数据库无此账户"));
    click_result("copy_view_button");
    EXPECT_EQ(clipboard(), "\tQQQQ1111\t数据库无此账户\t无法匹配\t数据库中未找到可用匹配\t");

    EXPECT_THAT(
        dialogs.log,
        ElementsAre(box(kind::information, "成功", "疑似错误/数据库无此账户记录已复制到剪贴板。"),
                    box(kind::information, "成功", "当前筛选结果已复制到剪贴板。")));
}

TEST_F(ui_test, copying_no_final_accounts_empties_the_clipboard_and_confirms) {
    check("AB12CD34\n", "ZZZZ0000\nYYYY0000\n");
    QApplication::clipboard()->setText(QStringLiteral("earlier"));
    click_result("copy_final_button");
    EXPECT_EQ(clipboard(), "");
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::information, "成功",
                                             "全部可用的最终修正号码已复制到剪贴板。")));
}

}  // namespace
}  // namespace quillmere::ui::testing
