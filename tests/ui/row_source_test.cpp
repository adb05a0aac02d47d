#include <QLabel>

#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

// Where the selected row's accounts came from, under the preview box.
TEST_F(ui_test, selecting_a_row_shows_where_its_accounts_stand_in_their_files) {
    // database: AB12CD34 on line 3 (two blank lines before it), XY98ZW76 on line 4
    import("import_database_button", "database.txt", "\n\nAB12CD34\nXY98ZW76\n");
    // client: one record over lines 2 and 3, a blank line 4, QQQQ1111 on line 5 and again on 7
    import("import_client_button", "client.csv",
           "账号,备注\nAB12CD36,\"两行\n备注\"\n\nQQQQ1111,\nXY98ZW76,\nQQQQ1111,\n");
    click_main("start_button");
    ASSERT_TRUE(ui.result_window);
    auto* note = widget<QLabel>(ui.result_window, "row_source_label");
    EXPECT_EQ(note->text(), "");

    const struct {
        int row;
        const char* text;
    } cases[]{
        {0, "客户文件第 2 行\n数据库文件第 3 行"},  // suspected error of AB12CD34
        {1, "客户文件第 5 行（共出现 2 次）"},      // missing: no database line
        {2, "客户文件第 6 行\n数据库文件第 4 行"},  // correct
    };
    for (const auto& c : cases) {
        click_row(c.row);
        EXPECT_EQ(note->text(), QString::fromUtf8(c.text)) << "row " << c.row;
    }

    // A new client list does not change what the rows of the open window say.
    import("import_client_button", "other.txt", "\n\n\nZZ\n");
    click_row(0);
    EXPECT_EQ(note->text(), "客户文件第 2 行\n数据库文件第 3 行");
    choose_filter(QStringLiteral("正确"));
    EXPECT_EQ(note->text(), "");
}

// A proposal that is not the only one as near: marked in its 建议说明 cell, listed under the
// preview.
TEST_F(ui_test, a_proposal_with_equally_near_alternatives_is_marked_and_listed) {
    check(
        "AB12CD34\nAB12CD35\n13800138000\n13800138001\n13800138002\n13800138003\n"
        "13800138004\n13800138005\n13800138006\nXY98ZW76\n",
        "AB12CD36\n13800138009\nXY98ZW77\nAB12CD34\n");
    const auto note_cell = [&](int row, int role) {
        return table()->model()->index(row, 4).data(role);
    };
    for (int row = 0; row < 4; ++row) {
        const bool tied = row < 2;
        EXPECT_EQ(note_cell(row, Qt::DecorationRole).isValid(), tied) << "row " << row;
        EXPECT_EQ(note_cell(row, Qt::ToolTipRole).isValid(), tied) << "row " << row;
        // The mark is no new colour, and the cell keeps its text.
        EXPECT_EQ(background(row), row == 3 ? "#d9f7d9" : "#fff4cc");
        EXPECT_EQ(cell(row, 4), row == 3 ? "完全一致" : "与数据库号码高度相似");
    }
    EXPECT_EQ(note_cell(0, Qt::ToolTipRole).toString(), "同样接近的数据库号码还有 1 个：AB12CD35");
    EXPECT_EQ(note_cell(1, Qt::ToolTipRole).toString(),
              "同样接近的数据库号码还有 6 个：13800138001、13800138002、13800138003、13800138004、"
              "13800138005…");

    auto* note = widget<QLabel>(ui.result_window, "row_source_label");
    click_row(1);
    EXPECT_EQ(note->text(),
              "客户文件第 2 行\n数据库文件第 3 行\n同样接近的数据库号码还有 6 个：13800138001、"
              "13800138002、13800138003、13800138004、13800138005…");
    click_row(2);
    EXPECT_EQ(note->text(), "客户文件第 3 行\n数据库文件第 10 行");

    // The operator applies the proposals as before; only the final accounts change.
    click_result("apply_button");
    EXPECT_EQ(cell(1, 5), "13800138000");
}

}  // namespace
}  // namespace quillmere::ui::testing
