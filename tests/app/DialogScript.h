#pragma once
// DialogScript.h: the CAD view window's input dialogs answered as a user
// answers them, one step each as they come up: texts typed into the
// dialog's edits (several separated by "|", in the edits' order) then OK,
// or cancel. What each dialog showed is kept for the test to read.
#include "tests/app/AppFixture.h"

#include "app/cadview/InputDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace apptest {

class DialogScript {
public:
    struct Step {
        bool ok;
        QString text; // null: OK on what the dialog proposes
    };
    explicit DialogScript(std::deque<Step> steps)
        : steps_(std::move(steps)), watcher_([this](QWidget* window) { Answer(window); })
    {
    }
    int Seen() const { return seen_; }
    QStringList Shown;    // the first edit's text as each dialog came up
    QStringList Titles;   // each dialog's title
    QStringList Contents; // each dialog's text

private:
    void Answer(QWidget* window)
    {
        auto* dialog = qobject_cast<cInputDialog*>(window);
        if (!dialog || steps_.empty()) {
            ModalWatcher::Close(window);
            return;
        }
        ++seen_;
        const Step step = steps_.front();
        steps_.pop_front();
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
        Shown << (edits.isEmpty() ? QString() : edits.first()->text());
        Titles << dialog->windowTitle();
        Contents << dialog->Content->text();
        if (!step.ok) {
            QTest::mouseClick(dialog->bCancel, Qt::LeftButton);
            return;
        }
        if (!step.text.isNull()) {
            const QStringList texts = step.text.split(QLatin1Char('|'));
            for (int i = 0; i < texts.size() && i < edits.size(); ++i) {
                edits[i]->selectAll();
                QTest::keyClicks(edits[i], texts[i]);
            }
        }
        QTest::mouseClick(dialog->bOk, Qt::LeftButton);
    }

    std::deque<Step> steps_;
    int seen_ = 0;
    ModalWatcher watcher_;
};

} // namespace apptest
