// Both windows on the screen the tests are given (--screen of ui_tests; a desktop's by default,
// smaller ones in tests of their own): inside the screen's available area, at their own sizes
// where it holds them and shrunk to it where it does not, and at the size they open at as at
// their least, every part of them inside the window and nothing cut off.
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <vector>

#include "tests/ui/ui_fixture.hpp"

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << "x" << rect.height() << " at " << rect.x() << "," << rect.y();
}

namespace quillmere::ui::testing {
namespace {

// The part of `widget` its window shows: its rectangle, cut by each of its parents'.
QRect shown_part(const QWidget& widget) {
    const QWidget* window = widget.window();
    QRect shown(widget.mapTo(window, QPoint()), widget.size());
    for (const QWidget* parent = widget.parentWidget(); parent != window;
         parent = parent->parentWidget()) {
        shown &= QRect(parent->mapTo(window, QPoint()), parent->size());
    }
    return shown & window->rect();
}

// What the operator reads and uses: buttons, entries, boxes, the table and labels with text.
std::vector<QWidget*> parts_of(const QWidget& window) {
    std::vector<QWidget*> parts;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(child);
        const bool part = qobject_cast<QAbstractButton*>(child) ||
                          qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                          qobject_cast<QPlainTextEdit*>(child) ||
                          qobject_cast<QTableView*>(child) || (label && !label->text().isEmpty());
        if (part && child->window() == &window && child->isVisibleTo(&window)) {
            parts.push_back(child);
        }
    }
    return parts;
}

// Scrolls the part into view where it sits in a scrolling panel, as the operator would.
void bring_into_view(QWidget& part) {
    for (QWidget* parent = part.parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* scrolling = qobject_cast<QScrollArea*>(parent)) {
            // Not ensureWidgetVisible: of a text box that brings only its cursor into view.
            const QPoint centre =
                part.mapTo(scrolling->widget(), QPoint(part.width() / 2, part.height() / 2));
            scrolling->ensureVisible(centre.x(), centre.y(), part.width() / 2, part.height() / 2);
            return;
        }
    }
}

void expect_nothing_cut_off(QWidget& window) {
    for (QWidget* part : parts_of(window)) {
        const QString name = part->objectName().isEmpty()
                                 ? QString::fromLatin1(part->metaObject()->className())
                                 : part->objectName();
        bring_into_view(*part);
        EXPECT_EQ(shown_part(*part), QRect(part->mapTo(&window, QPoint()), part->size()))
            << name.toStdString() << " at " << window.width() << "x" << window.height();
        if (const auto* label = qobject_cast<QLabel*>(part)) {
            const std::string text = label->text().toStdString();
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
            } else {
                EXPECT_GE(label->width(), label->sizeHint().width()) << text;
            }
        }
    }
}

class window_fit : public sample_check_test {};

TEST_F(window_fit, both_windows_fit_the_screen_and_show_every_part_at_every_size) {
    struct window_case {
        QWidget* window;
        QSize initial;
        QSize minimum;
    };
    for (const window_case& w : {window_case{main_window.get(), {760, 560}, {720, 520}},
                                 window_case{ui.result_window, {1540, 860}, {1400, 780}}}) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        QWidget& window = *w.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect area = window.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << ::testing::PrintToString(window.frameGeometry());
        const QRect inside = window.geometry();
        const QRect outside = window.frameGeometry();
        const QSize room = area.size().shrunkBy(
            {inside.left() - outside.left(), inside.top() - outside.top(),
             outside.right() - inside.right(), outside.bottom() - inside.bottom()});
        EXPECT_EQ(window.size(), w.initial.boundedTo(room));
        EXPECT_EQ(window.minimumSize(), w.minimum.boundedTo(room));

        expect_nothing_cut_off(window);
        window.resize(window.minimumSize());
        QApplication::processEvents();
        expect_nothing_cut_off(window);
    }
}

}  // namespace
}  // namespace quillmere::ui::testing
