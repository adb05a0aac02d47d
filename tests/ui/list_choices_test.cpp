/*
 * Checks the line under each count that tells how a list was read and offers to read it otherwise:
 * another column, another sheet or another encoding. A test imports or pastes a list, clicks one
 * of the line's buttons with the menu answer queued beforehand, and compares the accounts, labels
 * and boxes that follow. Several tests make a reading fail on purpose, to see that the earlier
 * list stays while the line offers a way on. The last one follows accounts that lost their leading
 * zeros into the result window.
 */
#include <QClipboard>
#include <QMimeData>
#include <QTextDocument>

#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string shown_text(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().toStdString();
}

// The name goes through QLatin1String, so it has to be plain ASCII.
QString workbook(const char* name) {
    return QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/core/accounts/xlsx/fixtures/") +
           QLatin1String(name);
}

// The first column counts 1, 2, 3 and the last holds long numbers, which is what brings up the
// row-number hint.
constexpr std::string_view row_numbered =
    "序号,姓名,手机号\n1,张三,13800000001\n2,李四,13800000002\n3,王五,13800000003\n";

class choices_test : public ui_test {
  protected:
    list_choice_line& line() const { return *ui.database_choices; }

    // Clicks `button`, picks item `pick` of the menu it opens and returns the menu shown.
    shown pick(QPushButton* button, int pick) {
        // With the log emptied, its first entry is the menu; what the new reading reports comes
        // after it and stays in the log for the test.
        dialogs.log.clear();
        // Queued before the click, because the menu is answered while the click is still being
        // handled. Items count from 0, so 2 is the third column.
        dialogs.items.push_back(pick);
        QTest::mouseClick(button, Qt::LeftButton);
        return dialogs.log.empty() ? shown{} : dialogs.log.front();
    }

    // Only fills the clipboard; the test still has to press the paste button or Ctrl+V.
    static void paste(const QString& text) { QApplication::clipboard()->setText(text); }
};

TEST_F(choices_test, a_row_number_column_is_named_and_another_column_read_again) {
    import("import_database_button", "序号.csv", row_numbered);
    EXPECT_THAT(state.database_accounts, ElementsAre("1", "2", "3"));
    EXPECT_EQ(line().column_button()->text(), "使用第 1 列：序号 ▾");
    EXPECT_EQ(shown_text(line().notes()),
              "第 1 列“序号”是 1、2、3…，像是行号；账号可能在第 3 列“手机号”，请点上面的列名更换");

    const shown menu = pick(line().column_button(), 2);
    EXPECT_EQ(menu.what, kind::menu);
    // One line per column, with its first three values as a sample.
    EXPECT_EQ(menu.text,
              "第 1 列：序号（1、2、3、…）\n第 2 列：姓名（张三、李四、王五、…）\n"
              "第 3 列：手机号（13800000001、13800000002、13800000003、…）");
    EXPECT_EQ(menu.extra, "0");
    EXPECT_THAT(state.database_accounts, ElementsAre("13800000001", "13800000002", "13800000003"));
    // The set used for lookups has to follow the new column too, not just the list.
    EXPECT_TRUE(in_database_set(state, "13800000002"));
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 3 条 / 去重后 3 条");
    EXPECT_THAT(dialogs.log.back(),
                box(kind::information, "成功", "数据库号码导入成功。\n原始：3 条\n去重后：3 条"));
    EXPECT_EQ(line().column_button()->text(), "使用第 3 列：手机号 ▾");
    EXPECT_FALSE(line().notes()->isVisible());

    // A closed menu changes nothing; the next import starts from the default again.
    dialogs.items.push_back(std::nullopt);
    // The menu is answered with nullopt, which stands for closing it without a choice.
    QTest::mouseClick(line().column_button(), Qt::LeftButton);
    EXPECT_EQ(line().column_button()->text(), "使用第 3 列：手机号 ▾");
    import("import_database_button", "序号.csv", row_numbered);
    EXPECT_EQ(line().column_button()->text(), "使用第 1 列：序号 ▾");
}

