#include <QLabel>

#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

// Where the selected row's accounts came from, under the preview box.
TEST_F(ui_test, selecting_a_row_shows_where_its_accounts_stand_in_their_files) {
    // database: AB12CD34 on line 3 (two blank lines before it), XY98ZW76 on line 4
    import("btn_correct", "database.txt", "\n\nAB12CD34\nXY98ZW76\n");
    // client: one record over lines 2 and 3, a blank line 4, QQQQ1111 on line 5 and again on 7
    import("btn_client", "client.csv",
           "账号,备注\nAB12CD36,\"两行\n备注\"\n\nQQQQ1111,\nXY98ZW76,\nQQQQ1111,\n");
    click_main("btn_check");
    ASSERT_TRUE(ui.result_win);
    auto* note = widget<QLabel>(ui.result_win, "lbl_row_source");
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
    import("btn_client", "other.txt", "\n\n\nZZ\n");
    click_row(0);
    EXPECT_EQ(note->text(), "客户文件第 2 行\n数据库文件第 3 行");
    choose_filter(QStringLiteral("正确"));
    EXPECT_EQ(note->text(), "");
}

}  // namespace
}  // namespace quillmere::ui::testing
