/*
 * Keeps a dataset's field labels, widths, visibility and order in step with a built-in table, the
 * user's stored layout and the grid. ApplyColumnSettings has to run first, since it puts on the
 * fields the tags that IsSystemColumn reads. Later changes flow from the grid to the fields
 * through SyncColumnWidths, and to the stored rows through SaveColumnSettings and ApplyTick. Grid
 * columns are matched to fields by caption, so display labels act as keys as well as titles.
 */
#include "vek/animals/GridColumns.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/DetailColumns.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"

#include <algorithm>
#include <memory>

namespace GridColumns {

namespace {

// Field names must stay unique, because ColumnDef returns the first match. A tag above 0 makes a
// column depend on its "LT_" row; tag 0 shows a column only if it is also one of the fixed animal
// columns.
const TColumnDef kColumns[] = {
    {"VisualID", "Visual ID", 20, 0},
    {"VIDTag", "Visual ID~Prefix", 7, 0},
    {"VIDYear", "Visual ID~Year", 10, 0},
    {"VIDNumber", "Visual ID~Number", 10, 0},
    {"NickName", "Nickname", 41, 1},
    {"Age", "Age~(Years)", 8, 0},
    {"Sex", "Sex", 10, 0},
    {"MobCode", "Mob Code", 12, 1},
    {"Pdk", "Paddock", 15, 1},
    {"Status", "Status", 20, 1},
    {"FateName", "Fate", 20, 2},
    {"AgeDays", "Age~(Days)", 10, 0},
    {"SireVID", "Sire~Visual ID", 20, 0},
    {"SireEID", "Sire~Electronic ID", 20, 2},
    {"SireNickname", "Sire~Nickname", 41, 2},
    {"SireTattoo", "Sire~Tattoo", 20, 2},
    {"DamVID", "Dam~Visual ID", 20, 0},
    {"DamEID", "Dam~Electronic ID", 20, 2},
    {"DamNickname", "Dam~Nickname", 41, 2},
    {"DamTattoo", "Dam~Tattoo", 20, 2},
    {"ElectronicID", "Electronic ID", 20, 0},
    {"OtherID", "Other ID", 20, 1},
    {"NLISID", "NLIS ID", 20, 1},
    {"BirthDate", "Birth Date", 10, 1},
    {"Tattoo", "Tattoo", 20, 1},
    {"StatusDate", "Status Date", 10, 1},
    {"OtherUniqueID", "Other~Unique ID", 20, 1},
    {"HerdCode", "Herd Code", 7, 1},
    {"BreederCode", "Breeder~Code", 7, 1},
    {"RegistrationStatus", "Registration~Status", 1, 1},
    {"Comments", "Comments", 10, 0},
    {"OffFarm", "External~Animal", 5, 0},
    {"FlockCode", "Flock Code", 10, 3},
    {"IntroductionCode", "Introduction~Code", 1, 3},
    {"IntroductionDate", "Introduction~Date", 10, 3},
    {"BirthRank", "Birth~Rank", 10, 3},
    {"WeanRank", "Wean~Rank", 10, 3},
    {"RearRank", "Rear~Rank", 10, 3},
    {"RearType", "Rear~Type", 1, 3},
    {"BLUP", "BLUP", 5, 3},
    {"Flagged", "Flagged", 0, 3},
    {"FlaggedComment", "Flagged~Comment", 0, 3},
    {"BirthSILFlockID", "Birth~SIL Flock", 10, 3},
    {"CurrentSILFlockID", "Current~SIL Flock", 10, 3},
    {"LICID", "LIC", 20, 3},
    {"Set", "Set", 10, 0},
    {"SireVIDNumber", "Sire~Visual ID Number", 10, 2},
    {"SireVIDYear", "Sire~Visual ID Year", 10, 2},
    {"SireVIDTag", "Sire~Visual ID Tag", 7, 2},
    {"DamVIDNumber", "Dam~Visual ID Number", 10, 2},
    {"DamVIDYear", "Dam~Visual ID Year", 10, 2},
    {"DamVIDTag", "Dam~Visual ID Tag", 7, 2},
    {"FateID", "Fate", 0, 0},
    {"YearBorn", "Year~Born", 0, 1},
    {"EyePigment1", "Eye~Pigment 1", 0, 2},
    {"EyePigment2", "Eye~Pigment 2", 0, 2},
    {"FateDate", "Fate Date", 0, 2},
    {"BredBy", "Bred By", 0, 2},
    {"SocietyName", "Society Name", 0, 2},
    {"BreedSocietyID", "Breed~Society ID", 0, 2},
    {"CalvingEaseScore", "Calving~Ease Score", 0, 2},
    {"BreedCode", "Breed~Code", 0, 2},
    {"SafeDate", "Safe~Date", 10, 2},
    {"BreedName", "Primary~Breed", 0, 0},
    {"BornBy", "Born By", 0, 2},
    {"ParentalProbability", "Parental~Probability", 0, 2},
    {"MatchStatus", "Match~Status", 0, 2},
    {"CurrentPerformanceGroup", "Performance Group", 0, 2},
    {"ShortComment", "Short~Comment", 0, 2},
    {"Draft", "Draft", 0, 0},
    {"RecipientDamVID", "Recipient Dam Visual ID", 0, 0},
    {"BirthFarm", "BirthFarm", 0, 2},
    {"CurrentFarm", "CurrentFarm", 0, 2},
    {"BirthWeight", "BirthWeight", 0, 2},
    {"DeerSelectFateCode", "DeerSelectFateCode", 41, 2},
    {"FateCode", "FateCode", 0, 2},
    {"SILFateCode", "SILFateCode", 41, 2},
    {"YearOfBirth", "YearOfBirth", 0, 2},
    {"TransferredIn", "TransferredIn", 0, 2},
    {"Pregnant", "Pregnant", 0, 2},
    {"PregnancyStatus", "PregnancyStatus", 0, 2},
    {"MonthOfBirth", "MonthOfBirth", 0, 2},
};

bool IsCheckBoxField(const QString &Name)
{
    return Name.compare(QStringLiteral("Flagged"), Qt::CaseInsensitive) == 0 ||
           Name.compare(QStringLiteral("BLUP"), Qt::CaseInsensitive) == 0;
}

void CheckBoxDisplay(TField *Field)
{
    // Fields of another type are left alone even when the name fits, because the cast then gives
    // null.
    if (auto *b = dynamic_cast<TBooleanField *>(Field); b && IsCheckBoxField(Field->FieldName()))
        b->SetDisplayValues(QStringLiteral("True;False"));
}

// One stored layout row, kept as text: Value1 is the width, Value2 the visibility and Value3 the
// position. Parsing waits until use, so a value that is not a number leaves that one property
// unchanged.
struct TSavedRow {
    QString Field, Value1, Value2, Value3;
};

} // namespace

const TColumnDef *ColumnDef(const QString &Field)
{
    for (const TColumnDef &c : kColumns)
        if (Field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0)
            return &c;
    // Callers treat null as tag 0, the field's own name as caption and an unchanged width.
    return nullptr;
}

bool IsSystemColumn(const TField *Field)
{
    // The tag alone is not enough: fields missing from the table also get 0 in
    // ApplyColumnSettings. Before that has run, the tag does not yet tell the classes apart.
    return Field->Tag() == 0 && DetailColumns::IsFixedAnimalColumn(Field->FieldName());
}

bool GetLifetimeColumnCaption(const QString &Field, QString &Caption)
{
    QString v2, v3, v4, v5;
    // Caption is overwritten even when the result is false, so callers should use it only after
    // true.
    Caption = ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_") + Field, Field, v2, v3, v4, v5);
    if (v2.compare(QStringLiteral("True"), Qt::CaseInsensitive) != 0)
        return false;
    // With a slash, the other blanks stay: "Sire / Dam Weight" becomes "Sire /~Dam Weight", while
    // "Birth Weight" becomes "Birth~Weight".
    if (Caption.contains(QStringLiteral(" / ")))
        Caption.replace(QStringLiteral(" / "), QStringLiteral(" /~"));
    else
        Caption.replace(QLatin1Char(' '), QLatin1Char('~'));
    return true;
}

int ApplyColumnSettings(TDataSet *DataSet)
{
    // The catalogue.
    for (TField *f : DataSet->Fields()) {
        const TColumnDef *def = ColumnDef(f->FieldName());
        // The tag has to be set before IsSystemColumn is asked below, since that reads it.
        f->SetTag(def ? def->Tag : 0);
        QString caption = def ? QLatin1String(def->Caption) : f->FieldName();
        if (IsSystemColumn(f))
            caption = DetailColumns::GetDefaultColumnCaption(f->FieldName(), caption, false);
        f->SetDisplayLabel(caption);
        if (def && def->Width > 0)
            f->SetDisplayWidth(def->Width);
        // Clears whatever visibility the fields had, so a field without a stored row ends up
        // hidden, and calling this again starts from the same state.
        f->SetVisible(f->FieldName().compare(QStringLiteral("VisualID"), Qt::CaseInsensitive) == 0);
    }

    // The user's rows; "_" of the pattern is an ordinary character for the data layer.
    QList<TSavedRow> rows;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Domain, Value1, Value2, Value3 FROM Config WHERE (Domain LIKE %1) %2 ORDER BY Value3")
                .arg(dbUtil::Quote(QStringLiteral("IAR_*")), MultiClient::UserNameAndClause()),
            {}, ConfigFiler::GetConfigDatabaseName(2));
        // The first four characters, "IAR_", are cut off to leave the field name.
        for (q->First(); !q->Eof(); q->Next())
            rows.append({q->Field(0)->AsString().mid(4), q->Field(1)->AsString(), q->Field(2)->AsString(),
                         q->Field(3)->AsString()});
    }
    // Positions are numbers: the text order of the column puts "10" before "2".
    std::stable_sort(rows.begin(), rows.end(), [](const TSavedRow &A, const TSavedRow &B) {
        // Stored positions "10", "2" and "" sort as "", "2", "10". Two rows without a number
        // compare as equal and keep the query's order, which the sort needs for a consistent
        // ordering.
        bool a = false, b = false;
        const int x = A.Value3.toInt(&a), y = B.Value3.toInt(&b);
        if (a != b)
            return b; // rows without a position first: they move nothing
        return a && x < y;
    });

    // Applies the rows in the order given and tells whether a field had to change its index, which
    // decides if a second pass is needed.
    const auto pass = [DataSet](const QList<TSavedRow> &Rows) {
        bool moved = false;
        for (const TSavedRow &row : Rows) {
            // A stored row can name a field this dataset lacks; it is skipped and stays stored.
            TField *f = DataSet->FindField(row.Field);
            if (!f)
                continue;
            const bool system = IsSystemColumn(f);
            // Neither a lifetime-trait column nor a fixed one: it stays hidden whatever the row
            // says.
            if (f->Tag() == 0 && !system) {
                f->SetVisible(false);
                continue;
            }
            // A system column that is already visible gets its caption refreshed and its stored
            // visibility is not read. In the second pass this covers the system columns the first
            // pass has shown.
            if (system && f->Visible()) {
                f->SetDisplayLabel(DetailColumns::GetDefaultColumnCaption(f->FieldName(), f->DisplayLabel(), false));
            } else if (f->Tag() == 5) {
                f->SetVisible(true);
            } else {
                bool ok = false;
                const int visible = row.Value2.toInt(&ok);
                if (ok)
                    f->SetVisible(visible != 0);
                // A lifetime-trait column needs both the user's choice and the offer: stored as
                // visible but no longer offered, it is hidden again here.
                if (f->Visible() && f->Tag() > 0) {
                    QString caption;
                    if (!GetLifetimeColumnCaption(f->FieldName(), caption))
                        f->SetVisible(false);
                    else if (caption != f->DisplayLabel())
                        f->SetDisplayLabel(caption);
                }
            }
            // Comes after the visibility rules so that a stored 0 cannot hide the VisualID column.
            if (f->FieldName().compare(QStringLiteral("VisualID"), Qt::CaseInsensitive) == 0)
                f->SetVisible(true);
            // Hidden fields stop here, so their stored width and position have no effect on the
            // columns shown.
            if (!f->Visible())
                continue;
            bool ok = false;
            const int width = row.Value1.toInt(&ok);
            if (ok && width > 0)
                f->SetDisplayWidth(width);
            const int position = row.Value3.toInt(&ok);
            // Comparing with the current index keeps moved false when the order already fits,
            // which saves the second pass.
            if (ok && position >= 0 && position != f->Index()) {
                f->SetIndex(position);
                moved = true;
            }
            CheckBoxDisplay(f);
        }
        return moved;
    };
    if (!pass(rows))
        return 1;
    // Moving a field shifts those between its old and new place, so a later move can upset an
    // earlier one. With fields P, Q, R, S and stored positions R 1 and P 2, the ascending pass
    // gives P, R, Q, S and then R, Q, P, S, leaving R at 0. The descending pass finds P in place
    // and moves R to 1: Q, R, P, S.
    QList<TSavedRow> descending(rows.crbegin(), rows.crend());
    pass(descending);
    return 2;
}

