#pragma once
// Drives a wizard as a user does: each step runs inside the wizard's modal loop after the one before; a wizard the
// steps leave open is cancelled, and steps left when it closes never reach the next wizard.

#include "lib/ovcont/ovWizard.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Open shows a modal window and returns its result; each step runs inside the window's loop once Ready says it is
// up, after the step before. Leave closes a window the steps leave open. Steps left when Open returns never reach
// another window.
inline bool RunModalSteps(const std::vector<std::function<void()>> &Steps, const std::function<bool()> &Open,
                          const std::function<bool()> &Ready, const std::function<void()> &Leave)
{
    auto queue = std::make_shared<std::deque<std::function<void()>>>(Steps.begin(), Steps.end());
    auto next = std::make_shared<std::function<void()>>();
    auto alive = std::make_shared<bool>(true);
    *next = [queue, next, alive, Ready] {
        if (!*alive || queue->empty())
            return;
        if (Ready()) {
            auto step = queue->front();
            queue->pop_front();
            try {
                step();
            } catch (const std::exception &e) {
                ADD_FAILURE() << "step failed: " << e.what();
            }
        }
        QTimer::singleShot(0, *next);
    };
    queue->push_back(Leave);
    QTimer::singleShot(0, *next);
    struct TEnd {
        std::shared_ptr<bool> alive;
        ~TEnd() { *alive = false; }
    } end{alive};
    return Open();
}

// Open shows the wizard and returns whether it saved.
inline bool RunWizardSteps(const std::vector<std::function<void()>> &Steps, const std::function<bool()> &Open)
{
    using ovWizard::WizardForm;
    return RunModalSteps(
        Steps, Open, [] { return WizardForm != nullptr; },
        [] {
            if (WizardForm)
                WizardForm->Cancel->click();
        });
}

// Runs Step inside the next modal dialog of type T once it is up (a failing step rejects the dialog).
template <class T> void InNextModal(const std::function<void(T *)> &Step)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [Step, tries, poll] {
        if (auto *form = dynamic_cast<T *>(QApplication::activeModalWidget())) {
            try {
                Step(form);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "dialog step failed: " << e.what();
                form->reject();
            }
            return;
        }
        if (++*tries < 200)
            QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}
