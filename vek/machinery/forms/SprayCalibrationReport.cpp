/*
 * Lets the user pick a calendar year and previews that year's sprayer calibrations, one group per
 * sprayer and date. The year goes from the dialog into a single query, whose rows already carry
 * calibration, sprayer, vehicle and nozzle data. The listing's constructor lays out a fixed set of
 * labels, and the band handlers then fill, hide or resize them for the sprayer type of the current
 * row. The group header handler also prepares the footer's figures and resets the state the nozzle
 * rows use, so it has to run before both.
 */
#include "vek/machinery/forms/SprayCalibrationReport.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/machinery/SprayerCalibrations.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SprayerCalibrations;

namespace {

QString Text(TDataSet *Q, const char *Field)
{
    return Q->FieldByName(QLatin1String(Field))->AsString();
}

// Gives blank for null, so a missing reading differs from a measured zero, which prints as "0".
// Other values keep up to three decimals without trailing zeros: 2.5 gives "2.5" and 0.1234 gives
// "0.123".
QString Float(TDataSet *Q, const char *Field)
{
    TField *f = Q->FieldByName(QLatin1String(Field));
    return f->IsNull() ? QString() : SysUtils::FormatFloat(QStringLiteral("#########0.###"), f->AsFloat());
}

} // namespace