int FindGridColumn(const TField *Field, const QList<TGridColumn> &Columns, int Count, bool ByLength)
{
    // Count may exceed the list, so the search is held to the columns that exist.
    const int n = std::min(Count, int(Columns.size()));
    const QString caption = Field->DisplayLabel();
    const bool system = IsSystemColumn(Field);
    for (int c = 0; c < n; ++c) {
        if (Columns[c].Caption.compare(caption, Qt::CaseInsensitive) == 0)
            return c;
        if (system && DetailColumns::CaptionToColumnName(Columns[c].Caption).compare(Field->FieldName(), Qt::CaseInsensitive) == 0)
            return c;
    }
    // Runs after the exact search has failed on the whole range, so a shortened title cannot win
    // over an exact one further right. "Sire~Nick" is accepted for "Sire~Nickname", as the first
    // nine characters agree.
    if (ByLength)
        for (int c = 0; c < n; ++c) {
            const qsizetype length = std::min(caption.size(), Columns[c].Caption.size());
            if (Columns[c].Caption.left(length).compare(caption.left(length), Qt::CaseInsensitive) == 0)
                return c;
        }
    return -1;
}

void WriteColumnRow(const TField *Field, int Position, int Width)
{
    // The order of the values, width, visibility, position, must match how ApplyColumnSettings
    // reads Value1 to Value3.
    ConfigFiler::SetConfigStringMultiple(2, QStringLiteral("IAR_") + Field->FieldName(), QString::number(Width),
                                         Field->Visible() ? QStringLiteral("1") : QStringLiteral("0"),
                                         QString::number(Position), QString(), QString());
}

