// The pictures in docs/ are what the renderer draws wherever scripts/install-deps has run: a
// change to the windows that changes them shows here, and make docs-screenshots brings docs/
// up to date with it.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "ui/look.hpp"

namespace quillmere::ui {
namespace {

using quillmere::testing::run_program;

// The family a face names itself in its `name` table (name 1, Windows platform, US English,
// UTF-16BE).
// QRawFont::familyName() reads Qt's description of the face instead, which Qt's FreeType font
// database on Windows leaves empty, and then fails.
std::string family_of(const QRawFont& face) {
    const QByteArray table = face.fontTable("name");
    const auto u16 = [&table](qsizetype at) {
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
    };
    const qsizetype strings = u16(4);
    for (qsizetype record = 6; record + 12 <= table.size() && record < 6 + 12 * u16(2);
         record += 12) {
        if (u16(record) != 3 || u16(record + 4) != 0x409 || u16(record + 6) != 1) continue;
        const qsizetype length = u16(record + 8);
        const qsizetype at = strings + u16(record + 10);
        if (at + length > table.size()) break;
        QString name;
        for (qsizetype i = 0; i + 1 < length; i += 2) name += QChar(u16(at + i));
        return name.toStdString();
    }
    return {};
}

// The faces that draw `text` in `font`, each with its revision ("Liberation Sans 2.100"),
// sorted: the layout gives its runs in no particular order.
std::vector<std::string> faces_drawing(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::string> faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QByteArray head = face.fontTable("head");
        const double revision =
            head.size() >= 8 ? qFromBigEndian<quint32>(head.constData() + 4) / 65536.0 : 0;
        faces.push_back(family_of(face) + " " + QString::number(revision, 'f', 3).toStdString());
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Why this machine would draw other pictures than those in docs/; empty where its fonts are
// the ones docs/ was drawn with, those of Debian 12's fonts-liberation2 and fonts-noto-cjk.
std::string fonts_unlike_docs() {
    const std::vector<std::string> expected{"Liberation Sans 2.100", "Noto Sans CJK SC 2.004"};
    std::vector<std::string> here = faces_drawing(arial(9), QStringLiteral("A导"));
    if (here == expected) return {};
    std::string faces;
    for (const auto& face : here) faces += (faces.empty() ? "" : " and ") + face;
    return "docs/ was drawn with Liberation Sans 2.100 and Noto Sans CJK SC 2.004 (Debian 12's "
           "fonts-liberation2 and fonts-noto-cjk, which scripts/install-deps installs); here "
           "the text would be drawn with " +
           faces;
}

std::size_t differing_pixels(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    std::size_t count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) count += p[column] != q[column];
    }
    return count;
}

// Pixels a drawing may have unlike docs/. Qt on Windows hints glyphs with FreeType's defaults
// where Linux follows fontconfig's settings, so there the same windows come out with glyph
// edges a pixel apart (about 5 % of the pixels); the layout must still be that of docs/.
std::size_t tolerated_differences(const QImage& image) {
#ifdef _WIN32
    return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) / 10;
#else
    (void)image;
    return 0;
#endif
}

TEST(screenshots, equal_the_pictures_in_docs) {
    if (const std::string why = fonts_unlike_docs(); !why.empty()) GTEST_SKIP() << why;
    const quillmere::testing::temp_dir dir;
    const auto rendered = run_program(QUILLMERE_SCREENSHOTS, {quillmere::utf8_text(dir.path())});
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
    for (const char* name : {"main-window.png", "result-window.png", "column-choice.png"}) {
        const QImage drawn(QString::fromStdString(quillmere::utf8_text(dir.path() / name)));
        const QImage shown(QStringLiteral(QUILLMERE_SOURCE_DIR "/docs/") + QLatin1String(name));
        ASSERT_FALSE(shown.isNull()) << "docs/" << name << " is missing";
        ASSERT_FALSE(drawn.isNull()) << name << " was not drawn";
        const auto size = [](const QImage& image) {
            return std::to_string(image.width()) + "x" + std::to_string(image.height());
        };
        ASSERT_EQ(size(drawn), size(shown)) << name;
        EXPECT_LE(differing_pixels(drawn, shown), tolerated_differences(shown))
            << name << " differs from docs/; if the windows changed on purpose, "
            << "make docs-screenshots brings docs/ up to date";
    }
}

}  // namespace
}  // namespace quillmere::ui
