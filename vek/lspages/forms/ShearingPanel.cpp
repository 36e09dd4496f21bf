/*
 * Holds the inputs a shearing or crutching job needs: the shearing it belongs to, a cost per head,
 * the labour total and the crutching tick. Setup comes first, since it fills the shearing list and
 * clears the amounts; then LoadJob puts in a saved job's values or Preselect picks a shearing by
 * date. Changes to the shearing or the amounts reach the owner through OnChange, unless its
 * Updating callback says the page is filling itself. The total label changes only when UpdateTotal
 * is called with the head count.
 */
#include "vek/lspages/forms/ShearingPanel.h"

#include "lib/ovglob/AppHooks.h"
#include "vek/base/Screens.h"
#include "vek/db/Formulae.h"
#include "vek/entry/panels/PickLabour.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m"), {Value});
}

// Read with the C locale, so the point is the decimal sign whatever the system settings, matching
// the text QString::number writes here. Empty or unreadable text counts as 0.
double Number(const QLineEdit *Edit)
{
    return QLocale::c().toDouble(Edit->text().trimmed());
}

} // namespace

TShearingPanel::TShearingPanel(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("ShearingPanel"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("&Shearing"), this);
    cbxShearing = new QComboBox(this);
    cbxShearing->setObjectName(QStringLiteral("cbxShearing"));
    cbxShearing->setMinimumWidth(180);
    label->setBuddy(cbxShearing);
    btnNewShearing = new QPushButton(QStringLiteral("New..."), this);
    btnNewShearing->setObjectName(QStringLiteral("btnNewShearing"));
    cbCrutching = new QCheckBox(QStringLiteral("Is this a crutching event? "), this);
    cbCrutching->setObjectName(QStringLiteral("cbCrutching"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(cbxShearing, 0, 1);
    grid->addWidget(btnNewShearing, 0, 2);
    grid->addWidget(cbCrutching, 0, 3);
    const auto money = [this](const char *Name) {
        auto *e = new QLineEdit(QStringLiteral("0.00"), this);
        e->setObjectName(QLatin1String(Name));
        auto *v = new QDoubleValidator(0, 999999999, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        return e;
    };
    edMiscPerHead = money("edMiscPerHead");
    edLabour = money("edLabour");
    btnLabour = new QPushButton(QStringLiteral("..."), this);
    btnLabour->setObjectName(QStringLiteral("btnLabour"));
    btnLabour->setMaximumWidth(30);
    auto *perHead = new QLabel(QStringLiteral("Misc. Costs Per Head"), this);
    perHead->setBuddy(edMiscPerHead);
    auto *labour = new QLabel(QStringLiteral("Total Labour Costs"), this);
    labour->setBuddy(edLabour);
    grid->addWidget(perHead, 1, 0);
    grid->addWidget(edMiscPerHead, 1, 1);
    grid->addWidget(labour, 1, 2);
    grid->addWidget(edLabour, 1, 3);
    grid->addWidget(btnLabour, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Total Costs"), this), 2, 0);
    lblTotalCosts = new QLabel(this);
    lblTotalCosts->setObjectName(QStringLiteral("lblTotalCosts"));
    grid->addWidget(lblTotalCosts, 2, 1);
    grid->setColumnStretch(5, 1);

    // Both callbacks are optional: without Updating each change counts as the user's, without
    // OnChange nothing happens.
    const auto changed = [this] {
        if ((Updating && Updating()) || !OnChange)
            return;
        AppHooks::Guarded([this] { OnChange(); });
    };
    connect(cbxShearing, &QComboBox::currentIndexChanged, this, changed);
    // textChanged also fires for setText from code, so filling the amounts in Setup or LoadJob
    // reaches OnChange unless Updating returns true.
    connect(edMiscPerHead, &QLineEdit::textChanged, this, changed);
    connect(edLabour, &QLineEdit::textChanged, this, changed);
    connect(btnNewShearing, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { NewShearingClick(); }); });
    connect(btnLabour, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { LabourClick(); }); });
}