TfrmHerbicideSprayCalibrationReport::TfrmHerbicideSprayCalibrationReport()
    : T_StdListingForm(QStringLiteral("Spray Calibration Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    DisableBusinessUnitGroup();
    // The listing's own title and column bands are not printed; the page header and footer are.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Title, ColHead, QRGroup2, Footer, ProjectHeader,
                                                                      ProjectFooter, Summary})
        band->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    QRLabel21->SetEnabled(false);
    // One group per sprayer and date: on the pair, so that different pairs never merge.
    PdkGroup->SetExpression(QStringLiteral("STR(MethodID) + '/' + STR(TheDate)"));
    // Each sprayer and date starts on a page of its own.
    PdkGroup->SetForceNewPage(true);
    // Tall enough for the nozzle column headings, which sit at 184; HeaderBeforePrint shortens the
    // band for sprayers that print no nozzles.
    PdkGroup->SetHeight(204);
    TQRCustomBand *h = PdkGroup;
    lblTitle = AddLabel(h, QStringLiteral("lblTitle"), QString(), 0, 4, 500);
    // The font is changed on a local copy, so it takes effect only through SetFont below.
    QFont titleFont = lblTitle->Font();
    titleFont.setPointSizeF(13);
    titleFont.setBold(true);
    lblTitle->SetFont(titleFont);
    // Two columns of label and value pairs, 24 apart in height. The value starts 125 to the right
    // of its label: Gear has its label at 360 and its text at 485.
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Top;
    } cells[] = {{"SprayUnit", "Spray Unit", "SprayUnit", 0, 36},  {"TheDate", "Date", "TheDate", 360, 36},
                 {"Vehicle", "Tractor/ Vehicle", "Vehicle", 0, 60}, {"Gear", "Gearing", "Gear", 360, 60},
                 {"RPM", "RPM", "RPM", 0, 84},                      {"Pressure", "Sprayer Pressure", "Pressure", 360, 84}};
    for (const auto &c : cells) {
        AddLabel(h, QStringLiteral("lbl") + QLatin1String(c.Name), QLatin1String(c.Caption), c.Left, c.Top, 120);
        AddDBText(h, QStringLiteral("txt") + QLatin1String(c.Name), QLatin1String(c.Field), c.Left + 125, c.Top, 220);
    }
    // This slot holds a different setting depending on the sprayer type, so both caption and value
    // stay blank until HeaderBeforePrint fills them.
    lblSetting4 = AddLabel(h, QStringLiteral("lblSetting4"), QString(), 0, 108, 120);
    valSetting4 = AddLabel(h, QStringLiteral("valSetting4"), QString(), 125, 108, 220);
    lblScales = AddLabel(h, QStringLiteral("lblScales"), QStringLiteral(" Scales Correct?"), 360, 108, 120);
    valScales = AddLabel(h, QStringLiteral("valScales"), QString(), 485, 108, 60);
    lblAdjustments = AddLabel(h, QStringLiteral("lblAdjustments"), QStringLiteral(" Adjustments"), 0, 132, 120);
    valAdjustments = AddLabel(h, QStringLiteral("valAdjustments"), QString(), 125, 132, 500);
    AddLabel(h, QStringLiteral("lblNozzles"), QStringLiteral(" Nozzles"), 0, 160, 120);
    // The Left values repeat those of the detail cells below (0, 90, 290, 380, 510); move a
    // heading and its cell together. HeaderBeforePrint finds these labels by name, so a renamed
    // one would no longer be hidden.
    const struct {
        const char *Name, *Caption;
        int Left;
    } heads[] = {{"hdNozzleNo", "Nozzle No", 0},
                 {"hdManufacturer", "Manufacturer", 90},
                 {"hdType", "Type", 290},
                 {"hdSpecified", "Specified Output", 380},
                 {"hdActual", "Actual Output", 510}};
    for (const auto &c : heads)
        AddLabel(h, QLatin1String(c.Name), QLatin1String(c.Caption), c.Left, 184, 120);
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &Print) { HeaderBeforePrint(Print); };

    AddDBText(Details, QStringLiteral("txtNozzleNumber"), QStringLiteral("NozzleNumber"), 0, 1, 80);
    AddDBText(Details, QStringLiteral("txtManufacturer"), QStringLiteral("Manufacturer"), 90, 1, 190);
    // A plain label instead of a data text, because the stored nozzle type is a code that
    // DetailBeforePrint turns into a word.
    valType = AddLabel(Details, QStringLiteral("valType"), QString(), 290, 1, 80);
    AddDBText(Details, QStringLiteral("txtDefaultOutput"), QStringLiteral("DefaultOutput"), 380, 1, 120);
    AddDBText(Details, QStringLiteral("txtOutput"), QStringLiteral("Output"), 510, 1, 120);
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) { DetailBeforePrint(Print); };

    PdkFooter->SetHeight(48);
    AddLabel(PdkFooter, QStringLiteral("lblSpeed"), QStringLiteral("Ground Speed"), 0, 4, 120);
    // The footer values are plain labels filled from HeaderBeforePrint. Data texts would read
    // whatever row is current when the footer prints, which is no longer one of this group's.
    valSpeed = AddLabel(PdkFooter, QStringLiteral("valSpeed"), QString(), 125, 4, 100);
    AddLabel(PdkFooter, QStringLiteral("lblWaterRate"), QStringLiteral("Total Output (L/Ha)"), 240, 4, 130);
    valWaterRate = AddLabel(PdkFooter, QStringLiteral("valWaterRate"), QString(), 375, 4, 100);
    AddLabel(PdkFooter, QStringLiteral("lblTotalOutput"), QStringLiteral("Total Output (L/min)"), 240, 26, 130);
    valTotalOutput = AddLabel(PdkFooter, QStringLiteral("valTotalOutput"), QString(), 375, 26, 100);
    lblRowWidth = AddLabel(PdkFooter, QStringLiteral("lblRowWidth"), QStringLiteral("Row Width (m)"), 0, 26, 120);
    valRowWidth = AddLabel(PdkFooter, QStringLiteral("valRowWidth"), QString(), 125, 26, 100);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &Print) { FooterBeforePrint(Print); };
}