void SaveColumnSettings(TDataSet *DataSet, const QList<TGridColumn> &Columns)
{
    // The number of visible fields bounds the search, so grid columns beyond that number are not
    // matched.
    int visible = 0;
    for (const TField *f : DataSet->Fields())
        visible += f->Visible() ? 1 : 0;
    for (const TField *f : DataSet->Fields()) {
        // Hidden fields, and visible ones without a matching column, keep their own index and
        // width. A matched field stores its place among the grid's columns instead.
        int position = f->Index(), width = f->DisplayWidth();
        if (f->Visible()) {
            const int c = FindGridColumn(f, Columns, visible, true);
            if (c >= 0) {
                position = c;
                width = Columns[c].Width;
            }
        }
        WriteColumnRow(f, position, width);
    }
}

void SyncColumnWidths(TDataSet *DataSet, const QList<TGridColumn> &Columns)
{
    for (TField *f : DataSet->Fields()) {
        if (!f->Visible())
            continue;
        // Asks for an exact caption or system name, not a shortened title, so a width is not taken
        // over from a column that merely begins alike.
        const int c = FindGridColumn(f, Columns, int(Columns.size()), false);
        if (c >= 0 && Columns[c].Width > 0 && Columns[c].Width != f->DisplayWidth())
            f->SetDisplayWidth(Columns[c].Width);
        CheckBoxDisplay(f);
    }
    // Done after the loop, and skipped when the dataset has no such field.
    if (TField *f = DataSet->FindField(QStringLiteral("CurrentPerformanceGroup")))
        f->SetVisible(false);
}

