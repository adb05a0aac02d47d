#include <QImage>
#include <QMimeData>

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

}  // namespace
}  // namespace quillmere::ui::testing
