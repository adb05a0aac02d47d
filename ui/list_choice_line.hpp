#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace quillmere::ui {

// The small line under a count label: buttons that name the column and sheet a list was read
// from and open the choice of others, a button that reads a failed file as GB18030, and the
// notes of the reading under them (rich text). What has nothing to show is hidden, and so is
// the whole line when nothing has.
class list_choice_line final : public QWidget {
    Q_OBJECT

  public:
    struct contents {
        QString column;   // "使用第 2 列：手机号 ▾"
        QString sheet;    // "第 1 张工作表“说明”，共 3 张 ▾"
        QString gb18030;  // "按 GB18030 编码读取“客户.csv”"
        QString notes;    // rich text
    };

    // `side` begins the object names of its parts: "database" gives database_column_button,
    // database_sheet_button, database_gb18030_button and database_column_label.
    explicit list_choice_line(const QString& side, QWidget* parent = nullptr);

    void show_contents(const contents& shown);

    QPushButton* column_button() const { return column_; }
    QPushButton* sheet_button() const { return sheet_; }
    QPushButton* gb18030_button() const { return gb18030_; }
    QLabel* notes() const { return notes_; }

    // Where the menu of `button` opens: under the whole line, so that its notes stay in sight.
    QPoint menu_position(const QPushButton& button) const {
        return mapToGlobal(QPoint(button.x(), height()));
    }

  private:
    QPushButton* column_;
    QPushButton* sheet_;
    QPushButton* gb18030_;
    QLabel* notes_;
};

}  // namespace quillmere::ui
