/*
 * Lets the user keep named super summaries and see the combined figures of the shearings chosen
 * for each. The name box is the centre: CurrentID reads the summary from it, and the other actions
 * work on that ID. LoadNames refills the box and ends in ShowCurrent, which reads the figures,
 * passes them to the embedded summary page and sets the buttons. Adding and choosing shearings are
 * chained, so a new summary goes straight on to the pick dialog. Changes are made as each action
 * is confirmed, not when the window is closed.
 */
#include "vek/advices/forms/WoolSuperSummary.h"

#include "vek/advices/WoolSales.h"
#include "vek/advices/forms/WoolReportsForm.h"
#include "vek/advices/forms/WoolSalesForms.h"
#include "vek/advices/forms/WoolSummaryPage.h"
#include "vek/advices/forms/AdvicesForms.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/livestock/LSEditRecs.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using AdvicesForms::Guarded;

namespace {

const QString Caption = QStringLiteral("Wool Super Summary");

} // namespace

TfmWoolSuperSummary::TfmWoolSuperSummary(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("fmWoolSuperSummary"));
    setWindowTitle(QStringLiteral("Wool Super Summary..."));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 700, 500);
    auto *column = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    cbSuper = new QComboBox(panel);
    cbSuper->setObjectName(QStringLiteral("cbSuper"));
    cbSuper->setMinimumWidth(260);
    btnAdd = new QPushButton(QStringLiteral("&Add"), panel);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), panel);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    top->addWidget(cbSuper);
    top->addWidget(btnAdd);
    top->addWidget(btnDelete);
    btnReports = new QPushButton(QStringLiteral("&Reports"), panel);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    top->addWidget(btnReports);
    // Without the livestock write right the window only displays: SetButtons keeps add, delete and
    // select off, and the extra label says so.
    ViewOnly = !LSEditRecs::LSLivestockWrite();
    if (ViewOnly) {
        auto *viewOnly = new QLabel(QStringLiteral(" View Mode Only "), panel);
        viewOnly->setObjectName(QStringLiteral("lblViewOnly"));
        top->addWidget(viewOnly);
    }
    top->addStretch();
    column->addLayout(top);
    btnSelect = new QPushButton(QStringLiteral("&Select Shearings to include in Summary..."), panel);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    column->addWidget(btnSelect, 0, Qt::AlignLeft);
    Page = new TWoolSummaryPage(panel);
    // Set before LoadNames at the end of the constructor first shows figures, because ShowSummary
    // copies this flag into the edits' read-only state. It also keeps CostChanged from opening an
    // edit on the page, whose Post button is hidden here.
    Page->ViewOnly = true;
    for (QWidget *w : {static_cast<QWidget *>(Page->btnPost), static_cast<QWidget *>(Page->btnCancel),
                       static_cast<QWidget *>(Page->btnInsertCosts), static_cast<QWidget *>(Page->lblUnsold)})
        w->hide();
    column->addWidget(Page, 1);
    btCancel()->hide();
    btOK()->setText(QStringLiteral("&OK"));
    setFixedSize(716, 560);
    FormResize();
    // One pick dialog serves the whole life of the window, owned through its parent; its list is
    // loaded again before each use.
    Pick = new TWoolPick(this);
    connect(cbSuper, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(QStringLiteral("Wool Super Summary"), [this] { ShowCurrent(); }); });
    connect(btnAdd, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Add New Wool Super Summary"), [this] { AddClick(); }); });
    connect(btnSelect, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Get Super Summary figures"), [this] { SelectShearingsClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Remove Wool Super Summary"), [this] { DeleteClick(); }); });
    connect(btnReports, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("TfmWoolSuperSummary.btnReportsClick()"), [] { WoolReportsForm::ShowWoolReports(); });
    });
    // Comes last because it runs ShowCurrent, which needs the page and all the buttons to exist.
    LoadNames();
    cbSuper->setFocus();
}

// Returns 0 when nothing is chosen, so callers test for a value above 0.
int TfmWoolSuperSummary::CurrentID() const
{
    return cbSuper->currentIndex() < 0 ? 0 : cbSuper->currentData().toInt();
}

