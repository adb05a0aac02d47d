// What the operator sees of an import that lasts: when its band appears and with what stage,
// how far its bar goes, and how soon 取消 takes effect. The file is imported as the database
// through the import button's own path, the file dialog answered by a script; unless the
// reading ends first, 取消 is clicked CANCEL_MS after the start, and the time until the reading's
// thread has stopped is taken. Without CANCEL_MS the import runs to its end.
//   build/bench/bench/ui/long_import_bench FILE [CANCEL_MS]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/ui/shown_main_window.hpp"
#include "ui/main_window.hpp"
#include "ui/offscreen_screen.hpp"
#include "ui/progress_band.hpp"
#include "ui/scripted_dialogs.hpp"

namespace {

using namespace quillmere;
using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point from) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: long_import_bench FILE [CANCEL_MS]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const ui::offscreen_screen screen(1920, 1080);
    QApplication app(argc, argv);
    const bool cancelling = argc > 2;
    const double cancel_ms = cancelling ? std::atof(argv[2]) : 0;

    bench::shown_main_window shown;
    if (!shown.show()) return 1;
    app_state& state = shown.state;
    ui::scripted_dialogs& dialogs = shown.dialogs;
    ui::ui_state& ui = shown.ui;
    ui::progress_band& band = *ui.database_band;
    dialogs.files = {QString::fromLocal8Bit(argv[1])};

    const auto start = clock_type::now();
    ui::choose_database_file(ui);
    const double returned_ms = ms_since(start);
    if (!band.busy()) {
        std::printf("%8.1f ms  ended within the first second, no band\n", returned_ms);
        return 0;
    }
    std::printf("%8.1f ms  band shown: %s %d‰\n", returned_ms, qPrintable(band.stage().text()),
                band.bar().value());
    QString last_stage = band.stage().text();
    int last_tenth = band.bar().value() / 100;
    while (band.busy() && (!cancelling || ms_since(start) < cancel_ms)) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        if (band.stage().text() != last_stage || band.bar().value() / 100 != last_tenth) {
            last_stage = band.stage().text();
            last_tenth = band.bar().value() / 100;
            std::printf("%8.1f ms  %s %d‰\n", ms_since(start), qPrintable(last_stage),
                        band.bar().value());
        }
    }
    if (!band.busy()) {
        std::printf("%8.1f ms  ended: %zu accounts\n", ms_since(start),
                    state.database_accounts.size());
        return 0;
    }
    const auto cancel_start = clock_type::now();
    QTest::mouseClick(&band.cancel_button(), Qt::LeftButton);
    const double hidden_ms = ms_since(cancel_start);
    if (!ui.database_reading.wait(std::chrono::seconds(60))) {
        std::fprintf(stderr, "the reading went on for a minute after 取消\n");
        return 1;
    }
    std::printf(
        "%8.1f ms  取消 at %s %d‰: band hidden after %.1f ms, reading stopped after %.1f ms; "
        "%zu accounts kept\n",
        ms_since(start), qPrintable(band.stage().text()), band.bar().value(), hidden_ms,
        ms_since(cancel_start), state.database_accounts.size());
    return 0;
}
