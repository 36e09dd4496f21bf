#pragma once
// A diary view of the given kind docked in a main window of its own for one test, counting its refreshes; undocked,
// unregistered and the main window forgotten again when it goes.

#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/widgets/DiaryViews.h"

#include <QMainWindow>
#include <QWidget>

struct TDockedView {
    explicit TDockedView(Global::TDiaryViewKind Kind)
    {
        Global::SetMainForm(&Main);
        auto *panel = new QWidget(&Form);
        Global::TDiaryView view;
        view.Kind = Kind;
        view.Form = &Form;
        view.ParentPanel = panel;
        view.Refresh = [this](quint8) { ++Refreshes; };
        Global::RegisterDiaryView(view);
        Global::SetMainPanel(panel);
    }
    ~TDockedView()
    {
        Global::SetMainPanel(nullptr);
        Global::UnregisterDiaryView(&Form);
        Global::SetMainForm(nullptr);
    }
    TDockedView(const TDockedView &) = delete;
    TDockedView &operator=(const TDockedView &) = delete;

    QMainWindow Main;
    QWidget Form;
    int Refreshes = 0;
};
