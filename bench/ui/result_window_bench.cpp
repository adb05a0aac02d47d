// Times the result window's handlers over a million rows and measures the memory the window
// takes beyond the engine's rows. The rows are made directly, in a realistic mix of statuses,
// so that the figures do not wait for the matcher.
//   build/bench/bench/ui/result_window_bench [ROWS]
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>
#include <QUndoStack>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <string>

#include "core/app_state.hpp"
#include "core/output/clipboard_texts.hpp"
#include "core/reconcile/texts.hpp"
#include "ui/find_account.hpp"
#include "ui/main_window.hpp"
#include "ui/offscreen_screen.hpp"
#include "ui/result_actions.hpp"
#include "ui/result_table.hpp"
#include "ui/result_window.hpp"
#include "ui/scripted_dialogs.hpp"
#include "ui/search_field.hpp"
#include "ui/utf8_qstring.hpp"

namespace {

using namespace quillmere;
using clock_type = std::chrono::steady_clock;

// Resident memory of this process now and at its peak since the last reset, in MiB.
struct memory {
    double rss = 0;
    double peak = 0;
};

memory measure_memory() {
    std::ifstream status("/proc/self/status");
    memory m;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::stod(line.substr(6)) / 1024;
    }
    return m;
}

// Starts a new peak from the present resident size (Linux 4.0 and later).
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double engine_rss = 0;  // what the lists and rows take, the baseline of every figure

void report_memory(const char* when) {
    const memory m = measure_memory();
    std::printf("%-36s rss %7.1f MiB (%+7.1f over the engine)\n", when, m.rss, m.rss - engine_rss);
}

// One run of `action` and the repaint it causes: wall time, CPU time of the process, and the
// peak memory over the engine's while it ran.
template <class Action>
void time_it(const std::string& what, Action action) {
    reset_peak();
    const auto start = clock_type::now();
    const std::clock_t cpu_start = std::clock();
    action();
    QApplication::processEvents();
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const double wall_ms =
        std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    std::printf("%8.1f ms wall %8.1f ms cpu   peak %+7.1f MiB   %s\n", wall_ms, cpu_ms,
                measure_memory().peak - engine_rss, what.c_str());
}

std::string digits(std::mt19937_64& random, int count) {
    std::string text(static_cast<std::size_t>(count), '0');
    for (char& c : text) c = static_cast<char>('0' + random() % 10);
    return text;
}

// 19-digit accounts: 70 % found, 20 % suspected (one or two digits off), 10 % missing.
void fill_state(app_state& state, std::size_t rows) {
    std::mt19937_64 random(7);
    state.all_rows->reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        std::string account = "62" + digits(random, 17);
        state.database_accounts.push_back(account);
        result_row row;
        row.id = i;
        const auto kind = random() % 10;
        if (kind < 7) {
            row.db_account = account;
            row.client_account = account;
            row.status = row_status::correct;
            row.final_account = account;
        } else if (kind < 9) {
            row.db_account = account;
            account[5] = account[5] == '9' ? '0' : static_cast<char>(account[5] + 1);
            row.client_account = account;
            row.status = row_status::suspect;
            row.error_type = kind == 7 ? texts::error_one_wrong : texts::error_two_wrong;
            row.final_account = row.db_account;
        } else {
            row.client_account = "99" + digits(random, 17);
            row.status = row_status::missing;
            row.error_type = texts::error_no_match;
        }
        state.client_accounts.push_back(row.client_account);
        state.all_rows->push_back(std::move(row));
    }
    state.database_set.rebuild(state.database_accounts);
    state.database_raw_count = state.database_accounts.size();
    state.client_raw_count = state.client_accounts.size();
}

// As the operator chooses it in the filter box.
void choose_filter(ui::ui_state& ui, status_filter filter) {
    auto* box = ui.result_window->findChild<QComboBox*>(QStringLiteral("filter_box"));
    const int chosen = box->findText(ui::utf8_qstring(filter_text(filter)));
    box->setCurrentIndex(chosen);
    emit box->activated(chosen);
}

// Pages through the table from the middle of the view as the operator would with Page Down,
// painting each page before the next.
constexpr int scrolled_pages = 100;

void scroll_pages(ui::ui_state& ui) {
    ui::result_table_view& table = ui.result_window->table();
    QScrollBar* bar = table.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    for (int page = 0; page < scrolled_pages; ++page) {
        bar->setValue(bar->value() + bar->pageStep());
        table.viewport()->repaint();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen, the window as on a desktop's screen, which holds it at its own size.
    const ui::offscreen_screen screen(1920, 1080);
    QApplication app(argc, argv);
    const std::size_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;

    app_state state;
    fill_state(state, rows);
    engine_rss = measure_memory().rss;
    std::printf("%zu rows; the engine's lists and rows take %.1f MiB\n", state.all_rows->size(),
                engine_rss);

    ui::scripted_dialogs dialogs;
    ui::ui_state ui(state, dialogs);
    const auto main_window = ui::build_main_window(ui);
    main_window->show();
    QApplication::processEvents();
    report_memory("main window shown");

    time_it("open_result_window", [&] { ui::open_result_window(ui); });
    time_it("open_result_window again, replacing it", [&] { ui::open_result_window(ui); });
    report_memory("result window open");

    for (status_filter filter :
         {filter_choices[1], filter_choices[2], filter_choices[3], filter_choices[0]}) {
        time_it("filter " + std::string(filter_text(filter)), [&] { choose_filter(ui, filter); });
    }
    const std::string scroll = "scroll " + std::to_string(scrolled_pages) + " pages, ";
    time_it(scroll + "全部", [&] { scroll_pages(ui); });
    choose_filter(ui, {row_status::suspect});
    time_it(scroll + "疑似错误", [&] { scroll_pages(ui); });
    choose_filter(ui, {});
    // Digits no row holds: the search scans the whole view and wraps back to where it began.
    ui::result_window& window = *ui.result_window;
    window.search().setText(QStringLiteral("314159265358"));
    time_it("find_account, no row matches", [&] { ui::find_account(window, false); });
    window.search().setText(QString::fromStdString(state.all_rows->back().client_account));
    time_it("find_account, the last row matches", [&] { ui::find_account(window, false); });
    window.table().selectRow(0);
    dialogs.texts.push_back(QStringLiteral("6200000000000000000"));
    time_it("edit_selected", [&] { ui::edit_selected(window); });
    time_it("restore_selected", [&] { ui::restore_selected(window); });
    time_it("undo", [&] { window.steps().undo(); });
    time_it("redo", [&] { window.steps().redo(); });
    time_it("apply_suggestions", [&] { ui::apply_suggestions(window); });

    time_it("core all_final_text", [&] { (void)all_final_text(*state.all_rows); });
    time_it("core problem_records_text", [&] { (void)problem_records_text(*state.all_rows); });
    time_it("core current_view_text 全部", [&] { (void)current_view_text(*state.all_rows, {}); });
    time_it("copy_all_final", [&] { ui::copy_all_final(window); });
    time_it("copy_problem_records", [&] { ui::copy_problem_records(window); });
    time_it("copy_current_view 全部", [&] { ui::copy_current_view(window); });
    std::printf("the clipboard holds %lld characters\n",
                static_cast<long long>(QApplication::clipboard()->text().size()));
    report_memory("after the three copies");
    return 0;
}
