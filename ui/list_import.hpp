#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

#include "core/accounts/account_list.hpp"
#include "ui/ui_state.hpp"

namespace quillmere::ui {

// What differs between the two imports.
struct list_side {
    QString name;  // "数据库号码" or "客户提交号码": every text of the import is built on it
    QString role;  // "database" or "client": the object names of its widgets begin with it
    QPointer<QLabel> ui_state::*label;
    QPointer<list_choice_line> ui_state::*choices;
    list_source ui_state::*source;
    void (*store)(app_state&, account_list);
};

extern const list_side database_side;
extern const list_side client_side;

// Each reads that side's list, stores it and reports the counts in the 成功 box and the labels,
// with the line under them that names what was read and offers the other choices. A read that
// fails shows its message and keeps the earlier list; when another choice may read the failed
// file (GB18030, another sheet), the line then offers it.

// The file as it is: the first worksheet, the column chosen by its values, UTF-8.
void import_file(ui_state& ui, const list_side& side, const QString& file);
// What the clipboard holds as text: a copied range of cells (with tabs) or lines.
void paste_list(ui_state& ui, const list_side& side);
// The menu of the columns of the list last read on that side, and that list again with the
// column picked.
void choose_column(ui_state& ui, const list_side& side);
// The menu of the sheets of the workbook last read (or last failed) on that side, and that
// workbook again with the sheet picked.
void choose_sheet(ui_state& ui, const list_side& side);
// The file that failed as not UTF-8, read as GB18030.
void read_as_gb18030(ui_state& ui, const list_side& side);

// The line added to 开始核对's warning when the side's list was imported but holds no account;
// empty when it was never imported.
QString imported_but_empty(const ui_state& ui, const list_side& side);

}  // namespace quillmere::ui
