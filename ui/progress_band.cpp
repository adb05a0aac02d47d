/*
 * Follows work on another thread from the window's own thread by asking it at intervals, so
 * nothing here needs a lock. Work that outlasts the first wait is kept with its follow-up while a
 * timer polls it; its end and a cancel both go through end(), which clears that state before
 * anyone is told.
 */
#include "ui/progress_band.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

#include "ui/look.hpp"
#include "ui/wait_cursor.hpp"

namespace quillmere::ui {
namespace {

// Often enough for a bar to move smoothly and for ended work to be taken up at once to the eye.
constexpr std::chrono::milliseconds poll_interval{100};

}  // namespace

progress_band::progress_band(const QString& role, QWidget* parent)
    : QWidget(parent),
      stage_(new QLabel),
      bar_(new QProgressBar),
      cancel_(new QPushButton(QStringLiteral("取消"))) {
    setObjectName(role + QStringLiteral("_progress"));
    stage_->setObjectName(role + QStringLiteral("_progress_stage"));
    bar_->setObjectName(role + QStringLiteral("_progress_bar"));
    cancel_->setObjectName(role + QStringLiteral("_cancel_button"));
    stage_->setFont(arial(10));
    // The range is per mille but the text is in percent: 450 shows as 45%.
    bar_->setRange(0, 1000);
    bar_->setFormat(QStringLiteral("%p%"));
    bar_->setFixedWidth(text_units(bar_->font(), 24, 1).width());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    // The layout makes the band the parent of the three parts, so it deletes them.
    layout->addWidget(stage_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_);
    hide();
    polling_.setInterval(poll_interval);
    connect(&polling_, &QTimer::timeout, this, [this] { poll(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
}

progress_band::~progress_band() {
    // Without work the functions are empty, and calling one would throw.
    if (busy_) work_.call_off();
}

void progress_band::watch(watched_work work, std::function<void()> done) {
    bool ended = false;
    {
        const wait_cursor waiting;
        ended = work.wait(delay);
    }
    // Work this quick never makes the band busy, so no busy_changed is sent for it.
    if (ended) {
        done();
        return;
    }
    work_ = std::move(work);
    done_ = std::move(done);
    busy_ = true;
    show_progress();
    show();
    polling_.start();
    emit busy_changed(true);
}

void progress_band::show_progress() {
    const auto [stage, per_mille] = work_.progress();
    stage_->setText(stage);
    if (per_mille) {
        bar_->setRange(0, 1000);
        bar_->setValue(*per_mille);
    } else {
        bar_->setRange(0, 0);  // moving to and fro: under way, how far not known
    }
}

void progress_band::poll() {
    // A wait of zero only asks whether the work has ended.
    if (!work_.wait(std::chrono::milliseconds(0))) {
        show_progress();
        return;
    }
    // What is done shows boxes and may replace a window: not under a dialog of the window.
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        // The timer runs on, so the next poll tries again.
        return;
    }
    // Taken out first because end() empties done_; run last so that it finds the band idle and may
    // start new work on it.
    std::function<void()> done = std::move(done_);
    end();
    done();
}

void progress_band::cancel() {
    if (!busy_) return;
    work_.call_off();
    end();
}

void progress_band::end() {
    polling_.stop();
    hide();
    work_ = {};
    done_ = {};
    busy_ = false;
    emit busy_changed(false);
}

}  // namespace quillmere::ui
