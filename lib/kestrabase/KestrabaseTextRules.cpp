/*
 * Derives stored values from a provider's free text by substring searches and backward scans. The
 * functions for units, chemical types and groups keep no state, while TActiveRules holds the
 * units, the unresolved list and the error lines of one provider's run. LoadConstituents has to
 * fill Constituents before ExtractProductActives finds anything to do. That method then reads each
 * constituent's amount and units out of the advantages text; a failure passes through
 * AddUnresolvedActive and then FindResolvedActive, and the row is updated if either the text or a
 * listed entry supplied values.
 */
#include "lib/kestrabase/KestrabaseTextRules.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/ovdata/ovData.h"

namespace KestrabaseTextRules {

namespace {

bool Contains(const QString &Text, const QString &Word)
{
    return Text.contains(Word, Qt::CaseInsensitive);
}

// Signs, commas and blanks are not part of an amount, so the backward scan in
// ExtractProductActives stops at them: "1.5" is read whole.
bool IsAmountChar(QChar C)
{
    return C.isDigit() || C == u'.';
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// An invalid or null Value becomes a cleared parameter that still has its field type, so the
// statement gets a typed NULL.
TParam &Bind(TParams &Params, TFieldType Type, const QString &Name, const QVariant &Value)
{
    TParam &p = Params.CreateParam(Type, Name);
    if (Value.isValid() && !Value.isNull())
        p.SetValue(Value);
    else
        p.Clear();
    return p;
}

} // namespace

// The text is compared as it comes, blanks included, so callers trim it first where that matters.
// With duplicate unit texts the first one loaded wins.
QVariant FindUnitID(const std::vector<TUnit> &Units, const QString &Text)
{
    for (const TUnit &u : Units)
        if (u.Unit.compare(Text, Qt::CaseInsensitive) == 0)
            return u.UnitID;
    return QVariant();
}

// The words are searched anywhere in the text, not as whole words, so "Fungicides" matches as
// well.
QVariant ChemTypeOf(const QString &Text)
{
    struct TRow {
        QStringList Words;
        const char *Letter;
    };
    // Row order decides when a text names several uses: "Herbicide with wetting agent" gives H
    // because the herbicide row stands before the wetting agent row. Moving a row changes the
    // letters such texts receive.
    static const std::vector<TRow> rows = {
        {{QStringLiteral("defoliant")}, "D"},
        {{QStringLiteral("regulator"), QStringLiteral("growth regulant")}, "R"},
        {{QStringLiteral("herbicide")}, "H"},
        {{QStringLiteral("algicide")}, "H"},
        {{QStringLiteral("fungicide"), QStringLiteral("fung")}, "F"},
        {{QStringLiteral("insecticide")}, "I"},
        {{QStringLiteral("insecticidal dust"), QStringLiteral("solvent"), QStringLiteral("insect."), QStringLiteral("ins/")}, "I"},
        {{QStringLiteral("rodenticide")}, "E"},
        {{QStringLiteral("wetting agent"), QStringLiteral("surfactant"), QStringLiteral("spray activator wetting")}, "W"},
        {{QStringLiteral("adjuvant"), QStringLiteral("spray marker")}, "A"},
        {{QStringLiteral("spraying oil"), QStringLiteral("spray oil")}, "O"},
        {{QStringLiteral("seed dressing")}, "S"},
        {{QStringLiteral("nutrient")}, "N"},
        {{QStringLiteral("attractant")}, "T"},
    };
    const QString t = Text.trimmed();
    for (const TRow &row : rows)
        for (const QString &word : row.Words)
            if (Contains(t, word))
                return QString::fromLatin1(row.Letter);
    // Tested after the table, so "organic insecticide" is still I. As "inorganic" contains
    // "organic", one occurrence of the longer word anywhere in the text rules G out.
    if (Contains(t, QStringLiteral("organic")) && !Contains(t, QStringLiteral("inorganic")))
        return QStringLiteral("G");
    return QVariant();
}

// Patterns are tried in a fixed order, not in the order of the text: single letters a to z first,
// then numbers 1 to 50 with a letter. A text naming both Group M and Group B, each followed by a
// blank, therefore gives Group B.
QVariant ChemGroupOf(const QString &Text)
{
    const QString t = Text.trimmed();
    if (!Contains(t, QStringLiteral("group")))
        return QVariant();
    // The pattern ends in a blank that the result leaves out, and the result is cut from the text
    // to keep its spelling. In "Group 11B fungicide" the ten characters of "group 11b " match and
    // the first nine, "Group 11B", are returned.
    const auto find = [&t](const QString &Pattern) -> QVariant {
        const qsizetype at = t.indexOf(Pattern, 0, Qt::CaseInsensitive);
        return at < 0 ? QVariant() : QVariant(t.mid(at, Pattern.size() - 1));
    };
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QVariant found = find(QStringLiteral("group ") + QLatin1Char(letter) + QLatin1Char(' '));
        if (found.isValid())
            return found;
    }
    // The letter directly after the number and the blank after it keep numbers apart: "group 1b "
    // is not found in "group 11b ".
    for (int number = 1; number <= 50; ++number)
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const QVariant found =
                find(QStringLiteral("group ") + QString::number(number) + QLatin1Char(letter) + QLatin1Char(' '));
            if (found.isValid())
                return found;
        }
    return QVariant();
}

