#pragma once
// "Re-Use Cancelled ...": the cancelled notices of the open notice's type and date; OK copies the chosen one into
// the open notice under its number, None gives the wizard no re-use number.

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfmCancelledSANList : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmCancelledSANList(QWidget *Parent = nullptr);
    ~TfmCancelledSANList() override;

    void Prepare(int SANID, int JobNo, int SANType, TDateTime TheDate);
    // False keeps the window open (the question refused, or the copy failed and was undone).
    bool btnOKClick();
    void btnNoneClick();

    int SANID = 0;
    int JobNo = 0;
    TDBGrid *grdSANs = nullptr;
    QPushButton *btnNone = nullptr;
    std::unique_ptr<TovQuery> SANs;

private:
    std::unique_ptr<TDataSource> FSource;
};

namespace CancelledSANList {

// The window on the open notice (its number, job, type and date).
void ShowReUseCancelledSANList(int SANID, int JobNo, int SANType, TDateTime TheDate);

} // namespace CancelledSANList
