#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "ui/main_window.hpp"
#include "ui/result_table.hpp"
#include "ui/result_window.hpp"
#include "ui/scripted_dialogs.hpp"
#include "ui/search_field.hpp"

namespace quillmere::ui::testing {

using shown = scripted_dialogs::shown;
using kind = scripted_dialogs::kind;

// A main window over a fresh state, with every dialog answered by `dialogs`.
class ui_test : public ::testing::Test {
  protected:
    ui_test() : ui(state, dialogs), main_window(build_main_window(ui)) { main_window->show(); }

    template <class T = QWidget>
    T* widget(QWidget* parent, const char* name) const {
        T* found = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void click(QWidget* parent, const char* button) {
        QTest::mouseClick(widget<QPushButton>(parent, button), Qt::LeftButton);
    }
    void click_main(const char* button) { click(main_window.get(), button); }
    void click_result(const char* button) { click(ui.result_window, button); }

    // Imports a file of that name and content through the import button `button`.
    void import(const char* button, std::string_view file_name, std::string_view content) {
        dialogs.files.push_back(
            QString::fromStdString(quillmere::utf8_text(files.write(file_name, content))));
        click_main(button);
    }

    // Imports both lists as text files, checks, and forgets the boxes shown on the way.
    void check(std::string_view database, std::string_view client) {
        import("import_database_button", "database.txt", database);
        import("import_client_button", "client.txt", client);
        click_main("start_button");
        ASSERT_TRUE(ui.result_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.result_window));
        dialogs.log.clear();
    }

    // The parts of the result window.
    result_table_view* table() const { return &ui.result_window->table(); }
    QComboBox* filter_box() const { return widget<QComboBox>(ui.result_window, "filter_box"); }
    QLineEdit* preview_box() const { return widget<QLineEdit>(ui.result_window, "preview_box"); }
    QLabel* row_source_label() const {
        return widget<QLabel>(ui.result_window, "row_source_label");
    }
    QLabel* summary_label() const { return widget<QLabel>(ui.result_window, "summary_label"); }
    QLineEdit* search() const { return &ui.result_window->search(); }
    QLabel* search_status_label() const { return &ui.result_window->search_status(); }

    int table_rows() const { return table()->model()->rowCount(); }

    // The six cells of a table row, as shown.
    QStringList cells(int row) const {
        QStringList texts;
        for (int column = 0; column < table()->model()->columnCount(); ++column) {
            texts << table()->model()->index(row, column).data().toString();
        }
        return texts;
    }
    QString cell(int row, int column) const {
        return table()->model()->index(row, column).data().toString();
    }
    QString background(int row) const {
        return table()
            ->model()
            ->index(row, 0)
            .data(Qt::BackgroundRole)
            .value<QBrush>()
            .color()
            .name();
    }

    void click_row(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint centre = table()->visualRect(table()->model()->index(row, 0)).center();
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, centre);
    }
    void double_click_row(int row) {
        const QPoint centre = table()->visualRect(table()->model()->index(row, 0)).center();
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // Chooses a filter value with the keyboard, as the operator would.
    void choose_filter(const QString& mode) {
        QComboBox* filter = filter_box();
        const int target = filter->findText(mode);
        ASSERT_GE(target, 0) << mode.toStdString();
        QTest::keyClick(filter, Qt::Key_Home);
        for (int i = 0; i < target; ++i) QTest::keyClick(filter, Qt::Key_Down);
        ASSERT_EQ(filter->currentText(), mode);
    }

    static QString clipboard() { return QApplication::clipboard()->text(); }

    app_state state;
    scripted_dialogs dialogs;
    ui_state ui;
    std::unique_ptr<QWidget> main_window;
    quillmere::testing::temp_dir files;
};

// Lists whose check gives one row of each status and a second suspected error: correct,
// suspected (of AB12CD34), missing, suspected (of XY98ZW76).
inline constexpr std::string_view sample_database = "AB12CD34\nXY98ZW76\n";
inline constexpr std::string_view sample_client = "AB12CD34\nAB12CD36\nQQQQ1111\nXY98ZW77\n";

// A result window over the sample lists.
class sample_check_test : public ui_test {
  protected:
    void SetUp() override { check(sample_database, sample_client); }
};

// A box or dialog of `what` kind with that title and text.
MATCHER_P3(box, what, title, text, "") {
    return arg.what == what && arg.title == QString::fromUtf8(title) &&
           arg.text == QString::fromUtf8(text);
}

}  // namespace quillmere::ui::testing

namespace quillmere::ui {

inline void PrintTo(const scripted_dialogs::shown& box, std::ostream* out) {
    *out << "{kind " << static_cast<int>(box.what) << ", \"" << box.title.toStdString() << "\", \""
         << box.text.toStdString() << "\", \"" << box.extra.toStdString() << "\"}";
}

}  // namespace quillmere::ui

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
