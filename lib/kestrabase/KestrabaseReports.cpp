/*
 * Describes the printable listings as data and supplies the rules for reading that data.
 * ReportKind fills one TReportKind per kind, with column texts such as "Product;W=100" that
 * ExtractPropertyValues later splits into a name and its settings. Three lists run in parallel by
 * position: a header text with its value text, and an option list with its filter field. AcceptRow
 * then applies the selections made in those option lists to a row, reading the row's text through
 * a callback. The functions keep no state between calls, so they can be used in any order.
 */
#include "lib/kestrabase/KestrabaseReports.h"

namespace KestrabaseReports {

namespace {

using dbKestrabase::TKestrabaseFill;

const QString kUnitText = QStringLiteral("mg/kg");
const QString kAnd = QStringLiteral("and");

// Cuts ";<Letter>=" and the Length characters after it out of Text; the value, or nullopt when absent.
std::optional<QString> CutSetting(QString &Text, QChar Letter, int Length)
{
    // The key is three characters, so a setting takes 3 + Length characters out of the text. With
    // Letter W and Length 3, "Product;W=120;J=R" yields "120" and leaves "Product;J=R". The letter
    // is matched in upper case only, and only the first occurrence is cut.
    const QString key = QStringLiteral(";") + Letter + QLatin1Char('=');
    const int at = Text.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const QString value = Text.mid(at + key.size(), Length);
    Text.remove(at, key.size() + Length);
    return value;
}

// Absent and Unreadable are separate results because a missing setting and a malformed one may
// need different values, as they do for the left position.
int NumberSetting(QString &Text, QChar Letter, int Absent, int Unreadable)
{
    const std::optional<QString> value = CutSetting(Text, Letter, 3);
    if (!value)
        return Absent;
    bool ok = false;
    const int number = value->toInt(&ok);
    // A number must fill all three characters, which is why the layouts write "065" and not "65".
    // The conversion is decimal, so the leading zero does not make it octal: "065" gives 65.
    return ok && value->size() == 3 ? number : Unreadable;
}

bool FlagSetting(QString &Text, QChar Letter, bool Absent)
{
    const std::optional<QString> value = CutSetting(Text, Letter, 1);
    if (!value)
        return Absent;
    const QString flag = value->toUpper();
    // Y and T in either case mean true and any other character means false, even for a flag that
    // is true when absent.
    return flag == QLatin1String("Y") || flag == QLatin1String("T");
}

// Appends the four rate columns and the unit column to the columns the caller puts first.
// RatesValues must keep the same order and widths, or the figures would no longer stand under
// their headings.
QStringList RatesHeaders(const QStringList &First)
{
    return First + QStringList{QStringLiteral("Mix Rate Low / 100L;W=065;H=030;J=R;R=T"),
                               QStringLiteral("Mix Rate High / 100L;W=065;H=030;J=R;R=T"),
                               QStringLiteral("Appl. Rate Low / Ha;W=065;H=030;J=R;R=T"),
                               QStringLiteral("Appl. Rate High / Ha;W=065;H=000;J=R;R=T;S=T"),
                               QStringLiteral("Units;W=050")};
}

// Counterpart of RatesHeaders with field names in place of captions. The five columns add 4 * 65 +
// 50 = 310 to the width of the caller's own columns.
QStringList RatesValues(const QStringList &First)
{
    return First + QStringList{QStringLiteral("LOW_MIX;W=065;J=R"), QStringLiteral("HI_MIX;W=065;J=R"),
                               QStringLiteral("LOW_APP;W=065;J=R"), QStringLiteral("HI_APP;W=065;J=R"),
                               QStringLiteral("Unit;W=050")};
}

QStringList ProductsHeaders()
{
    return {QStringLiteral("Product;W=120"),      QStringLiteral("Brand;W=120"),   QStringLiteral("WHP;W=060;J=R"),
            QStringLiteral("Schedule;W=060;J=R"), QStringLiteral("Actives;W=110"), QStringLiteral("Action;W=180")};
}

// The field names follow the order of ProductsHeaders column by column. Only Action wraps and
// stretches, since both flags are off unless the text sets them.
QStringList ProductsValues()
{
    return {QStringLiteral("Product;W=120"),    QStringLiteral("Brand;W=120"),
            QStringLiteral("WHP;W=060;J=R"),    QStringLiteral("Schedule;W=060;J=R"),
            QStringLiteral("CONSTITUEN;W=110"), QStringLiteral("Action;W=180;R=T;S=T")};
}

// Built from MRLCaption so that the column heading and the public caption cannot drift apart: the
// text becomes "MRL mg/kg;W=070;J=R".
QString MRLHeader()
{
    return MRLCaption() + QStringLiteral(";W=070;J=R");
}

TOptionList List(const char *Word, TKestrabaseFill Fill)
{
    return {QString::fromLatin1(Word), Fill};
}

} // namespace

QString ExtractPropertyValues(const QString &Spec, TColumnSettings &Settings)
{
    QString text = Spec;
    // The reset clears whatever an earlier column left in Settings, so one object can be reused
    // for a whole row of columns.
    Settings = TColumnSettings();
    // Each call cuts its own setting out of the text, so the settings may stand in any order. An
    // absent left position becomes -1, the mark for the running position, while an unreadable one
    // becomes the fixed position 5.
    Settings.Left = NumberSetting(text, QLatin1Char('L'), -1, 5);
    Settings.Top = NumberSetting(text, QLatin1Char('T'), 2, 2);
    Settings.Width = NumberSetting(text, QLatin1Char('W'), 120, 120);
    Settings.Height = NumberSetting(text, QLatin1Char('H'), 15, 15);
    Settings.AutoSize = FlagSetting(text, QLatin1Char('A'), false);
    Settings.WordWrap = FlagSetting(text, QLatin1Char('R'), false);
    Settings.Transparent = FlagSetting(text, QLatin1Char('P'), true);
    Settings.Stretch = FlagSetting(text, QLatin1Char('S'), false);
    // A letter other than L, R or C is still cut from the text, but the alignment stays at its
    // default of left.
    if (const std::optional<QString> align = CutSetting(text, QLatin1Char('J'), 1)) {
        const QString letter = align->toUpper();
        if (letter == QLatin1String("L") || letter == QLatin1String("R") || letter == QLatin1String("C"))
            Settings.Alignment = letter.at(0).toLatin1();
    }
    // Only the name is left once the known settings are cut: "Action;W=180;R=T;S=T" returns
    // "Action" with width 180, word wrap and stretch on. A setting with an unknown letter would
    // stay in the returned name.
    return text;
}

QString ReportName(const QString &Caption)
{
    QString name = Caption;
    name.remove(QLatin1Char('.'));
    // The doubled ampersand must be replaced before single ones are removed, otherwise it would
    // vanish instead of becoming "and". "A && B..." ends as "A and B", and "&Brands" as "Brands".
    name.replace(QStringLiteral("&&"), kAnd);
    name.remove(QLatin1Char('&'));
    return name;
}

QString MRLCaption()
{
    return QStringLiteral("MRL ") + kUnitText;
}

// Each case sets only what differs from the defaults of TReportKind, so a kind that names no
// ColumnGap has a gap of 10. When changing a case, keep Headers and Values equal in number, order
// and widths, and keep Lists in the order of FilterFields.
std::optional<TReportKind> ReportKind(int Kind)
{
    TReportKind k;
    k.Kind = Kind;
    const QString pest = QStringLiteral("PestName"), state = QStringLiteral("State_Name"),
                  product = QStringLiteral("Product"), group = QStringLiteral("GroupName"),
                  active = QStringLiteral("Constituen"), country = QStringLiteral("Country");
    // The residue-limit rows name a country or, InfoPest's, the standard that set the limit: the country list
    // offers both.
    const TOptionList targets = List("Target", TKestrabaseFill::Pests), states = List("State", TKestrabaseFill::States),
                      registered = List("Product", TKestrabaseFill::RegisteredProducts),
                      groups = List("Group", TKestrabaseFill::Groups),
                      actives = List("Active", TKestrabaseFill::Actives),
                      hazards = List("Hazard", TKestrabaseFill::HazardLevels),
                      countries = List("Country", TKestrabaseFill::CountriesAndStandards);
    switch (Kind) {
    case 0:
        k.Caption = QStringLiteral("Target Control by Active...");
        k.SQL = QStringLiteral("Select * from rptTargetsByActives");
        // The state filter works on State_Name while the printed column shows State, so the pick
        // list's items have to match the former.
        k.FilterFields = {pest, state, product};
        k.Headers = {QStringLiteral("Pest Name;W=120"),  QStringLiteral("Active;W=100"),
                     QStringLiteral("Group Name;W=145"), QStringLiteral("Product;W=100"),
                     QStringLiteral("Action;W=170"),     QStringLiteral("State;W=050")};
        k.Values = {QStringLiteral("PestName;W=120"),       QStringLiteral("CONSTITUEN;W=100"),
                    QStringLiteral("GroupName;W=145"),      QStringLiteral("Product;W=100"),
                    QStringLiteral("Action;W=170;R=T;S=T"), QStringLiteral("State;W=050")};
        k.Lists = {targets, states, registered};
        break;
    case 1:
        k.Caption = QStringLiteral("Target Control by Product...");
        k.SQL = QStringLiteral("Select * from rptTargetsByProducts");
        k.FilterFields = {pest, state, product};
        // The three leading columns take 120 + 50 + 100 = 270, and the shared rate columns bring
        // the total to 580. Kind 2 has the same total with product and pest changing places.
        k.Headers = RatesHeaders(
            {QStringLiteral("Pest Name;W=120"), QStringLiteral("State;W=050"), QStringLiteral("Product;W=100")});
        k.Values = RatesValues(
            {QStringLiteral("PestName;W=120"), QStringLiteral("State;W=050"), QStringLiteral("Product;W=100")});
        k.Lists = {targets, states, registered};
        break;
    case 2:
        k.Caption = QStringLiteral("Product Uses...");
        k.SQL = QStringLiteral("Select * from rptProductsByTargets");
        k.FilterFields = {product, pest, state};
        k.Headers = RatesHeaders(
            {QStringLiteral("Product;W=100"), QStringLiteral("State;W=050"), QStringLiteral("Pest Name;W=120")});
        k.Values = RatesValues(
            {QStringLiteral("Product;W=100"), QStringLiteral("State;W=050"), QStringLiteral("PestName;W=120")});
        k.Lists = {registered, targets, states};
        break;
    case 3:
        k.Caption = QStringLiteral("Chemical Groups");
        k.SQL = QStringLiteral("Select * from rptChemicalGroups");
        k.FilterFields = {QStringLiteral("GroupName"), active, product};
        k.ColumnGap = 20;
        k.Headers = {QStringLiteral("Group Name;W=145"), QStringLiteral("Actives;W=110"),
                     QStringLiteral("LD50;W=075;J=R"), QStringLiteral("Action;W=180"), QStringLiteral("Product;W=120")};
        k.Values = {QStringLiteral("GroupName;W=145"), QStringLiteral("CONSTITUEN;W=110"),
                    QStringLiteral("LD50;W=075;J=R"), QStringLiteral("Action;W=180;R=T;S=T"),
                    QStringLiteral("Product;W=120")};
        k.Lists = {groups, actives, registered};
        break;
    case 4:
        k.Caption = QStringLiteral("Active Ingredients");
        k.SQL = QStringLiteral("Select * from rptActiveIngredients");
        k.FilterFields = {active, group, product};
        k.ColumnGap = 20;
        k.Headers = {QStringLiteral("Actives;W=110"), QStringLiteral("Group Name;W=145"),
                     QStringLiteral("Action;W=180"), QStringLiteral("Product;W=120")};
        k.Values = {QStringLiteral("CONSTITUEN;W=110"), QStringLiteral("GroupName;W=145"),
                    QStringLiteral("Action;W=180;R=T;S=T"), QStringLiteral("Product;W=120")};
        k.Lists = {actives, groups, registered};
        break;
    case 5:
    // Registered and unregistered products share their layout and filter fields; only the caption,
    // the query and the first pick list depend on the kind.
    case 8:
        k.Caption = Kind == 5 ? QStringLiteral("Registered Products") : QStringLiteral("Unregistered Products");
        k.SQL = Kind == 5 ? QStringLiteral("Select * from rptAllRegisteredProducts")
                          : QStringLiteral("Select * from rptAllUnRegisteredProducts");
        k.FilterFields = {product, active, QStringLiteral("HazardLevel")};
        k.Headers = ProductsHeaders();
        k.Values = ProductsValues();
        k.Lists = {Kind == 5 ? registered : List("Product", TKestrabaseFill::UnRegisteredProducts), actives, hazards};
        break;
    case 6:
        k.Caption = QStringLiteral("Brands");
        k.SQL = QStringLiteral("Select * from rptAllBrands");
        k.FilterFields = {QStringLiteral("Brand"), product, active};
        k.ColumnGap = 20;
        k.Headers = {QStringLiteral("Brand;W=120"), QStringLiteral("Product;W=120"), QStringLiteral("Uses;W=100"),
                     QStringLiteral("WHP;W=060;J=R"), QStringLiteral("Actives;W=110")};
        k.Values = {QStringLiteral("Brand;W=120"), QStringLiteral("Product;W=120"), QStringLiteral("Uses;W=100"),
                    QStringLiteral("WHP;W=060;J=R"), QStringLiteral("CONSTITUEN;W=110")};
        k.Lists = {List("Brand", TKestrabaseFill::Brands), registered, actives};
        break;
    case kModesOfAction:
        // The columns are the group header's, its child's and the detail's (the report form lays them out).
        k.Caption = QStringLiteral("Modes of Action");
        k.SQL = QStringLiteral("Select * from rptModesOfAction");
        // The empty third field marks a filter this kind does not have, and AcceptRow passes over
        // it. Lists has two entries for the same reason.
        k.FilterFields = {QStringLiteral("Descript"), group, QString()};
        k.Lists = {List("Mode", TKestrabaseFill::GroupModes), groups};
        break;
    case 9:
        k.Caption = QStringLiteral("MRL's by Country...");
        k.SQL = QStringLiteral("Select * from rptMRLByCountry");
        k.FilterFields = {country, active, QString()};
        k.ColumnGap = 20;
        // The third heading comes from MRLHeader, and its width of 70 must match the MRL value
        // text below.
        k.Headers = {QStringLiteral("Destination / Standard;W=130"), QStringLiteral("Active;W=120"), MRLHeader()};
        k.Values = {QStringLiteral("Country;W=130"), QStringLiteral("CONSTITUEN;W=120"),
                    QStringLiteral("MRL;W=070;J=R")};
        k.Lists = {countries, actives};
        break;
    case 10:
        k.Caption = QStringLiteral("MRL's by Active...");
        k.SQL = QStringLiteral("Select * from rptMRLByActive");
        k.FilterFields = {active, country, QString()};
        k.ColumnGap = 20;
        k.Headers = {QStringLiteral("Active;W=120"), QStringLiteral("Group Name;W=145"),
                     QStringLiteral("Destination / Standard;W=130"), MRLHeader()};
        k.Values = {QStringLiteral("CONSTITUEN;W=120"), QStringLiteral("GroupName;W=145"),
                    QStringLiteral("Country;W=130"), QStringLiteral("MRL;W=070;J=R")};
        k.Lists = {actives, countries};
        break;
    case 11:
        k.Caption = QStringLiteral("MRL Active Notes...");
        k.SQL = QStringLiteral("Select * from rptMRLNotesPerActive");
        k.FilterFields = {country, active, QString()};
        k.ColumnGap = 20;
        k.Headers = {QStringLiteral("Destination / Standard;W=130"), QStringLiteral("Active;W=120"),
                     QStringLiteral("Note;W=400")};
        k.Values = {QStringLiteral("Country;W=130"), QStringLiteral("CONSTITUEN;W=120"),
                    QStringLiteral("Note_Desc;W=400;R=T;S=T")};
        k.Lists = {countries, actives};
        break;
    case 12:
        k.Caption = QStringLiteral("MRL Country Notes...");
        k.SQL = QStringLiteral("Select * from rptMRLCountryNotes");
        k.FilterFields = {country, QString(), QString()};
        k.ColumnGap = 20;
        k.Headers = {QStringLiteral("Destination / Standard;W=130"), QStringLiteral("Note;W=550")};
        // The note wraps and stretches because its length is open, and it takes 550 here against
        // 400 in kind 11, which also has an active column to fit in.
        k.Values = {QStringLiteral("Country;W=130"), QStringLiteral("Note_Desc;W=550;R=T;S=T")};
        k.Lists = {countries};
        break;
    default:
        // A new kind needs a case above as well as a higher kReportKinds, or callers get nullopt
        // for it.
        return std::nullopt;
    }
    return k;
}

bool AcceptRow(const std::array<TFilterList, 3> &Lists,
               const std::function<std::optional<QString>(const QString &Field)> &FieldText)
{
    for (const TFilterList &list : Lists) {
        // A list that is not shown or has no field places no condition on the row.
        if (!list.Present || list.Field.isEmpty())
            continue;
        if (list.Items.isEmpty())
            return false;
        const int selected = int(std::count(list.Selected.begin(), list.Selected.end(), true));
        // Selecting nothing means the same as selecting everything: no restriction. Testing this
        // first also avoids reading the field when the answer cannot depend on it.
        if (selected == 0 || selected == list.Items.size())
            continue;
        const std::optional<QString> text = FieldText(list.Field);
        if (!text)
            continue;
        bool found = false;
        // The search ends only at a selected match, so when an item occurs twice the row stays if
        // either one is selected. With items Ants, Mites, Thrips and only Ants selected, a row
        // with "ants" stays and one with "Mites" goes.
        for (int i = 0; i < list.Items.size() && !found; ++i)
            if (list.Items.at(i).compare(*text, Qt::CaseInsensitive) == 0)
                found = list.Selected.value(i);
        // A text that matches no item is dropped too, because a partial selection admits only what
        // it names. One failing list is enough to drop the row.
        if (!found)
            return false;
    }
    return true;
}

} // namespace KestrabaseReports
