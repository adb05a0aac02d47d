#include "cli/output.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "cli/write_error.hpp"
#include "core/support/message_text.hpp"

namespace quillmere::cli {
namespace {

std::atomic<progress_lines*> progress_shown{nullptr};

}  // namespace

void show_progress_lines(progress_lines* lines) { progress_shown = lines; }

void print_error_line(std::string_view line) {
    if (progress_lines* lines = progress_shown.exchange(nullptr)) lines->stop();
    const std::string shown = escape_control_characters(line);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
}

int print_usage_error(std::string_view reason) {
    print_error_line("用法错误：" + std::string(reason));
    return 2;
}

void write_stdout(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw write_error(write_failure_reason_from_errno(errno));
    }
}

void finish_stdout() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw write_error(write_failure_reason_from_errno(errno));
    }
}

}  // namespace quillmere::cli