void TShearingPanel::Setup(bool Editing, int JobNo, bool ReadOnly)
{
    ViewOnly = ReadOnly;
    // Clearing the list and adding the first item both move the current index, as Qt selects the
    // first item added to an empty combo box. The block keeps that from OnChange, and the -1 below
    // undoes the selection.
    const QSignalBlocker block(cbxShearing);
    cbxShearing->clear();
    for (const LSLookups::TLookupItem &i : LSPageSupport::FillShearingList())
        cbxShearing->addItem(i.Text, i.ID);
    cbxShearing->setCurrentIndex(-1);
    bool crutching = false;
    // One mob record marked as crutching is enough to tick the box for the whole job; a new job
    // starts unticked.
    if (Editing) {
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT COUNT(*) FROM LS_MobRecs WHERE JobNo = :j AND IsCrutching <> 0"),
            {{QStringLiteral("j"), JobNo}});
        crutching = q->Field(0)->AsInteger() > 0;
    }
    cbCrutching->setChecked(crutching);
    edMiscPerHead->setText(QStringLiteral("0.00"));
    edLabour->setText(QStringLiteral("0.00"));
    // 0 means no labour key yet; LabourClick draws one when first needed.
    LabourKey = 0;
    OriginalShearingID = -1;
    // btnLabour is left out so that the labour can still be opened in a view-only job, where
    // LabourClick passes plo_ViewOnly.
    for (QWidget *w : QList<QWidget *>{cbxShearing, btnNewShearing, cbCrutching, edMiscPerHead, edLabour})
        w->setEnabled(!ViewOnly);
}

// A lookup that throws leaves the id at -1, the same value ShearingID gives for no selection.
void TShearingPanel::Preselect(TDateTime JobDate)
{
    int id = -1;
    try {
        id = LSJobServices::FindShearingForDate(JobDate);
    } catch (...) {
    }
    SelectShearing(id);
}

// Call after Setup, which would otherwise wipe these values and whose list SelectShearing
// searches. OriginalShearingID keeps the saved shearing even when the user later picks another.
int TShearingPanel::LoadJob(int JobNo)
{
    const LSShearingSave::TLoadedShearing s = LSShearingSave::LoadShearingJob(JobNo);
    OriginalShearingID = s.ShearingID;
    SelectShearing(s.ShearingID);
    LabourKey = s.LabourKey;
    edLabour->setText(QString::number(s.TotalLabour, 'f', 2));
    edMiscPerHead->setText(QString::number(s.MiscPerHead, 'f', 2));
    return s.LineCount;
}

int TShearingPanel::ShearingID() const
{
    return cbxShearing->currentIndex() < 0 ? -1 : cbxShearing->currentData().toInt();
}

// An ID not in the list gives index -1 from findData, which clears the selection.
void TShearingPanel::SelectShearing(int ShearingID)
{
    cbxShearing->setCurrentIndex(cbxShearing->findData(ShearingID));
}

double TShearingPanel::MiscPerHead() const
{
    return Number(edMiscPerHead);
}

double TShearingPanel::TotalLabour() const
{
    return Number(edLabour);
}

void TShearingPanel::UpdateTotal(int TotalTally)
{
    lblTotalCosts->setText(Money(LSShearingSave::TotalCosts(TotalTally, MiscPerHead(), TotalLabour())));
}

void TShearingPanel::NewShearingClick()
{
    const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"AddShearing">());
    if (!screen)
        return;
    const int id = screen({}).toInt();
    if (id <= 0)
        return;
    {
        // The block ends before SelectShearing, so the refill stays silent and OnChange hears only
        // of the move from no selection to the new shearing.
        const QSignalBlocker block(cbxShearing);
        cbxShearing->clear();
        for (const LSLookups::TLookupItem &i : LSPageSupport::FillShearingList())
            cbxShearing->addItem(i.Text, i.ID);
        cbxShearing->setCurrentIndex(-1);
    }
    SelectShearing(id);
}

void TShearingPanel::LabourClick()
{
    // The key is kept after the dialog closes, so later clicks open the same labour again.
    if (LabourKey == 0)
        LabourKey = Formulae::GetNextPrimaryID();
    // The dialog changes total in place. With 120.00 in the edit and 150.5 coming back, the edit
    // becomes 150.50 and OnChange follows; an equal total leaves the typed text alone.
    double total = TotalLabour();
    if (PickLabour::ShowPickLabour(QStringLiteral("T"), LabourKey, total, 0, 0, ViewOnly ? plo_ViewOnly : 0) &&
        !ViewOnly && total != TotalLabour())
        edLabour->setText(QString::number(total, 'f', 2));
}