QVariant ExtractInfoFromField(TExtractInfoType Type, const QVariant &Field, const std::vector<TUnit> &Units)
{
    if (!Field.isValid() || Field.isNull())
        return QVariant();
    switch (Type) {
    case eitUnitID:
        return FindUnitID(Units, Field.toString());
    case eitChemType:
        return ChemTypeOf(Field.toString());
    case eitChemGroup1:
        return ChemGroupOf(Field.toString());
    }
    return QVariant();
}

// Shows the state as far as the derivation came: texts not reached are empty and unit IDs not
// looked up are 0.
QString ErrorLine(const TActiveState &S, const QString &Message)
{
    return QStringLiteral("Product : ") + Quoted(S.Product) + QStringLiteral(", Advantage : ") +
           Quoted(S.Advantages) + QStringLiteral(", Constituent : ") + Quoted(S.Constituent) +
           QStringLiteral(", Denominator : ") + Quoted(S.DenominatorUnit) + QStringLiteral(", Numerator : ") +
           Quoted(S.NumeratorUnit) + QStringLiteral(", Amount : ") + S.AmountText +
           QStringLiteral(", Denominator UnitID : ") + QString::number(S.DenominatorUnitID) +
           QStringLiteral(", Numerator UnitID : ") + QString::number(S.NumeratorUnitID) + QStringLiteral(" - ") +
           Message;
}

// Reads both lists once, so changes made to these tables elsewhere during the run are not seen.
TActiveRules::TActiveRules(TDatabase &Database, const QString &CompanyCode) : FDb(Database), FCode(CompanyCode)
{
    TovQuery units;
    units.SetDatabaseName(FDb.DatabaseName());
    units.SetSQL(QStringLiteral("SELECT Unit, UnitID FROM Kestrabase_Units"));
    units.Open();
    for (units.First(); !units.Eof(); units.Next())
        FUnits.push_back({units.FieldByName(QStringLiteral("Unit"))->AsString(),
                          units.FieldByName(QStringLiteral("UnitID"))->AsInteger()});
    TovQuery unresolved;
    unresolved.SetDatabaseName(FDb.DatabaseName());
    unresolved.SetSQL(QStringLiteral("SELECT Product, Constituent, CompanyCode, Amount, NumeratorUnitID, "
                                     "DenominatorUnitID FROM KRNUnresolvedActives"));
    unresolved.Open();
    for (unresolved.First(); !unresolved.Eof(); unresolved.Next()) {
        // The list holds entries of several providers; those of others are skipped here, with case
        // ignored.
        if (unresolved.FieldByName(QStringLiteral("CompanyCode"))->AsString().compare(FCode, Qt::CaseInsensitive) != 0)
            continue;
        // A database null becomes an invalid QVariant, which FindResolvedActive takes as not
        // filled in.
        const auto value = [&unresolved](const char *Name) {
            TField *f = unresolved.FieldByName(QLatin1String(Name));
            return f->IsNull() ? QVariant() : f->Value();
        };
        // Listed keeps its default of true, which marks the entry as older than this run. If two
        // rows differ only in case they share a key, and the later one replaces the earlier.
        FUnresolved.insert(Key(unresolved.FieldByName(QStringLiteral("Product"))->AsString(),
                               unresolved.FieldByName(QStringLiteral("Constituent"))->AsString()),
                           {value("Amount"), value("NumeratorUnitID"), value("DenominatorUnitID")});
    }
}

// Defined here because the header only declares TovQuery, and destroying the unique_ptr needs the
// complete type.
TActiveRules::~TActiveRules() = default;

