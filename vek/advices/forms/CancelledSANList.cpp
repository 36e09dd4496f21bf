/*
 * Lets the user pick a cancelled notice whose number the open notice takes over.
 * ShowReUseCancelledSANList creates the form, Prepare gives the query its SQL and opens it, and
 * the buttons report back through the shared wizard data: its SANID becomes the chosen number, or
 * -1 for none. The dialog result tells nothing about the choice, so a caller has to look at that
 * SANID and read its notice again.
 */
#include "vek/advices/forms/CancelledSANList.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/advices/SANReuse.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmCancelledSANList::TfmCancelledSANList(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("fmCancelledSANList"));
    auto *main = new QVBoxLayout(this);
    grdSANs = new TDBGrid(this);
    grdSANs->setObjectName(QStringLiteral("grdSANs"));
    grdSANs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(grdSANs, 1);
    auto *row = new QHBoxLayout;
    btnNone = new QPushButton(QStringLiteral("&None"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    row->addWidget(btnNone);
    row->addStretch();
    main->addLayout(row);
    main->addSpacing(40);
    resize(620, 360);
    SANs = std::make_unique<TovQuery>();
    SANs->SetDatabaseName(dbUtil::CurrentDataAlias);
    FSource = std::make_unique<TDataSource>(SANs.get());
    grdSANs->SetDataSource(FSource.get());
    // Clears the earlier handlers of OK, so that a refused question or a failed copy can keep the
    // window open. None always closes, and with the same result 1 as a successful OK.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (btnOKClick())
            done(1);
    });
    connect(btnNone, &QPushButton::clicked, this, [this] {
        btnNoneClick();
        done(1);
    });
}

TfmCancelledSANList::~TfmCancelledSANList()
{
    grdSANs->SetDataSource(nullptr);
}

// Must run before exec(), as the constructor leaves the query without SQL.
void TfmCancelledSANList::Prepare(int ASANID, int AJobNo, int SANType, TDateTime TheDate)
{
    SANID = ASANID;
    JobNo = AJobNo;
    const QString word = LSSettings::ShortSANWord();
    setWindowTitle(QStringLiteral("Re-Use Cancelled %1").arg(word) + QStringLiteral("..."));
    // A date of 0 or less counts as not given, and the wizard's job date takes its place.
    const TDateTime date = TheDate > 0 ? TheDate : LSJobServices::LSWizardData().GetJobDate();
    SANs->SetSQL(SANReuse::CancelledSANsSQL(SANID, SANType, date));
    SANs->Open();
    const bool quvo = LSSettings::IsQuvoClient();
    const struct {
        const char *Field;
        QString Title;
        int Width;
    } columns[] = {
        {"San No", word + QStringLiteral("~Number"), 7},
        {"Date", word + QStringLiteral("~Date"), 9},
        {"Time", word + QStringLiteral("~Time"), 8},
        {"ConsignedFrom", quvo ? QStringLiteral("Consigned~From or Herd") : QStringLiteral("Consigned~From"), 17},
        {"ConsignedTo", quvo ? QStringLiteral("Consigned~To or Herd") : QStringLiteral("Consigned~To"), 16},
        {"SANTypeDisplay", word + QStringLiteral("~Type"), 16}};
    for (int i = 0; i < SANs->Fields().Count(); ++i)
        SANs->Fields()[i]->SetVisible(false);
    for (const auto &c : columns)
        if (TField *f = SANs->FindField(QLatin1String(c.Field))) {
            f->SetVisible(true);
            f->SetDisplayLabel(c.Title);
            f->SetDisplayWidth(c.Width);
        }
    Global::SetGridColumnsFromFields(SANs.get(), grdSANs);
    // With no cancelled notice to offer, OK and the grid are disabled and None remains usable.
    const bool any = !SANs->IsEmpty();
    btOK()->setEnabled(any);
    grdSANs->setEnabled(any);
}

bool TfmCancelledSANList::btnOKClick()
{
    if (SANs->IsEmpty())
        return false;
    const int chosen = SANs->FieldByName(QStringLiteral("San No"))->AsInteger();
    const QString word = LSSettings::ShortSANWord();
    // With 120 open and 95 chosen, the text asks whether to replace number 120 with number 95. Any
    // answer but Yes returns false before anything is changed.
    const QString text =
        QStringLiteral("Are you sure you wish to replace %1 Number...\n\n%2\n\n...with %3 Number...\n\n%4 ?")
            .arg(word)
            .arg(SANID)
            .arg(word)
            .arg(chosen);
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                            VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // Set ahead of the copy, so the handler below has to take it back if the copy throws.
    w.SANID = chosen;
    try {
        SANReuse::ReuseCancelledSAN(chosen, SANID, JobNo);
    } catch (...) {
        // Nothing was copied: the job is not moved onto the chosen number.
        w.SANID = -1;
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), SANs.get(),
                                     windowTitle() + QStringLiteral(" - btnOKClick()"));
        return false;
    }
    return true;
}

void TfmCancelledSANList::btnNoneClick()
{
    LSJobServices::LSWizardData().SANID = -1;
}

namespace CancelledSANList {

// The query is closed while the form still exists. Leaving by neither OK nor None runs no handler
// of this class, so the wizard's SANID keeps the value it had.
void ShowReUseCancelledSANList(int SANID, int JobNo, int SANType, TDateTime TheDate)
{
    TfmCancelledSANList form(QApplication::activeWindow());
    form.Prepare(SANID, JobNo, SANType, TheDate);
    form.exec();
    form.SANs->Close();
}

} // namespace CancelledSANList
