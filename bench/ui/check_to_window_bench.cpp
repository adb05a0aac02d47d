// Times what the operator waits for after pressing 开始核对: from the click on the real button
// until the result window is shown and its table painted, and the longest the windows stood
// still in the round, the imports included. Each round imports the two lists through the
// import buttons' own path, the file dialogs answered by a script as the UI tests do, and
// presses; PAUSE_MS pass after each import, as the operator closes the import's box and moves
// on. Each round after the first replaces the window of the one before.
//   build/bench/bench/ui/check_to_window_bench [DIR] [ROUNDS] [PAUSE_MS] [EXTENSION]
// DIR holds db.EXTENSION and client.EXTENSION (default bench/data/reconcile/phone11_1m, txt);
// 5 rounds, no pause by default. Runs offscreen unless QT_QPA_PLATFORM says otherwise (xcb for a
// real X server).
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/median.hpp"
#include "bench/ui/shown_main_window.hpp"
#include "ui/main_window.hpp"
#include "ui/offscreen_screen.hpp"
#include "ui/progress_band.hpp"
#include "ui/result_window.hpp"
#include "ui/scripted_dialogs.hpp"

namespace {

using namespace quillmere;
using clock_type = std::chrono::steady_clock;

double ms_between(clock_type::time_point from, clock_type::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string load_average() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Marks the moments of one press from the events the windows receive, without reaching into
// the handler: the result window joins the main window as its child once the check is done, it
// is shown once it is built, and its table's viewport is painted last.
class press_watch final : public QObject {
  public:
    explicit press_watch(QWidget& main_window) : main_window_(main_window) {}

    void arm() {
        window_ = nullptr;
        painting_ = false;
        checked_.reset();
        shown_.reset();
        painted_.reset();
    }

    bool painted() const { return painted_.has_value(); }
    clock_type::time_point checked() const { return checked_.value_or(clock_type::time_point{}); }
    clock_type::time_point shown() const { return shown_.value_or(clock_type::time_point{}); }

    // Called after each round of events: a viewport paint seen in it is now done.
    void note_painting_done() {
        if (painting_ && !painted_) painted_ = clock_type::now();
        painting_ = false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &main_window_ && event->type() == QEvent::ChildAdded && !checked_) {
            checked_ = clock_type::now();
        } else if (event->type() == QEvent::Show && watched->objectName() == "result_window") {
            window_ = static_cast<QWidget*>(watched);
            if (!shown_) shown_ = clock_type::now();
        } else if (event->type() == QEvent::Paint && window_ != nullptr && !painted_ &&
                   watched->parent() != nullptr &&
                   watched->parent()->objectName() == "result_table" &&
                   static_cast<QWidget*>(watched)->window() == window_) {
            // The viewport is painted once it lets this event through; the time is taken when
            // the painting returns, in the loop that waits for it.
            painting_ = true;
        }
        return false;
    }

  private:
    QWidget& main_window_;
    QWidget* window_ = nullptr;
    bool painting_ = false;
    std::optional<clock_type::time_point> checked_, shown_, painted_;
};

// The longest the windows went without taking up their events: a timer due every 5 ms, and the
// largest gap between two of its ticks since it was armed.
class stall_watch final : public QObject {
  public:
    stall_watch() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }

    void arm() {
        last_ = clock_type::now();
        longest_ = 0;
    }
    double longest() {
        tick();
        return longest_;
    }

  private:
    void tick() {
        const auto now = clock_type::now();
        longest_ = std::max(longest_, ms_between(last_, now));
        last_ = now;
    }

    QTimer timer_;
    clock_type::time_point last_ = clock_type::now();
    double longest_ = 0;
};

