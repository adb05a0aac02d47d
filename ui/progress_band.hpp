#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillmere::ui {

// What a band asks of the work it shows: work under way on another thread.
struct watched_work {
    // Waits at most `timeout` for the work to end; true once it has.
    std::function<bool(std::chrono::milliseconds timeout)> wait;
    // Its stage as the operator reads it ("读取文件") and how far it is, in per mille; nothing
    // while that cannot be told.
    std::function<std::pair<QString, std::optional<int>>()> progress;
    // Calls it off: it stops soon and gives nothing.
    std::function<void()> call_off;
};

// A line of the main window that shows long work while the windows go on: its stage, a bar of
// how far it is, and 取消. It stays hidden for work that ends within a second, which the windows
// wait for behind the wait cursor, as they always did.
class progress_band final : public QWidget {
    Q_OBJECT

  public:
    // How long work may take before it is shown.
    static constexpr std::chrono::milliseconds delay{1000};

    // `role` begins the object names of its parts: "database" gives database_progress (the
    // band), database_progress_stage, database_progress_bar and database_cancel_button.
    explicit progress_band(const QString& role, QWidget* parent = nullptr);
    // Calls off the work it shows.
    ~progress_band() override;

    // Waits a second for `work`, and when it has ended runs `done` at once. Otherwise shows it
    // and returns; `done` then runs once the work has ended and no dialog or menu is open (the
    // box of another import, say), or never, when 取消 has called the work off first.
    void watch(watched_work work, std::function<void()> done);

    // Whether it shows work, from its showing until `done` or 取消.
    bool busy() const { return busy_; }

    QLabel& stage() const { return *stage_; }
    QProgressBar& bar() const { return *bar_; }
    QPushButton& cancel_button() const { return *cancel_; }

  signals:
    // It began or stopped showing work: the controls that would start work in conflict with it
    // follow.
    void busy_changed(bool busy);

  private:
    void show_progress();
    void poll();
    void cancel();
    void end();

    QLabel* stage_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer polling_;
    watched_work work_;
    std::function<void()> done_;
    bool busy_ = false;
};

}  // namespace quillmere::ui
