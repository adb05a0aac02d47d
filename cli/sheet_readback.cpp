/*
 * Checks a written worksheet by streaming its compressed pieces from the file in order, inflating
 * a batch of them in parallel and counting the rows in the results. Reading stays on the calling
 * thread, which fills one buffer per worker before the batch starts. Each worker then inflates and
 * counts using only its own state, and the totals are added up in piece order. The first failure
 * ends the work with a partial count, so a caller must look at the failure text before using the
 * number.
 */
#include "cli/sheet_readback.hpp"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/reconcile/parallel.hpp"

namespace quillmere::cli {
namespace {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Counts the rows of worksheet XML from its bytes. The writer escapes every "<" inside a text,
// so "<row" followed by a space, "/" or ">" starts a row element and nothing else.
std::size_t count_rows(std::string_view xml) {
    // The byte after the match decides: "<row r=" and "<row/>" count, "<rowBreaks" does not. A
    // match at the very end has no such byte and ends the loop.
    constexpr std::string_view pattern = "<row";
    std::size_t rows = 0;
    for (std::size_t at = xml.find(pattern);
         at != std::string_view::npos && at + pattern.size() < xml.size();
         at = xml.find(pattern, at + 1)) {
        const char next = xml[at + pattern.size()];
        rows += next == ' ' || next == '/' || next == '>';
    }
    return rows;
}

class piece_inflater {
  public:
    piece_inflater() {
        // Negative window bits select raw deflate, with no zlib header or trailer to parse.
        if (inflateInit2(&stream_, -15) != Z_OK) throw std::bad_alloc();
    }
    ~piece_inflater() { inflateEnd(&stream_); }
    // zlib's inner state belongs to one stream, and a copy would release it twice.
    piece_inflater(const piece_inflater&) = delete;
    piece_inflater& operator=(const piece_inflater&) = delete;

    // The piece's bytes inflated, or why they are not what was written.
    std::string_view inflate_piece(std::string_view compressed, const placed_piece& piece,
                                   bool last, std::string& failure) {
        // Starting afresh for each piece means no piece may refer back to bytes of an earlier one.
        inflateReset(&stream_);
        // The spare byte exposes a piece that is too long: with size 1000, longer output fills
        // 1001 bytes and fails the size test below.
        text_.resize(static_cast<std::size_t>(piece.size) + 1);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        stream_.avail_in = static_cast<uInt>(compressed.size());
        stream_.next_out = reinterpret_cast<Bytef*>(text_.data());
        stream_.avail_out = static_cast<uInt>(text_.size());
        const int result = inflate(&stream_, Z_SYNC_FLUSH);
        const std::size_t made = text_.size() - stream_.avail_out;
        const bool ended = result == Z_STREAM_END;
        // Only the last piece may hold the final deflate block, so an early end is as wrong as a
        // missing one.
        if ((result != Z_OK && !ended) || stream_.avail_in != 0 || ended != last ||
            made != piece.size) {
            failure = "工作表的压缩数据无法解压";
            return {};
        }
        const std::string_view text(text_.data(), made);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
        if (crc != piece.crc) failure = "工作表的校验和不符";
        // The view points into text_ and lasts until the next call. After a checksum mismatch it
        // is still returned, with the failure set.
        return text;
    }

  private:
    z_stream stream_{};
    std::string text_;
};

}  // namespace

std::size_t rows_read_back(std::FILE* file, const std::vector<placed_piece>& pieces,
                           std::string& failure) {
    // Owns the stream from here on, so every return and exception closes it.
    const std::unique_ptr<std::FILE, file_closer> open(file);
    // A copied descriptor shares its position with the others.
    std::rewind(file);
    struct worker {
        std::string compressed;
        piece_inflater inflater;
        std::string failure;
        std::size_t rows = 0;
    };
    // Built at full size at once, because a worker can be neither copied nor moved.
    std::vector<worker> workers(worker_count(0));
    std::uint64_t position = 0;
    std::string skipped(64 * 1024, '\0');
    std::size_t rows = 0;
    // With 4 workers, 10 pieces go in batches of 4, 4 and 2.
    for (std::size_t first = 0; first < pieces.size(); first += workers.size()) {
        const std::size_t count = std::min(workers.size(), pieces.size() - first);
        for (std::size_t w = 0; w < count; ++w) {
            const placed_piece& piece = pieces[first + w];
            // The file is read straight through: only the small parts before the sheet are
            // passed over, and the pieces follow each other.
            while (position < piece.offset) {
                const auto step = static_cast<std::size_t>(
                    std::min<std::uint64_t>(skipped.size(), piece.offset - position));
                if (std::fread(skipped.data(), 1, step, file) != step) {
                    failure = "读回的文件比写出的短";
                    return rows;
                }
                position += step;
            }
            std::string& bytes = workers[w].compressed;
            bytes.resize(static_cast<std::size_t>(piece.compressed));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                failure = "读回的文件比写出的短";
                return rows;
            }
            // Position only grows, so the pieces must come sorted by offset.
            position += piece.compressed;
        }
        run_workers(count, [&](std::size_t w) {
            worker& mine = workers[w];
            // For the tenth of 10 pieces, 8 + 1 + 1 equals 10.
            const bool last = first + w + 1 == pieces.size();
            mine.rows = count_rows(mine.inflater.inflate_piece(mine.compressed, pieces[first + w],
                                                               last, mine.failure));
        });
        for (std::size_t w = 0; w < count; ++w) {
            // Going in piece order reports the earliest failure of the batch.
            if (!workers[w].failure.empty()) {
                failure = workers[w].failure;
                return rows;
            }
            rows += workers[w].rows;
        }
    }
    return rows;
}

}  // namespace quillmere::cli
