/*
 * Lets the user choose how a planned job's work sheet is printed, then opens the preview that fits
 * the job's records. ShowPlansWorkSheetOptions runs Prepare while the dialog is still hidden: it
 * counts the job's chemical records, restores the stored settings and fills the template list.
 * From then on the click handlers store each change at once, so closing the dialog undoes nothing.
 * TemplateID is -999 whenever no notes template is chosen. btDoItClick and btnMapClick count the
 * job's records again to choose the preview or the map's table.
 */
#include "vek/reports/forms/PlansWorkSheet.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/clients/ClientData.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/JobMapAreas.h"
#include "vek/records/PABR.h"
#include "vek/db/ListRefresh.h"
#include "vek/records/DiaryLines.h"
#include "vek/reports/forms/ChemSprayWorkSheet.h"
#include "vek/reports/forms/JobPlans.h"
#include "vek/reports/forms/PlannedEventWorkSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The stored names of the settings. Renaming one makes the dialog fall back to its default,
// because the old value is no longer found.
const QString KeyPerArea = QStringLiteral("RepChemWorkSheetPerArea");
const QString KeyHideCropNames = QStringLiteral("RepChemWorkSheetHideCropNames");
const QString KeyMgntGroups = QStringLiteral("RepChemWorkSheetMgntGroups");
const QString KeyAddTemplate = QStringLiteral("RepEventWorkSheetAddTemplate");
const QString KeyTemplateID = QStringLiteral("RepEventWorkSheetTemplateID");

// The table name goes into the SQL text as it stands, so pass fixed names, not typed text. The
// default of 0 makes a count that yields no value read as no records.
int CountOf(const QString &Table, int JobNo)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE JobNo = %2").arg(Table).arg(JobNo), 0,
                                   dbUtil::CurrentDataAlias);
}

} // namespace

