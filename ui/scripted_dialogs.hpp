#pragma once

#include <QPointer>
#include <deque>
#include <optional>
#include <vector>

#include "ui/dialogs.hpp"

namespace quillmere::ui {

// Answers the dialogs from a script instead of a person and records every one asked for: the
// windows run unattended in tests, screenshots and benchmarks. An unscripted question is
// cancelled.
class scripted_dialogs final : public dialogs {
  public:
    enum class kind { file, information, warning, error, text, menu };

    struct shown {
        kind what;
        QPointer<QWidget> parent;
        QString title;
        QString text;   // the message, the prompt of a text input, or a menu's items a line each
        QString extra;  // the file-type filters, the text input's initial value, or the item
                        // ticked in a menu
    };

    std::deque<QString> files;                 // answers to choose_file; "" cancels
    std::deque<std::optional<QString>> texts;  // answers to ask_text; nullopt cancels
    std::deque<std::optional<int>> items;      // answers to choose_item; nullopt closes the menu
    std::vector<shown> log;

    QString choose_file(QWidget* parent, const QString& title, const QString& filters) override {
        log.push_back({kind::file, parent, title, {}, filters});
        return next(files).value_or(QString());
    }
    void show_information(QWidget* parent, const QString& title, const QString& text) override {
        log.push_back({kind::information, parent, title, text, {}});
    }
    void show_warning(QWidget* parent, const QString& title, const QString& text) override {
        log.push_back({kind::warning, parent, title, text, {}});
    }
    void show_error(QWidget* parent, const QString& title, const QString& text) override {
        log.push_back({kind::error, parent, title, text, {}});
    }
    std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                    const QString& initial) override {
        log.push_back({kind::text, parent, title, prompt, initial});
        return next(texts).value_or(std::nullopt);
    }

    std::optional<int> choose_item(QWidget* anchor, QPoint, const QStringList& items_shown,
                                   int current) override {
        log.push_back({kind::menu,
                       anchor,
                       {},
                       items_shown.join(QLatin1Char('\n')),
                       QString::number(current)});
        return next(items).value_or(std::nullopt);
    }

  private:
    template <class T>
    static std::optional<T> next(std::deque<T>& answers) {
        std::optional<T> answer;
        if (!answers.empty()) {
            answer.emplace(std::move(answers.front()));
            answers.pop_front();
        }
        return answer;
    }
};

}  // namespace quillmere::ui
