/*
 * Keeps a breed index's formula as a list of elements with a cursor, and moves it and the index's
 * other fields between the editor and the database. LoadFormula rebuilds the list through the same
 * Insert the editor uses, and SaveBreedIndex writes it back element by element without the end
 * marker. BreedValueChoices and BreedsAndSexProblem apply the same rule on breeds and sex, one to
 * offer breed values, the other to check those already used. SaveBreedIndex does not call that
 * check or BreedIndexNameTaken, so the caller has to do so before saving.
 */
#include "vek/traits/BreedIndexDefs.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QSet>

namespace BreedIndexDefs {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The text of kinds 0 to 6, indexed by kind; any other kind gets an empty text. The trailing blank
// is part of each text, and Positions counts on it.
QString FixedText(int Kind)
{
    static const char *const texts[] = {" ", "+ ", "- ", "/ ", "x ", "( ", ") "};
    return Kind >= 0 && Kind <= 6 ? QLatin1String(texts[Kind]) : QString();
}

// A constant as "#.##": at most two decimals, no leading zero, nothing for 0.
QString ConstantText(double Value)
{
    // 0.5 goes "0.50", "0.5", ".5"; 10 goes "10.00", "10.", "10", where the loop stops because the
    // point is gone, so the zero of the ten stays. 0 ends as "0" and loses that digit as well,
    // which leaves an empty text.
    QString text = QString::number(Value, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text.startsWith(QStringLiteral("0")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0")))
        text.remove(1, 1);
    return text;
}

// The IDs in the bound list ":b0, :b1 ..." and their binds.
QString InList(const QList<int> &IDs, LSBoundSQL::TBinds &Binds)
{
    // The binds are added after those already in the list, in the order of the names. An empty
    // list would give "IN ()", so both callers turn back beforehand when no breed is ticked.
    QStringList names;
    for (int i = 0; i < IDs.size(); ++i) {
        names << QStringLiteral(":b%1").arg(i);
        Binds.append({QStringLiteral("b%1").arg(i), IDs[i]});
    }
    return names.join(S(", "));
}

// How many of the ticked breeds the breed value has.
int BreedsCovered(int BreedValueID, const QList<int> &BreedIDs)
{
    LSBoundSQL::TBinds binds{{S("v"), BreedValueID}};
    const QString in = InList(BreedIDs, binds);
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT COUNT(*) FROM SA_BreedValuesBreeds WHERE BreedValueID = :v AND BreedID IN (") + in + S(")"), binds);
    return q->Field(0)->AsInteger();
}

} // namespace

TFormula::TFormula()
{
    Clear();
}

// Recomputes where each element stands in Line(), and has to run after every change to the list.
// LastPos is the position of the element's trailing blank: "Milk " at 0 gets 0 and 4, and the next
// element starts at 5. The end marker is a single blank, so its LastPos is set one past it, which
// gives Highlight a length of 1 instead of 0.
void TFormula::Positions()
{
    int p = 0;
    for (size_t i = 0; i < FElements.size(); ++i) {
        TFormulaObj &e = FElements[i];
        e.FirstPos = p;
        e.LastPos = e.Kind == 0 ? p + 1 : p + int(e.Text.size()) - 1;
        p = e.LastPos + 1;
    }
}

void TFormula::Insert(int Kind, int Value, const QString &Text)
{
    TFormulaObj e;
    e.Kind = quint8(Kind);
    // Only a breed value keeps its ID; the other kinds hold -1, and SaveBreedIndex stores that as
    // their BreedValueID.
    e.Value = Kind == 7 ? Value : -1;
    e.Text = Kind == 7 || Kind == 8 ? Text.trimmed() + QLatin1Char(' ') : FixedText(Kind);
    // A cursor outside the list means append, which is how Clear puts the first element in.
    const int at = FSelected < 0 || FSelected >= int(FElements.size()) ? int(FElements.size()) : FSelected;
    FElements.insert(FElements.begin() + at, e);
    Positions();
    // The selected element has moved one place to the right, so the cursor follows it, and
    // successive inserts line up in the order they are made.
    ++FSelected;
}

void TFormula::MoveLeft()
{
    if (!CanMove())
        return;
    FSelected = FSelected <= 0 ? int(FElements.size()) - 1 : FSelected - 1;
}

void TFormula::MoveRight()
{
    if (!CanMove())
        return;
    FSelected = FSelected >= int(FElements.size()) - 1 ? 0 : FSelected + 1;
}

bool TFormula::CanDelete() const
{
    // The last index is left out because the end marker sits there; without it the cursor would
    // have no place behind the last real element.
    return FElements.size() >= 2 && FSelected >= 0 && FSelected < int(FElements.size()) - 1;
}

void TFormula::DeleteSelected()
{
    if (!CanDelete())
        return;
    // The index stays as it is and now names the element that followed. It is still in range,
    // since the deleted one was not the last.
    FElements.erase(FElements.begin() + FSelected);
    Positions();
}

void TFormula::Clear()
{
    FElements.clear();
    // Set before the insert so that the end marker is appended to the emptied list.
    FSelected = -1;
    Insert(0);
    FSelected = 0;
}

QString TFormula::Line() const
{
    QString line;
    for (const TFormulaObj &e : FElements)
        line += e.Text;
    return line;
}

std::pair<int, int> TFormula::Highlight() const
{
    if (FSelected < 0 || FSelected >= int(FElements.size()))
        return {0, 0};
    const TFormulaObj &e = FElements[size_t(FSelected)];
    // LastPos is the blank, so the length covers the text without it: "Milk " from 0 to 4
    // highlights 4 characters.
    return {e.FirstPos, e.LastPos - e.FirstPos};
}

std::vector<int> TFormula::Kinds() const
{
    std::vector<int> kinds;
    for (const TFormulaObj &e : FElements)
        kinds.push_back(e.Kind);
    return kinds;
}

// Nothing is cleared here: the elements go in before the selected one. The caller passes a formula
// holding just its end marker, or calls Clear first, to get the stored order and nothing else.
void LoadFormula(int BreedIndexID, TFormula &Formula)
{
    // The LEFT JOIN keeps an element whose breed value no longer exists; an inner join would drop
    // it and leave a hole in the formula.
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT V.ElementType, V.BreedValueID, V.[Value], B.LongName FROM SA_BreedIndexesValues AS V LEFT JOIN "
          "SA_BreedValues AS B ON B.BreedValueID = V.BreedValueID WHERE V.BreedIndexID = :i ORDER BY V.[Order]"),
        {{S("i"), BreedIndexID}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int kind = q->Field(0)->AsInteger();
        const int id = q->Field(1)->IsNull() ? -1 : q->Field(1)->AsInteger();
        if (kind == 7)
            Formula.Insert(7, id, q->Field(3)->AsString());
        else if (kind == 8)
            Formula.Insert(8, -1, ConstantText(q->Field(2)->IsNull() ? 0 : q->Field(2)->AsFloat()));
        else
            Formula.Insert(kind);
    }
}

QList<std::pair<int, QString>> BreedValueChoices(const QList<int> &BreedIDs, const QString &Sex)
{
    QList<std::pair<int, QString>> out;
    if (BreedIDs.isEmpty())
        return out;
    LSBoundSQL::TBinds binds{{S("s"), Sex}};
    const QString in = InList(BreedIDs, binds);
    // HAVING compares the matching breed rows with this number: with three breeds ticked, a breed
    // value linked to two of them counts 2 and is left out.
    binds.append({S("n"), int(BreedIDs.size())});
    const QString sex = Sex == QLatin1String("B") ? S("V.Sex = 'B'") : S("(V.Sex = :s OR V.Sex = 'B')");
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT V.BreedValueID, V.LongName FROM SA_BreedValues AS V INNER JOIN SA_BreedValuesBreeds AS R ON "
          "R.BreedValueID = V.BreedValueID WHERE V.IsCurrent <> 0 AND ") +
            sex + S(" AND R.BreedID IN (") + in +
            S(") GROUP BY V.BreedValueID, V.LongName HAVING COUNT(R.BreedID) = :n ORDER BY V.LongName"),
        Sex == QLatin1String("B") ? LSBoundSQL::TBinds(binds.mid(1)) : binds);
    for (q->First(); !q->Eof(); q->Next())
        out.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    return out;
}