// The outer joins keep a calibration that has no nozzle rows, with its nozzle fields null, and a
// nozzle reading whose nozzle is not found. Vehicle is the linked work list entry's name, else the
// typed description, else blank. The sort must begin with MethodID and TheDate, the pair the group
// expression is built on, or one group's rows would be split over several pages.
QString TfrmHerbicideSprayCalibrationReport::ListingSQL()
{
    return QStringLiteral(
        "SELECT MachineryQARecs.MethodID, WorkList.Method AS SprayUnit, MachineryQARecs.TheDate, "
        "IIf([WorkList_1].[Method] Is Not Null,[WorkList_1].[Method],IIf([MachineryQARecs].[VehicleDescription] Is Not "
        "Null,[MachineryQARecs].[VehicleDescription],\"\")) AS Vehicle, MachineryQARecs.Gear, MachineryQARecs.RPM, "
        "MachineryQARecs.Pressure, MachineryQARecs.StripWidth, MachineryQARecs.Speed, MachineryQARecs.JobNo, "
        "SprayNozzleOutput.NozzleNumber, SprayNozzleOutput.NozzleType, SprayNozzleOutput.Output, "
        "SprayNozzles.DefaultOutput, SprayNozzles.Manufacturer, WorkList.SprayerTypeID, SprayNozzles.NoJets, "
        "MachineryQARecs.TotalOutput, MachineryQARecs.FlowMeter, MachineryQARecs.Adjustments, "
        "MachineryQARecs.ScalesCorrect FROM SprayNozzles RIGHT JOIN (((MachineryQARecs INNER JOIN WorkList ON "
        "MachineryQARecs.MethodID = WorkList.MethodId) LEFT JOIN WorkList AS WorkList_1 ON MachineryQARecs.VehicleID = "
        "WorkList_1.MethodId) LEFT JOIN SprayNozzleOutput ON MachineryQARecs.JobNo = SprayNozzleOutput.JobNo) ON "
        "SprayNozzles.NozzleID = SprayNozzleOutput.NozzleID WHERE (WorkList.SprayerTypeID IN (1,2,3)) AND "
        "(MachineryQARecs.Action = 1) AND (Year([MachineryQARecs].[TheDate]) = :Year) ORDER BY "
        "MachineryQARecs.MethodID, MachineryQARecs.TheDate, SprayNozzleOutput.NozzleNumber");
}

// Reads the row the query stands on, so it suits the header and detail handlers; the footer uses
// FFooterType instead.
int TfrmHerbicideSprayCalibrationReport::Type() const
{
    return Qry->FieldByName(QStringLiteral("SprayerTypeID"))->AsInteger();
}

// Runs at the start of each group, on its first row. Every label is set again for each type, since
// the same objects are reused and would otherwise keep the previous sprayer's state.
void TfrmHerbicideSprayCalibrationReport::HeaderBeforePrint(bool &)
{
    const int type = Type();
    const bool canopy = type == stCanopy;
    // At 150 the band ends above the nozzle title at 160 and the headings at 184, which are
    // disabled for the same type further down.
    PdkGroup->SetHeight(type == stCDA ? 150 : 204);
    // Whatever is neither canopy nor ground gets the CDA title; the query lets through three
    // sprayer types only.
    lblTitle->SetCaption(type == stCanopy  ? QStringLiteral("Canopy Sprayer Calibration Record")
                         : type == stGround ? QStringLiteral("Ground Sprayer Calibration Record")
                                            : QStringLiteral("CDA Sprayer Calibration Record"));
    // A canopy sprayer shows its flow meter here and its StripWidth in the footer as the row
    // width; the other types show StripWidth here.
    lblSetting4->SetCaption(canopy ? QStringLiteral("Flow Meter Reading") : QStringLiteral("Strip Width (m)"));
    valSetting4->SetCaption(Float(Qry, canopy ? "FlowMeter" : "StripWidth"));
    for (TQRLabel *l : {lblScales, valScales, lblAdjustments, valAdjustments})
        l->SetEnabled(canopy);
    valScales->SetCaption(Qry->FieldByName(QStringLiteral("ScalesCorrect"))->AsBoolean() ? QStringLiteral(" YES")
                                                                                         : QStringLiteral(" NO"));
    valAdjustments->SetCaption(QLatin1Char(' ') + Text(Qry, "Adjustments"));
    // The nozzle heading and columns only where nozzles are printed.
    for (const char *name : {"lblNozzles", "hdNozzleNo", "hdManufacturer", "hdType", "hdSpecified", "hdActual"})
        if (TQRPrintable *item = PdkGroup->FindPrintable(QLatin1String(name)))
            item->SetEnabled(type != stCDA);
    // Makes the group's first nozzle row draw its top line.
    FFirstDetail = true;
    // The footer prints once the listing has moved on to the next calibration: its figures are taken here.
    double rate = 0;
    QString message;
    WaterRate(type, Qry, rate, message);
    // Kept for FooterBeforePrint, when the query may already stand on a sprayer of another type.
    FFooterType = type;
    valWaterRate->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate));
    valSpeed->SetCaption(Float(Qry, "Speed"));
    valTotalOutput->SetCaption(Float(Qry, "TotalOutput"));
    valRowWidth->SetCaption(Float(Qry, "StripWidth"));
}