Trep_PlansWorkSheetForm::Trep_PlansWorkSheetForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("rep_PlansWorkSheetForm"));
    setWindowTitle(QStringLiteral("Report Options..."));
    auto *layout = new QVBoxLayout(this);
    cbxPagePerArea = new QCheckBox(QStringLiteral("Single &Page per Area?"), this);
    cbxHideCropNames = new QCheckBox(QStringLiteral("&Hide Crop names? (Only display Paddock names)"), this);
    cbxManagementGroups = new QCheckBox(QStringLiteral("Display &Management Groups if available?"), this);
    for (QCheckBox *box : {cbxPagePerArea, cbxHideCropNames, cbxManagementGroups})
        layout->addWidget(box);
    pnlTemplates = new QWidget(this);
    auto *templates = new QVBoxLayout(pnlTemplates);
    templates->setContentsMargins(0, 0, 0, 0);
    cbxUseTemplateNotes = new QCheckBox(QStringLiteral("Append Selected Notes Template"), pnlTemplates);
    templates->addWidget(cbxUseTemplateNotes);
    auto *row = new QHBoxLayout;
    lblTemplates = new QLabel(QStringLiteral("T&emplates :"), pnlTemplates);
    cbTemplates1 = new QComboBox(pnlTemplates);
    cbTemplates1->setMinimumWidth(220);
    lblTemplates->setBuddy(cbTemplates1);
    row->addWidget(lblTemplates);
    row->addWidget(cbTemplates1, 1);
    templates->addLayout(row);
    layout->addWidget(pnlTemplates);
    pnlTemplates->setVisible(false);
    auto *buttons = new QHBoxLayout;
    btDoIt = new QPushButton(QStringLiteral("&Generate Report"), this);
    btnMap = new QPushButton(QStringLiteral("Generate &Map"), this);
    btnMap->setVisible(false);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch(1);
    for (QPushButton *b : {btDoIt, btnMap, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Turns a handler into a slot that runs inside AppHooks::Guarded. The boxes use clicked, which
    // setChecked does not emit, so Prepare can tick them without running their handlers.
    const auto guarded = [this](void (Trep_PlansWorkSheetForm::*Handler)()) {
        return [this, Handler] { AppHooks::Guarded([this, Handler] { (this->*Handler)(); }); };
    };
    const std::pair<QWidget *, const char *> names[] = {
        {cbxPagePerArea, "cbxPagePerArea"}, {cbxHideCropNames, "cbxHideCropNames"},
        {cbxManagementGroups, "cbxManagementGroups"}, {pnlTemplates, "pnlTemplates"},
        {cbxUseTemplateNotes, "cbxUseTemplateNotes"}, {cbTemplates1, "cbTemplates1"}, {btDoIt, "btDoIt"},
        {btnMap, "btnMap"}, {btnClose, "btnClose"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    connect(cbxPagePerArea, &QCheckBox::clicked, this, guarded(&Trep_PlansWorkSheetForm::cbxPagePerAreaClick));
    connect(cbxHideCropNames, &QCheckBox::clicked, this, guarded(&Trep_PlansWorkSheetForm::cbxHideCropNamesClick));
    connect(cbxManagementGroups, &QCheckBox::clicked, this,
            guarded(&Trep_PlansWorkSheetForm::cbxManagementGroupsClick));
    connect(cbxUseTemplateNotes, &QCheckBox::clicked, this,
            guarded(&Trep_PlansWorkSheetForm::cbxUseTemplateNotesClick));
    // currentIndexChanged also fires when code changes the list, unlike clicked. The flag keeps
    // the handler quiet while Prepare clears and refills the combo box.
    connect(cbTemplates1, &QComboBox::currentIndexChanged, this, [this] {
        if (FTemplatesChangeAttached)
            AppHooks::Guarded([this] { cbTemplates1Change(); });
    });
    connect(btDoIt, &QPushButton::clicked, this, guarded(&Trep_PlansWorkSheetForm::btDoItClick));
    connect(btnMap, &QPushButton::clicked, this, guarded(&Trep_PlansWorkSheetForm::btnMapClick));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The order matters: the panel's visibility is set before the template handlers run, since they
// return early while it is hidden, and page per area is restored before the management groups box
// that depends on it.
void Trep_PlansWorkSheetForm::Prepare(int JobNo_, TDateTime TheDate_)
{
    JobNo = JobNo_;
    TheDate = TheDate_;
    cbxPagePerArea->setChecked(ConfigFiler::GetConfigBoolean(2, KeyPerArea, false));
    cbxHideCropNames->setChecked(ConfigFiler::GetConfigBoolean(2, KeyHideCropNames, false));
    HasChemRecs = CountOf(QStringLiteral("ChemRecs"), JobNo) > 0;
    TemplateID = -999;
    pnlTemplates->setVisible(HasChemRecs);
    if (HasChemRecs) {
        // Detached, because filling an empty combo box selects its first item. The handler would
        // then store that item's ID over the saved one before it is read below.
        FTemplatesChangeAttached = false;
        cbxUseTemplateNotes->setChecked(ConfigFiler::GetConfigBoolean(2, KeyAddTemplate, false));
        cbxUseTemplateNotesClick();
        cbTemplates1->clear();
        auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM RecommendationNotesTemplates WHERE ((ClientID = 0) OR (ClientID IS NULL) OR "
                           "(ClientID = :AClientID)) ORDER BY TemplateName"),
            {{QStringLiteral("AClientID"), AppContext::CurrentClientID}});
        for (; !q->Eof(); q->Next())
            cbTemplates1->addItem(q->FieldByName(QStringLiteral("TemplateName"))->AsString(),
                                  q->FieldByName(QStringLiteral("TemplateID"))->AsInteger());
        // Undoes that automatic selection, so that no template is chosen unless the saved one is
        // found.
        cbTemplates1->setCurrentIndex(-1);
        if (cbxUseTemplateNotes->isChecked()) {
            TemplateID = ConfigFiler::GetConfigInteger(2, KeyTemplateID, -999);
            const int index = TemplateID > 0 ? cbTemplates1->findData(TemplateID) : -1;
            if (index >= 0)
                cbTemplates1->setCurrentIndex(index);
        }
        FTemplatesChangeAttached = true;
        // Brings TemplateID and the setting into line with the list. If the saved ID is 12 and the
        // query no longer returns template 12, findData gives -1, nothing is selected, and -999
        // replaces 12.
        cbTemplates1Change();
    }
    cbxManagementGroups->setEnabled(!cbxPagePerArea->isChecked());
    cbxManagementGroups->setChecked(!cbxPagePerArea->isChecked() && cbxManagementGroups->isEnabled() &&
                                    ConfigFiler::GetConfigBoolean(2, KeyMgntGroups, false));
    btnMap->setVisible(true);
}

// Page per area and management groups exclude each other. Unticking the groups box here does not
// store it, so its saved setting survives and comes back at the next Prepare without page per
// area, not as soon as the box is enabled again.
void Trep_PlansWorkSheetForm::cbxPagePerAreaClick()
{
    ConfigFiler::SetConfigBoolean(2, KeyPerArea, cbxPagePerArea->isChecked());
    cbxManagementGroups->setEnabled(!cbxPagePerArea->isChecked());
    if (!cbxManagementGroups->isEnabled())
        cbxManagementGroups->setChecked(false);
}

void Trep_PlansWorkSheetForm::cbxHideCropNamesClick()
{
    ConfigFiler::SetConfigBoolean(2, KeyHideCropNames, cbxHideCropNames->isChecked());
}

void Trep_PlansWorkSheetForm::cbxManagementGroupsClick()
{
    ConfigFiler::SetConfigBoolean(2, KeyMgntGroups, cbxManagementGroups->isChecked());
}

void Trep_PlansWorkSheetForm::cbxUseTemplateNotesClick()
{
    // isVisibleTo asks whether the panel would show with the dialog. isVisible would be false
    // throughout Prepare, as the dialog is not open yet.
    if (!pnlTemplates->isVisibleTo(this))
        return;
    ConfigFiler::SetConfigBoolean(2, KeyAddTemplate, cbxUseTemplateNotes->isChecked());
    if (!cbxUseTemplateNotes->isChecked())
        cbTemplates1->setCurrentIndex(-1); // runs the change handler: -999 is stored at once
    cbTemplates1->setEnabled(cbxUseTemplateNotes->isChecked());
    lblTemplates->setEnabled(cbxUseTemplateNotes->isChecked());
}

void Trep_PlansWorkSheetForm::cbTemplates1Change()
{
    if (!pnlTemplates->isVisibleTo(this))
        return;
    // Each item carries its TemplateID as data, so the number stored is the ID and not the
    // position in the list.
    TemplateID = cbTemplates1->count() > 0 && cbTemplates1->currentIndex() >= 0 ? cbTemplates1->currentData().toInt()
                                                                                 : -999;
    ConfigFiler::SetConfigInteger(2, KeyTemplateID, TemplateID);
}

void Trep_PlansWorkSheetForm::btDoItClick()
{
    // Read afresh from the controls: a hidden panel, an unticked box or an empty selection each
    // give -999.
    TemplateID = pnlTemplates->isVisibleTo(this) && cbxUseTemplateNotes->isChecked() &&
                         cbTemplates1->currentIndex() >= 0
                     ? cbTemplates1->currentData().toInt()
                     : -999;
    const bool perArea = cbxPagePerArea->isChecked(), hide = cbxHideCropNames->isChecked();
    const bool groups = cbxManagementGroups->isChecked() && cbxManagementGroups->isEnabled();
    // Chemical records come first: a job with both chemical and fertiliser records gets the
    // spraying sheet.
    if (HasChemRecs) {
        // The registry entry may be empty, and calling an empty function would throw, so it is
        // tested before the call. Without it the standard layout is used.
        const auto &hort = Registry::Entry<ClientData::THorticultureFlag>();
        if (hort && hort())
            ChemSprayWorkSheet::PreviewHortChemSprayWorkSheet(JobNo, perArea, hide, TemplateID, groups);
        else
            ChemSprayWorkSheet::PreviewChemSprayWorkSheet(JobNo, perArea, hide, TemplateID, groups);
    } else if (CountOf(QStringLiteral("FertRecs"), JobNo) > 0 || CountOf(QStringLiteral("CropRecs"), JobNo) > 0) {
        ChemSprayWorkSheet::PreviewPlannedEventWorkSheet(JobNo, perArea, hide, groups);
    } else {
        // The %s stays in the condition as a placeholder for a table name; only the date is filled
        // in here.
        PadGlobals::BuildPADiaryReportTable(QStringLiteral("%s.TheDate = ") + dbUtil::DateToSQL(TheDate),
                                            ListRefresh::HiddenRecordTables(), true, false, PABR::koPlans, true);
        JobPlans::PreviewPaddockPlans(SysUtils::DateToStr(TheDate), QString(), QString(), JobNo);
    }
}

void Trep_PlansWorkSheetForm::btnMapClick()
{
    // The job's records: its chemical, fertiliser or sowing table, else its machinery.
    QString table = QStringLiteral("MachRecs");
    // The first table with records wins, so a job in both ChemRecs and CropRecs is mapped by
    // ChemRecs. MachRecs is the fallback and is not counted.
    for (const char *t : {"ChemRecs", "FertRecs", "CropRecs"})
        if (CountOf(QLatin1String(t), JobNo) > 0) {
            table = QLatin1String(t);
            break;
        }
    ScafoldCommands::OpenScreenFor(QStringLiteral("Map Report"), ScafoldCommands::Screen<"ShowJobMapReport">(),
                                   {table, FarmMap::JobMapReportSubtitle(8, TheDate, QString(), SysUtils::Date()),
                                    JobNo, -1},
                                   QStringLiteral("Trep_PlansWorkSheetForm.btnMapClick()"));
}

namespace PlansWorkSheet {

void ShowPlansWorkSheetOptions(int JobNo, TDateTime TheDate)
{
    if (JobNo <= 0)
        return;
    // The busy cursor covers the queries in Prepare. The inner block ends it even if Prepare
    // throws, and before exec, so the dialog does not open under a busy cursor.
    Global::BeginBusyCursor();
    Trep_PlansWorkSheetForm form(QApplication::activeWindow());
    {
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        form.Prepare(JobNo, TheDate);
    }
    Global::ResetBusyCursor();
    form.exec();
}

} // namespace PlansWorkSheet