// Signals are blocked while the box is refilled, as clearing it and adding the first name would
// each run ShowCurrent on a half-filled list. The block ends before the one deliberate call at the
// end.
void TfmWoolSuperSummary::LoadNames(int Select)
{
    {
        const QSignalBlocker quiet(cbSuper);
        cbSuper->clear();
        for (const WoolSales::TSuperSummary &s : WoolSales::SuperSummaries())
            cbSuper->addItem(s.Name, s.SummaryID);
        // An ID that is not in the list gives -1 from findData, which qMax turns into 0, the first
        // name; an empty list gets -1, no choice at all.
        const int at = Select > 0 ? cbSuper->findData(Select) : 0;
        cbSuper->setCurrentIndex(cbSuper->count() > 0 ? qMax(0, at) : -1);
    }
    ShowCurrent();
}

void TfmWoolSuperSummary::SetButtons()
{
    cbSuper->setEnabled(!ViewOnly && cbSuper->count() > 0);
    btnAdd->setEnabled(!ViewOnly);
    btnDelete->setEnabled(!ViewOnly && CurrentID() > 0);
    btnSelect->setEnabled(!ViewOnly && CurrentID() > 0);
}

// With no summary chosen, the untouched figures go to the page, so the numbers of a deleted one do
// not linger.
void TfmWoolSuperSummary::ShowCurrent()
{
    WoolSales::TSummary figures;
    if (CurrentID() > 0 && !WoolSales::ReadSummaryByID(CurrentID(), figures))
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Problem"),
                                   QStringLiteral("Error : Cannot locate Super Summary : ") + cbSuper->currentText(),
                                   VekMessage::mkError, VekMessage::taCenter);
    Page->ShowSummary(figures);
    SetButtons();
}

// A blank name counts as giving up. A negative ID from AddSuperSummary means the name is taken,
// and the user has to start again.
void TfmWoolSuperSummary::AddClick()
{
    QString name;
    if (!Inputs::AskForNewText(QStringLiteral("Please enter a Summary Name"), name, 40))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    const int id = WoolSales::AddSuperSummary(name);
    if (id < 0) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"),
                                   QStringLiteral("Super Summary...\n\n") + name +
                                       QStringLiteral("\n\n... already exists, please select another name."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // The new summary must be the current one before the pick dialog opens, since
    // SelectShearingsClick works on CurrentID. Cancelling the pick leaves the new summary in
    // place.
    LoadNames(id);
    SelectShearingsClick();
}

// Cancelling the dialog leaves the stored figures untouched. On OK the selected IDs are added up,
// and the page is read again whether or not that succeeded.
void TfmWoolSuperSummary::SelectShearingsClick()
{
    const int id = CurrentID();
    if (id <= 0)
        return;
    Pick->LoadShearings(id);
    if (KeyForms::ShowModal(Pick) != QDialog::Accepted)
        return;
    Global::BeginBusyCursor();
    const int missing = WoolSales::CalcSuperSummaryFigures(id, Pick->SelectedIDs());
    Global::EndBusyCursor();
    // A result other than 0 is the ID of the shearing that could not be found; its list item
    // supplies the text for the message.
    if (missing != 0) {
        QString text;
        for (int i = 0; i < Pick->List->count(); ++i)
            if (Pick->List->item(i)->data(Qt::UserRole).toInt() == missing)
                text = Pick->List->item(i)->text();
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Problem"),
                                   QStringLiteral("Cannot locate Shearing : ") + text +
                                       QStringLiteral("\n\nProcess Terminated"),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
    ShowCurrent();
}

// No is the default answer. After the removal LoadNames gets no ID and falls back to the first
// remaining name.
void TfmWoolSuperSummary::DeleteClick()
{
    const int id = CurrentID();
    if (id <= 0)
        return;
    if (VekMessage::AskYesNoNoDefault(Caption, QStringLiteral("Confirmation"),
                                      QStringLiteral("Do you wish to remove this Summary ...?\n\n") +
                                          cbSuper->currentText(),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    WoolSales::DeleteSuperSummary(id);
    LoadNames();
}

namespace WoolSuperSummary {

void ShowWoolSuperSummary()
{
    TfmWoolSuperSummary form(QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

} // namespace WoolSuperSummary