QString BreedsAndSexProblem(const TFormula &Formula, const QList<int> &BreedIDs, const QString &Sex)
{
    if (BreedIDs.isEmpty())
        return S("Please select at least one breed which applies to this Breed Index");
    QStringList used;
    QList<int> ids;
    // A breed value used several times in the formula is checked and named once. The two lists run
    // in step: ids[i] belongs to used[i].
    for (const TFormulaObj &e : Formula.Elements())
        if (e.Kind == 7 && !used.contains(e.Text)) {
            used << e.Text;
            ids << e.Value;
        }
    QStringList breeds, sexes;
    for (int i = 0; i < used.size(); ++i) {
        if (BreedsCovered(ids[i], BreedIDs) != BreedIDs.size())
            breeds << used[i];
        const std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(S("SELECT Sex FROM SA_BreedValues WHERE BreedValueID = :v"), {{S("v"), ids[i]}});
        const QString sex = q->IsEmpty() ? QString() : q->Field(0)->AsString();
        // An index for "M" accepts breed values of "M" or "B", an index for "B" those of "B"
        // alone. A breed value whose row is gone is listed here as well.
        if (q->IsEmpty() || (sex != QLatin1String("B") && sex != Sex))
            sexes << used[i];
    }
    // Both lists are complete by now, but the breeds are reported first; the sex message appears
    // once the breeds fit.
    if (!breeds.isEmpty())
        return S("The following Breed Values used in the calculation do not apply to all breeds that have been "
                 "specified for this Breed Index.\r\r") +
               breeds.join(S("\r"));
    if (!sexes.isEmpty())
        return S("The following Breed Values used in the calculation does not apply to the sex that was specified for "
                 "this Breed Index.\r\r") +
               sexes.join(S("\r"));
    return {};
}

