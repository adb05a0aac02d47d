// What the operator waits for in the desktop program on Windows, without the dialogs: each of
// the two imports as its button does it (load, store, counts), and the press of 开始核对 right
// after the second, until the result window is made. Run under Wine by bench/windows-import,
// beside quillmere-cli.exe's load of the same files.
//   import_bench DIR [ROUNDS]
// DIR holds db.txt and client.txt; 3 rounds by default. Each line gives the round's times in
// milliseconds; the last line, the medians.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/median.hpp"
#include "ui/main_window.hpp"
#include "ui/result_window.hpp"
#include "ui/scripted_dialogs.hpp"

namespace {

using namespace quillmere;
using clock_type = std::chrono::steady_clock;

template <typename F>
double ms_of(F&& step) {
    const auto start = clock_type::now();
    step();
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [ROUNDS]\n", argv[0]);
        return 2;
    }
    // Offscreen: the times are the program's own, not those of a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    app_state state;
    ui::scripted_dialogs dialogs;
    ui::ui_state ui(state, dialogs);
    const auto main_window = ui::build_main_window(ui);

    std::vector<double> database_ms, client_ms, press_ms;
    std::printf("%12s %12s %12s   (ms)\n", "database", "client", "press");
    for (int round = 0; round < rounds; ++round) {
        dialogs.files = {dir + QStringLiteral("/db.txt"), dir + QStringLiteral("/client.txt")};
        dialogs.log.clear();
        database_ms.push_back(ms_of([&] { ui::choose_database_file(ui); }));
        client_ms.push_back(ms_of([&] { ui::choose_client_file(ui); }));
        press_ms.push_back(ms_of([&] { ui::start_check(ui); }));
        for (const auto& box : dialogs.log) {
            if (box.what == ui::scripted_dialogs::kind::error) {
                std::fprintf(stderr, "import failed: %s\n", qPrintable(box.text));
                return 1;
            }
        }
        std::printf("%12.1f %12.1f %12.1f   round %d, %zu and %zu accounts\n", database_ms.back(),
                    client_ms.back(), press_ms.back(), round + 1, state.database_accounts.size(),
                    state.client_accounts.size());
        std::fflush(stdout);
    }
    std::printf("%12.1f %12.1f %12.1f   median of %d\n", bench::median(database_ms),
                bench::median(client_ms), bench::median(press_ms), rounds);
    return 0;
}
