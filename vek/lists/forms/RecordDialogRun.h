#pragma once
// How the crop setup's record dialogs are run: the row started (appended or edited), the dialog shown, nothing
// left pending afterwards, a failed post of a rename raised to the caller, and the docked view refreshed after a
// rename. The form offers Renamed() and PostError().

#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/base/widgets/KeyForms.h"

#include <exception>
#include <functional>
#include <memory>

namespace RecordDialogRun {

template <class TForm>
bool Run(TDataSet *Table, bool IsEdit, const std::function<std::unique_ptr<TForm>()> &Make)
{
    if (IsEdit)
        Table->Edit();
    else
        Table->Append();
    bool ok = false;
    bool renamed = false;
    std::exception_ptr error;
    {
        std::unique_ptr<TForm> form;
        try {
            form = Make();
        } catch (...) {
            Global::CancelIfEditing(Table);
            throw;
        }
        ok = T_KeyDlgDBTranForm::ShowForm(form.get(), Table, 2);
        renamed = form->Renamed();
        error = form->PostError();
    }
    Global::CancelIfEditing(Table);
    if (error)
        std::rethrow_exception(error);
    if (renamed)
        Global::RefreshMainPanelView(0);
    return ok;
}

} // namespace RecordDialogRun
