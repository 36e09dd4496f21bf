/*
 * Turns a stored formula and the columns chosen for its operands into a filled column of
 * SA_Browse. Associations lists the operands, Candidates offers columns for each, Associate
 * toggles a choice and OkRefusal holds the user back until every operand has a column.
 * FillFormulaObj then builds a parse text over the variables f0, f1 and so on, and
 * AddCalculatedColumn has TMathParser work it out once per row. The parser asks for its variables
 * through OnGetVar, where VariableValue reduces the operand's cells in the current row to one
 * number. Associations and elements are paired by counting, so both must come from the same
 * element list.
 */
#include "vek/traits/CalculatedColumns.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/MathParser.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/BrowseColumns.h"
#include "vek/traits/TraitBrowse.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace CalculatedColumns {

namespace {

// Drops the leading letter and cuts at the first "~": "D12~Date" and "W12" both give "12".
QString ColumnID(const QString &Field)
{
    const int tilde = Field.indexOf(QLatin1Char('~'));
    return tilde < 0 ? Field.mid(1) : Field.mid(1, tilde - 1);
}

// A zero divisor gives 0 instead of infinity, which covers an average over no readings and two
// readings less than a day apart.
double SafeDivide(double A, double B)
{
    return B == 0 ? 0 : A / B;
}

} // namespace

QList<TAssociation> Associations(const std::vector<TraitFormulas::TElement> &Elements)
{
    QList<TAssociation> list;
    for (size_t i = 0; i < Elements.size(); ++i) {
        const TraitFormulas::TElement &e = Elements[i];
        if (!TraitFormulas::IsNamedOperand(e.Type))
            continue;
        TAssociation a;
        // Position is the index among all elements, while the index in the list counts operands
        // only. For an operand, "+" and another operand, the positions are 0 and 2 but the
        // variables become f0 and f1.
        a.Position = int(i);
        a.Value = e.Value;
        a.ElementType = e.Type;
        a.CalcType = e.CalcType;
        a.DailyVariance = e.DailyVariance;
        a.WeightedAverage = e.WeightedAverage;
        list << a;
    }
    return list;
}

QStringList Candidates(const TAssociation &Association, const QStringList &BrowserFields)
{
    QStringList columns;
    for (int i = 1; i < BrowserFields.size(); ++i) {
        const QString &f = BrowserFields[i];
        // The whole "&&" test is the condition of the "?": type 9 with an empty Value accepts
        // every column starting with "W". All others compare the ID as text, so "012" does not
        // match "12".
        if (Association.ElementType == 9 && Association.Value.isEmpty() ? f.startsWith(QLatin1Char('W'))
                                                                        : ColumnID(f) == Association.Value)
            columns << f;
    }
    return columns;
}

QStringList MissingOperands(const QList<TAssociation> &Associations, const QStringList &BrowserFields)
{
    QStringList names;
    for (const TAssociation &a : Associations)
        if (Candidates(a, BrowserFields).isEmpty()) {
            const QString name = RegisterUtils::GetOperandName(quint8(a.ElementType), a.Value);
            if (!names.contains(name))
                names << name;
        }
    return names;
}

void Associate(TAssociation &Association, const QString &Column)
{
    if (Association.Columns.removeAll(Column) > 0)
        return;
    // Only CalcType 1 (average) and 2 (sum) reduce several cells to one value in VariableValue;
    // for the rest the new column replaces the old one, so at most one is held.
    if (Association.CalcType == 1 || Association.CalcType == 2)
        Association.Columns << Column;
    else
        Association.Columns = QStringList{Column};
}

QString OkRefusal(bool FormulaChosen, const QList<TAssociation> &Associations)
{
    if (!FormulaChosen)
        return QStringLiteral("You must select a formula before creating a calculated field");
    // A formula without named operands has an empty list and passes.
    for (const TAssociation &a : Associations)
        if (a.Columns.isEmpty())
            return QStringLiteral("You must associate all Trait(s) with a field before creating a calculated field");
    return QString();
}

