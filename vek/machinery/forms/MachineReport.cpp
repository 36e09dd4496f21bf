#include "vek/machinery/forms/MachineReport.h"

#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/MachineCosts.h"

namespace {

// The printed lines: caption, value name, and the words after the value.
struct TLine {
    const char *Caption, *Value, *After;
};
const TLine kLines[] = {
    {"Purchase Date :", "Purchased", ""},
    {"Purchase Price :", "Price", ""},
    {"Sale Value :", "SaleValue", ""},
    {"Interest Rate :", "Interest", ""},
    {"Depreciation :", "nDepreciation", ""},
    {"Opportunity Costs:", "nOppCost", ""},
    {"Annual Usage :", "Useage", "%unit%"},
    {"Insurance :", "Insurance", "as a percentage of the purchase price"},
    {"", "nInsurance", "Annual Costs"},
    {"Shelter :", "Shelter", "as a percentage of the purchase price"},
    {"", "nShelter", "Annual Costs"},
    {"Annual Total Fixed Costs", "nTFC", ""},
    {"Fuel Price :", "FuelPrice", "cents per Litre"},
    {"Fuel Cost :", "nFuelCost", ""},
    {"", "nFuelPerHour", "per %unit%"},
    {"Fuel Cosumption :", "FuelCons", "Litres per %unit%"},
    {"", "nFuelCon", "Litres"},
    {"Lubricants :", "OilGrease", "of fuel cost"},
    {"", "nLubeCosts", ""},
    {"Repairs :", "Repairs", "of purchase price"},
    {"", "nRepairs", ""},
    {"Tyres :", "TyresTube", "in $'s per %unit%"},
    {"", "nTyres", ""},
    {"Annual Total Variable Costs", "nTVC", ""},
    {"Total Costs", "nTCPerHour", "per %unit%"},
    {"", "nTCPerYear", "Per Year"},
    {"Total Variable Costs", "nTVCPerUnit", "per %unit%"},
    {"Variable Costs (Less Fuel)", "nVCLessFuel", ""},
    {"", "nVCLessFuelPerUnit", "per %unit%"},
};

QString UnitWord(const QString &Units)
{
    if (Units == QLatin1String("A"))
        return QStringLiteral("Hectare");
    if (Units == QLatin1String("T"))
        return QStringLiteral("Hours");
    if (Units == QLatin1String("D"))
        return QStringLiteral("Kilometre");
    if (Units == QLatin1String("H"))
        return QStringLiteral("Harvest Units");
    if (Units == QLatin1String("V"))
        return QStringLiteral("Litre");
    if (Units == QLatin1String("M"))
        return QStringLiteral("Tonne");
    return QString();
}

} // namespace

TMachinesreport::TMachinesreport() : T_StdListingForm(QStringLiteral("Machine Details and Costs Report"))
{
    // One machine on one page: no groups, no totals.
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkGroup, QRGroup2, PdkFooter, ProjectHeader,
                                                                      ProjectFooter, Footer, Summary})
        band->SetEnabled(false);
    int top = 2;
    for (const TLine &line : kLines) {
        const QString key = QString::fromLatin1(line.Value);
        AddLabel(Details, QStringLiteral("cap") + key, QString::fromLatin1(line.Caption), 0, top, 200);
        FValues.insert(key, AddLabel(Details, QStringLiteral("val") + key, QString(), 210, top, 120));
        FAfter.insert(key, AddLabel(Details, QStringLiteral("after") + key, QString::fromLatin1(line.After), 340, top, 300));
        top += 19;
    }
    Details->SetHeight(top + 4);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { Fill(); };
}

