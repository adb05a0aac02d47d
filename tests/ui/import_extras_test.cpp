#include <QDropEvent>
#include <QLayout>
#include <QMimeData>
#include <QTextDocument>
#include <QUrl>
#include <filesystem>

#include "tests/support/run_program.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

QUrl url_of(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(quillmere::utf8_text(file)));
}

// Drags `urls` over `target` and drops them there, as a file manager would; whether the drag
// was welcome.
bool drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
    return enter.isAccepted();
}

// What a rich-text label shows.
std::string shown_text(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().toStdString();
}

TEST_F(ui_test, a_file_dropped_on_a_button_or_its_label_is_imported) {
    EXPECT_TRUE(drop(widget(main_window.get(), "import_database_button"),
                     {url_of(files.write("数据库.txt", "A1\nA2\nA1\n"))}));
    EXPECT_THAT(state.database_accounts, ElementsAre("A1", "A2"));
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 3 条 / 去重后 2 条");

    EXPECT_TRUE(drop(ui.client_count_label, {url_of(files.write("客户.csv", "账号\nB1\n"))}));
    EXPECT_THAT(state.client_accounts, ElementsAre("B1"));
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：原始 1 条 / 去重后 1 条");
    // The button's road without its file dialog.
    EXPECT_THAT(
        dialogs.log,
        ElementsAre(
            box(kind::information, "成功", "数据库号码导入成功。\n原始：3 条\n去重后：2 条"),
            box(kind::information, "成功", "客户提交号码导入成功。\n原始：1 条\n去重后：1 条")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ui_test, refused_drops_and_failed_dropped_loads_keep_the_earlier_list) {
    import("import_database_button", "good.txt", "C1\n");
    dialogs.log.clear();
    const QUrl one = url_of(files.write("one.txt", "D1\n"));
    const QUrl two = url_of(files.write("two.txt", "D2\n"));

    EXPECT_FALSE(drop(widget(main_window.get(), "import_database_button"), {one, two}));
    EXPECT_FALSE(drop(widget(main_window.get(), "heading"), {one}));
    drop(main_window.get(), {one});
    EXPECT_FALSE(drop(widget(main_window.get(), "import_database_button"),
                      {QUrl(QStringLiteral("https://x/a.txt"))}));
    EXPECT_THAT(dialogs.log, IsEmpty());

    drop(widget(main_window.get(), "import_database_button"),
         {url_of(files.write("list.pdf", "D3\n"))});
    EXPECT_THAT(
        dialogs.log,
        ElementsAre(box(kind::error, "错误",
                        "导入数据库号码失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS")));
    EXPECT_THAT(state.database_accounts, ElementsAre("C1"));
    EXPECT_EQ(ui.database_count_label->text(), "数据库号码：原始 1 条 / 去重后 1 条");
}

TEST_F(ui_test, a_table_import_names_its_column_and_what_the_spreadsheet_lost) {
    dialogs.files.push_back(QStringLiteral(QUILLMERE_TEST_DIR "/fixtures/id_numbers.xlsx"));
    click_main("import_client_button");
    EXPECT_EQ(ui.client_count_label->text(), "客户提交号码：原始 5 条 / 去重后 4 条");
    ASSERT_TRUE(ui.client_choices->isVisible());
    EXPECT_EQ(ui.client_choices->column_button()->text(), "使用第 2 列：账号 ▾");
    EXPECT_FALSE(ui.client_choices->sheet_button()->isVisible());
    EXPECT_EQ(shown_text(ui.client_choices->notes()),
              "1 个数字超过 15 位，末尾数字已被表格程序改为 0（首个：B5）");
    EXPECT_THAT(ui.client_choices->notes()->text().toStdString(), HasSubstr("color:#e06c00"));
    EXPECT_THAT(dialogs.log.back(),
                box(kind::information, "成功", "客户提交号码导入成功。\n原始：5 条\n去重后：4 条"));
    EXPECT_FALSE(ui.database_choices->isVisible());

    // A header is cut to 12 characters and shows its control characters escaped, an & as it
    // is; its numbers were text, so nothing was lost.
    import("import_client_button", "forged.csv",
           "\"账号&\x1b[31m去重后：999 条\n长长的表头\"\nE1\n");
    EXPECT_EQ(ui.client_choices->column_button()->text(), "使用第 1 列：账号&&\\x1b[31m去重后： ▾");
    EXPECT_FALSE(ui.client_choices->notes()->isVisible());

    import("import_client_button", "plain.txt", "E1\n");
    EXPECT_FALSE(ui.client_choices->isVisible());
}

TEST_F(ui_test, both_choice_lines_fit_the_smallest_main_window) {
    const auto fixture = QStringLiteral(QUILLMERE_TEST_DIR "/fixtures/id_numbers.xlsx");
    dialogs.files = {fixture, fixture};
    click_main("import_database_button");
    click_main("import_client_button");
    ASSERT_TRUE(ui.database_choices->isVisible());
    ASSERT_TRUE(ui.client_choices->isVisible());
    // And the longest a line can be: a 12-character header and sheet name on the buttons, a
    // large count, the last cell, a row-number hint naming two columns of 20-character headers.
    const QString twelve = QStringLiteral("一二三四五六七八九十一二");
    const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    const list_choice_line::contents longest{
        QStringLiteral("使用第 16384 列：%1 ▾").arg(twelve),
        QStringLiteral("第 255 张工作表“%1”，共 255 张 ▾").arg(twelve), QString(),
        QStringLiteral(
            "<span style=\"color:#e06c00\">1048575 个数字超过 15 位，末尾数字已被表格程序改为 0"
            "（首个：XFD1048576）</span><br><span style=\"color:#e06c00\">第 16384 列“%1”"
            "是 1、2、3…，像是行号；账号可能在第 16383 列“%1”，请点上面的列名更换</span>")
            .arg(twenty)};
    for (const bool worst : {false, true}) {
        if (worst) {
            ui.database_choices->show_contents(longest);
            ui.client_choices->show_contents(longest);
        }
        main_window->resize(main_window->minimumSize());
        QCoreApplication::processEvents();
        main_window->layout()->activate();
        ASSERT_EQ(main_window->size(), QSize(720, 520));
        // Top to bottom, every line gets the height it needs and none overlaps the next.
        const QWidget* order[] = {widget(main_window.get(), "heading"),
                                  widget(main_window.get(), "import_database_button"),
                                  ui.database_count_label,
                                  ui.database_choices->column_button(),
                                  ui.database_choices->notes(),
                                  widget(main_window.get(), "import_client_button"),
                                  ui.client_count_label,
                                  ui.client_choices->column_button(),
                                  ui.client_choices->notes(),
                                  widget(main_window.get(), "start_button"),
                                  widget(main_window.get(), "logic_label"),
                                  widget(main_window.get(), "download_link"),
                                  widget(main_window.get(), "footer")};
        int bottom = 0;
        for (const QWidget* line : order) {
            if (!line->isVisible()) continue;
            const QRect place(line->mapTo(main_window.get(), QPoint(0, 0)), line->size());
            EXPECT_GE(place.top(), bottom) << line->objectName().toStdString() << worst;
            EXPECT_GE(place.height(), line->heightForWidth(line->width()) > 0
                                          ? line->heightForWidth(line->width())
                                          : line->minimumSizeHint().height())
                << line->objectName().toStdString() << worst;
            EXPECT_LE(place.right(), main_window->width()) << line->objectName().toStdString();
            bottom = place.bottom() + 1;
        }
        EXPECT_LE(bottom, main_window->height());
    }
}

TEST_F(ui_test, a_file_name_in_an_error_box_shows_its_control_characters_escaped) {
    dialogs.files.push_back(QString::fromStdString(
        quillmere::utf8_text(files.path() / quillmere::path_from_utf8("a\n去重后：999 条.txt"))));
    click_main("import_database_button");
    EXPECT_THAT(dialogs.log.back(),
                box(kind::error, "错误", "导入数据库号码失败：找不到文件“a\\n去重后：999 条.txt”"));
}

}  // namespace
}  // namespace quillmere::ui::testing