bool LoadBreedIndex(int BreedIndexID, TBVObj &BreedIndex)
{
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT * FROM SA_BreedIndexes WHERE BreedIndexID = :i"), {{S("i"), BreedIndexID}});
    if (q->IsEmpty())
        return false;
    BreedIndex.LoadFromDataset(q.get());
    // The object type is shared with breed values, so the index's ID is carried in BreedValueID;
    // SaveBreedIndex reads it from there.
    BreedIndex.BreedValueID = BreedIndexID;
    return true;
}

bool BreedIndexNameTaken(const QString &LongName, int ExceptID)
{
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT LongName FROM SA_BreedIndexes WHERE BreedIndexID <> :i"), {{S("i"), ExceptID}});
    // Names are compared here, not in the SQL, so that both sides are trimmed and folded alike: "
    // Milk Index" and "milk index" count as the same name.
    const QString wanted = LongName.trimmed().toCaseFolded();
    for (q->First(); !q->Eof(); q->Next())
        if (q->Field(0)->AsString().trimmed().toCaseFolded() == wanted)
            return true;
    return false;
}

void SaveBreedIndex(TBVObj &BreedIndex, const QList<int> &BreedIDs, const TFormula &Formula)
{
    // A local copy, handed to the object after the transaction. If the save raises, a new index
    // still holds -1 and can be saved again as new.
    int id = BreedIndex.BreedValueID;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (id == -1) {
            do
                id = Formulae::GetNextPrimaryID();
            while (!LSBoundSQL::Open(S("SELECT BreedIndexID FROM SA_BreedIndexes WHERE BreedIndexID = :i"), {{S("i"), id}})
                        ->IsEmpty());
        } else {
            LSBoundSQL::Exec(S("DELETE FROM SA_BreedIndexes WHERE BreedIndexID = :i"), {{S("i"), id}});
        }
        LSBoundSQL::Insert(S("SA_BreedIndexes"),
                           {{S("BreedIndexID"), id},
                            {S("LongName"), SysUtils::LeftChars(BreedIndex.LongName, 50)},
                            {S("ShortName"), SysUtils::LeftChars(BreedIndex.ShortName, 8)},
                            {S("DecimalPlaces"), BreedIndex.DecimalPlaces},
                            {S("ApplyRange"), BreedIndex.ApplyRange ? 1 : 0},
                            {S("RangeFrom"), BreedIndex.RangeFrom},
                            {S("RangeTo"), BreedIndex.RangeTo},
                            {S("Sex"), BreedIndex.Sex.left(1)},
                            {S("ExportName"), LSBoundSQL::TextOrNull(SysUtils::LeftChars(BreedIndex.ExportName, 50))},
                            {S("IsCurrent"), BreedIndex.IsCurrent ? 1 : 0},
                            {S("IsNotDeletable"), BreedIndex.IsNotDeletable ? 1 : 0},
                            {S("Comment"), LSBoundSQL::TextOrNull(BreedIndex.Comment)}});
        // Done for a new ID too, so that no breed rows already stored under that number mix with
        // the ones inserted next; the formula rows below are treated the same way.
        LSBoundSQL::Exec(S("DELETE FROM SA_BreedIndexesBreeds WHERE BreedIndexID = :i"), {{S("i"), id}});
        for (const int breed : BreedIDs)
            LSBoundSQL::Insert(S("SA_BreedIndexesBreeds"), {{S("BreedIndexID"), id}, {S("BreedID"), breed}});
        LSBoundSQL::Exec(S("DELETE FROM SA_BreedIndexesValues WHERE BreedIndexID = :i"), {{S("i"), id}});
        const std::vector<TFormulaObj> &elements = Formula.Elements();
        // Stops before the end marker, which Clear supplies when a formula is built again. Order
        // is the index in the list, from 0, and LoadFormula sorts by it.
        for (size_t i = 0; i + 1 < elements.size(); ++i) {
            const TFormulaObj &e = elements[i];
            double value = 0;
            // A constant has no number of its own: its text is parsed, with the blank trimmed off.
            // What the line shows is therefore what is stored, so a stored 1.234 that was loaded
            // as "1.23" is saved as 1.23. An empty text gives 0.
            if (e.Kind == 8 && !SysUtils::TryStrToFloat(e.Text.trimmed(), value))
                value = 0;
            LSBoundSQL::Insert(S("SA_BreedIndexesValues"), {{S("BreedIndexID"), id},
                                                            {S("BreedValueID"), e.Value},
                                                            {S("Order"), int(i)},
                                                            {S("ElementType"), int(e.Kind)},
                                                            {S("Value"), value}});
        }
    });
    BreedIndex.BreedValueID = id;
}

} // namespace BreedIndexDefs
