#include "ui/file_drop_target.hpp"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace quillmere::ui {
namespace {

std::optional<QString> single_local_file(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    return urls.front().toLocalFile();
}

}  // namespace

file_drop_target::file_drop_target(std::function<void(const QString&)> take, QObject* parent)
    : QObject(parent), take_(std::move(take)) {}

bool file_drop_target::taking() const {
    const auto* owner = qobject_cast<const QWidget*>(parent());
    return owner == nullptr || owner->isEnabled();
}

void file_drop_target::watch(QWidget& widget) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

bool file_drop_target::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (taking() && single_local_file(drag->mimeData())) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<QString> file = single_local_file(drop->mimeData());
            if (!taking() || !file) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            QMetaObject::invokeMethod(
                this, [this, path = *file] { take_(path); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace quillmere::ui