struct press_times {
    double check = 0;  // click until the result window is made: the check, or waiting for it
    double build = 0;  // the window and its model, until shown
    double paint = 0;  // until the window is exposed and its table painted
    double total = 0;
    double cpu = 0;
    double stall = 0;  // the longest the windows stood still, imports and press together
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen, the window as on a desktop's screen, which holds it at its own size.
    const ui::offscreen_screen screen(1920, 1080);
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral("bench/data/reconcile/phone11_1m");
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int pause_ms = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
    const QString extension = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("txt");
    std::printf("platform %s, load average %s, pause after each import %d ms\n",
                qPrintable(QGuiApplication::platformName()), load_average().c_str(), pause_ms);

    bench::shown_main_window shown;
    if (!shown.show()) return 1;
    app_state& state = shown.state;
    ui::scripted_dialogs& dialogs = shown.dialogs;
    ui::ui_state& ui = shown.ui;
    const std::unique_ptr<QWidget>& main_window = shown.window;
    auto* start_button = main_window->findChild<QPushButton*>(QStringLiteral("start_button"));
    press_watch watch(*main_window);
    app.installEventFilter(&watch);

    std::vector<press_times> times;
    stall_watch stalls;
    std::printf("%10s %10s %10s %10s %10s %10s %10s   (ms)\n", "imports", "check", "window",
                "paint", "total", "cpu", "stall");
    for (int round = 0; round < rounds; ++round) {
        stalls.arm();
        const auto load_start = clock_type::now();
        dialogs.files = {dir + QStringLiteral("/db.") + extension,
                         dir + QStringLiteral("/client.") + extension};
        dialogs.log.clear();
        // An import that lasts over a second goes on after the button's handler has returned.
        // Waited for as the program's own event loop waits, asleep until the next event: a loop
        // that polls would take a processor from the work it waits for.
        const auto read_through = [](ui::progress_band& band) {
            while (band.busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        ui::choose_database_file(ui);
        read_through(*ui.database_band);
        const double database_ms = ms_between(load_start, clock_type::now());
        QTest::qWait(pause_ms);
        const auto client_start = clock_type::now();
        ui::choose_client_file(ui);
        read_through(*ui.client_band);
        const double import_ms = database_ms + ms_between(client_start, clock_type::now());
        for (const auto& box : dialogs.log) {
            if (box.what == ui::scripted_dialogs::kind::error) {
                std::fprintf(stderr, "import failed: %s\n", qPrintable(box.text));
                return 1;
            }
        }
        QTest::qWait(pause_ms);

        watch.arm();
        const std::clock_t cpu_start = std::clock();
        const auto start = clock_type::now();
        QTest::mouseClick(start_button, Qt::LeftButton);
        while (!watch.painted() || !ui.result_window || !ui.result_window->isVisible() ||
               !ui.result_window->windowHandle()->isExposed()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            watch.note_painting_done();
            if (ms_between(start, clock_type::now()) > 60'000) {
                std::fprintf(stderr, "the result window was not painted within a minute\n");
                return 1;
            }
        }
        const auto end = clock_type::now();
        press_times t;
        t.check = ms_between(start, watch.checked());
        t.build = ms_between(watch.checked(), watch.shown());
        t.paint = ms_between(watch.shown(), end);
        t.total = ms_between(start, end);
        t.cpu = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        t.stall = stalls.longest();
        times.push_back(t);
        std::printf(
            "%10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f   round %d, %zu × %zu accounts\n",
            import_ms, t.check, t.build, t.paint, t.total, t.cpu, t.stall, round + 1,
            state.database_accounts.size(), state.client_accounts.size());
    }
    auto median_of = [&times](double press_times::*part) {
        std::vector<double> values;
        for (const press_times& t : times) values.push_back(t.*part);
        return bench::median(values);
    };
    std::printf("%10s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f   median of %d; load average %s\n",
                "", median_of(&press_times::check), median_of(&press_times::build),
                median_of(&press_times::paint), median_of(&press_times::total),
                median_of(&press_times::cpu), median_of(&press_times::stall), rounds,
                load_average().c_str());
    return 0;
}
