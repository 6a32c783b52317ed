#include "file_dialog_answers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The dialogs are modal and run their own event loop: a timer of the application finds
// the one shown and answers it.
struct answerer {
    std::deque<file_dialog_answer> waiting;
    QPointer<QFileDialog> answered;  // the last dialog answered, until it is gone
    std::vector<answered_file_dialog> seen;
    QTimer* timer = nullptr;

    void poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible() || dialog == answered)
                continue;
            if (waiting.empty()) {
                // A dialog that the test did not expect would wait for ever: it fails the
                // test instead.
                ADD_FAILURE() << "a file dialog opened with no answer waiting: " << dialog->objectName().toStdString();
                answered = dialog;
                dialog->reject();
                return;
            }
            const file_dialog_answer answer = waiting.front();
            waiting.pop_front();
            answered = dialog;
            answered_file_dialog record{
                dialog->objectName().toStdString(), {}, {}, dialog->acceptMode() == QFileDialog::AcceptSave};
            if (!dialog->selectedFiles().isEmpty())
                record.offered_file = dialog->selectedFiles().first().toStdString();
            for (const QString& filter : dialog->nameFilters())
                record.filters.push_back(filter.toStdString());
            seen.push_back(std::move(record));
            if (answer) {
                // As a user types the whole path into the name box. The name box counts only
                // while no file of the folder view is selected (the file offered may be).
                for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
                    if (view->selectionModel())
                        view->selectionModel()->clear();
                auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name_box)
                    name_box->setText(QString::fromStdString(*answer));
                else
                    dialog->selectFile(QString::fromStdString(*answer));
                // As the dialog's own button does (accept is protected).
                QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            } else {
                dialog->reject();
            }
            return;
        }
    }
};

answerer& the_answerer() {
    static answerer instance;
    if (!instance.timer) {
        instance.timer = new QTimer(qApp);
        instance.timer->setInterval(20);
        QObject::connect(instance.timer, &QTimer::timeout, [] { the_answerer().poll(); });
        instance.timer->start();
    }
    return instance;
}

}  // namespace

void watch_file_dialogs() {
    the_answerer();
}

void answer_file_dialogs(std::vector<file_dialog_answer> answers) {
    answerer& state = the_answerer();
    state.waiting.insert(state.waiting.end(), answers.begin(), answers.end());
}

std::size_t unused_file_dialog_answers() {
    return the_answerer().waiting.size();
}

const std::vector<answered_file_dialog>& answered_file_dialogs() {
    return the_answerer().seen;
}

void clear_file_dialog_answers() {
    the_answerer().waiting.clear();
    the_answerer().seen.clear();
}
