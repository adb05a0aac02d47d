#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/replacement_file.hpp"

namespace quillmere::cli {

// A deflated stretch of a part, cut so that stretches made apart (on other threads) join into
// one deflate stream: each ends on a byte boundary and none is the stream's last block. A
// stretch holds less than 2 GiB: zlib takes a long for its length, 32 bits on Windows.
struct deflated_piece {
    std::string bytes;
    std::uint32_t crc = 0;   // of the bytes before deflating
    std::uint64_t size = 0;  // their count
};

// Deflates texts into pieces at the fast level, keeping its zlib state and the pieces' room
// from one to the next: a worksheet is deflated in hundreds of pieces.
class piece_deflater {
  public:
    piece_deflater();
    ~piece_deflater();
    piece_deflater(const piece_deflater&) = delete;
    piece_deflater& operator=(const piece_deflater&) = delete;

    void deflate(std::string_view text, deflated_piece& piece);

  private:
    void run(std::string_view text, std::string& out, int flush);

    struct stream;
    stream* stream_;
};

// Where a deflated piece went in the file, for reading it back.
struct placed_piece {
    std::uint64_t offset = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// Writes a zip package into a replacement file, one part after another, straight through: each
// part's sizes and checksum follow its data (a data descriptor) and the central directory
// comes last. A part that may pass 4 GiB is written in the ZIP64 form, and so is the directory
// when the package does. Every write goes through replacement_file::write, which throws
// write_error when the file system refuses it.
class zip_writer {
  public:
    explicit zip_writer(replacement_file& file) : file_(file) {}

    // A whole part, deflated at once.
    void add(std::string_view name, std::string_view bytes);

    // A part given as deflated pieces, in order.
    void begin(std::string_view name, bool zip64);
    void append(const deflated_piece& piece);
    void end();

    // The central directory; nothing may be added after it.
    void finish();

    // The pieces of the last part written with begin, append and end, its final block last.
    const std::vector<placed_piece>& pieces() const { return pieces_; }

  private:
    struct entry {
        std::string name;
        std::uint64_t offset = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool zip64 = false;
    };

    void put(std::string_view bytes);

    replacement_file& file_;
    std::vector<entry> entries_;
    std::vector<placed_piece> pieces_;
    std::uint64_t written_ = 0;
    std::string header_;
};

}  // namespace quillmere::cli