// The control character between the parts keeps pairs such as "ab" with "c" and "a" with "bc" from
// sharing a key. Case folding makes the lookup ignore case.
QString TActiveRules::Key(const QString &Product, const QString &Constituent)
{
    return Product.toCaseFolded() + QChar(31) + Constituent.toCaseFolded();
}

// Replaces what was loaded before. The row IDs read here are what the later updates address, so
// call it once the provider's rows are in the table. Product names are case folded, as the lookup
// in ExtractProductActives expects.
void TActiveRules::LoadConstituents()
{
    Constituents.clear();
    TovQuery q;
    q.SetDatabaseName(FDb.DatabaseName());
    q.SetSQL(QStringLiteral("SELECT _rowid_ AS RID, PRODUCT, CONSTITUEN FROM Kestrabase_CONSTIT WHERE CompanyCode = :c"));
    q.ParamByName(QStringLiteral("c")).SetAsString(FCode);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        Constituents[q.FieldByName(QStringLiteral("PRODUCT"))->AsString().toCaseFolded()].push_back(
            {q.FieldByName(QStringLiteral("RID"))->Value().toLongLong(),
             q.FieldByName(QStringLiteral("CONSTITUEN"))->AsString()});
}

// The error line is added first and on each call, even when the entry is already listed or cannot
// be stored.
void TActiveRules::AddUnresolvedActive(const TActiveState &State, const QString &Message)
{
    Errors << ErrorLine(State, Message);
    if (State.Product.isEmpty() || State.Constituent.isEmpty())
        return;
    const QString key = Key(State.Product, State.Constituent);
    // The key is present either from the constructor or from an earlier insert of this run, so a
    // pair is inserted only once.
    if (FUnresolved.contains(key))
        return;
    try {
        TParams params;
        Bind(params, ftString, QStringLiteral("p"), State.Product);
        Bind(params, ftString, QStringLiteral("c"), State.Constituent);
        Bind(params, ftString, QStringLiteral("cc"), FCode);
        FDb.Execute(QStringLiteral("INSERT INTO KRNUnresolvedActives (Product, Constituent, CompanyCode) "
                                   "VALUES (:p, :c, :cc)"),
                    &params);
        // Reached only after the insert succeeded; after a failure the key stays absent and the
        // next problem with this pair tries again. Listed is false, so FindResolvedActive does not
        // take the blank entry for an answer.
        FUnresolved.insert(key, {{}, {}, {}, false});
    } catch (const std::exception &) {
        // The problem line stays; the list is completed another time.
    }
}

// Overwrites just the fields the entry has filled in; the others keep what the derivation had
// found before it failed.
bool TActiveRules::FindResolvedActive(TActiveState &State) const
{
    if (State.Product.isEmpty() || State.Constituent.isEmpty())
        return false;
    const auto it = FUnresolved.constFind(Key(State.Product, State.Constituent));
    if (it == FUnresolved.constEnd() || !it->Listed)
        return false;
    if (it->Amount.isValid() && !it->Amount.isNull() && it->Amount.toDouble() > 0)
        State.AmountText = QString::number(it->Amount.toDouble());
    if (it->NumeratorUnitID.isValid() && !it->NumeratorUnitID.isNull())
        State.NumeratorUnitID = it->NumeratorUnitID.toInt();
    if (it->DenominatorUnitID.isValid() && !it->DenominatorUnitID.isNull())
        State.DenominatorUnitID = it->DenominatorUnitID.toInt();
    return true;
}

