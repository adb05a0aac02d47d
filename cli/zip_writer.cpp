#include "cli/zip_writer.hpp"

#include <zlib.h>

#include <limits>
#include <new>

#include "cli/write_error.hpp"

namespace quillmere::cli {
namespace {

constexpr std::uint32_t local_header = 0x04034B50;
constexpr std::uint32_t data_descriptor = 0x08074B50;
constexpr std::uint32_t central_header = 0x02014B50;
constexpr std::uint32_t end_of_directory = 0x06054B50;
constexpr std::uint32_t zip64_end_of_directory = 0x06064B50;
constexpr std::uint32_t zip64_locator = 0x07064B50;
constexpr std::uint16_t zip64_extra = 0x0001;
constexpr std::uint16_t sizes_follow = 1 << 3;  // general purpose flag: a data descriptor
constexpr std::uint16_t utf8_names = 1 << 11;
constexpr std::uint16_t deflated = 8;
constexpr std::uint16_t version_20 = 20;
constexpr std::uint16_t version_45 = 45;  // ZIP64
constexpr std::uint16_t dos_date_1980_01_01 = (1 << 5) | 1;
constexpr std::uint32_t saturated = 0xFFFFFFFF;

// Level 1 deflates a worksheet's XML to about a sixth at several times the speed of the
// default level, which makes it only a little smaller.
constexpr int fast_level = 1;

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t low32(std::uint64_t value, bool zip64) {
    return zip64 ? saturated : static_cast<std::uint32_t>(value);
}

}  // namespace

struct piece_deflater::stream {
    z_stream z{};
};

piece_deflater::piece_deflater() : stream_(new stream) {
    if (deflateInit2(&stream_->z, fast_level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete stream_;
        throw std::bad_alloc();
    }
}

piece_deflater::~piece_deflater() {
    deflateEnd(&stream_->z);
    delete stream_;
}

// Appends the deflated `text` to `out`.
void piece_deflater::run(std::string_view text, std::string& out, int flush) {
    z_stream& z = stream_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    for (;;) {
        const std::size_t used = out.size();
        const std::size_t room = deflateBound(&z, z.avail_in) + 64;
        out.resize(used + room);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        z.avail_out = static_cast<uInt>(room);
        const int result = ::deflate(&z, flush);
        out.resize(used + room - z.avail_out);
        if (result == Z_OK && z.avail_out != 0 && z.avail_in == 0) return;
        if (result != Z_OK && result != Z_BUF_ERROR) throw std::bad_alloc();
    }
}

// Each piece is a deflate stream of its own, ended by a sync flush: it starts on a byte
// boundary and refers to nothing before it, so the pieces join in any number.
void piece_deflater::deflate(std::string_view text, deflated_piece& piece) {
    deflateReset(&stream_->z);
    piece.bytes.clear();
    piece.size = text.size();
    piece.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    run(text, piece.bytes, Z_SYNC_FLUSH);
}

void zip_writer::put(std::string_view bytes) {
    file_.write(bytes);
    written_ += bytes.size();
}

void zip_writer::add(std::string_view name, std::string_view bytes) {
    deflated_piece piece;
    piece_deflater().deflate(bytes, piece);
    begin(name, false);
    append(piece);
    end();
}

void zip_writer::begin(std::string_view name, bool zip64) {
    pieces_.clear();
    entries_.push_back({std::string(name), written_, 0, 0, 0, zip64});
    header_.clear();
    put32(header_, local_header);
    put16(header_, zip64 ? version_45 : version_20);
    put16(header_, sizes_follow | utf8_names);
    put16(header_, deflated);
    put16(header_, 0);
    put16(header_, dos_date_1980_01_01);
    put32(header_, 0);
    put32(header_, low32(0, zip64));
    put32(header_, low32(0, zip64));
    put16(header_, static_cast<std::uint16_t>(name.size()));
    put16(header_, zip64 ? 20 : 0);
    header_ += name;
    if (zip64) {
        put16(header_, zip64_extra);
        put16(header_, 16);
        put64(header_, 0);
        put64(header_, 0);
    }
    put(header_);
}

void zip_writer::append(const deflated_piece& piece) {
    entry& e = entries_.back();
    pieces_.push_back({written_, piece.bytes.size(), piece.size, piece.crc});
    put(piece.bytes);
    e.crc = static_cast<std::uint32_t>(
        crc32_combine(e.crc, piece.crc, static_cast<z_off_t>(piece.size)));
    e.compressed += piece.bytes.size();
    e.size += piece.size;
}

void zip_writer::end() {
    // The stream's last block: empty, after the pieces' sync flushes.
    static constexpr char final_block[] = {0x03, 0x00};
    pieces_.push_back({written_, sizeof final_block, 0, 0});
    put(std::string_view(final_block, sizeof final_block));
    entry& e = entries_.back();
    e.compressed += sizeof final_block;
    if (!e.zip64 && (e.size > 0xFFFFFFFEu || e.compressed > 0xFFFFFFFEu)) {
        throw write_error("工作表超过 4 GB，无法写成 XLSX 文件；请改用 .csv 文件");
    }
    header_.clear();
    put32(header_, data_descriptor);
    put32(header_, e.crc);
    if (e.zip64) {
        put64(header_, e.compressed);
        put64(header_, e.size);
    } else {
        put32(header_, static_cast<std::uint32_t>(e.compressed));
        put32(header_, static_cast<std::uint32_t>(e.size));
    }
    put(header_);
}

void zip_writer::finish() {
    const std::uint64_t directory_offset = written_;
    bool any_zip64 = false;
    for (const entry& e : entries_) {
        const bool zip64 = e.zip64 || e.offset > 0xFFFFFFFEu;
        any_zip64 = any_zip64 || zip64;
        header_.clear();
        put32(header_, central_header);
        put16(header_, zip64 ? version_45 : version_20);
        put16(header_, zip64 ? version_45 : version_20);
        put16(header_, sizes_follow | utf8_names);
        put16(header_, deflated);
        put16(header_, 0);
        put16(header_, dos_date_1980_01_01);
        put32(header_, e.crc);
        put32(header_, low32(e.compressed, zip64));
        put32(header_, low32(e.size, zip64));
        put16(header_, static_cast<std::uint16_t>(e.name.size()));
        put16(header_, zip64 ? 28 : 0);
        put16(header_, 0);
        put16(header_, 0);
        put16(header_, 0);
        put32(header_, 0);
        put32(header_, low32(e.offset, zip64));
        header_ += e.name;
        if (zip64) {
            put16(header_, zip64_extra);
            put16(header_, 24);
            put64(header_, e.size);
            put64(header_, e.compressed);
            put64(header_, e.offset);
        }
        put(header_);
    }
    const std::uint64_t directory_size = written_ - directory_offset;
    any_zip64 = any_zip64 || directory_offset > 0xFFFFFFFEu;
    header_.clear();
    if (any_zip64) {
        const std::uint64_t zip64_end = written_;
        put32(header_, zip64_end_of_directory);
        put64(header_, 44);
        put16(header_, version_45);
        put16(header_, version_45);
        put32(header_, 0);
        put32(header_, 0);
        put64(header_, entries_.size());
        put64(header_, entries_.size());
        put64(header_, directory_size);
        put64(header_, directory_offset);
        put32(header_, zip64_locator);
        put32(header_, 0);
        put64(header_, zip64_end);
        put32(header_, 1);
    }
    put32(header_, end_of_directory);
    put16(header_, 0);
    put16(header_, 0);
    put16(header_, static_cast<std::uint16_t>(entries_.size()));
    put16(header_, static_cast<std::uint16_t>(entries_.size()));
    put32(header_, low32(directory_size, any_zip64));
    put32(header_, low32(directory_offset, any_zip64));
    put16(header_, 0);
    put(header_);
}

}  // namespace quillmere::cli
