#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tests/ui/ui_fixture.hpp"
#include "ui/result_table.hpp"

namespace quillmere::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The columns of a painted cell that hold red ink, and those that hold dark (ordinary) ink.
struct ink {
    std::vector<int> red;
    std::vector<int> dark;
};

ink ink_in(const QImage& image, const QRect& cell) {
    ink found;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        bool red = false;
        bool dark = false;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            red = red || (c.red() > 150 && c.green() < 90 && c.blue() < 90);
            dark = dark || (c.red() < 100 && c.green() < 100 && c.blue() < 100);
        }
        if (red) found.red.push_back(x);
        if (dark) found.dark.push_back(x);
    }
    return found;
}

TEST_F(ui_test, suspected_errors_show_where_the_accounts_differ) {
    // A substitution, a digit missing at the end, and an exact match.
    check("6228480402564890018\n6013821900012345671\n",
          "6228480402564890019\n601382190001234567\n6228480402564890018\n");
    auto marks = [&](int row, int column) {
        return table()->model()->index(row, column).data(account_marks_role).value<account_marks>();
    };
    EXPECT_THAT(marks(0, 1).characters, ElementsAre(18));
    EXPECT_THAT(marks(0, 0).characters, ElementsAre(18));
    EXPECT_THAT(marks(1, 1).characters, IsEmpty());
    EXPECT_THAT(marks(1, 1).gaps, ElementsAre(18));
    EXPECT_THAT(marks(1, 0).characters, ElementsAre(18));
    EXPECT_FALSE(table()->model()->index(2, 1).data(account_marks_role).isValid());
    EXPECT_FALSE(table()->model()->index(0, 5).data(account_marks_role).isValid());

    const QImage painted = table()->viewport()->grab().toImage();
    auto cell_ink = [&](int row, int column) {
        return ink_in(painted, table()->visualRect(table()->model()->index(row, column)));
    };
    const ink substituted = cell_ink(0, 1);
    ASSERT_FALSE(substituted.red.empty());
    EXPECT_GT(substituted.red.front(), substituted.dark.front());  // the last digit
    EXPECT_FALSE(cell_ink(0, 0).red.empty());
    // The missing last digit: a thin bar after the client account's last digit.
    const ink missing = cell_ink(1, 1);
    ASSERT_FALSE(missing.red.empty());
    EXPECT_GE(missing.red.front(), missing.dark.back() - 1);
    EXPECT_LE(missing.red.back() - missing.red.front(), 3);
    EXPECT_FALSE(cell_ink(1, 0).red.empty());
    for (int column = 0; column < 6; ++column) EXPECT_TRUE(cell_ink(2, column).red.empty());
    EXPECT_TRUE(cell_ink(0, 2).red.empty());
    EXPECT_EQ(background(0), "#fff4cc");

    // The cells and the copied texts stay plain.
    EXPECT_EQ(cell(0, 1), "6228480402564890019");
    click_result("copy_view_button");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
    EXPECT_THAT(clipboard().toStdString(),
                ::testing::StartsWith("6228480402564890018\t6228480402564890019\t疑似错误"));
}

// WCAG's contrast of two colours: 1 for the same, 21 for black on white.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool is_mark_red(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

// The colour most of `image`'s pixels in `area` have that are not mark red.
QColor commonest_colour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!is_mark_red(image.pixelColor(x, y))) ++counts[image.pixel(x, y)];
        }
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

// The selected row right after a find, when the table has lost the focus, is drawn in the
// inactive colours: its account cells must read as well there as in the active ones, and their
// marks stay visible on the selection, whatever the platform's colours of the two are.
TEST_F(ui_test, a_selected_account_cell_reads_and_shows_its_marks_active_and_inactive) {
    check("AB12CD34\n", "AB12CD36\n");
    QPalette windows_like = QApplication::palette();
    windows_like.setColor(QPalette::Active, QPalette::Highlight, QColor(0x0078d7));
    windows_like.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    windows_like.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xf0f0f0));
    windows_like.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);

    const QModelIndex client_cell = table()->model()->index(0, 1);
    QAbstractItemDelegate* delegate = table()->itemDelegateForIndex(client_cell);
    for (const auto& [palette_name, palette] :
         {std::pair{"the platform's", QApplication::palette()},
          std::pair{"Windows'", windows_like}}) {
        for (const bool active : {true, false}) {
            SCOPED_TRACE(std::string(palette_name) + (active ? ", active" : ", inactive"));
            QStyleOptionViewItem option;
            option.initFrom(table());
            option.widget = table();
            option.showDecorationSelected = true;  // as a table view has it
            option.palette = palette;
            option.rect = QRect(0, 0, 300, table()->verticalHeader()->defaultSectionSize());
            option.state = QStyle::State_Enabled | QStyle::State_Selected;
            option.state.setFlag(QStyle::State_Active, active);
            QImage painted(option.rect.size(), QImage::Format_ARGB32);
            painted.fill(Qt::white);
            {
                QPainter painter(&painted);
                delegate->paint(&painter, option, client_cell);
            }

            const QColor ground = commonest_colour(painted, painted.rect());
            int readable = 0;
            QRect mark;
            for (int y = 0; y < painted.height(); ++y) {
                for (int x = 0; x < painted.width(); ++x) {
                    const QColor c = painted.pixelColor(x, y);
                    if (is_mark_red(c)) {
                        mark |= QRect(x, y, 1, 1);
                    } else if (contrast(c, ground) >= 3) {
                        ++readable;
                    }
                }
            }
            EXPECT_GT(readable, 50)
                << "the text's pixels that stand out from " << ground.name().toStdString();
            ASSERT_FALSE(mark.isEmpty()) << "no mark drawn";
            const QColor behind_mark = commonest_colour(painted, mark);
            EXPECT_GE(contrast(QColor(0xd40000), behind_mark), 3)
                << "the mark is drawn on " << behind_mark.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace quillmere::ui::testing