void FillFormulaObj(TFormulaObj &Formula, const std::vector<TraitFormulas::TElement> &Elements,
                    const QList<TAssociation> &Associations, int FormulaID, const TFormulaDateDef &Date)
{
    Formula.Clear();
    // Moves on only at a named operand, in step with the list Associations() makes. A shorter list
    // would take at() past its end.
    int index = 0;
    for (const TraitFormulas::TElement &e : Elements) {
        if (e.Type == 0)
            continue;
        if (TraitFormulas::IsNamedOperand(e.Type)) {
            const TAssociation &a = Associations.at(index);
            TFormulaItem item;
            item.Name = QStringLiteral("f%1").arg(index);
            item.Columns = a.Columns;
            // VariableValue and DateSuffix take the first column as the earliest and the last as
            // the latest, and rely on this sort. A single column needs no sorting, so its date is
            // not read and it may have none. Columns of equal date keep the order they were chosen
            // in.
            if (item.Columns.size() > 1) {
                QList<std::pair<TDateTime, QString>> dated;
                for (const QString &c : item.Columns) {
                    TDateTime d = 0;
                    // The exception leaves Formula partly built, without its FormulaID and Date,
                    // so a caller must not go on with it.
                    if (!TraitBrowse::ColumnDate(c, d))
                        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(c.section(u'~', 1, 1)));
                    dated.append({d, c});
                }
                std::stable_sort(dated.begin(), dated.end(),
                                 [](const auto &A, const auto &B) { return A.first < B.first; });
                item.Columns.clear();
                for (const auto &[d, c] : dated)
                    item.Columns << c;
            }
            item.CalcType = a.CalcType;
            item.DailyVariance = a.DailyVariance;
            item.WeightedAverage = a.WeightedAverage;
            bool ok = false;
            // A Value that is no whole number, such as the empty one of the weight operand, gives
            // ID -1; DateSuffix looks for the operand by this ID together with the element type.
            const int id = a.Value.trimmed().toInt(&ok);
            item.ID = ok ? id : -1;
            item.ElementType = a.ElementType;
            Formula.ParseText += item.Name;
            Formula.Items << item;
            ++index;
        } else if (e.Value.trimmed() == QLatin1String("x")) {
            // The formula writes multiplication as "x", the parser gets "*": an operand, "x", "(",
            // another operand, "+", "2" and ")" become "f0*(f1+2)".
            Formula.ParseText += QLatin1Char('*');
        } else {
            Formula.ParseText += e.Value;
        }
    }
    Formula.FormulaID = QString::number(FormulaID);
    Formula.Date = Date;
}

QString DateSuffix(const TFormulaObj &Formula)
{
    const TFormulaDateDef &d = Formula.Date;
    if (d.DateType == 1)
        return QLatin1Char('~') + TraitBrowse::ColumnDateText(d.TheDate);
    if (d.DateType != 2)
        return QString();
    // The first item with the ID and element type of the date definition decides, even when its
    // column has no date and the suffix stays empty.
    for (const TFormulaItem &item : Formula.Items) {
        if (item.ID != d.TraitID || item.ElementType != d.ElementType)
            continue;
        if (item.Columns.isEmpty())
            return QString();
        TDateTime base = 0;
        if (!TraitBrowse::ColumnDate(d.FirstLast == 0 ? item.Columns.first() : item.Columns.last(), base))
            return QString();
        // The sign comes from BeforeAfter alone, whatever the sign of Interval. An Interval of 2
        // with IntervalType 1 is 14 days; with BeforeAfter 0 it becomes -14, so 20 March leads to
        // 6 March.
        int n = d.IntervalType == 1 ? d.Interval * 7 : d.Interval;
        n = d.BeforeAfter == 0 ? -std::abs(n) : std::abs(n);
        TDateTime date = base;
        // A TDateTime counts days, so days and weeks are simply added. Months and years differ in
        // length and go through IncMonth, a year as 12 months.
        if (d.IntervalType <= 1)
            date = base + n;
        else
            date = SysUtils::IncMonth(base, d.IntervalType == 2 ? n : 12 * n);
        return QLatin1Char('~') + TraitBrowse::ColumnDateText(date);
    }
    return QString();
}