TEST_F(choices_test, another_sheet_is_offered_and_read_by_the_same_rules) {
    dialogs.files.push_back(workbook("cover_sheet.xlsx"));
    click_main("import_database_button");
    // A first sheet with text but no accounts is a successful import of nothing, unlike the empty
    // sheet in the next test, which is an error.
    EXPECT_EQ(state.database_raw_count, 0u);
    EXPECT_EQ(line().sheet_button()->text(), "第 1 张工作表“说明”，共 2 张 ▾");
    EXPECT_EQ(shown_text(line().notes()),
              "第 1 张工作表“说明”没有账号，第 2 张工作表“名单”有数据，请点上面的工作表名更换");

    EXPECT_EQ(pick(line().sheet_button(), 1).text, "第 1 张：说明\n第 2 张：名单");
    EXPECT_EQ(line().sheet_button()->text(), "第 2 张工作表“名单”，共 2 张 ▾");
    // A new sheet starts from the default column, here the row numbers again.
    EXPECT_EQ(line().column_button()->text(), "使用第 1 列：序号 ▾");
    // The column of that sheet, the sheet kept.
    pick(line().column_button(), 2);
    EXPECT_THAT(state.database_accounts, ElementsAre("13800000001", "13800000002", "13800000003"));
    EXPECT_EQ(line().sheet_button()->text(), "第 2 张工作表“名单”，共 2 张 ▾");
}

TEST_F(choices_test, a_workbook_whose_first_sheet_is_empty_fails_and_offers_the_others) {
    import("import_database_button", "earlier.txt", "E1\n");
    dialogs.log.clear();
    dialogs.files.push_back(workbook("empty_first.xlsx"));
    click_main("import_database_button");
    EXPECT_THAT(dialogs.log.back(), box(kind::error, "错误", "导入数据库号码失败：表格没有列"));
    EXPECT_THAT(state.database_accounts, ElementsAre("E1"));
    // Nothing was read from this workbook, so the button names the file instead of a sheet in use.
    EXPECT_EQ(line().sheet_button()->text(), "选择“empty_first.xlsx”的工作表 ▾");
    EXPECT_EQ(shown_text(line().notes()),
              "“empty_first.xlsx”没有导入：第 1 张工作表“空白”是空的，第 2 张工作表“名单”有数据");

    const shown menu = pick(line().sheet_button(), 1);
    EXPECT_EQ(menu.extra, "1");  // the sheet with data is ticked
    EXPECT_THAT(state.database_accounts, ElementsAre("1", "2", "3"));
    EXPECT_EQ(line().sheet_button()->text(), "第 2 张工作表“名单”，共 2 张 ▾");

    // The offer is for that file only: another that fails takes it away, the list stays.
    dialogs.files.push_back(workbook("empty_first.xlsx"));
    click_main("import_database_button");
    import("import_database_button", "list.pdf", "E2\n");
    // The line goes back to describing the list in use, which came from the second sheet.
    EXPECT_EQ(line().sheet_button()->text(), "第 2 张工作表“名单”，共 2 张 ▾");
    EXPECT_THAT(state.database_accounts, ElementsAre("1", "2", "3"));
}

TEST_F(choices_test, a_pasted_table_and_pasted_lines_give_their_counts_and_lines) {
    paste(QStringLiteral("序号\t手机号\r\n1\t13800000001\r\n2\t13800000002\r\n3\t13800000001\r\n"));
    click_main("paste_database_button");
    EXPECT_THAT(state.database_accounts, ElementsAre("1", "2", "3"));
    // The skipped header is named in the box after a paste; the file import above, with a header
    // too, reports the counts alone.
    EXPECT_THAT(dialogs.log.back(), box(kind::information, "成功",
                                        "数据库号码导入成功。\n原始：3 条\n去重后：3 条\n"
                                        "剪贴板第 1 行是表头，没有当作账号：序号、手机号"));
    // Looks for a part, since the notes may hold the row-number hint as well.
    EXPECT_THAT(shown_text(line().notes()),
                HasSubstr("剪贴板第 1 行是表头，没有当作账号：序号、手机号"));
    // Another column of what was pasted, though the clipboard has changed since.
    paste(QStringLiteral("其他"));
    // Read from the text kept at the paste. The number 13800000001 is there twice, so three rows
    // give two accounts.
    pick(line().column_button(), 1);
    EXPECT_THAT(state.database_accounts, ElementsAre("13800000001", "13800000002"));

    // Lines, pasted with Ctrl+V on the import button; their line numbers are the pasted lines'.
    paste(QStringLiteral("A1\n\nA2\nA1\n"));
    auto* button = widget<QPushButton>(main_window.get(), "import_client_button");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_V, Qt::ControlModifier);
    EXPECT_THAT(state.client_accounts, ElementsAre("A1", "A2"));
    // The blank line counts as one of the four, while the final line break does not add a fifth.
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：原始 4 条 / 去重后 2 条");
    EXPECT_EQ(shown_text(ui.client_choices->notes()), "来自剪贴板");
    EXPECT_FALSE(ui.client_choices->column_button()->isVisible());

    import("import_database_button", "database.txt", "A2\n");
    click_main("start_button");
    ASSERT_TRUE(ui.result_window);
    click_row(1);
    EXPECT_EQ(widget<QLabel>(ui.result_window, "row_source_label")->text(),
              "客户名单（剪贴板）第 3 行\n数据库文件第 1 行");
}

