#include "ui/result_window.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QUndoStack>
#include <QVBoxLayout>
#include <utility>

#include "core/check.hpp"
#include "core/reconcile/leading_zeros.hpp"
#include "ui/action_panel.hpp"
#include "ui/brand.hpp"
#include "ui/dialogs.hpp"
#include "ui/final_account_step.hpp"
#include "ui/find_account.hpp"
#include "ui/guarded.hpp"
#include "ui/list_import.hpp"
#include "ui/look.hpp"
#include "ui/marked_account_delegate.hpp"
#include "ui/result_actions.hpp"
#include "ui/result_table.hpp"
#include "ui/row_source_note.hpp"
#include "ui/screen_fit.hpp"
#include "ui/search_field.hpp"
#include "ui/utf8_qstring.hpp"
#include "ui/wait_cursor.hpp"

namespace quillmere::ui {
namespace {

QHBoxLayout* band(QVBoxLayout& window, int left, int top, int right, int bottom) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    window.addLayout(layout);
    return layout;
}

void summary_band(QVBoxLayout& window, const QString& text) {
    auto* summary = new QLabel(text);
    summary->setObjectName(QStringLiteral("summary_label"));
    summary->setFont(arial(12, true));
    summary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A narrow screen's window is narrower than the counts of a large check.
    summary->setWordWrap(true);
    band(window, 10, 8, 10, 8)->addWidget(summary);
}

QComboBox* new_filter_box() {
    auto* filter = new QComboBox;
    filter->setObjectName(QStringLiteral("filter_box"));
    // In the order of filter_choices, which the current index picks from.
    for (status_filter choice : filter_choices) filter->addItem(utf8_qstring(filter_text(choice)));
    filter->setMinimumContentsLength(14);
    filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return filter;
}

// The filter, and to its right the account search with the "未找到" beside it.
void filter_band(QVBoxLayout& window, QComboBox* filter, search_field* search,
                 QLabel* search_status) {
    auto* label = new QLabel(QStringLiteral("筛选："));
    label->setFont(arial(10, true));
    search->setObjectName(QStringLiteral("search"));
    search->setFixedWidth(text_units(search->font(), 28, 1).width());
    search_status->setObjectName(QStringLiteral("search_status_label"));
    set_text_colour(*search_status, QColor(QStringLiteral("#c00000")));

    QHBoxLayout* layout = band(window, 10, 5, 10, 5);
    layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(filter);
    layout->addSpacing(24);
    layout->addWidget(search);
    layout->addSpacing(8);
    layout->addWidget(search_status);
    layout->addStretch(1);
}

void footer_band(QVBoxLayout& window) {
    QHBoxLayout* layout = band(window, 12, 0, 12, 12);
    layout->addStretch(1);
    layout->addWidget(new_credit_footer());
}

// Ctrl+Y as the operator is used to from Windows, and whatever else the platform calls redo.
QList<QKeySequence> redo_keys() {
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!keys.contains(key)) keys.push_back(key);
    }
    return keys;
}

}  // namespace

result_window::result_window(std::shared_ptr<std::vector<result_row>> rows,
                             std::shared_ptr<const check_sources> sources, const QString& summary,
                             dialogs& ask, QWidget* main_window)
    : QWidget(main_window, Qt::Window),
      ask_(ask),
      model_(new result_table_model(std::move(rows), std::move(sources), this)),
      steps_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("result_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(result_window_title);
    build_bands(summary);
    connect_events();
    refresh_table();
    fit_to_screen(*this, {QSize(1540, 860), QSize(1400, 780)});
}

