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
        faces.push_back(face.familyName().toStdString() + " " +
                        QString::number(revision, 'f', 3).toStdString());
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

TEST(screenshots, equal_the_pictures_in_docs) {
    if (const std::string why = fonts_unlike_docs(); !why.empty()) GTEST_SKIP() << why;
    const quillmere::testing::temp_dir dir;
    const auto rendered = run_program(QUILLMERE_SCREENSHOTS, {dir.path().string()});
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
    for (const char* name : {"main-window.png", "result-window.png"}) {
        const QImage drawn(QString::fromStdString((dir.path() / name).string()));
        const QImage shown(QStringLiteral(QUILLMERE_SOURCE_DIR "/docs/") + QLatin1String(name));
        ASSERT_FALSE(shown.isNull()) << "docs/" << name << " is missing";
        ASSERT_FALSE(drawn.isNull()) << name << " was not drawn";
        const auto size = [](const QImage& image) {
            return std::to_string(image.width()) + "x" + std::to_string(image.height());
        };
        ASSERT_EQ(size(drawn), size(shown)) << name;
        EXPECT_EQ(differing_pixels(drawn, shown), 0u)
            << name << " differs from docs/; if the windows changed on purpose, "
            << "make docs-screenshots brings docs/ up to date";
    }
}

}  // namespace
}  // namespace quillmere::ui
