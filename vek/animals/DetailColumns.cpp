/*
 * Works out which columns of the animal details view are offered, under which captions, and how a
 * caption leads back to its column. The column list starts from the view's own fields, loses the
 * internal and withdrawn ones and then takes captions and visibility from the global settings.
 * Reading the list also writes settings, for fixed, withdrawn and country columns. The two lists
 * it produces are tied by numbers kept in their object slots, and the way back from a caption
 * depends on those numbers, so both lists must come from the same call.
 */
#include "vek/animals/DetailColumns.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Country.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QStringList>

namespace DetailColumns {

namespace {

// Columns dropped from the list without a trace in the settings, unlike the withdrawn ones. The
// list is shared and constant, so the reader copies it before adding names that depend on the
// service or country.
const QStringList &InternalColumns()
{
    static const QStringList names = {"ClientID",
                                      "AnimalID",
                                      "URI",
                                      "SireAID",
                                      "DamAID",
                                      "MobID",
                                      "PdkID",
                                      "BreedID",
                                      "BullAID",
                                      "GUID",
                                      "RecipientDamAID",
                                      "JustImported",
                                      "FateID",
                                      "VIDAssigned",
                                      "ServerGUID",
                                      "RemoteGUID",
                                      "dbPostDate",
                                      "dbPostUser",
                                      "RecalcWhereabouts",
                                      "ID",
                                      "RearRank",
                                      "CurrentPerformanceGroup"};
    return names;
}

// Columns dropped from the list and also recorded as not visible, under their own name as caption,
// whenever the view still has them.
const QStringList &WithdrawnColumns()
{
    static const QStringList names = {"YearBorn",        "HerdCode",     "BornByAI",    "BornByET",      "MatingGroup",
                                      "PregnancyStatus", "BirthFarm",    "CurrentFarm", "VIDTag",        "VIDYear",
                                      "VIDNumber",       "SireVIDTag",   "SireVIDYear", "SireVIDNumber", "DamVIDTag",
                                      "DamVIDYear",      "DamVIDNumber", "FlockCode",   "MonthOfBirth",  "YearOfBirth",
                                      "FateCode",        "WeanRank",     "WeanDate"};
    return names;
}

// Offered when the country object answers to number 1; otherwise they join the withdrawn columns.
const QStringList kCountryColumns = {"SILFateCode", "DeerSelectFateCode", "LICID"};

QString Key(const QString &Name)
{
    return QStringLiteral("LT_") + Name;
}

// Answers the stored caption, or Default when there is no setting, and puts the stored visibility
// text in Visible. The other three values of the setting are read only because the call delivers
// them.
QString Setting(const QString &Name, const QString &Default, QString &Visible)
{
    QString v3, v4, v5;
    return ConfigFiler::GetConfigStringMultiple(4, Key(Name), Default, Visible, v3, v4, v5);
}

void Record(const QString &Name, const QString &Caption, bool Visible)
{
    const QString visible = Visible ? QStringLiteral("True") : QStringLiteral("False");
    // Every reading of the column list records its columns: a setting that already holds them is not written
    // again (each write is a commit of its own).
    const QString absent(1, QChar(0));
    // The default is a single character of code zero, which no caption recorded here equals, so a
    // missing setting is not mistaken for one that already holds the caption. The last three
    // values must be empty too, because the write below empties them.
    QString v2, v3, v4, v5;
    if (ConfigFiler::GetConfigStringMultiple(4, Key(Name), absent, v2, v3, v4, v5) == Caption && v2 == visible &&
        v3.isEmpty() && v4.isEmpty() && v5.isEmpty())
        return;
    ConfigFiler::SetConfigStringMultiple(4, Key(Name), Caption, visible, QString(), QString(), QString());
}

// Keeps a small integer in a list's object slot. The result is never a real address: it must not
// be dereferenced or freed, and it is read back through NumberOf.
void *Number(int Value)
{
    return reinterpret_cast<void *>(qintptr(Value));
}

int NumberOf(const TStringList &List, int Index)
{
    return int(reinterpret_cast<qintptr>(List.Objects(Index)));
}

// Removes the column when the list has it; true when it did.
bool Remove(TStringList &Names, const QString &Name)
{
    const int at = Names.IndexOf(Name);
    if (at < 0)
        return false;
    Names.Delete(at);
    return true;
}

// One built-in caption and the column names it serves, since some columns go by two names. A "~"
// in the caption becomes a blank where it is shown.
struct TCaption {
    const char *Caption;
    QStringList Names;
};

const std::vector<TCaption> &DefaultCaptions()
{
    static const std::vector<TCaption> captions = {
        {"Visual ID", {"visualid"}},
        {"Electronic ID", {"electronicid"}},
        {"Sex", {"sex"}},
        {"Comments", {"comments"}},
        {"External~Animal", {"offfarm"}},
        {"Sire~Visual ID", {"SireVisualID", "SireVID"}},
        {"Dam~Visual ID", {"DamVisualID", "DamVID"}},
        {"VID~Prefix", {"VisualIDTag", "VIDTag"}},
        {"VID~Number", {"VisualIDNumber", "VIDNumber"}},
        {"VID~Year", {"VisualIDYear", "VIDYear"}},
        {"Primary~Breed", {"Primary Breed", "BreedName"}},
        {"Draft", {"draft"}},
        {"Set", {"set"}},
        {"Recipient~DAM Visual ID", {"RecipientDAMVID"}},
        {"Age", {"age"}},
        {"Age Days", {"agedays"}},
        {"ComputerID", {"animalid"}},
    };
    return captions;
}

} // namespace

// The second group counts as fixed only under the enterprise or KZQ flag, which is asked on each
// call. In GetAnimalDetailFields the fixed test comes after the removals, so "VIDTag" or
// "animalid" is already gone there, whatever the flag says.
bool IsFixedAnimalColumn(const QString &Name)
{
    static const QStringList fixed = {
        "visualid",  "electronicid", "sex", "comments", "offfarm", "SireVisualID", "DamVisualID", "Primary Breed",
        "BreedName", "draft",        "age", "agedays",  "SireVID", "DamVID",       "set",         "RecipientDAMVID"};
    static const QStringList enterprise = {"VisualIDTag", "VisualIDNumber", "VisualIDYear", "VIDTag",
                                           "VIDNumber",   "VIDYear",        "animalid"};
    if (fixed.contains(Name, Qt::CaseInsensitive))
        return true;
    const Version::TVersionFlags &v = Version::Flags();
    return (v.UseEnterprise || v.UseKZQ) && enterprise.contains(Name, Qt::CaseInsensitive);
}

QString GetDefaultColumnCaption(const QString &Name, const QString &Caption, bool ReplaceTildes)
{
    QString result = Caption.isEmpty() ? Name : Caption;
    // A built-in caption wins over the one passed in: "BreedName" gives "Primary~Breed", or
    // "Primary Breed" with ReplaceTildes.
    for (const TCaption &c : DefaultCaptions())
        if (c.Names.contains(Name, Qt::CaseInsensitive)) {
            result = QLatin1String(c.Caption);
            break;
        }
    if (ReplaceTildes)
        result.replace(QLatin1Char('~'), QLatin1Char(' '));
    return result;
}

// The reverse of the built-in captions, with one column chosen where two names share a caption:
// "Sire~Visual ID" gives "SireVID", not "SireVisualID". Callers detect an unknown caption by
// getting their own text back.
QString CaptionToColumnName(const QString &Caption)
{
    static const std::pair<const char *, const char *> back[] = {{"Visual ID", "visualid"},
                                                                 {"Electronic ID", "electronicid"},
                                                                 {"Sex", "sex"},
                                                                 {"Comments", "comments"},
                                                                 {"External~Animal", "offfarm"},
                                                                 {"Sire~Visual ID", "SireVID"},
                                                                 {"Dam~Visual ID", "DamVID"},
                                                                 {"VID~Prefix", "VIDTag"},
                                                                 {"VID~Number", "VIDNumber"},
                                                                 {"VID~Year", "VIDYear"},
                                                                 {"Primary~Breed", "BreedName"},
                                                                 {"Draft", "draft"},
                                                                 {"Set", "set"},
                                                                 {"Recipient~DAM Visual ID", "RecipientDAMVID"},
                                                                 {"Age", "age"},
                                                                 {"Age Days", "agedays"}};
    for (const auto &[caption, name] : back)
        if (Caption.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0)
            return QLatin1String(name);
    return Caption;
}

// Appends without clearing the list first. The captions are written with blanks because they are
// compared with captions as shown.
void GetFixedColumnCaptions(TStringList &List)
{
    for (const char *caption :
         {"Visual ID", "Electronic ID", "Sex", "Comments", "External Animal", "Sire Visual ID", "Dam Visual ID", "Age",
          "Age Days", "Primary Breed", "Draft", "Recipient DAM Visual ID", "Set"})
        List.Add(QLatin1String(caption));
}

QString FieldTypeText(const TField *Field)
{
    if (!Field)
        return QString();
    switch (Field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        return QStringLiteral("Text (%1)").arg(Field->Size());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return QStringLiteral("Integer");
    case ftBoolean:
        return QStringLiteral("Yes/No");
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return QStringLiteral("Float");
    case ftDate:
        return QStringLiteral("Date");
    case ftTime:
        return QStringLiteral("Time");
    case ftDateTime:
    case ftTimeStamp:
        return QStringLiteral("Date/Time");
    case ftMemo:
    case ftFmtMemo:
        return QStringLiteral("Text");
    default:
        return QString();
    }
}

// Builds the list in a fixed order: all view fields, then the removals, then the settings. The
// numbers are given only in the settings step, so without ApplySettings the entries are plain
// column names and carry none.
void GetAnimalDetailFields(TStringList &Names, bool ApplySettings, bool CaptionsOnly, TStringList *Types,
                           bool SortCaptions, TStringList &Captions)
{
    Names.Clear();
    // With CaptionsOnly, Captions is cleared only in the settings step, so without ApplySettings
    // it keeps what the caller had in it.
    if (!CaptionsOnly)
        Captions.Clear();
    // Only the field definitions of this query are used, never a row.
    const std::unique_ptr<TovQuery> view = dbUtil::OpenQuery(
        QStringLiteral("SELECT TOP 1 * FROM SA_AllAnimalsDetails WHERE AnimalID IS NULL"), dbUtil::ooReRaise);
    for (int i = 0; i < view->Fields().Count(); ++i)
        Names.Add(view->Field(i)->FieldName());

    QStringList internal = InternalColumns();
    if (!ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_BreedPlan"), false))
        internal << QStringLiteral("BreedplanFateCode");
    QStringList withdrawn = WithdrawnColumns();
    // No country object counts as another country: the country columns are withdrawn and the two
    // flock IDs become internal.
    const TCountry *country = Country::CountryObject();
    if (country && country->IsCountry(1)) {
        for (const QString &name : kCountryColumns)
            if (Names.IndexOf(name) >= 0) {
                QString visible;
                // The stored caption is read first and written back, so a changed caption survives
                // while the visibility becomes "True".
                Record(name, Setting(name, name, visible), true);
            }
    } else {
        internal << QStringLiteral("BirthSILFlockID") << QStringLiteral("CurrentSILFlockID");
        withdrawn << kCountryColumns;
    }
    for (const QString &name : internal)
        Remove(Names, name);
    for (const QString &name : withdrawn)
        if (Remove(Names, name))
            Record(name, name, false);

    if (ApplySettings) {
        if (CaptionsOnly) {
            Captions.Clear();
            // Sorting must precede the loop, because the numbers given there are positions in the
            // sorted list.
            Names.Sort();
        }
        // Runs backwards so that deleting a hidden column moves only entries already handled, and
        // i stays the position in the full list. With columns A, B, C and B hidden, Captions ends
        // as C (2), B (-1), A (0) and Names as the captions of A (0) and C (2): C keeps number 2
        // although it now stands at index 1.
        for (int i = Names.Count() - 1; i >= 0; --i) {
            const QString name = Names[i];
            if (!CaptionsOnly)
                Captions.AddObject(name, Number(-1));
            QString caption, visible;
            if (IsFixedAnimalColumn(name)) {
                caption = GetDefaultColumnCaption(name, QString(), false);
                visible = QStringLiteral("True");
                // Rewrites the setting of a fixed column with its built-in caption, tildes
                // included, so neither a changed caption nor a hidden state lasts past this
                // reading.
                Record(name, caption, true);
            } else {
                caption = Setting(name, name, visible);
            }
            caption.replace(QLatin1Char('~'), QLatin1Char(' '));
            if (CaptionsOnly) {
                // Inserting at the front while walking backwards gives Captions the same order as
                // Names.
                Captions.InsertObject(0, caption, Number(i));
            } else if (visible == QLatin1String("False")) {
                Names.Delete(i);
            } else {
                Names.SetObjects(i, Number(i));
                // Addresses the entry appended at the top of this pass and replaces its -1, so
                // nothing may reorder Captions inside the loop.
                Captions.SetObjects(Captions.Count() - 1, Number(i));
                if (caption != name)
                    Names.SetStrings(i, caption);
            }
        }
        // Each number moves with its text, so a sorted entry still leads to its column.
        if (SortCaptions)
            Captions.Sort();
    }

    if (Types) {
        // Being sorted, Types does not run parallel to Names; look entries up by text, not by
        // index.
        Types->SetSorted(true);
        for (int i = 0; i < Names.Count(); ++i) {
            QString text;
            try {
                // A lookup that throws leaves the text empty, and the entry is still added.
                text = FieldTypeText(view->FindField(Names[i]));
            } catch (const Exception &) {
            }
            // Each text is a heap object that the list's user must delete.
            Types->AddObject(Names[i], new QString(text));
        }
    }
}

// Expects lists made with ApplySettings and without CaptionsOnly, where Names holds captions and
// Captions holds column names. It tries the fixed captions, then the visible columns by number,
// then the stored captions.
QString ColumnNameForCaption(const QString &Caption, const TStringList &Names, const TStringList &Captions)
{
    if (Caption.isEmpty())
        return Caption;
    TStringList fixed;
    GetFixedColumnCaptions(fixed);
    if (fixed.IndexOf(Caption) >= 0)
        return Caption.compare(QLatin1String("Primary Breed"), Qt::CaseInsensitive) == 0 ? QStringLiteral("BREEDID")
                                                                                         : Caption;
    const int at = Names.IndexOf(Caption);
    if (at >= 0) {
        // In the A, B, C case above, the caption of C carries 2, and the entry of Captions with 2
        // is the column "C". Hidden columns hold -1 and cannot match, since visible ones are
        // numbered from 0.
        const int number = NumberOf(Names, at);
        for (int i = 0; i < Captions.Count(); ++i)
            if (NumberOf(Captions, i) == number)
                return Captions[i];
    }
    // Hidden columns are missing from Names, so their captions can be found only in the settings.
    // The empty default keeps a column without a setting from matching, because Caption is not
    // empty here.
    for (int i = 0; i < Captions.Count(); ++i) {
        QString visible;
        if (Setting(Captions[i], QString(), visible).compare(Caption, Qt::CaseInsensitive) == 0)
            return Captions[i];
    }
    return Caption;
}

} // namespace DetailColumns