void ApplyTick(TField *Field, bool Ticked)
{
    Field->SetVisible(Ticked);
    if (Ticked) {
        if (IsSystemColumn(Field)) {
            Field->SetDisplayLabel(
                DetailColumns::GetDefaultColumnCaption(Field->FieldName(), Field->DisplayLabel(), false));
        } else {
            QString v2, v3, v4, v5;
            QString caption = Field->DisplayLabel();
            const QString lifetime = ConfigFiler::GetConfigStringMultiple(
                4, QStringLiteral("LT_") + Field->FieldName(), Field->FieldName(), v2, v3, v4, v5);
            if (lifetime != caption)
                caption = lifetime;
            // Blanks are replaced first and the slash is repaired afterwards, so "Sire / Dam
            // Weight" becomes "Sire~/~Dam~Weight" and then "Sire /~Dam~Weight". The remaining
            // blanks turn into "~" too, unlike in GetLifetimeColumnCaption.
            caption.replace(QLatin1Char(' '), QLatin1Char('~')).replace(QStringLiteral("~/~"), QStringLiteral(" /~"));
            Field->SetDisplayLabel(caption);
        }
    }
    // Written for an unticked field as well, so that the hiding is remembered. It has to follow
    // SetVisible, because WriteColumnRow reads the visibility from the field.
    WriteColumnRow(Field, Field->Index(), Field->DisplayWidth());
}

} // namespace GridColumns