void result_window::build_bands(const QString& summary) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    summary_band(*layout, summary);
    filter_box_ = new_filter_box();
    search_ = new search_field;
    search_status_ = new QLabel;
    filter_band(*layout, filter_box_, search_, search_status_);

    // Made after the filter band, which so comes first in the order of the keyboard's focus.
    table_ = new result_table_view(this);
    table_->setObjectName(QStringLiteral("result_table"));
    table_->setModel(model_);
    auto* marked = new marked_account_delegate(table_);
    table_->setItemDelegateForColumn(0, marked);
    table_->setItemDelegateForColumn(1, marked);

    const action_panel panel = build_action_panel(*this);
    preview_ = panel.preview;
    row_source_ = panel.row_source;
    QHBoxLayout* body = band(*layout, 10, 10, 10, 10);
    body->addWidget(table_, 1);
    body->addSpacing(12);
    body->addWidget(panel.panel);
    layout->setStretch(layout->count() - 1, 1);

    footer_band(*layout);
}

void result_window::connect_events() {
    connect(filter_box_, &QComboBox::activated, this,
            [this] { run_action([this] { refresh_table(); }); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { run_action([this] { show_selected_row(); }); });
    connect(table_, &result_table_view::left_double_clicked, this,
            [this] { run_action([this] { edit_selected(*this); }); });
    connect(search_, &search_field::search_requested, this, [this](bool backwards) {
        run_action([this, backwards] { find_account(*this, backwards); });
    });
    connect(search_, &QLineEdit::textEdited, search_status_, &QLabel::clear);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    // In the search field its own undo of the typing comes first, as in any entry.
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            [this] { run_action([this] { steps_->undo(); }); });
    auto* redo = new QShortcut(this);
    redo->setKeys(redo_keys());
    connect(redo, &QShortcut::activated, this, [this] { run_action([this] { steps_->redo(); }); });
}

void result_window::change_final_accounts(const QString& action,
                                          std::vector<final_account_change> changes) {
    if (changes.empty()) return;
    auto step = std::make_unique<final_account_step>(action, std::move(changes), *model_, *table_);
    model_->make(step->changes());
    steps_->push(step.release());
}

void result_window::run_action(const std::function<void()>& action) {
    run_guarded(ask_, this, QStringLiteral("操作失败："), action);
}

void result_window::refresh_table() {
    const auto chosen = static_cast<std::size_t>(filter_box_->currentIndex());
    model_->show(chosen < filter_choices.size() ? filter_choices[chosen] : status_filter{});
    // A rebuild drops the selection without reporting it; the preview follows.
    show_selected_row();
}

void result_window::show_selected_row() {
    const std::optional<int> row = table_->first_selected_row();
    const result_row* selected = row ? &model_->rows()[model_->position_at(*row)] : nullptr;
    preview_->setText(selected ? utf8_qstring(selected->db_account) : QString());
    row_source_->setText(selected ? row_source_note(*selected, model_->sources()) : QString());
}

void start_check(ui_state& ui) {
    if (ui.state.database_accounts.empty()) {
        ui.ask.show_warning(
            ui.main_window, QStringLiteral("提示"),
            QStringLiteral("请先导入数据库号码文件") + imported_but_empty(ui, database_side));
        return;
    }
    if (ui.state.client_accounts.empty()) {
        ui.ask.show_warning(
            ui.main_window, QStringLiteral("提示"),
            QStringLiteral("请先导入客户提交号码文件") + imported_but_empty(ui, client_side));
        return;
    }
    run_guarded(ui, ui.main_window, QStringLiteral("核对失败："), [&ui] {
        const wait_cursor waiting;
        // A check that fails changes nothing: the earlier window and every correction in it
        // stay as they were.
        check_outcome made = ui.ahead.take_check(ui.state);
        set_check_rows(ui.state, std::move(made.rows), std::move(made.sources));
        open_result_window(ui);
    });
}

void open_result_window(ui_state& ui) {
    delete ui.result_window.data();
    QString summary = utf8_qstring(summary_text(ui.state));
    if (const std::size_t twins = ui.state.all_sources->zero_twin_ids.size(); twins > 0) {
        summary += QStringLiteral("    ") + utf8_qstring(zero_twin_count_text(twins));
    }
    auto* window =
        new result_window(ui.state.all_rows, ui.state.all_sources, summary, ui.ask, ui.main_window);
    ui.result_window = window;
    window->show();
}

}  // namespace quillmere::ui
