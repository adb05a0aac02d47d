#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace quillmere::ui {

// A label that reports a left mouse click, for the homepage link.
class link_label : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) emit clicked();
        QLabel::mousePressEvent(event);
    }
};

}  // namespace quillmere::ui
