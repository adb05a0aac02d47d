#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace quillmere::ui {

// Takes one local file dropped on any of the widgets it watches and hands its path on, as if it
// had been chosen in the file dialog. Several files, or anything that is not a local file, are
// refused, and so is everything while the widget it belongs to (its parent) is disabled. The path
// is handed on once the drop has returned, so that the boxes an import shows never hold the program
// the file was dragged from.
class file_drop_target final : public QObject {
    Q_OBJECT

  public:
    file_drop_target(std::function<void(const QString&)> take, QObject* parent);

    void watch(QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool taking() const;

    std::function<void(const QString&)> take_;
};

}  // namespace quillmere::ui
