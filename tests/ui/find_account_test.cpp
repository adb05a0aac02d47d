#include <QLineEdit>

#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::IsEmpty;

class find_test : public sample_check_test {
  protected:
    // Types `text` into the search field and presses Enter (Shift+Enter `backwards`); the
    // selected row afterwards, -1 for none.
    int find(const QString& text, bool backwards = false) {
        if (search()->text() != text) {
            search()->clear();
            for (QChar c : text) {
                QTest::sendKeyEvent(QTest::Click, search(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
        QTest::keyClick(search(), Qt::Key_Return, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        const QModelIndexList rows = table()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
};

TEST_F(find_test, enter_goes_from_match_to_match_and_wraps_both_ways) {
    EXPECT_EQ(search()->placeholderText(), "查找账号");
    EXPECT_EQ(search()->accessibleName(), "查找账号");
    // Cleaned as an account is: full-width digits and letters, spaces around.
    EXPECT_EQ(find(QStringLiteral(" ＡＢ１２ ")), 0);
    EXPECT_EQ(preview_box()->text(), "AB12CD34");
    EXPECT_EQ(find(QStringLiteral(" ＡＢ１２ ")), 1);
    EXPECT_EQ(find(QStringLiteral(" ＡＢ１２ ")), 0);
    EXPECT_EQ(find(QStringLiteral(" ＡＢ１２ "), true), 1);
    // From the clicked row on; the database account of a suspected row counts.
    click_row(2);
    EXPECT_EQ(find(QStringLiteral("ZW76")), 3);
    EXPECT_EQ(find(QStringLiteral("ZW76"), true), 3);

    // The final account counts too.
    dialogs.texts.push_back(QStringLiteral("NEW999"));
    double_click_row(2);
    EXPECT_EQ(find(QStringLiteral("W99")), 2);
    EXPECT_TRUE(search_status_label()->text().isEmpty());
}

TEST_F(find_test, nothing_found_in_the_view_says_so_beside_the_field) {
    choose_filter(QStringLiteral("数据库无此账户"));
    EXPECT_EQ(find(QStringLiteral("AB12")), -1);
    EXPECT_EQ(search_status_label()->text(), "未找到");
    EXPECT_EQ(search()->palette().color(QPalette::Base).name(), "#ffd6d6");
    EXPECT_THAT(dialogs.log, IsEmpty());

    QTest::keyClick(search(), Qt::Key_Backspace);
    EXPECT_TRUE(search_status_label()->text().isEmpty());
    EXPECT_NE(search()->palette().color(QPalette::Base).name(), "#ffd6d6");
    EXPECT_EQ(find(QStringLiteral("QQ")), 0);
}

TEST_F(ui_test, ctrl_f_focuses_the_search_and_a_match_far_down_is_scrolled_into_view) {
    std::string many;
    for (int i = 0; i < 500; ++i) many += "ACC" + std::to_string(100000 + i) + "\n";
    check(many, many);
    ui.result_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.result_window));
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(search()->hasFocus());

    QTest::keyClicks(search(), "100480");
    QTest::keyClick(search(), Qt::Key_Return);
    const QModelIndex match = table()->currentIndex();
    EXPECT_EQ(match.row(), 480);
    EXPECT_TRUE(table()->viewport()->rect().contains(table()->visualRect(match)));
}

}  // namespace
}  // namespace quillmere::ui::testing