double VariableValue(const TFormulaItem &Item, const std::function<QString(const QString &Column)> &Cell)
{
    struct TPair {
        TDateTime Date;
        bool Dated;
        double Value;
    };
    QList<TPair> pairs;
    for (const QString &c : Item.Columns) {
        bool ok = false;
        const double v = Cell(c).trimmed().toDouble(&ok);
        // An empty cell, text that is no number and 0 all count as no reading: the average of 10,
        // 0 and 20 is 15 over two readings, not 10 over three.
        if (!ok || v == 0)
            continue;
        TDateTime date = 0;
        const bool dated = TraitBrowse::ColumnDate(c, date);
        pairs.append({date, dated, v});
    }
    const int k = int(pairs.size());
    // Whole days between two readings. When either column has no readable date the distance is 1,
    // so the divisions still work.
    const auto days = [&](int i, int j) {
        if (!pairs[i].Dated || !pairs[j].Dated)
            return 1.0;
        return std::trunc(double(pairs[j].Date) - double(pairs[i].Date));
    };
    const auto sum = [&] {
        double s = 0;
        for (const TPair &p : pairs)
            s += p.Value;
        return s;
    };
    // The change per day from the first reading to the last: 40 and then 52 six days later give 2.
    // A single reading gives 0, and the test for k keeps the index from going below 0.
    const auto dailyVariance = [&] {
        return k == 0 ? 0.0 : SafeDivide(pairs[k - 1].Value - pairs[0].Value, days(0, k - 1));
    };
    switch (Item.CalcType) {
    case 0:
        return k == 0 ? 0 : pairs[k - 1].Value;
    case 2:
        return sum();
    case 1:
        if (!Item.DailyVariance && !Item.WeightedAverage)
            return SafeDivide(sum(), k);
        if (Item.DailyVariance && !Item.WeightedAverage)
            return dailyVariance();
        if (!Item.DailyVariance) {
            if (k <= 2)
                return SafeDivide(sum(), k);
            // Each reading is weighted by the days until the next one, and the last only closes
            // the span: 10, 20 and 30 on days 0, 2 and 10 give (2 * 10 + 8 * 20) / 10 = 18.
            double weighted = 0;
            for (int i = 0; i + 1 < k; ++i)
                weighted += days(i, i + 1) * pairs[i].Value;
            return SafeDivide(weighted, days(0, k - 1));
        }
        if (k <= 2)
            return dailyVariance();
        {
            // With both flags set, the daily rates between neighbours are averaged, each interval
            // counting the same: 10, 14 and 20 on days 0, 2 and 8 have the rates 2 and 1 and give
            // 1.5, where first to last would give 1.25.
            double rates = 0;
            for (int i = 0; i + 1 < k; ++i)
                rates += SafeDivide(pairs[i + 1].Value - pairs[i].Value, days(i, i + 1));
            return SafeDivide(rates, k - 1);
        }
    default:
        return 0;
    }
}

QString AddCalculatedColumn(const TFormulaObj &Formula, int Number,
                            const std::function<void(int Done, int Total)> &Progress)
{
    const QString name = QLatin1Char('C') + Formula.FormulaID + DateSuffix(Formula) + QStringLiteral("~(Calc ") +
                         QString::number(Number) + QLatin1Char(')');
    // Must come before the query is opened, because "SELECT *" has to include the new column for
    // FieldByName to find it.
    BrowseColumns::AddNumberColumn(name);
    const int missing = ConfigFiler::GetConfigInteger(3, QStringLiteral("TBSG_MissingDUse9"), 1);
    const int decimals = ConfigFiler::GetConfigInteger(3, QStringLiteral("TBSG_DecPlaces"), 2);
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM SA_Browse"), dbUtil::ooLive | dbUtil::ooReRaise);
    TField *target = q->FieldByName(name);
    TMathParser parser;
    parser.ParseString = Formula.ParseText;
    // Runs inside Parse() and reads the row the cursor is on. A column that is not found or is
    // null gives empty text, which VariableValue skips, so an operand without readings enters the
    // expression as 0 and raises no error here.
    parser.OnGetVar = [&](const QString &Variable, double &Value) {
        Value = 0;
        for (const TFormulaItem &item : Formula.Items)
            if (item.Name.compare(Variable, Qt::CaseInsensitive) == 0) {
                Value = VariableValue(item, [&](const QString &Column) {
                    TField *f = q->FindField(Column);
                    return f && !f->IsNull() ? f->AsString() : QString();
                });
                break;
            }
        return true;
    };
    const int total = q->RecordCount();
    int done = 0;
    // One transaction for all the rows' posts.
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        for (q->First(); !q->Eof(); q->Next()) {
            parser.Parse();
            q->Edit();
            // Rounding goes through text: 12.3456 with 2 decimals is stored as 12.35. The clamp
            // keeps the setting within 0 to 15 decimals.
            if (!parser.ParseError)
                target->SetAsFloat(QString::number(parser.ParseValue, 'f', std::clamp(decimals, 0, 15)).toDouble());
            else if (missing == 2)
                target->SetAsFloat(0);
            else if (missing == 3)
                target->SetAsFloat(-999999);
            else
                target->Clear();
            q->Post();
            if (Progress)
                Progress(++done, total);
        }
    });
    return name;
}

} // namespace CalculatedColumns