void TMachinesreport::Fill()
{
    MachineCosts::TInputs in;
    const auto value = [this](const char *Field) { return Qry->FieldByName(QString::fromLatin1(Field))->AsFloat(); };
    in.Price = value("Price");
    in.SaleValue = value("SaleValue");
    in.Useage = value("Useage");
    in.Life = value("Life");
    in.Interest = value("Interest");
    in.Insurance = value("Insurance");
    in.Shelter = value("Shelter");
    in.Repairs = value("Repairs");
    in.FuelPrice = value("FuelPrice");
    in.FuelCons = value("FuelCons");
    in.OilGrease = value("OilGrease");
    in.TyresTube = value("TyresTube");
    in.Units = Qry->FieldByName(QStringLiteral("Units"))->AsString();
    const MachineCosts::TReportCosts r = MachineCosts::ReportCosts(in);
    const QString mask = SysUtils::FormatSettings().CurrencyString + QStringLiteral("###,###.00");
    const auto money = [&](double V) { return SysUtils::FormatFloat(mask, V); };
    const auto plain = [](double V) { return SysUtils::FormatFloat(QStringLiteral("#########.##"), V); };
    TField *purchased = Qry->FieldByName(QStringLiteral("Purchased"));
    FValues.value(QStringLiteral("Purchased"))
        ->SetCaption(purchased->IsNull() ? QString() : SysUtils::DateToStr(purchased->AsDateTime()));
    const QList<std::pair<const char *, QString>> values = {
        {"Price", money(in.Price)},
        {"SaleValue", money(in.SaleValue)},
        {"Interest", plain(in.Interest)},
        {"nDepreciation", money(r.nDepreciation)},
        {"nOppCost", money(r.nOppCost)},
        {"Useage", plain(in.Useage)},
        {"Insurance", plain(in.Insurance)},
        {"nInsurance", money(r.nInsurance)},
        {"Shelter", plain(in.Shelter)},
        {"nShelter", money(r.nShelter)},
        {"nTFC", money(r.nTFC)},
        {"FuelPrice", plain(in.FuelPrice)},
        {"nFuelCost", money(r.nFuelCost)},
        {"nFuelPerHour", money(r.nFuelPerHour)},
        {"FuelCons", plain(in.FuelCons)},
        {"nFuelCon", SysUtils::FormatFloat(QStringLiteral("#########.#"), r.nFuelCon)},
        {"OilGrease", plain(in.OilGrease)},
        {"nLubeCosts", money(r.nLubeCosts)},
        {"Repairs", plain(in.Repairs)},
        {"nRepairs", money(r.nRepairs)},
        {"TyresTube", plain(in.TyresTube)},
        {"nTyres", money(r.nTyres)},
        {"nTVC", money(r.nTVC)},
        {"nTCPerHour", money(r.nTCPerHour)},
        {"nTCPerYear", money(r.nTCPerYear)},
        {"nTVCPerUnit", money(r.nTVCPerUnit)},
        {"nVCLessFuel", money(r.nVCLessFuel)},
        {"nVCLessFuelPerUnit", money(r.nVCLessFuelPerUnit)},
    };
    for (const auto &[key, text] : values)
        FValues.value(QString::fromLatin1(key))->SetCaption(text);
    const QString unit = UnitWord(in.Units);
    for (const TLine &line : kLines)
        FAfter.value(QString::fromLatin1(line.Value))
            ->SetCaption(Global::TextToMeasurementSystem(
                QString::fromLatin1(line.After).replace(QStringLiteral("%unit%"), unit)));
}

void TMachinesreport::Run(int MethodID)
{
    Qry->SetSQL(QStringLiteral("SELECT * FROM WorkList WHERE MethodID = ") + QString::number(MethodID));
    Qry->Open();
    if (Qry->IsEmpty()) {
        Qry->Close();
        return;
    }
    SetCaption(Caption() + QStringLiteral(" - ") + Qry->FieldByName(QStringLiteral("Method"))->AsString());
    QRTitle->SetCaption(Caption());
    QR.Preview();
    Qry->Close();
}

namespace MachineReport {

void ShowMachineDetailsReport(int MethodID)
{
    auto form = T_StdListingForm::Create<TMachinesreport>();
    form->Run(MethodID);
}

} // namespace MachineReport
