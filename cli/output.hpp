#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace quillmere::cli {

// One message line on stderr. Control characters are shown escaped: a message may quote a
// file name, sheet name or header, and none of those may start a line of its own.
void print_error_line(std::string_view line);

// Lines of progress shown on stderr before the command's own (--progress). The first message
// line stops them, and so they are never mixed into the lines that scripts read.
class progress_lines {
  public:
    virtual ~progress_lines() = default;
    // Ends the line being shown, if one is, and shows nothing more.
    virtual void stop() = 0;
};

// Makes `lines` the progress that the next message line stops; nullptr for none.
void show_progress_lines(progress_lines* lines);

// A mistake in how the program was called: "用法错误：" and `reason` on stderr. Returns the
// exit code of usage errors, 2.
int print_usage_error(std::string_view reason);

// Bytes gathered into blocks of about a megabyte and handed to `write_block`, which throws
// write_error when a block cannot be written: a million short lines cost a few hundred writes.
template <class WriteBlock>
class block_writer {
  public:
    explicit block_writer(WriteBlock write_block) : write_block_(std::move(write_block)) {
        block_.reserve(block_bytes + 1024);
    }

    // Bytes of a block or more go on as they are, after what is gathered: copying them into a
    // block first would only cost time.
    void append(std::string_view bytes) {
        if (bytes.size() >= block_bytes) {
            flush();
            write_block_(bytes);
            return;
        }
        block_.append(bytes);
        if (block_.size() >= block_bytes) flush();
    }

    // Hands over what is gathered; call it once at the end.
    void flush() {
        if (!block_.empty()) write_block_(std::string_view(block_));
        block_.clear();
    }

  private:
    static constexpr std::size_t block_bytes = std::size_t{1} << 20;
    WriteBlock write_block_;
    std::string block_;
};

// Writes `bytes` to stdout; throws write_error when they cannot all be written.
void write_stdout(std::string_view bytes);

// Flushes stdout; throws write_error when the last bytes cannot be written.
void finish_stdout();

// Each line followed by a line feed on stdout, written in large blocks and flushed; throws
// write_error when any of it cannot be written.
template <class Lines>
void write_lines(const Lines& lines) {
    block_writer out(write_stdout);
    for (const auto& line : lines) {
        out.append(line);
        out.append("\n");
    }
    out.flush();
    finish_stdout();
}

}  // namespace quillmere::cli