// Works on lower-case text. Example: "500 g/l glyphosate" has the constituent at 8 and the slash
// at 5, which gives denominator "l", numerator "g" and amount "500".
bool TActiveRules::ExtractProductActives(const QString &Product, const QString &Advantages)
{
    const QString s = Advantages.toLower().trimmed();
    if (s.isEmpty())
        return true;
    // A product without constituent rows is no problem and adds no error line.
    const auto rows = Constituents.constFind(Product.toCaseFolded());
    if (rows == Constituents.constEnd())
        return true;
    for (const TConstituentRow &row : *rows) {
        TActiveState st;
        st.Product = Product;
        st.Advantages = s;
        st.Constituent = row.Constituent.toLower().trimmed();
        if (st.Constituent.isEmpty()) {
            AddUnresolvedActive(st, QStringLiteral("No Constituent found"));
            continue;
        }
        // Each problem is listed; the maintainer's entry, when there is one, is written instead.
        const auto derive = [&]() -> QString {
            const QString &c = st.Constituent;
            // Only the first occurrence of the constituent in the text is looked at.
            const qsizetype p = s.indexOf(c);
            if (p < 0)
                return QStringLiteral("Constituent does not exist in Advantages Field");
            // The blank shows that the name starts a word, so a match inside a longer word is
            // refused. It also guarantees that p - 1 is a valid index for the scans below.
            if (p == 0 || s[p - 1] != u' ')
                return QStringLiteral("Constituent found but previous char not a space.");
            // Goes back to the nearest slash; what lies between it and the constituent is the
            // denominator. Without a slash i ends at -1 and the whole text before the constituent
            // is taken, which the check on i then reports.
            qsizetype i = p - 1;
            while (i >= 0 && s[i] != u'/')
                --i;
            st.DenominatorUnit = s.mid(i + 1, p - 1 - i).trimmed();
            if (st.DenominatorUnit.isEmpty())
                return QStringLiteral("Denominator unit not found.");
            if (i <= 0)
                return QStringLiteral("Numerator unit not found.");
            // Goes back from the slash to the last character of the amount; the text between the
            // two is the numerator unit.
            qsizetype j = i - 1;
            while (j >= 0 && !IsAmountChar(s[j]))
                --j;
            st.NumeratorUnit = s.mid(j + 1, i - 1 - j).trimmed();
            if (st.NumeratorUnit.isEmpty())
                return QStringLiteral("Numerator unit not found.");
            if (j < 0)
                return QStringLiteral("Amount not found.");
            // From the amount's last character at j, k moves to just before its first one, or to
            // -1 when the amount opens the text. In the example j is 2 and k ends at -1, so three
            // characters are taken.
            qsizetype k = j;
            while (k >= 0 && IsAmountChar(s[k]))
                --k;
            st.AmountText = s.mid(k + 1, j - k).trimmed();
            // The default of -999 fails the same test as a zero amount, so one message covers
            // both.
            if (st.AmountText.isEmpty() || KestrabaseGlobal::StrToFloatDef(st.AmountText, -999) <= 0)
                return QStringLiteral("Amount not found.");
            const QVariant denominator = FindUnitID(FUnits, st.DenominatorUnit);
            if (!denominator.isValid())
                return QStringLiteral("Denominator Unit not found in Units List.");
            // Stored before the numerator is looked up, so a failure there still shows the
            // denominator's ID in the error line.
            st.DenominatorUnitID = denominator.toInt();
            const QVariant numerator = FindUnitID(FUnits, st.NumeratorUnit);
            if (!numerator.isValid())
                return QStringLiteral("Numerator Unit not found in Units List.");
            st.NumeratorUnitID = numerator.toInt();
            return QString();
        };
        const QString problem = derive();
        if (!problem.isEmpty()) {
            // The order matters: a new pair is listed first with Listed false, so the lookup that
            // follows fails and the row is left as it was. Only an entry from before this run lets
            // the update go on.
            AddUnresolvedActive(st, problem);
            if (!FindResolvedActive(st))
                continue;
        }
        try {
            // Created at the first row to be written and then kept, so later rows only set new
            // parameter values.
            if (!FAmountUpdate) {
                FAmountUpdate = std::make_unique<TovQuery>();
                FAmountUpdate->SetDatabaseName(FDb.DatabaseName());
                FAmountUpdate->SetSQL(QStringLiteral("UPDATE Kestrabase_CONSTIT SET Amount = :a, DenominatorUnitID = :d, "
                                                     "NumeratorUnitID = :n WHERE _rowid_ = :r"));
            }
            TovQuery &q = *FAmountUpdate;
            q.ParamByName(QStringLiteral("a")).SetAsFloat(KestrabaseGlobal::StrToFloatDef(st.AmountText, 0));
            q.ParamByName(QStringLiteral("d")).SetAsInteger(st.DenominatorUnitID);
            q.ParamByName(QStringLiteral("n")).SetAsInteger(st.NumeratorUnitID);
            // The row is addressed by its row ID, so rows with equal constituent names are still
            // updated one by one.
            q.ParamByName(QStringLiteral("r")).SetAsLargeInt(row.RowId);
            q.ExecSQL();
        } catch (const std::exception &) {
            // A failed update is reported for its own row, and the loop goes on with the next one.
            AddUnresolvedActive(st, AppHooks::ExceptionMessage(std::current_exception()));
        }
    }
    // The result is true on each path; problems show in Errors alone.
    return true;
}

} // namespace KestrabaseTextRules
