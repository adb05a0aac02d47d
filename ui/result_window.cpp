#include "ui/result_window.hpp"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>
#include <optional>

#include "core/check.hpp"
#include "core/reconcile/leading_zeros.hpp"
#include "core/reconcile/result_rules.hpp"
#include "ui/action_panel.hpp"
#include "ui/brand.hpp"
#include "ui/dialogs.hpp"
#include "ui/find_account.hpp"
#include "ui/guarded.hpp"
#include "ui/list_import.hpp"
#include "ui/look.hpp"
#include "ui/marked_account_delegate.hpp"
#include "ui/result_actions.hpp"
#include "ui/row_source_note.hpp"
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

QLabel* summary_band(QVBoxLayout& window, const ui_state& ui) {
    QString text = utf8_qstring(summary_text(ui.state));
    if (const std::size_t twins = ui.state.all_sources->zero_twin_ids.size(); twins > 0) {
        text += QStringLiteral("    ") + utf8_qstring(zero_twin_count_text(twins));
    }
    auto* summary = new QLabel(text);
    summary->setObjectName(QStringLiteral("summary_label"));
    summary->setFont(arial(12, true));
    summary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    band(window, 10, 8, 10, 8)->addWidget(summary);
    return summary;
}

struct filter_widgets {
    QComboBox* filter;
    search_field* search;
    QLabel* search_status;
};

// The filter, and to its right the account search with the "未找到" beside it.
filter_widgets filter_band(QVBoxLayout& window) {
    auto* label = new QLabel(QStringLiteral("筛选："));
    label->setFont(arial(10, true));
    auto* filter = new QComboBox;
    filter->setObjectName(QStringLiteral("filter_box"));
    // In the order of filter_choices, which the current index picks from.
    for (status_filter choice : filter_choices) filter->addItem(utf8_qstring(filter_text(choice)));
    filter->setMinimumContentsLength(14);
    filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* search = new search_field;
    search->setObjectName(QStringLiteral("search"));
    search->setFixedWidth(text_units(search->font(), 28, 1).width());
    auto* status = new QLabel;
    status->setObjectName(QStringLiteral("search_status_label"));
    set_text_colour(*status, QColor(QStringLiteral("#c00000")));

    QHBoxLayout* layout = band(window, 10, 5, 10, 5);
    layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(filter);
    layout->addSpacing(24);
    layout->addWidget(search);
    layout->addSpacing(8);
    layout->addWidget(status);
    layout->addStretch(1);
    return {filter, search, status};
}

void footer_band(QVBoxLayout& window) {
    QHBoxLayout* layout = band(window, 12, 0, 12, 12);
    layout->addStretch(1);
    layout->addWidget(new_credit_footer());
}

}  // namespace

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
        if (std::optional<check_outcome> made = ui.ahead.take(ui.state)) {
            set_check_rows(ui.state, std::move(made->rows), std::move(made->sources));
        } else {
            run_check(ui.state);
        }
        open_result_window(ui);
    });
}

void open_result_window(ui_state& ui) {
    delete ui.result_window.data();

    auto* window = new QWidget(ui.main_window, Qt::Window);
    window->setObjectName(QStringLiteral("result_window"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(result_window_title);
    window->resize(1540, 860);
    window->setMinimumSize(1400, 780);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* summary = summary_band(*layout, ui);
    const filter_widgets filtering = filter_band(*layout);
    QComboBox* filter = filtering.filter;

    auto* result_table = new result_table_view;
    result_table->setObjectName(QStringLiteral("result_table"));
    result_table->setModel(
        new result_table_model(ui.state.all_rows, ui.state.all_sources, result_table));
    auto* marked = new marked_account_delegate(result_table);
    result_table->setItemDelegateForColumn(0, marked);
    result_table->setItemDelegateForColumn(1, marked);
    const action_panel panel = build_action_panel(ui);
    QHBoxLayout* body = band(*layout, 10, 10, 10, 10);
    body->addWidget(result_table, 1);
    body->addSpacing(12);
    body->addWidget(panel.panel);
    layout->setStretch(layout->count() - 1, 1);

    footer_band(*layout);

    ui.result_window = window;
    ui.summary_label = summary;
    ui.filter_box = filter;
    ui.result_table = result_table;
    ui.preview_box = panel.preview;
    ui.row_source_label = panel.row_source;
    ui.search = filtering.search;
    ui.search_status_label = filtering.search_status;

    QObject::connect(filter, &QComboBox::activated,
                     [&ui] { run_result_action(ui, [&ui] { refresh_table(ui); }); });
    QObject::connect(result_table->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [&ui] { run_result_action(ui, [&ui] { on_selection_changed(ui); }); });
    QObject::connect(result_table, &result_table_view::left_double_clicked,
                     [&ui] { run_result_action(ui, [&ui] { edit_selected(ui); }); });
    QObject::connect(filtering.search, &search_field::search_requested, [&ui](bool backwards) {
        run_result_action(ui, [&ui, backwards] { find_account(ui, backwards); });
    });
    QObject::connect(filtering.search, &QLineEdit::textEdited, filtering.search_status,
                     &QLabel::clear);
    QObject::connect(new QShortcut(QKeySequence::Find, window), &QShortcut::activated,
                     [search = filtering.search] {
                         search->setFocus(Qt::ShortcutFocusReason);
                         search->selectAll();
                     });

    refresh_table(ui);
    window->show();
}

status_filter chosen_filter(const ui_state& ui) {
    const int chosen = ui.filter_box->currentIndex();
    return chosen > 0 ? filter_choices[static_cast<std::size_t>(chosen)] : status_filter{};
}

void refresh_table(ui_state& ui) {
    auto* table = static_cast<result_table_model*>(ui.result_table->model());
    table->show_rows(get_filtered_rows(table->rows(), chosen_filter(ui)));
    // A rebuild drops the selection without reporting it; the preview follows.
    on_selection_changed(ui);
}

void on_selection_changed(ui_state& ui) {
    const auto* table = static_cast<const result_table_model*>(ui.result_table->model());
    const std::optional<std::size_t> id = ui.result_table->first_selected_id();
    const result_row* row = id ? find_row_by_id(table->rows(), *id) : nullptr;
    ui.preview_box->setText(row ? utf8_qstring(row->db_account) : QString());
    ui.row_source_label->setText(row ? row_source_note(*row, table->sources()) : QString());
}

}  // namespace quillmere::ui
