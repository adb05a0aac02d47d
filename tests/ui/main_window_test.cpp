#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

QString text_colour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText).name();
}

TEST_F(ui_test, main_window_reads_as_specified) {
    EXPECT_EQ(main_window->windowTitle(), "Quillmere V7.1 界面修正版");
    EXPECT_EQ(widget<QLabel>(main_window.get(), "heading")->text(), "Quillmere V7.1 正式版");
    EXPECT_EQ(widget<QPushButton>(main_window.get(), "import_database_button")->text(),
              "导入数据库号码");
    EXPECT_EQ(widget<QPushButton>(main_window.get(), "import_client_button")->text(),
              "导入客户提交号码");
    EXPECT_EQ(widget<QPushButton>(main_window.get(), "start_button")->text(), "开始核对");
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：未导入");
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：未导入");

    const auto* logic = widget<QLabel>(main_window.get(), "logic_label");
    EXPECT_EQ(logic->text(),
              "逻辑说明：数据库号码与客户提交号码都会先自动去重，再进行核对。\n"
              "结果表第一列固定显示数据库号码；若数据库无此账户，则该列留空。");
    EXPECT_EQ(text_colour(logic), "#444444");

    const auto* link = widget<QLabel>(main_window.get(), "download_link");
    EXPECT_EQ(link->text(), "工具主页下载地址：https://quillmere.example.com/");
    EXPECT_EQ(text_colour(link), "#0000ff");
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    const auto* footer = widget<QLabel>(main_window.get(), "footer");
    EXPECT_FALSE(footer->text().isEmpty());
    EXPECT_EQ(text_colour(footer), "#1a9b3f");
    EXPECT_EQ(widget<QLabel>(main_window.get(), "heading")->font().families().front(), "Arial");
}

TEST_F(ui_test, import_stores_the_list_and_reports_both_counts) {
    import("import_database_button", "数据库.txt", "A1001\nA1002\nA1001\n Ａ１００３ \nA1002\n");
    EXPECT_EQ(state.database_raw_count, 5u);
    EXPECT_THAT(state.database_accounts, ElementsAre("A1001", "A1002", "A1003"));
    EXPECT_TRUE(in_database_set(state, "A1003"));
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 5 条 / 去重后 3 条");
    ASSERT_EQ(dialogs.log.size(), 2u);
    EXPECT_THAT(dialogs.log[0], box(kind::file, "选择数据库号码文件", ""));
    EXPECT_EQ(
        dialogs.log[0].extra,
        "支持文件 (*.txt *.csv *.xlsx *.xls);;Text (*.txt);;CSV (*.csv);;Excel (*.xlsx *.xls)");
    EXPECT_THAT(dialogs.log[1],
                box(kind::information, "成功", "数据库号码导入成功。\n原始：5 条\n去重后：3 条"));
    EXPECT_EQ(dialogs.log[1].parent, main_window.get());

    dialogs.log.clear();
    import("import_client_button", "客户.csv", "账号\nB7\nB8\n");
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：原始 2 条 / 去重后 2 条");
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::file, "选择客户提交号码文件", ""),
                                         box(kind::information, "成功",
                                             "客户提交号码导入成功。\n原始：2 条\n去重后：2 条")));
    // The client import leaves the database side alone.
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 5 条 / 去重后 3 条");
    EXPECT_EQ(state.database_accounts.size(), 3u);
    EXPECT_TRUE(in_database_set(state, "A1001"));
}

TEST_F(ui_test, cancelling_the_file_dialog_changes_nothing) {
    dialogs.files.push_back(QString());
    click_main("import_database_button");
    EXPECT_THAT(dialogs.log, ElementsAre(box(kind::file, "选择数据库号码文件", "")));
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：未导入");
    EXPECT_EQ(state.database_raw_count, 0u);
}

TEST_F(ui_test, a_failed_import_keeps_the_earlier_list_and_label) {
    struct side {
        const char* button;
        QPointer<QLabel> ui_state::*label;
        const char* expected_error;
    };
    for (const side& s :
         {side{"import_database_button", &ui_state::database_count_label,
               "导入数据库号码失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS"},
          side{"import_client_button", &ui_state::client_count_label,
               "导入客户提交号码失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS"}}) {
        SCOPED_TRACE(s.button);
        import(s.button, "good.txt", "C1\nC2\n");
        const QString label = (ui.*s.label)->text();
        dialogs.log.clear();
        import(s.button, "list.pdf", "C3\n");
        ASSERT_EQ(dialogs.log.size(), 2u);
        EXPECT_EQ(dialogs.log[0].what, kind::file);
        EXPECT_THAT(dialogs.log[1], box(kind::error, "错误", s.expected_error));
        EXPECT_EQ((ui.*s.label)->text(), label);
    }
    EXPECT_THAT(state.database_accounts, ElementsAre("C1", "C2"));
    EXPECT_THAT(state.client_accounts, ElementsAre("C1", "C2"));
    EXPECT_TRUE(in_database_set(state, "C2"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone
}

TEST_F(ui_test, an_empty_file_imports_as_zero_and_says_so_and_start_asks_for_it) {
    import("import_database_button", "empty.txt", "");
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 0 条 / 去重后 0 条");
    EXPECT_THAT(dialogs.log.back(),
                box(kind::information, "成功",
                    "数据库号码导入成功。\n原始：0 条\n去重后：0 条\n注意：没有读到任何账号。"));
    import("import_client_button", "client.txt", "D1\n");
    dialogs.log.clear();
    click_main("start_button");
    EXPECT_THAT(
        dialogs.log,
        ElementsAre(box(kind::warning, "提示",
                        "请先导入数据库号码文件\n数据库号码已经导入，但其中没有任何账号；请换一"
                        "个文件，或换一列、换一张工作表。")));
    EXPECT_FALSE(ui.result_window);

    // A client list of blank lines only: the same for the other side.
    import("import_database_button", "database.txt", "D1\n");
    import("import_client_button", "blank.txt", "\n \n");
    dialogs.log.clear();
    click_main("start_button");
    EXPECT_THAT(
        dialogs.log,
        ElementsAre(box(kind::warning, "提示",
                        "请先导入客户提交号码文件\n客户提交号码已经导入，但其中没有任何账号；请"
                        "换一个文件，或换一列、换一张工作表。")));
}

class url_catcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(ui_test, the_homepage_link_opens_the_address) {
    url_catcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QTest::mouseClick(widget(main_window.get(), "download_link"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_THAT(browser.opened,
                ElementsAre(QUrl(QStringLiteral("https://quillmere.example.com/"))));
    EXPECT_THAT(dialogs.log, IsEmpty());
}

TEST(translations, standard_buttons_read_chinese) {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "确定");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), "打开");
}

}  // namespace
}  // namespace quillmere::ui::testing

#include "main_window_test.moc"