// Prints one nozzle row, or none for a CDA sprayer. The query still returns at least one row for
// such a calibration, and that row is what brings up its header and footer.
void TfrmHerbicideSprayCalibrationReport::DetailBeforePrint(bool &Print)
{
    if (Type() == stCDA) {
        Print = false;
        return;
    }
    const QString type = Text(Qry, "NozzleType");
    // Code 1 prints as Cone and 2 as Fan; another code is printed as stored.
    valType->SetCaption(type == QLatin1String("1") ? QStringLiteral("Cone")
                        : type == QLatin1String("2") ? QStringLiteral("Fan")
                                                     : type);
    // Only the first row of a group draws a top line: with three nozzles the flag gives true,
    // false, false.
    Details->Frame().DrawTop = FFirstDetail;
    FFirstDetail = false;
}

// Adjusts the layout only; the figures were set by HeaderBeforePrint. Both branches of each
// setting are assigned, as the next group may be of another type.
void TfrmHerbicideSprayCalibrationReport::FooterBeforePrint(bool &)
{
    lblRowWidth->SetEnabled(FFooterType == stCanopy);
    valRowWidth->SetEnabled(FFooterType == stCanopy);
    // Without the row width the output cells draw a left border.
    for (const char *name : {"lblTotalOutput", "valTotalOutput"})
        if (TQRPrintable *label = PdkFooter->FindPrintable(QLatin1String(name)))
            label->Frame().DrawLeft = FFooterType != stCanopy;
}

// The statement has to be set before its Year parameter can be found, and the query must be open
// before the preview, whose handlers read its fields. It is closed once Preview returns.
void TfrmHerbicideSprayCalibrationReport::Run(int Year)
{
    Qry->SetSQL(ListingSQL());
    Qry->ParamByName(QStringLiteral("Year")).SetAsInteger(Year);
    Qry->Open();
    QRTitle->SetCaption(Caption());
    QR.Preview();
    Qry->Close();
}

TfrmRepSprayCalibration::TfrmRepSprayCalibration(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("frmRepSprayCalibration"));
    setWindowTitle(QStringLiteral("Spray Calibration Report"));
    auto *outer = new QVBoxLayout(this);
    auto *text = new QLabel(
        QStringLiteral("This report will generate all sprayer calibrations for the selected calendar year."), this);
    text->setWordWrap(true);
    outer->addWidget(text);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Year:"), this);
    cbYear = new QComboBox(this);
    cbYear->setObjectName(QStringLiteral("cbYear"));
    label->setBuddy(cbYear);
    row->addWidget(label);
    row->addWidget(cbYear, 1);
    outer->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGenerate = new QPushButton(QStringLiteral("Generate"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    Formulae::FillYears(cbYear);
    // When the current year is not in the list, findText gives -1 and the box is left with no
    // selection.
    cbYear->setCurrentIndex(cbYear->findText(QString::number(SysUtils::TodayDate().year())));
    // Set once by hand because the signal is connected only afterwards, so the selection just made
    // did not trigger it.
    btnGenerate->setEnabled(cbYear->currentIndex() >= 0);
    connect(cbYear, &QComboBox::currentIndexChanged, this,
            [this] { btnGenerate->setEnabled(cbYear->currentIndex() >= 0); });
    // The dialog only reports accepted or rejected; the caller reads Year() and starts the report.
    connect(btnGenerate, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 140);
}

// Blanks around the digits are ignored; an empty box also fails the conversion and gives 0.
int TfrmRepSprayCalibration::Year() const
{
    bool ok = false;
    const int year = cbYear->currentText().trimmed().toInt(&ok);
    return ok ? year : 0;
}

namespace SprayCalibrationReport {

// Previews a known year without asking for it.
void PreviewSprayCalibrationReport(int Year)
{
    auto form = T_StdListingForm::Create<TfrmHerbicideSprayCalibrationReport>();
    form->Run(Year);
}

void ShowSprayCalibrationReport()
{
    int year = 0;
    {
        // The inner block destroys the dialog before the preview opens, so the year is copied out
        // first.
        TfrmRepSprayCalibration dialog;
        // Closing or cancelling the dialog ends here, and no query is run.
        if (KeyForms::ShowModal(&dialog) != QDialog::Accepted)
            return;
        year = dialog.Year();
    }
    PreviewSprayCalibrationReport(year);
}

} // namespace SprayCalibrationReport