TEST_F(choices_test, a_clipboard_without_a_list_is_refused_and_the_list_kept) {
    import("import_database_button", "earlier.txt", "E1\n");
    for (const auto& [text, message] :
         {std::pair{QString(),
                    "导入数据库号码失败：剪贴板里没有文字（请先在表格或文本里复制号码）"},
          std::pair{
              QStringLiteral("A1\n\x01\x02PNG"),
              "导入数据库号码失败：剪贴板里的内容第 2 行有控制字符（0x01），不像是复制的号码或"
              "表格，没有导入"}}) {
        if (text.isEmpty()) {
            // Data without any text, as after copying a picture; the clipboard takes ownership of
            // the object.
            QApplication::clipboard()->setMimeData(new QMimeData);
        } else {
            paste(text);
        }
        dialogs.log.clear();
        click_main("paste_database_button");
        EXPECT_THAT(dialogs.log, ElementsAre(box(kind::error, "错误", message)));
        EXPECT_THAT(state.database_accounts, ElementsAre("E1"));
        EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 1 条 / 去重后 1 条");
    }
}

TEST_F(choices_test, a_gbk_file_fails_as_before_and_is_then_offered_as_gb18030) {
    // 账号 / 13800138000 in GBK.
    import("import_client_button", "客户.csv", "\xD5\xCB\xBA\xC5\r\n13800138000\r\n");
    // The plain import still fails; the other encoding is tried only once its button is clicked.
    ASSERT_EQ(dialogs.log.back().what, kind::error);
    EXPECT_THAT(dialogs.log.back().text.toStdString(),
                HasSubstr("它看起来是 GBK/GB18030 编码的文件，请另存为 UTF-8 编码后再导入。"));
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：未导入");
    ASSERT_TRUE(ui.client_choices->gb18030_button()->isVisible());
    EXPECT_EQ(ui.client_choices->gb18030_button()->text(), "按 GB18030 编码读取“客户.csv”");

    QTest::mouseClick(ui.client_choices->gb18030_button(), Qt::LeftButton);
    EXPECT_THAT(state.client_accounts, ElementsAre("13800138000"));
    EXPECT_EQ(ui.client_choices->column_button()->text(), "使用第 1 列：账号 ▾");
    EXPECT_EQ(shown_text(ui.client_choices->notes()), "按 GB18030 编码读取");
    EXPECT_FALSE(ui.client_choices->gb18030_button()->isVisible());

    // Bytes that GB18030 does not read either: the offer goes, the list stays.
    import("import_client_button", "坏.csv", "账号\r\nA1\x81 B\r\n");
    QTest::mouseClick(ui.client_choices->gb18030_button(), Qt::LeftButton);
    EXPECT_THAT(
        dialogs.log.back(),
        box(kind::error, "错误",
            "导入客户提交号码失败：文件“坏.csv”按 GB18030 编码也无法读取：第 2 行第 3 个字节"
            "无法解码，它可能是用其他编码保存的"));
    EXPECT_FALSE(ui.client_choices->gb18030_button()->isVisible());
    EXPECT_THAT(state.client_accounts, ElementsAre("13800138000"));
    // The note belongs to the list that was kept, so it returns when the failed file's offer goes.
    EXPECT_EQ(shown_text(ui.client_choices->notes()), "按 GB18030 编码读取");
}

TEST_F(choices_test, a_zero_dropped_account_is_named_in_its_row_and_counted) {
    check("0005968828\n13800138000\n", "5968828\n13800138000\n");
    // The first client number matches no account exactly and so stays counted as missing; the
    // second count tells how many of the missing differ by leading zeros alone.
    EXPECT_THAT(summary_label()->text().toStdString(),
                HasSubstr("数据库无此账户：1    数据库无此账户中只差开头的 0 的：1 条"));
    ASSERT_EQ(cell(0, 2), "数据库无此账户");
    click_row(0);
    EXPECT_EQ(widget<QLabel>(ui.result_window, "row_source_label")->text(),
              "客户文件第 1 行\n数据库有 0005968828（表格可能去掉了开头的 0）");
}

}  // namespace
}  // namespace quillmere::ui::testing
