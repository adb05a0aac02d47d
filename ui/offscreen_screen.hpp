#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <optional>

namespace quillmere::ui {

// The screen of the offscreen platform for the programs that draw the windows unattended (the
// tests, the screenshots, the benchmarks): Qt's own is 800 × 800 pixels, smaller than the
// result window, which would then be shrunk to it. `dpi` above 96 scales the windows as
// Windows does at that setting. Make one before the QApplication and keep it until the
// application is made: Qt reads the screen from a file it writes. Nothing is changed when
// another platform than offscreen is chosen.
class offscreen_screen {
  public:
    offscreen_screen(int width, int height, int dpi = 96) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform != "offscreen") return;
        // Qt splits the platform's arguments at colons, so the file must be named without one,
        // as a Windows path is not: relative to the current folder, where it is made.
        folder_.emplace(QStringLiteral("offscreen-screen-XXXXXX"));
        const QString file = QDir::current().relativeFilePath(folder_->filePath("screen.json"));
        QFile config(file);
        if (!folder_->isValid() || !config.open(QIODevice::WriteOnly)) return;
        config.write(QStringLiteral(R"({"screens": [{"name": "screen", "width": %1, "height": %2, )"
                                    R"("logicalDpi": %3, "logicalBaseDpi": 96}]})")
                         .arg(width)
                         .arg(height)
                         .arg(dpi)
                         .toUtf8());
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
    }

  private:
    std::optional<QTemporaryDir> folder_;
};

}  // namespace quillmere::ui
