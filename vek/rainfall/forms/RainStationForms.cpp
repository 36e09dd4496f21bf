/*
 * Lets the user maintain the stations of the RainGauges table and create station-years for them.
 * The list and the station-year dialog both add stations through RainStationForms::EditRainGauge,
 * then refill themselves from the table with the returned ID selected. Stations are tracked by
 * GaugeID, held as item data beside the name, and 0 stands for no station. The station and
 * station-year dialogs check their input in their own OK method and call done(1) only once the
 * work has succeeded, which is the result the RainStationForms functions test for.
 */
#include "vek/rainfall/forms/RainStationForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Screens.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/rainfall/RainStations.h"
#include "vek/rainfall/forms/RainfallFormHelpers.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

using RainfallFormHelpers::Button;
using RainfallFormHelpers::Guarded;

void PleaseNote(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, 1, VekMessage::taCenter);
}

} // namespace

// ---- The list

TfrmRainStations::TfrmRainStations(QWidget *Parent) : T_KeyForm(Parent), FCanChange(RainStations::CanChangeStations())
{
    setObjectName(QStringLiteral("frmRainStations"));
    setWindowTitle(QStringLiteral("Weather Stations"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Weather Stations"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);
    grdStations = new QListWidget(this);
    grdStations->setObjectName(QStringLiteral("grdStations"));
    grdStations->setToolTip(QStringLiteral("Double Click to Edit Item..."));
    layout->addWidget(grdStations);
    auto *bar = new QHBoxLayout;
    btnAdd = Button(this, "btnAdd", QStringLiteral("&Add..."));
    btnEdit = Button(this, "btnEdit", QStringLiteral("&Edit..."));
    btnDelete = Button(this, "btnDelete", QStringLiteral("&Delete..."));
    QPushButton *help = Button(this, "btnHelp", QStringLiteral("&Help"));
    QPushButton *close = Button(this, "btnClose", QStringLiteral("&Close"));
    for (QPushButton *b : {btnAdd, btnEdit, btnDelete, help, close})
        bar->addWidget(b);
    layout->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("TfrmRainStations.Add()"), [this] { Add(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("TfrmRainStations.Edit()"), [this] { Edit(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TfrmRainStations.Delete()"), [this] { Remove(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A double click does not pass through btnEdit, so disabling that button would not stop it;
    // the right to change is tested here again.
    connect(grdStations, &QListWidget::itemDoubleClicked, this, [this] {
        if (FCanChange)
            Guarded(QStringLiteral("TfrmRainStations.Edit()"), [this] { Edit(); });
    });
    // Connected before the first Reload, so the selection made there already reaches
    // UpdateButtons.
    connect(grdStations, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    Reload();
    if (!FCanChange)
        Global::MakeFormReadOnly(this);
    // Runs after the read-only step so that the final state of the three buttons comes from
    // FCanChange and the selected row.
    UpdateButtons();
}

// Rebuilds the list from the table, which drops the old selection. The row with SelectGaugeID
// becomes current; when no row matches, as with the default 0, the first one does. An empty table
// leaves no current row, and CurrentGaugeID then gives 0.
void TfrmRainStations::Reload(int SelectGaugeID)
{
    grdStations->clear();
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT GaugeID, Gauge FROM RainGauges ORDER BY Gauge"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(1)->AsString(), grdStations);
        // The ID travels with the row, so later actions look the station up by key and not by its
        // displayed name.
        item->setData(Qt::UserRole, q->Field(0)->AsInteger());
        if (q->Field(0)->AsInteger() == SelectGaugeID)
            grdStations->setCurrentItem(item);
    }
    if (!grdStations->currentItem() && grdStations->count() > 0)
        grdStations->setCurrentRow(0);
}

int TfrmRainStations::CurrentGaugeID() const
{
    return grdStations->currentItem() ? grdStations->currentItem()->data(Qt::UserRole).toInt() : 0;
}

void TfrmRainStations::UpdateButtons()
{
    const bool station = CurrentGaugeID() > 0;
    btnEdit->setEnabled(FCanChange && station);
    btnDelete->setEnabled(FCanChange && station);
    btnAdd->setEnabled(FCanChange);
    // Puts the keyboard back on the list after a button was used, so the arrow keys move between
    // stations again.
    grdStations->setFocus();
}

void TfrmRainStations::Add()
{
    // Remembered before the dialog because Reload clears the selection. A cancelled add returns 0,
    // and the list then comes back on the station that was current before.
    const int previous = CurrentGaugeID();
    const int id = RainStationForms::EditRainGauge();
    Reload(id > 0 ? id : previous);
    UpdateButtons();
}

void TfrmRainStations::Edit()
{
    const int id = CurrentGaugeID();
    // False covers both a cancelled dialog and a station no longer in the table; the list is not
    // reloaded in either case.
    if (id > 0 && RainStationForms::RenameRainGauge(id))
        Reload(id);
    UpdateButtons();
}

void TfrmRainStations::Remove()
{
    const int id = CurrentGaugeID();
    if (id < 1)
        return;
    // DeleteRainGauge works on an open query holding just this station's row. The unique_ptr here
    // keeps ownership, so the query lives until the method ends, through the reload.
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM RainGauges WHERE GaugeID = %1").arg(id), dbUtil::ooLive | dbUtil::ooReRaise);
    // Reload gets no ID because the deleted one is gone, so the selection moves to the first
    // station.
    if (RainStations::DeleteRainGauge(row.get()))
        Reload();
    UpdateButtons();
}

// ---- The station dialog

TfrmRainGaugeMaint::TfrmRainGaugeMaint(bool Adding, int GaugeID, const QString &Previous, QWidget *Parent)
    : T_KeyDlgForm(Parent), FAdding(Adding), FGaugeID(GaugeID), FPrevious(Previous)
{
    setObjectName(QStringLiteral("frmRainGaugeMaint"));
    setWindowTitle((Adding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(RainStations::StationWord()));
    auto *heading = new QLabel(QStringLiteral("Weather Station Maintenance"), this);
    heading->setGeometry(10, 10, 300, 20);
    auto *label = new QLabel(QStringLiteral("&Station"), this);
    label->setGeometry(10, 45, 80, 20);
    edtStation = new QLineEdit(Previous, this);
    edtStation->setObjectName(QStringLiteral("edtStation"));
    edtStation->setMaxLength(50);
    edtStation->setGeometry(90, 45, 300, 22);
    label->setBuddy(edtStation);
    resize(420, 140);
    // Drops every connection already made to the OK button's click. Otherwise a handler from the
    // base class would run beside OK() and could close the dialog although the name was refused.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Add New Rain Station"), [this] { OK(); }); });
    edtStation->setFocus();
}

// Saves the station or keeps the dialog open. The name is taken as typed, without trimming, and an
// empty problem text means it was accepted. FPrevious, FAdding and FGaugeID go into the check so
// that it can tell a rename from a new station.
void TfrmRainGaugeMaint::OK()
{
    const QString name = edtStation->text();
    const QString problem = RainStations::StationNameProblem(name, FPrevious, FAdding, FGaugeID);
    if (!problem.isEmpty()) {
        // A refused rename puts the old name back, while a refused new name stays in the box to be
        // corrected.
        if (!FAdding)
            edtStation->setText(FPrevious);
        VekMessage::ShowMessageBox(RainStations::StationWord(), QStringLiteral("Please Note"),
                                   problem + QStringLiteral("\n\nPlease try again."), 1, VekMessage::taCenter);
        edtStation->setFocus();
        return;
    }
    // AddStation's result replaces the 0 in FGaugeID, and EditRainGauge later reads it through
    // SavedGaugeID(). A rename to the same name writes nothing but still closes as saved.
    if (FAdding)
        FGaugeID = RainStations::AddStation(name);
    else if (name != FPrevious)
        RainStations::RenameStation(FGaugeID, name);
    // Comes last so that an exception while saving skips it and the dialog is not reported as
    // saved.
    done(1);
}

// ---- The station-year dialog

TfrmGaugeYearMaint::TfrmGaugeYearMaint(int Mode, int GaugeID, QWidget *Parent) : T_KeyDlgForm(Parent), FMode(Mode)
{
    setObjectName(QStringLiteral("frmGaugeYearMaint"));
    setWindowTitle(Mode == 0 ? QStringLiteral("Add Daily Totals") : QStringLiteral("Add Monthly Totals"));
    auto *heading = new QLabel(QStringLiteral("Add a new rainfall year record..."), this);
    heading->setGeometry(10, 10, 300, 20);
    (new QLabel(QStringLiteral("Station"), this))->setGeometry(10, 45, 80, 20);
    cbStation = new QComboBox(this);
    cbStation->setObjectName(QStringLiteral("cbStation"));
    cbStation->setGeometry(90, 45, 220, 22);
    QPushButton *add = Button(this, "btnNew", QStringLiteral("New..."));
    add->setToolTip(QStringLiteral("Add a new rainfall station"));
    add->setGeometry(320, 45, 70, 24);
    (new QLabel(QStringLiteral("Year"), this))->setGeometry(10, 80, 80, 20);
    edtYear = new QLineEdit(QString::number(SysUtils::YearOf(dbUtil::GetCurrentDateTime())), this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    // Limits typing to four digits but also accepts fewer or none, so an incomplete year can still
    // reach OK() and is left to StationYearProblem.
    edtYear->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edtYear));
    edtYear->setGeometry(90, 80, 60, 22);
    resize(420, 170);
    Fill(GaugeID);
    connect(add, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("TfrmGaugeYearMaint.New()"), [this] { NewStation(); }); });
    // As in the station dialog, OK() must be the only handler, because it may have to leave the
    // dialog open.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        Guarded(FMode == 0 ? QStringLiteral("Function - Populate Daily Total")
                           : QStringLiteral("Function - Populate Monthly Total"),
                [this] { OK(); });
    });
}

// Refills the box and selects GaugeID. When findData does not find it and returns -1, the first
// station is taken; with no stations the index stays -1 and GaugeID() returns 0.
void TfrmGaugeYearMaint::Fill(int GaugeID)
{
    cbStation->clear();
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT GaugeID, Gauge FROM RainGauges ORDER BY Gauge"), {});
    for (q->First(); !q->Eof(); q->Next())
        cbStation->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
    const int at = cbStation->findData(GaugeID);
    cbStation->setCurrentIndex(at >= 0 ? at : (cbStation->count() > 0 ? 0 : -1));
}

int TfrmGaugeYearMaint::GaugeID() const
{
    return cbStation->currentIndex() >= 0 ? cbStation->currentData().toInt() : 0;
}

QString TfrmGaugeYearMaint::Year() const
{
    return edtYear->text().trimmed();
}

// Opens the place where stations are added and refills the box afterwards. In the ordinary edition
// a new station is selected at once, and a cancelled dialog leaves the box as it was.
void TfrmGaugeYearMaint::NewStation()
{
    if (Version::Flags().UseViticulture) {
        // The viticulture edition keeps its stations with the water sources; the chosen one stays chosen.
        const int chosen = GaugeID();
        ScafoldCommands::OpenScreenFor(QStringLiteral("Weather Stations"),
                                       ScafoldCommands::Screen<"ShowWaterSourcesAndStations">(), {1},
                                       QStringLiteral("TfrmGaugeYearMaint.New()"));
        // The other screen returns no ID, so the box is refilled around the earlier choice; if
        // that station is no longer there, Fill falls back to the first.
        Fill(chosen);
    } else if (const int id = RainStationForms::EditRainGauge(); id > 0)
        Fill(id);
    edtYear->setFocus();
}

// Checks the pair of station and year before anything is created. OnYear tells which of the two
// inputs gets the focus after the message, so the user lands on the one to correct.
void TfrmGaugeYearMaint::OK()
{
    const RainStations::TStationYearProblem problem = RainStations::StationYearProblem(GaugeID(), Year());
    if (!problem.Message.isEmpty()) {
        PleaseNote(problem.Caption, problem.Message);
        if (problem.OnYear)
            edtYear->setFocus();
        else
            cbStation->setFocus();
        return;
    }
    // Mode 0 asks for a daily station-year, any other mode for a monthly one. If nothing was
    // created the dialog stays open and the caller sees no success.
    if (Rainfall::CreateStationYear(GaugeID(), Year(), FMode == 0))
        done(1);
}

namespace RainStationForms {

void ShowWeatherStations()
{
    TfrmRainStations form;
    KeyForms::ShowModal(&form);
}

int EditRainGauge()
{
    TfrmRainGaugeMaint form(true, 0, QString());
    return KeyForms::ShowModal(&form) == 1 ? form.SavedGaugeID() : 0;
}

bool RenameRainGauge(int GaugeID)
{
    // The current name is read from the table and not passed in, so the dialog opens with, and
    // later compares against, what is stored now.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Gauge FROM RainGauges WHERE GaugeID = :ID"),
                                                         {{QStringLiteral("ID"), GaugeID}});
    if (q->IsEmpty())
        return false;
    TfrmRainGaugeMaint form(false, GaugeID, q->Field(0)->AsString());
    return KeyForms::ShowModal(&form) == 1;
}

// Only GaugeID feeds the dialog; the incoming Year and Station are not read, and the year box
// starts at the current year. All three are written only after success, so a cancel leaves the
// caller's values alone.
bool ShowAddStationYear(int &GaugeID, QString &Year, int Mode, QString &Station)
{
    TfrmGaugeYearMaint form(Mode, GaugeID);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    GaugeID = form.GaugeID();
    Year = form.Year();
    Station = form.cbStation->currentText();
    return true;
}

} // namespace RainStationForms
