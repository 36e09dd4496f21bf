/*
 * Lets the user list, view, add, edit and delete sprayer calibration records, with a tree screen
 * for browsing and a modal dialog for one record. Each top node of the tree carries a MethodID and
 * each child a JobNo; selecting a child reads its row into FRecord and sets FJobNo, from which the
 * buttons work. Adding and editing fill a TCalibration that the dialog takes by reference, and the
 * save follows once the dialog is accepted. After a change the tree is rebuilt with its signals
 * blocked, so callers then pick a node and call NodeSelected themselves. In the dialog, FNozzles
 * is the working list of nozzles, and FType, set by ChangeLayout, decides which fields apply.
 */
#include "vek/machinery/forms/SprayerCalibrationForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/machinery/forms/ListScreenParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace SprayerCalibrations;
using MachineryScreens::Guarded;

namespace {

const QString RecordName = QStringLiteral("Machinery Calibration Record");

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// With nothing selected the result is 0, so a caller that must tell an empty choice apart tests
// currentIndex itself, as btOKClick does for the signer.
int ComboID(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index < 0 ? 0 : Global::SlotID(Global::ItemObject(Combo, index));
}

// The selection is cleared first, so an ID that is not in the list leaves the combo empty instead
// of on its former item. The first match ends the search.
void SelectComboID(QComboBox *Combo, int ID)
{
    Combo->setCurrentIndex(-1);
    for (int i = 0; i < Combo->count(); ++i)
        if (Global::SlotID(Global::ItemObject(Combo, i)) == ID) {
            Combo->setCurrentIndex(i);
            return;
        }
}

// Null becomes empty text, so a missing value and a zero look different on screen. Up to ten
// significant digits are shown, without trailing zeros: 2.50 appears as 2.5.
QString Number(const QVariant &Value)
{
    return Value.isNull() ? QString() : QString::number(Value.toDouble(), 'g', 10);
}

// The counterpart of Number for saving: blank or unreadable text gives a null variant, so an empty
// field is stored as no value and not as zero.
QVariant NumberOrNull(const QLineEdit *Edit)
{
    bool ok = false;
    const double value = QLocale().toDouble(Edit->text().trimmed(), &ok);
    if (!ok)
        return QVariant();
    return value;
}

// The validator restricts typing to 0 to 1,000,000 for whole numbers, or 0 to 1e9 with up to four
// decimals. It belongs to the edit and is deleted with it. A field may still be left blank, which
// NumberOrNull turns into null.
QLineEdit *NumberEdit(QWidget *Parent, const char *Name, bool Whole = false)
{
    auto *edit = Named(new QLineEdit(Parent), Name);
    if (Whole)
        edit->setValidator(new QIntValidator(0, 1000000, edit));
    else
        edit->setValidator(new QDoubleValidator(0, 1e9, 4, edit));
    return edit;
}

// The codes are the ones the dialog's type combo stores. Any other text, including an empty one,
// is passed through unchanged.
QString NozzleTypeText(const QString &Type)
{
    return Type == QLatin1String("1") ? QStringLiteral("Cone") : Type == QLatin1String("2") ? QStringLiteral("Fan") : Type;
}

// Shows the message and nothing more; the caller has to set the focus and stop its own work.
void NeedValue(const QString &What)
{
    VekMessage::ShowMessageBox(QApplication::applicationDisplayName(), QStringLiteral("Please Note"),
                               QStringLiteral("Please specify the %1 before proceeding.").arg(What),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// Takes a snapshot of captions and IDs, independent of what is later typed into the combo.
QList<QPair<QString, int>> ComboItems(const QComboBox *Combo)
{
    QList<QPair<QString, int>> items;
    for (int i = 0; i < Combo->count(); ++i)
        items.append({Combo->itemText(i), Global::SlotID(Global::ItemObject(Combo, i))});
    return items;
}

} // namespace

// ---- The record dialog

TfrmCalibrationRecsMaint::TfrmCalibrationRecsMaint(TCalibration &Calibration, bool Adding, QWidget *Parent)
    : T_KeyDlgForm(Parent), FCalibration(Calibration), FAdding(Adding)
{
    setObjectName(QStringLiteral("frmCalibrationRecsMaint"));
    setWindowTitle((Adding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(RecordName));
    SetHelpContext(8050);
    auto *outer = new QVBoxLayout(this);
    auto *title = Named(new QLabel(QStringLiteral("Sprayer Calibration Record"), this), "laTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);

    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    // Each field takes two grid columns: Col 0 fills columns 0 and 1, Col 1 fills 2 and 3. The row
    // is captured by reference, so each ++row moves the calls after it. The buddy makes the
    // shortcut letter in the caption move the focus to the field.
    auto add = [&](int Col, const QString &Caption, QWidget *Widget, QLabel **Label = nullptr) {
        auto *label = new QLabel(Caption, this);
        label->setBuddy(Widget);
        grid->addWidget(label, row, Col * 2);
        grid->addWidget(Widget, row, Col * 2 + 1);
        if (Label)
            *Label = label;
    };
    cbSprayer = Named(new QComboBox(this), "cbSprayer");
    dtDate = Named(new QDateEdit(this), "dtDate");
    dtDate->setCalendarPopup(true);
    add(0, QStringLiteral("&Sprayer"), cbSprayer);
    add(1, QStringLiteral("&Date"), dtDate);
    ++row;
    cbVehicle = Named(new QComboBox(this), "cbVehicle");
    // Editable because a vehicle may be free text that has no entry in the list; Load and
    // btOKClick both handle the two forms.
    cbVehicle->setEditable(true);
    cbVehicle->setToolTip(QStringLiteral("Select from list or type custom"));
    cbSignedBy = Named(new QComboBox(this), "cbSignedBy");
    add(0, QStringLiteral("&Vehicle / Tractor"), cbVehicle);
    add(1, QStringLiteral("Signed &By"), cbSignedBy);
    ++row;
    edGear = Named(new QLineEdit(this), "edGear");
    edGear->setMaxLength(20);
    edRPM = NumberEdit(this, "edRPM", true);
    add(0, QStringLiteral("&Gear"), edGear);
    add(1, QStringLiteral("&RPM"), edRPM);
    ++row;
    edSpeed = NumberEdit(this, "edSpeed");
    edPressure = NumberEdit(this, "edPressure");
    add(0, QStringLiteral("S&peed"), edSpeed);
    add(1, QStringLiteral("Pr&essure"), edPressure);
    ++row;
    edStripWidth = NumberEdit(this, "edStripWidth");
    edFlowMeter = NumberEdit(this, "edFlowMeter");
    add(0, QStringLiteral("Strip Width"), edStripWidth, &laStripWidth);
    add(1, QStringLiteral("Flow Rate"), edFlowMeter, &laFlowMeter);
    ++row;
    edTotalOutput = NumberEdit(this, "edTotalOutput");
    cbScalesCorrect = Named(new QCheckBox(QStringLiteral("Scales Correct?"), this), "cbScalesCorrect");
    add(0, QStringLiteral("Total Output (L/Hour)"), edTotalOutput, &laTotalOutput);
    // The check box has its own caption, so it goes straight into column 3, where the right-hand
    // fields stand.
    grid->addWidget(cbScalesCorrect, row, 3);
    ++row;
    edAdjustments = Named(new QTextEdit(this), "edAdjustments");
    edAdjustments->setFixedHeight(48);
    // Only plain text is read back on saving, so pasted formatting is refused at once instead of
    // being lost later.
    edAdjustments->setAcceptRichText(false);
    auto *laAdjustments = Named(new QLabel(QStringLiteral("Adjustments"), this), "laAdjustments");
    grid->addWidget(laAdjustments, row, 0);
    grid->addWidget(edAdjustments, row, 1, 1, 3);
    ++row;
    btnShowNozzles = Named(new QPushButton(QStringLiteral("Show Nozzle Outputs"), this), "btnShowNozzles");
    grid->addWidget(btnShowNozzles, row, 0, 1, 2);

    paNozzles = Named(new QWidget(this), "paNozzles");
    auto *nozzles = new QVBoxLayout(paNozzles);
    nozzles->setContentsMargins(0, 0, 0, 0);
    grdNozzles = Named(new QTableWidget(0, 4, paNozzles), "grdNozzles");
    grdNozzles->setHorizontalHeaderLabels({QStringLiteral("Nozzle\nNumber"), QStringLiteral("Nozzle\nMake"),
                                           QStringLiteral("Nozzle\nType"), QStringLiteral("Nozzle\nOutput")});
    grdNozzles->verticalHeader()->hide();
    grdNozzles->horizontalHeader()->setStretchLastSection(true);
    grdNozzles->setColumnWidth(1, 160);
    nozzles->addWidget(grdNozzles);
    auto *bar = new QHBoxLayout;
    btnAddNozzle = Named(new QPushButton(QStringLiteral("&Add Nozzle"), paNozzles), "btnAddNozzle");
    btnDeleteNozzle = Named(new QPushButton(QStringLiteral("De&lete Nozzle"), paNozzles), "btnDeleteNozzle");
    bar->addWidget(btnAddNozzle);
    bar->addWidget(btnDeleteNozzle);
    bar->addStretch();
    nozzles->addLayout(bar);
    outer->addWidget(paNozzles);
    outer->addStretch();
    outer->addSpacing(40); // the button bar
    paNozzles->hide();
    resize(560, 348);

    // Drops all connections from the OK button to this form, so that a click reaches btOKClick and
    // the form is accepted after its checks. It must stand before the connect below, which it
    // would otherwise remove too.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        try {
            btOKClick();
        } catch (...) {
            // btOKClick may throw while its wait cursor is set. If none is set, Qt ignores the
            // call.
            QApplication::restoreOverrideCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCalibrationRecsMaint.btOKClick"));
        }
    });
    connect(btnShowNozzles, &QPushButton::clicked, this, Guarded("TfrmCalibrationRecsMaint.btnShowNozzlesClick", [this] {
                // isHidden looks at the panel's own flag, so the button toggles between showing
                // and hiding the nozzles.
                ShowNozzleOutputs(paNozzles->isHidden());
            }));
    connect(btnAddNozzle, &QPushButton::clicked, this, Guarded("TfrmCalibrationRecsMaint.AddNozzle", [this] { AddNozzle(); }));
    connect(btnDeleteNozzle, &QPushButton::clicked, this,
            Guarded("TfrmCalibrationRecsMaint.DeleteNozzle", [this] { DeleteNozzle(); }));
    connect(cbSprayer, &QComboBox::currentIndexChanged, this,
            Guarded("TfrmCalibrationRecsMaint.cbSprayerChange", [this] { SprayerChosen(); }));
    // Choosing another signer reads the sprayer's type again and closes the form if it has none.
    // With no sprayer chosen ChangeLayout returns true and the form stays open.
    connect(cbSignedBy, &QComboBox::currentIndexChanged, this, Guarded("TfrmCalibrationRecsMaint.cbSignedByChange", [this] {
                if (!FLoading && !ChangeLayout())
                    reject();
            }));
    // The column is dropped because NozzleChanged reads the output cell whichever cell reported
    // the change.
    connect(grdNozzles, &QTableWidget::cellChanged, this,
            [this](int Row, int) { Guarded("TfrmCalibrationRecsMaint.grdNozzlesChange", [this, Row] { NozzleChanged(Row); })(); });
    // Runs after the connections, so filling the combos already sends their change signals;
    // FLoading keeps the handlers from acting on them. ChangeLayout is not called here: RunDialog
    // does that and can drop the form when it returns false.
    Load();
}

void TfrmCalibrationRecsMaint::Load()
{
    FLoading = true;
    dBLists::FillObjectFromSQLEx(cbSprayer, SprayerListSQL(), QStringLiteral("Method"), QStringLiteral("MethodID"),
                                 dBLists::foMapped);
    dBLists::FillWorkListMethods(cbVehicle, FAdding ? 1 : 0, -1, QString());
    dBLists::FillLabour(cbSignedBy, FAdding ? 1 : 0);
    // Taken while the combo holds just the list; btOKClick hands it to SetVehicle together with
    // the text in the box.
    FMachines = ComboItems(cbVehicle);
    // Read once for the whole dialog; FillNozzleGrid fills the make combo of every row from this
    // list.
    std::unique_ptr<TovQuery> makes =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM SprayNozzles ORDER BY Nozzle"), dbUtil::ooReRaise);
    for (makes->First(); !makes->Eof(); makes->Next())
        FMakes.append({makes->FieldByName(QStringLiteral("Nozzle"))->AsString(),
                       makes->FieldByName(QStringLiteral("NozzleID"))->AsInteger()});
    const TCalibration &c = FCalibration;
    SelectComboID(cbSprayer, c.MethodID);
    // A record without a date, stored as 0, opens on today's date.
    dtDate->setDate(SysUtils::DateTimeToQDate(c.TheDate > 0 ? c.TheDate : SysUtils::Date()));
    // A vehicle is either a positive ID from the list or a free description. For a description the
    // index is cleared before the text is set, because a change of index rewrites the edit line.
    if (c.VehicleID.toInt() > 0)
        SelectComboID(cbVehicle, c.VehicleID.toInt());
    else
        cbVehicle->setCurrentIndex(-1);
    if (c.VehicleID.toInt() <= 0)
        cbVehicle->setEditText(c.VehicleDescription);
    SelectComboID(cbSignedBy, c.LabourID.toInt());
    edGear->setText(c.Gear);
    edRPM->setText(Number(c.RPM));
    edSpeed->setText(Number(c.Speed));
    edPressure->setText(Number(c.Pressure));
    edFlowMeter->setText(Number(c.FlowMeter));
    edStripWidth->setText(Number(c.StripWidth));
    edTotalOutput->setText(Number(c.TotalOutput));
    edAdjustments->setPlainText(c.Adjustments);
    cbScalesCorrect->setChecked(c.ScalesCorrect);
    // Nozzle edits go into this list and reach the calibration when OK is accepted, so Cancel
    // leaves the caller's nozzles as they were.
    FNozzles = c.Nozzles;
    FillNozzleGrid();
    FLoading = false;
}

// Sets FType from the chosen sprayer and fits the fields to it. It returns false, after a message,
// when the sprayer has no type, and the callers then close or drop the form. With no sprayer
// chosen it returns true and changes nothing, so an empty new record can be shown.
bool TfrmCalibrationRecsMaint::ChangeLayout()
{
    const int method = ComboID(cbSprayer);
    if (cbSprayer->currentIndex() < 0)
        return true;
    FType = SprayerTypeOf(method);
    if (FType <= 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("You have not assigned Sprayer Types to your selected \"Chemical "
                                                  "Application\" machine. This information is essential for the "
                                                  "calibration system to work."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    // A CDA sprayer has no nozzle list and its total is typed in. For canopy and ground the total
    // comes from the nozzles. Scales, adjustments and the nozzle type column belong to canopy
    // alone.
    const bool canopy = FType == stCanopy, cda = FType == stCDA;
    btnShowNozzles->setEnabled(!cda);
    cbScalesCorrect->setEnabled(canopy);
    edAdjustments->setEnabled(canopy);
    laFlowMeter->setText(canopy ? QStringLiteral("Flow Meter Reading") : QStringLiteral("Flow Rate"));
    laStripWidth->setText(WidthLabel(FType));
    laTotalOutput->setEnabled(cda);
    edTotalOutput->setEnabled(cda);
    grdNozzles->setColumnHidden(2, !canopy);
    for (QWidget *w : std::initializer_list<QWidget *>{edAdjustments, edTotalOutput}) {
        // A disabled field takes the window colour as its background. The enabled colour is copied
        // from edGear, which this method does not disable.
        QPalette p = w->palette();
        p.setColor(QPalette::Base, w->isEnabled() ? edGear->palette().color(QPalette::Base)
                                                  : palette().color(QPalette::Window));
        w->setPalette(p);
    }
    // Has to follow the assignment of FType, which decides whether the total is computed.
    ShowTotal();
    return true;
}

void TfrmCalibrationRecsMaint::SprayerChosen()
{
    if (FLoading)
        return;
    // Folded before the layout changes: a CDA sprayer disables the toggle button, and an open
    // panel could then no longer be closed with it.
    ShowNozzleOutputs(false);
    if (!ChangeLayout())
        reject();
}

// Changes what is visible and leaves FNozzles alone, so folding the panel loses no entries.
void TfrmCalibrationRecsMaint::ShowNozzleOutputs(bool Show)
{
    paNozzles->setVisible(Show);
    btnShowNozzles->setText(Show ? QStringLiteral("Hide Nozzle Outputs") : QStringLiteral("Show Nozzle Outputs"));
    btnShowNozzles->setLayoutDirection(Show ? Qt::LeftToRight : Qt::RightToLeft);
    // The width the user has set is kept; 348 is the height the constructor starts with, while the
    // panel is hidden.
    resize(width(), Show ? 526 : 348);
}

// Rebuilds every row from FNozzles, with grid row r standing for FNozzles[r]. The combo handlers
// capture r, so each insertion or removal in the list must be followed by this call.
void TfrmCalibrationRecsMaint::FillNozzleGrid()
{
    // Setting items would otherwise raise cellChanged, and NozzleChanged would write half-filled
    // rows back into the list.
    const QSignalBlocker block(grdNozzles);
    grdNozzles->setRowCount(FNozzles.size());
    for (int r = 0; r < FNozzles.size(); ++r) {
        const TNozzle &n = FNozzles[r];
        auto *number = new QTableWidgetItem(QString::number(n.NozzleNumber));
        // The number comes from the list and no handler writes it back, so the cell is locked.
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        grdNozzles->setItem(r, 0, number);
        auto *make = new QComboBox(grdNozzles);
        make->setObjectName(QStringLiteral("cbNozzleMake%1").arg(r));
        for (const auto &m : FMakes)
            make->addItem(m.first, m.second);
        // An ID missing from the list gives index -1, which leaves the combo blank instead of
        // showing some other make.
        make->setCurrentIndex(make->findData(n.NozzleID));
        // The activated signal comes from a choice by the user, so setting the index in code does
        // not run this handler.
        connect(make, &QComboBox::activated, this, [this, make, r] {
            Guarded("TfrmCalibrationRecsMaint.NozzleMakeChange", [this, make, r] {
                FNozzles[r].NozzleID = make->currentData().toInt();
                // Remembered for AddNozzle, which passes it to NewNozzle for the next row.
                FLastNozzleID = FNozzles[r].NozzleID;
                // The default fills an empty output and leaves an entered one alone. With a
                // default of 1.2, a blank output becomes 1.2, while a measured 1.5 stays 1.5 when
                // the make changes.
                if (FNozzles[r].Output.isNull()) {
                    FNozzles[r].Output = DefaultOutput(FNozzles[r].NozzleID);
                    // The combo stays: the grid is not rebuilt from its own signal.
                    const QSignalBlocker block(grdNozzles);
                    grdNozzles->item(r, 3)->setText(Number(FNozzles[r].Output));
                }
                // Needed here because the new output was set with the grid's signals blocked, so
                // NozzleChanged did not run.
                ShowTotal();
            })();
        });
        grdNozzles->setCellWidget(r, 1, make);
        auto *type = new QComboBox(grdNozzles);
        type->setObjectName(QStringLiteral("cbNozzleType%1").arg(r));
        // The codes are kept as text and must stay in step with NozzleTypeText, which turns them
        // back into words on the screen.
        type->addItem(QStringLiteral("Cone"), QStringLiteral("1"));
        type->addItem(QStringLiteral("Fan"), QStringLiteral("2"));
        type->setCurrentIndex(type->findData(n.NozzleType));
        connect(type, &QComboBox::activated, this, [this, type, r] { FNozzles[r].NozzleType = type->currentData().toString(); });
        grdNozzles->setCellWidget(r, 2, type);
        grdNozzles->setItem(r, 3, new QTableWidgetItem(Number(n.Output)));
    }
}

// Copies the output cell of one row into FNozzles. Empty or unreadable text becomes null, so
// clearing a cell means no measurement and not an output of zero. Rows outside the list are
// ignored.
void TfrmCalibrationRecsMaint::NozzleChanged(int Row)
{
    if (Row < 0 || Row >= FNozzles.size())
        return;
    bool ok = false;
    const QString text = grdNozzles->item(Row, 3) ? grdNozzles->item(Row, 3)->text().trimmed() : QString();
    const double value = QLocale().toDouble(text, &ok);
    FNozzles[Row].Output = ok ? QVariant(value) : QVariant();
    ShowTotal();
}

void TfrmCalibrationRecsMaint::AddNozzle()
{
    FNozzles.append(NewNozzle(FNozzles, FLastNozzleID));
    FillNozzleGrid();
    // Puts the cursor in the output cell of the new row, ready for the measurement. It also makes
    // that row the one DeleteNozzle would remove.
    grdNozzles->setCurrentCell(FNozzles.size() - 1, 3);
}

void TfrmCalibrationRecsMaint::DeleteNozzle()
{
    const int row = grdNozzles->currentRow();
    // currentRow is -1 when no cell is current, and the click then does nothing.
    if (FNozzles.isEmpty() || row < 0 || row >= FNozzles.size())
        return;
    // The total stays as it was until the next nozzle is entered.
    FNozzles.removeAt(row);
    // Rows after the removed one move up while the old combo handlers keep their numbers. After
    // removing row 1 of three, the handler of old row 2 would index past a list of two, so all
    // rows are built again.
    FillNozzleGrid();
}

// For canopy and ground the field is overwritten with the sum of the nozzle outputs. For other
// types it is left alone, because there the user types the total.
void TfrmCalibrationRecsMaint::ShowTotal()
{
    if (FType == stCanopy || FType == stGround)
        edTotalOutput->setText(Number(SumOutput(FNozzles)));
}

// Checks that a sprayer and a valid date are given, copies the fields into the calibration and
// accepts the form. A failed check leaves the calibration untouched and the form open with the
// focus on the missing field. Nothing is written to the database here; RunDialog saves after the
// form has closed.
void TfrmCalibrationRecsMaint::btOKClick()
{
    if (cbSprayer->currentIndex() < 0) {
        NeedValue(QStringLiteral("Sprayer"));
        cbSprayer->setFocus();
        return;
    }
    if (!dtDate->date().isValid()) {
        NeedValue(QStringLiteral("Date"));
        dtDate->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TCalibration &c = FCalibration;
    c.MethodID = ComboID(cbSprayer);
    c.TheDate = SysUtils::QDateToDateTime(dtDate->date());
    // The text is passed, not an ID, because the user may have typed a vehicle that is not in the
    // list.
    SetVehicle(c, cbVehicle->currentText().trimmed(), FMachines);
    // Without a signer the value is null; ComboID alone would give 0.
    c.LabourID = cbSignedBy->currentIndex() < 0 ? QVariant() : QVariant(ComboID(cbSignedBy));
    c.Gear = edGear->text();
    c.RPM = NumberOrNull(edRPM);
    c.Speed = NumberOrNull(edSpeed);
    c.Pressure = NumberOrNull(edPressure);
    c.FlowMeter = NumberOrNull(edFlowMeter);
    c.StripWidth = NumberOrNull(edStripWidth);
    c.TotalOutput = NumberOrNull(edTotalOutput);
    const bool canopy = FType == stCanopy;
    // What does not apply to the sprayer's type is dropped. Text typed under a canopy sprayer is
    // still in the box after a switch to a ground one, but is saved as empty, and for CDA the
    // nozzle list is saved empty.
    c.Adjustments = canopy ? edAdjustments->toPlainText() : QString();
    c.ScalesCorrect = canopy && cbScalesCorrect->isChecked();
    c.Nozzles = FType == stCDA ? QList<TNozzle>() : FNozzles;
    QApplication::restoreOverrideCursor();
    accept();
}

namespace {

// Shows the dialog on the calibration; saves it when confirmed. False when cancelled or when the save failed.
bool RunDialog(TCalibration &Calibration, bool Adding, TIF_CalibrationRec *Rec, const QString &Routine)
{
    TfrmCalibrationRecsMaint form(Calibration, Adding);
    // A sprayer preset by the caller was loaded while the handlers were held off, so the layout is
    // applied here before the form is shown. If the sprayer has no type, the message has appeared
    // and the dialog is not opened.
    if (form.cbSprayer->currentIndex() >= 0 && !form.ChangeLayout())
        return false;
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    try {
        // The dialog has already closed at this point; a failure is reported and returned as false
        // without opening it again.
        SaveCalibration(Calibration, Adding);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
        return false;
    }
    // Written after a successful save, so Rec is unchanged on a cancel or an error. The screen
    // uses JobNo to find the new record in the tree.
    if (Rec) {
        Rec->JobNo = Calibration.JobNo;
        Rec->MethodID = Calibration.MethodID;
        Rec->SetTheDate(Calibration.TheDate);
    }
    return true;
}

bool SprayersListed()
{
    // Counts the rows of the same query that fills the dialog's sprayer combo. The query is
    // wrapped as a subselect, so it must stay valid inside parentheses. If no count is obtained, 0
    // is assumed and the message appears.
    if (dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM (") + SprayerListSQL() + QStringLiteral(")"), 0) > 0)
        return true;
    VekMessage::ShowMessageBox(QStringLiteral("Sprayer Calibration Records"), QStringLiteral("Please Note"),
                               QStringLiteral("You have no machines configured with an Operation Type \"Chemical "
                                              "Application\" and a \"Sprayer Type\" of \"Ground\", \"Canopy\" or "
                                              "\"CDA\". This is required for the calibration system to work."),
                               VekMessage::mkNote, VekMessage::taCenter);
    return false;
}

} // namespace

namespace SprayerCalibrationForms {

// Rec may be null. On entry it proposes a sprayer and a date, each used if positive; after a save
// it returns what was stored. The date otherwise stays at today.
bool AddCalibrationRec(TIF_CalibrationRec *Rec)
{
    if (!SprayersListed())
        return false;
    TCalibration c = NewCalibration(SysUtils::Date());
    if (Rec && Rec->MethodID > 0)
        c.MethodID = Rec->MethodID;
    // The whole part of the value is the day, so the time is cut off: 45000.75 becomes 45000.
    if (Rec && Rec->TheDate() > 0)
        c.TheDate = std::floor(Rec->TheDate());
    return RunDialog(c, true, Rec, QStringLiteral("AddCalibrationRec"));
}

// A JobNo of zero or less is refused without a message. Unlike in AddCalibrationRec, Rec is not
// read here; it is just filled after a save.
bool EditCalibrationRec(int JobNo, TIF_CalibrationRec *Rec)
{
    if (JobNo <= 0)
        return false;
    if (!SprayersListed())
        return false;
    TCalibration c = LoadCalibration(JobNo);
    return RunDialog(c, false, Rec, QStringLiteral("EditCalibrationRec"));
}

void ShowSprayerCalibrationRecords(int ID)
{
    TfrmSprayerCalibrationRecs form;
    // The tree is filled and a node chosen before the form is shown, so it opens with its details
    // in place.
    form.Start(ID);
    KeyForms::ShowModal(&form);
}

} // namespace SprayerCalibrationForms

// ---- The screen

TfrmSprayerCalibrationRecs::TfrmSprayerCalibrationRecs(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("frmSprayerCalibrationRecs"));
    setWindowTitle(QStringLiteral("Sprayer Calibration Records"));
    SetHelpContext(8001);
    TVekPermission *p = UserCaps::Permissions();
    // Read once when the screen is built; UpdateButtons combines it with the current record.
    FCanWrite = !p || !p->Cropping || p->Cropping->Write();
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    tvOutline = Named(new QTreeWidget(this), "tvOutline");
    tvOutline->setHeaderHidden(true);
    tvOutline->setMinimumWidth(220);
    body->addWidget(tvOutline);
    paDetails = Named(new QGroupBox(this), "paDetails");
    body->addWidget(paDetails, 1);
    auto *grid = new QGridLayout(paDetails);
    int row = 0;
    // Uses the same two-column scheme as the dialog. The edits are children of paDetails, and
    // ShowRecord clears every line edit it finds there, so a field added with this helper is
    // cleared as well.
    auto field = [&](int Col, const QString &Caption, const char *Name, QLabel **Label = nullptr) {
        auto *edit = Named(new QLineEdit(paDetails), Name);
        edit->setReadOnly(true);
        auto *label = new QLabel(Caption, paDetails);
        grid->addWidget(label, row, Col * 2);
        grid->addWidget(edit, row, Col * 2 + 1);
        if (Label)
            *Label = label;
        return edit;
    };
    edSprayerID = field(0, QStringLiteral("Sprayer ID"), "edSprayerID");
    edDate = field(1, QStringLiteral("Date"), "edDate");
    ++row;
    edGear = field(0, QStringLiteral("Gear"), "edGear");
    edSpeed = field(1, QStringLiteral("Speed"), "edSpeed");
    ++row;
    edRPM = field(0, QStringLiteral("RPM"), "edRPM");
    edStripWidth = field(1, QStringLiteral("Strip Width"), "edStripWidth", &laStripWidth);
    ++row;
    edPressure = field(0, QStringLiteral("Pressure"), "edPressure");
    edTotalOutput = field(1, QStringLiteral("Total Output (per Minute)"), "edTotalOutput", &laTotalOutput);
    ++row;
    edFlowMeter = field(0, QStringLiteral("Flow Rate"), "edFlowMeter");
    edTankVolume = field(1, QStringLiteral("Tank Volume"), "edTankVolume");
    ++row;
    edSignedBy = field(0, QStringLiteral("Signed By"), "edSignedBy");
    edVehicle = field(1, QStringLiteral("Vehicle / Tractor"), "edVehicle");
    ++row;
    cbScalesCorrect = Named(new QCheckBox(QStringLiteral("Scales Correct?"), paDetails), "cbScalesCorrect");
    // Ignoring the mouse and the focus makes the box read-only without greying it as disabling
    // would.
    cbScalesCorrect->setAttribute(Qt::WA_TransparentForMouseEvents);
    cbScalesCorrect->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(cbScalesCorrect, row, 1);
    laWaterRate = Named(new QLabel(paDetails), "laWaterRate");
    grid->addWidget(laWaterRate, row, 2, 1, 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Adjustments"), paDetails), row, 0);
    edAdjustments = Named(new QTextEdit(paDetails), "edAdjustments");
    edAdjustments->setReadOnly(true);
    edAdjustments->setFixedHeight(40);
    grid->addWidget(edAdjustments, row, 1, 1, 3);
    ++row;
    grdNozzles = Named(new QTableWidget(0, 5, paDetails), "grdNozzles");
    grdNozzles->setHorizontalHeaderLabels({QStringLiteral("Nozzle\nNumber"), QStringLiteral("Nozzle\nName"),
                                           QStringLiteral("Nozzle\nType"), QStringLiteral("Default\nOutput"),
                                           QStringLiteral("Measured\nOutput")});
    grdNozzles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNozzles->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNozzles->verticalHeader()->hide();
    grdNozzles->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(grdNozzles, row, 0, 1, 4);
    // The nozzles take the height left (an empty space where a CDA sprayer has none).
    grid->setRowStretch(row, 1);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Notes"), paDetails), row, 0);
    edNotes = Named(new QTextEdit(paDetails), "edNotes");
    edNotes->setReadOnly(true);
    edNotes->setFixedHeight(48);
    grid->addWidget(edNotes, row, 1, 1, 3);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    auto button = [&](const char *Name, const char *Caption, const char *Hint) {
        auto *b = Named(new QPushButton(QString::fromLatin1(Caption), this), Name);
        if (Hint)
            b->setToolTip(QString::fromLatin1(Hint));
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", "&Add", "Add a Calibration record");
    btnDelete = button("btnDelete", "&Delete", "Delete the current record");
    btnBrowse = button("btnBrowse", "&Browse", "Browse Calibration records");
    btnNotes = button("btnNotes", "&Notes", "Machinery Notes...");
    btnReport = button("btnReport", "&Report", "Calibration Report...");
    // The stretch sits between Report and Close and pushes Close to the right end.
    buttons->addStretch();
    btnClose = button("btnClose", "&Close", nullptr);
    resize(860, 560);

    connect(tvOutline, &QTreeWidget::currentItemChanged, this,
            Guarded("TfrmSprayerCalibrationRecs.tvOutlineChange", [this] { NodeSelected(); }));
    // Sprayer nodes are ignored by EditSelected, so a double click on one just opens or closes its
    // branch.
    connect(tvOutline, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded("TfrmSprayerCalibrationRecs.tvOutlineDblClick", [this] { EditSelected(); })(); });
    connect(btnAdd, &QPushButton::clicked, this, Guarded("TfrmSprayerCalibrationRecs.btnAddClick", [this] { btnAddClick(); }));
    connect(btnDelete, &QPushButton::clicked, this,
            Guarded("TfrmSprayerCalibrationRecs.btnDeleteClick", [this] { btnDeleteClick(); }));
    connect(btnBrowse, &QPushButton::clicked, this,
            Guarded("TfrmSprayerCalibrationRecs.btnBrowseClick", [this] { btnBrowseClick(); }));
    connect(btnNotes, &QPushButton::clicked, this, Guarded("TfrmSprayerCalibrationRecs.btnNotesClick", [this] { btnNotesClick(); }));
    connect(btnReport, &QPushButton::clicked, this, Guarded("TfrmSprayerCalibrationRecs.btnReportClick", [] {
                ScafoldCommands::OpenScreenFor(QStringLiteral("Sprayer Calibration Report"),
                                               ScafoldCommands::Screen<"ShowSprayCalibrationReport">(), {},
                                               QStringLiteral("TfrmSprayerCalibrationRecs.btnReportClick"));
            }));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where TovQuery is a complete type, which the owning pointer FRecord needs in order
// to delete it.
TfrmSprayerCalibrationRecs::~TfrmSprayerCalibrationRecs() = default;

// Picks the opening node. It begins with the first sprayer and moves to the one with the given ID,
// if found; a sprayer with records is then expanded and its first record selected. If the ID led
// to a record, that node has no children and stays selected.
void TfrmSprayerCalibrationRecs::Start(int ID)
{
    FillSprayerCalibrationOutline();
    if (tvOutline->topLevelItemCount() > 0) {
        tvOutline->setCurrentItem(tvOutline->topLevelItem(0));
        if (ID > 0)
            SelectID(ID, false);
        QTreeWidgetItem *node = tvOutline->currentItem();
        if (node && node->childCount() > 0) {
            node->setExpanded(true);
            tvOutline->setCurrentItem(node->child(0));
        }
    }
    // An empty tree sends no selection signal, so this call clears the details and sets the
    // buttons.
    NodeSelected();
}

void TfrmSprayerCalibrationRecs::FillSprayerCalibrationOutline()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clearing and refilling could otherwise signal a change of the current node and load details
    // from a half-built tree.
    const QSignalBlocker block(tvOutline);
    tvOutline->clear();
    try {
        for (const TOutlineSprayer &s : ReadOutline()) {
            auto *top = new QTreeWidgetItem(tvOutline, {s.Label});
            top->setData(0, Qt::UserRole, s.MethodID);
            for (const TOutlineRecord &r : s.Records) {
                auto *child = new QTreeWidgetItem(top, {SysUtils::DateToStr(r.TheDate)});
                child->setData(0, Qt::UserRole, r.JobNo);
            }
        }
    } catch (...) {
        // The cursor must be restored before the error travels on, or the wait cursor would stay
        // over the message.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Looks for an ID in tree order and leaves the selection alone if it is absent. A MethodID and a
// JobNo can be the same number: with 12 in both, Record true skips the sprayer node and finds
// record 12, while false accepts either kind.
void TfrmSprayerCalibrationRecs::SelectID(int ID, bool Record)
{
    for (int i = 0; i < tvOutline->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tvOutline->topLevelItem(i);
        if (!Record && top->data(0, Qt::UserRole).toInt() == ID) {
            tvOutline->setCurrentItem(top);
            return;
        }
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->data(0, Qt::UserRole).toInt() == ID) {
                top->setExpanded(true);
                tvOutline->setCurrentItem(top->child(c));
                return;
            }
    }
}

// A node with a parent is a record; a sprayer node, or none at all, clears the details. The
// buttons come last because they depend on the FJobNo that ShowRecord leaves behind.
void TfrmSprayerCalibrationRecs::NodeSelected()
{
    QTreeWidgetItem *node = tvOutline->currentItem();
    if (node && node->parent())
        ShowRecord(node->data(0, Qt::UserRole).toInt());
    else
        ShowRecord(0);
    UpdateButtons();
}

void TfrmSprayerCalibrationRecs::ShowRecord(int JobNo)
{
    // All state and fields are emptied first, so the early returns below leave no current record
    // and no values from the one shown before.
    FJobNo = 0;
    FRecord.reset();
    for (QLineEdit *e : paDetails->findChildren<QLineEdit *>())
        e->clear();
    edAdjustments->clear();
    edNotes->clear();
    cbScalesCorrect->setChecked(false);
    laWaterRate->clear();
    grdNozzles->setRowCount(0);
    paDetails->setTitle(QString());
    paDetails->setEnabled(JobNo > 0);
    if (JobNo <= 0)
        return;
    FRecord = dbUtil::OpenQuery(RecordSQL(JobNo), dbUtil::ooReRaise);
    // The row may have gone since the tree was filled. The panel then looks as it does with no
    // record selected.
    if (FRecord->Eof()) {
        FRecord.reset();
        paDetails->setEnabled(false);
        return;
    }
    // Set once the row is known to exist; a positive FJobNo is what enables Delete and Notes.
    FJobNo = JobNo;
    // Borrowed from FRecord, which keeps the query open after this method so that Add and Notes
    // can read from it.
    TovQuery *r = FRecord.get();
    auto text = [r](const char *Name) { return r->FieldByName(QLatin1String(Name))->AsString(); };
    auto number = [r](const char *Name) {
        TField *f = r->FieldByName(QLatin1String(Name));
        return f->IsNull() ? QString() : QString::number(f->AsFloat(), 'g', 10);
    };
    // Stays in force when the sprayer is not found in WorkList: no nozzle grid is shown and the
    // title is empty.
    int type = stCDA;
    std::unique_ptr<TovQuery> sprayer = dbUtil::OpenQuery(
        QStringLiteral("SELECT Method, SprayerTypeID, TankVolume, SprayerID FROM WorkList WHERE MethodID = ") +
            QString::number(r->FieldByName(QStringLiteral("MethodID"))->AsInteger()),
        dbUtil::ooReRaise);
    if (!sprayer->Eof()) {
        type = sprayer->FieldByName(QStringLiteral("SprayerTypeID"))->AsInteger();
        paDetails->setTitle(sprayer->FieldByName(QStringLiteral("Method"))->AsString());
        edSprayerID->setText(sprayer->FieldByName(QStringLiteral("SprayerID"))->AsString());
        TField *tank = sprayer->FieldByName(QStringLiteral("TankVolume"));
        edTankVolume->setText(tank->IsNull() ? QString() : QString::number(tank->AsFloat(), 'g', 10));
    }
    edDate->setText(r->FieldByName(QStringLiteral("TheDate"))->IsNull()
                        ? QString()
                        : SysUtils::DateToStr(r->FieldByName(QStringLiteral("TheDate"))->AsDateTime()));
    edGear->setText(text("Gear"));
    edSpeed->setText(number("Speed"));
    edRPM->setText(number("RPM"));
    edStripWidth->setText(number("StripWidth"));
    edPressure->setText(number("Pressure"));
    edTotalOutput->setText(number("TotalOutput"));
    edFlowMeter->setText(number("FlowMeter"));
    edVehicle->setText(text("Vehicle"));
    edSignedBy->setText(dbUtil::GetSQLString(QStringLiteral("SELECT LabrName FROM LabrList WHERE LabrID = ") +
                                                 QString::number(r->FieldByName(QStringLiteral("LabourID"))->AsInteger()),
                                             QString(), QString()));
    edAdjustments->setPlainText(text("Adjustments"));
    edNotes->setPlainText(text("Notes"));
    cbScalesCorrect->setChecked(r->FieldByName(QStringLiteral("ScalesCorrect"))->AsBoolean());
    // The layout of the sprayer's type.
    const bool canopy = type == stCanopy;
    grdNozzles->setVisible(type != stCDA);
    cbScalesCorrect->setVisible(canopy);
    edAdjustments->setEnabled(canopy);
    laStripWidth->setText(WidthLabel(type));
    laTotalOutput->setText(TotalOutputLabel(type));
    double rate = 0;
    QString message;
    // Both results come back through reference arguments; the screen shows the message and makes
    // no separate use of the rate.
    WaterRate(type, r, rate, message);
    laWaterRate->setText(message);
    // The grid is hidden for this type, so its nozzles are not queried.
    if (type == stCDA)
        return;
    grdNozzles->setColumnHidden(2, !canopy);
    // Display widths in characters: the name 25 beside the type's 17, or 43 alone.
    grdNozzles->setColumnWidth(1, (canopy ? 25 : 43) * 5);
    grdNozzles->setColumnWidth(2, 17 * 5);
    // The left join keeps a nozzle whose make is missing from SprayNozzles, with an empty name and
    // default. The order of the selected fields must match the grid columns, since the loop below
    // uses one index for both.
    std::unique_ptr<TovQuery> n = dbUtil::OpenQuery(
        QStringLiteral("SELECT SprayNozzleOutput.NozzleNumber, SprayNozzles.Nozzle, SprayNozzleOutput.NozzleType, "
                       "SprayNozzles.DefaultOutput, SprayNozzleOutput.Output FROM SprayNozzleOutput LEFT JOIN "
                       "SprayNozzles ON SprayNozzleOutput.NozzleID = SprayNozzles.NozzleID WHERE "
                       "SprayNozzleOutput.JobNo = %1 ORDER BY SprayNozzleOutput.NozzleNumber")
            .arg(JobNo),
        dbUtil::ooReRaise);
    for (n->First(); !n->Eof(); n->Next()) {
        const int row = grdNozzles->rowCount();
        grdNozzles->insertRow(row);
        for (int c = 0; c < 5; ++c) {
            TField *f = n->Field(c);
            QString cell = f->IsNull() ? QString() : f->AsString();
            // Column 2 holds the type code and is turned into words. Columns 3 and 4 are outputs,
            // formatted like the fields above, with nulls left empty.
            if (c == 2)
                cell = NozzleTypeText(cell);
            else if ((c == 3 || c == 4) && !f->IsNull())
                cell = QString::number(f->AsFloat(), 'g', 10);
            grdNozzles->setItem(row, c, new QTableWidgetItem(cell));
        }
    }
}

// Browse depends on whether any calibrations exist, not on the selection. Call this after
// ShowRecord, which may have changed FJobNo.
void TfrmSprayerCalibrationRecs::UpdateButtons()
{
    btnBrowse->setEnabled(AnyCalibrations());
    btnAdd->setEnabled(FCanWrite);
    btnDelete->setEnabled(FCanWrite && FJobNo > 0);
    btnNotes->setEnabled(FCanWrite && FJobNo > 0);
}

void TfrmSprayerCalibrationRecs::btnAddClick()
{
    TIF_CalibrationRec rec;
    QTreeWidgetItem *node = tvOutline->currentItem();
    // A shown record lends its sprayer and date to the new one, with today's date if it has none.
    // A selected sprayer lends itself with today's date, and with no selection rec keeps its
    // initial values.
    if (FJobNo > 0 && FRecord) {
        const int method = FRecord->FieldByName(QStringLiteral("MethodID"))->AsInteger();
        if (method > 0)
            rec.MethodID = method;
        TField *date = FRecord->FieldByName(QStringLiteral("TheDate"));
        rec.SetTheDate(date->IsNull() ? SysUtils::Date() : date->AsDateTime());
    } else if (node && !node->parent()) {
        rec.MethodID = node->data(0, Qt::UserRole).toInt();
        rec.SetTheDate(SysUtils::Date());
    }
    if (!SprayerCalibrationForms::AddCalibrationRec(&rec))
        return;
    FillSprayerCalibrationOutline();
    tvOutline->expandAll();
    SelectID(rec.JobNo, true);
    // Called even after SelectID, which does nothing if the record is not in the rebuilt tree; the
    // details would then still show the old one.
    NodeSelected();
}

void TfrmSprayerCalibrationRecs::EditSelected()
{
    QTreeWidgetItem *node = tvOutline->currentItem();
    if (!node || !node->parent())
        return;
    TIF_CalibrationRec rec;
    // Copied out now because rebuilding the tree deletes the node.
    const int job = node->data(0, Qt::UserRole).toInt();
    if (!SprayerCalibrationForms::EditCalibrationRec(job, &rec))
        return;
    FillSprayerCalibrationOutline();
    SelectID(job, true);
    NodeSelected();
}

void TfrmSprayerCalibrationRecs::btnDeleteClick()
{
    QTreeWidgetItem *node = tvOutline->currentItem();
    // Needs both a record node and a loaded record: if the row could not be read, FJobNo is 0 and
    // there is nothing to delete.
    if (!node || !node->parent() || FJobNo <= 0)
        return;
    if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                      QStringLiteral("\nAre you sure you want to Delete this record?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        DeleteCalibration(FJobNo);
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FRecord.get(), QStringLiteral("DeleteCalibrationRec"));
        // After a failed delete the tree and the details stay as they were.
        return;
    }
    FillSprayerCalibrationOutline();
    // The view falls back to the first sprayer. This is a top node, so the details are cleared and
    // Delete is disabled until a record is chosen.
    if (tvOutline->topLevelItemCount() > 0)
        tvOutline->setCurrentItem(tvOutline->topLevelItem(0));
    NodeSelected();
}

void TfrmSprayerCalibrationRecs::btnBrowseClick()
{
    // The query is owned here and lent to the browse window as a plain pointer, so it has to live
    // until that call returns.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(BrowseSQL(), dbUtil::ooReRaise);
    BrowseView::BrowseDataset(QStringLiteral("Browse Calibration records"), q.get(), {0, 4, 5});
}

void TfrmSprayerCalibrationRecs::btnNotesClick()
{
    if (FJobNo <= 0 || !FRecord)
        return;
    TStringList lines;
    lines.SetText(FRecord->FieldByName(QStringLiteral("Notes"))->AsString());
    // Leaving the editor without confirming ends here, with the stored notes untouched.
    if (!NotesEditor::ShowNotesEditor(lines, 36, nullptr, QString()))
        return;
    const QString text = lines.Text();
    // Notes made up of spaces or line breaks alone are stored as null; other text is saved
    // untrimmed. The values are bound as parameters, so quotes in the notes need no escaping.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MachineryQARecs SET Notes = :Notes WHERE JobNo = :Job"),
                         {{QStringLiteral("Notes"), text.trimmed().isEmpty() ? QVariant() : QVariant(text)},
                          {QStringLiteral("Job"), FJobNo}});
    // Reads the row again, so FRecord holds the saved notes and the next edit starts from them. If
    // the row has gone, FJobNo becomes 0, which is why the buttons are refreshed afterwards.
    ShowRecord(FJobNo);
    UpdateButtons();
}
