/*
 * Merges progress reported from several threads into one run of stage lines on stderr. The small
 * reporter objects forward each report here, where it updates the shared state under one mutex and
 * may then print. Stages only move forward: the lists' slowest member decides when reading and
 * cleaning end, and a report from the check ends whatever is left of them. The helpers that show,
 * end and write take no lock, so their callers must hold it.
 */
#include "cli/progress_display.hpp"

#include <algorithm>
#include <cstdio>

namespace quillmere::cli {
namespace {

constexpr std::array<std::string_view, 3> stage_names{"读取文件", "清洗去重", "核对"};

}  // namespace

progress_display::progress_display(bool terminal, std::size_t lists)
    : terminal_(terminal), states_(lists), check_(*this) {
    lists_.reserve(lists);
    for (std::size_t i = 0; i < lists; ++i) lists_.emplace_back(*this, i);
    // Registered last, when all members are built, and unregistered first in the destructor.
    show_progress_lines(this);
}

progress_display::~progress_display() {
    show_progress_lines(nullptr);
    stop();
}

void progress_display::list_progress::advanced(read_stage stage, std::uint64_t done,
                                               std::uint64_t total) {
    display_.list_advanced(index_, stage, done, total);
}

void progress_display::check_progress::advanced(double fraction) {
    display_.check_advanced(fraction);
}

void progress_display::list_advanced(std::size_t index, read_stage stage, std::uint64_t done,
                                     std::uint64_t total) {
    const std::lock_guard lock(mutex_);
    list_state& list = states_[index];
    const std::size_t told = stage == read_stage::reading ? reading : cleaning;
    // A reader that reads a file again to say why it fails goes back to reading: the failure
    // is what counts then.
    if (stopped_ || told < list.stage) return;
    list.stage = told;
    list.done[told] = done;
    list.total[told] = total;
    told_[told] = true;
    show_lists();
}

void progress_display::list_done(std::size_t index) {
    const std::lock_guard lock(mutex_);
    // Past every stage, so a list that failed early no longer holds the others back.
    states_[index].stage = stages;
    if (!stopped_) show_lists();
}

void progress_display::check_advanced(double fraction) {
    const std::lock_guard lock(mutex_);
    if (stopped_) return;
    while (current_ < checking) end_stage();
    told_[checking] = true;
    // 100 % is the check done, whatever the last step reported.
    show(std::min(99, static_cast<int>(fraction * 100)));
}

void progress_display::check_done() {
    const std::lock_guard lock(mutex_);
    if (stopped_) return;
    while (current_ < checking) end_stage();
    // Set even if the check never reported, so its 100 % still appears. Nothing of the check may
    // be told afterwards: current_ is then `stages`, which has no name.
    told_[checking] = true;
    end_stage();
}

void progress_display::stop() {
    const std::lock_guard lock(mutex_);
    if (stopped_) return;
    // A percent on a terminal has no line break yet.
    if (terminal_ && shown_ >= 0) write("\n");
    stopped_ = true;
}

void progress_display::show_lists() {
    std::size_t slowest = stages;
    for (const list_state& list : states_) slowest = std::min(slowest, list.stage);
    while (current_ < checking && current_ < slowest) end_stage();
    if (current_ >= checking || !told_[current_]) return;
    // Lists past the stage count whole; a list that has told nothing of it counts for nothing.
    std::uint64_t done = 0;
    // With one list past reading (300 bytes) and another at 50 of 100, this gives 350 of 400,
    // shown as 87 %. A list that starts telling later can lower the result; show() then stays
    // silent until it passes the old percent.
    std::uint64_t total = 0;
    for (const list_state& list : states_) {
        const std::uint64_t whole = list.total[current_];
        done += list.stage > current_ ? whole : std::min(list.done[current_], whole);
        total += whole;
    }
    if (total > 0) show(static_cast<int>(100 * done / total));
}

void progress_display::show(int percent) {
    percent = std::clamp(percent, 0, 100);
    const std::string name(stage_names[current_]);
    if (terminal_) {
        if (percent <= shown_) return;
        shown_ = percent;
        write("\r" + name + " " + std::to_string(percent) + "%");
        return;
    }
    // 37 gives 30; a jump from 9 to 35 writes only 30, and 0 is never written.
    const int tenth = percent / 10 * 10;
    if (tenth == 0 || tenth <= shown_) return;
    shown_ = tenth;
    write(name + " " + std::to_string(tenth) + "%\n");
}

void progress_display::end_stage() {
    if (told_[current_]) {
        show(100);
        if (terminal_) write("\n");
    }
    ++current_;
    // Below 0, so that a terminal can show the next stage at 0 %.
    shown_ = -1;
}

void progress_display::write(std::string_view bytes) const {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

}  // namespace quillmere::cli
