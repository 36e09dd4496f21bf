/*
 * Turns the lines of a delimited file into a keyed tag list, and writes such a list as the current
 * user's rows in SA_AllAnimalsCSVFilter. ReadTags takes cells out of each line with
 * GetCSVColumnValue and gathers them into one object per tag. FillCSVFilter empties the user's
 * rows, then hands the keys in upper case to SendBatch, which has the database match them against
 * SA_AllAnimals. Those rows are the state the filter functions share, so a new fill replaces the
 * user's previous filter.
 */
#include "vek/animals/TagFile.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <map>

namespace TagFile {

namespace {

// Bounds the parameters of one statement, as each tag in a batch takes one: at most 201 tags plus
// the user ID.
constexpr int kBatchStep = 200;

// "IN (:t0, :t1, ...)" with the batch's values bound.
QString InList(const QStringList &Batch, bool Numbers, dbUtil::TBoundValues &Values)
{
    // Names and values are built in the same loop so they stay paired; the values are appended,
    // which keeps parameters the caller has already put in the list.
    QStringList names;
    for (qsizetype i = 0; i < Batch.size(); ++i) {
        const QString name = QStringLiteral("t%1").arg(i);
        names.append(QLatin1Char(':') + name);
        Values.append({name, Numbers ? QVariant(Batch[i].toInt()) : QVariant(Batch[i])});
    }
    return QStringLiteral(" IN (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Adds the animals matching one batch to the filter, then, for new visual tags, works out which
// tags found no animal. KeyKind indexes the key names, so their order must follow TKeyKind. An
// empty batch has to be turned away, as "IN ()" is not valid SQL.
void SendBatch(const QStringList &Batch, int KeyKind, bool AddNewTags, QStringList &Rejected)
{
    if (Batch.isEmpty())
        return;
    static const char *const keys[] = {"VisualID", "ElectronicID", "AnimalID"};
    const QString key = QLatin1String(keys[KeyKind]);
    dbUtil::TBoundValues values{{QStringLiteral("UserID"), AppContext::UserID()}};
    const QString in = InList(Batch, KeyKind == kkAnimalID, values);
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) "
                                        "SELECT ClientID, :UserID, AnimalID, ") +
                             (KeyKind == kkElectronicID ? QStringLiteral("ElectronicID") : QStringLiteral("VisualID")) +
                             QStringLiteral(" FROM SA_AllAnimals WHERE ") + key + in,
                         values);
    if (!AddNewTags || KeyKind != kkVisualID)
        return;
    // The parameters are built anew because VIDorEID is compared as text.
    dbUtil::TBoundValues found{{QStringLiteral("UserID"), AppContext::UserID()}};
    const QString foundIn = InList(Batch, false, found);
    QSet<QString> listed;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DISTINCT VIDorEID FROM SA_AllAnimalsCSVFilter WHERE UserID = :UserID AND VIDorEID") +
                foundIn,
            found);
        for (; !q->Eof(); q->Next())
            listed.insert(q->Field(0)->AsString().toUpper());
    }
    // Every tag of the batch found its animal, so the check tag by tag can be left out.
    if (listed.size() >= Batch.size())
        return;
    for (const QString &tag : Batch) {
        // Compared in upper case on both sides, since the filter holds the tag as the animal's
        // record spells it.
        if (listed.contains(tag.toUpper()))
            continue;
        int client = 0;
        QString reason;
        if (AnimalLifeCycle::CheckVisualIDAvailable(tag, QString(), -1, AnimalLifeCycle::vcCheckOnly, client, reason))
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, "
                                                "VIDorEID) VALUES (:ClientID, :UserID, -1, :Tag)"),
                                 {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                                  {QStringLiteral("UserID"), AppContext::UserID()},
                                  {QStringLiteral("Tag"), tag}});
        else if (!Rejected.contains(reason))
            Rejected.append(reason);
    }
}

} // namespace

// Scans the line once, counting quotes to tell separators from text: in "A,1",B the first comma
// follows one quote and stays in the value, so column 1 is A,1 and column 2 is B. Blanks are
// dropped inside quotes too.
bool GetCSVColumnValue(const QString &Line, int Column, int PriceColumn, QString &Value)
{
    Value.clear();
    int column = 1, quotes = 0;
    bool taken = false;
    for (const QChar c : Line) {
        if (column > Column)
            break;
        if (c == u'"') {
            ++quotes;
        } else if (c == u',' && quotes % 2 == 0) {
            ++column;
        } else if (c == u' ') {
            continue;
        } else if (column == Column) {
            Value += c;
            taken = true;
        }
    }
    if (Column == PriceColumn)
        Value.remove(QLatin1Char('$'));
    return taken;
}

int ColumnCount(const QString &Line)
{
    int n = 0;
    QString value;
    // Counting stops at the first empty column: "A,B,,D" gives 2. Price column 0 matches no
    // column, so no "$" is removed.
    while (GetCSVColumnValue(Line, n + 1, 0, value))
        ++n;
    return n;
}

void ReadTags(const QStringList &Lines, const TReadOptions &Options, TTagItems &Tags, QStringList &Rejected)
{
    Tags.Clear();
    Rejected.clear();
    const bool validate = Options.Validate && Options.VisualIDs;
    // When weights are offered, repeated lines must get through so that a later weighing can
    // replace the earlier one.
    const bool skip = Options.SkipDuplicates && !Options.OfferWeights;
    std::map<QString, std::unique_ptr<TAnimalObj>> listed;
    for (qsizetype i = qMax(0, Options.HeaderLines); i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        QString tag;
        if (!GetCSVColumnValue(line, Options.TagColumn, Options.PriceColumn, tag))
            continue;
        // Tags differing only in case share one entry.
        const QString key = tag.toLower();
        auto at = listed.find(key);
        if (skip && at != listed.end())
            continue;
        if (validate && !AnimalLifeCycle::IsValidVisualID(tag)) {
            if (!Rejected.contains(tag))
                Rejected.append(tag);
            continue;
        }
        if (at == listed.end())
            at = listed.emplace(key, std::make_unique<TAnimalObj>()).first;
        TAnimalObj &a = *at->second;
        (Options.VisualIDs ? a.VisualID : a.ElectronicID) = SysUtils::LeftChars(tag, 20);
        // Reset for a repeated tag, so the bits tell what its last line supplied.
        a.EntryFlags = 0;
        QString value;
        if (Options.OfferWeights && Options.WeightColumn > 0 &&
            GetCSVColumnValue(line, Options.WeightColumn, Options.PriceColumn, value)) {
            // Text that is not a number counts as 0, and the bit is still set because the cell was
            // not empty.
            bool ok = false;
            const double w = value.toDouble(&ok);
            a.Weight = ok ? w : 0;
            a.EntryFlags |= 1;
        }
        if (Options.OfferPrices && Options.PriceColumn > 0 &&
            GetCSVColumnValue(line, Options.PriceColumn, Options.PriceColumn, value)) {
            bool ok = false;
            const double p = value.toDouble(&ok);
            a.Price = ok ? p : 0;
            a.EntryFlags |= 2;
        }
    }
    // The map hands over its entries in key order, and with them the ownership of the animals.
    for (auto &[key, animal] : listed)
        Tags.Add(key, std::move(animal));
    Rejected.sort();
}

void ClearCSVFilter()
{
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_AllAnimalsCSVFilter WHERE UserID = :UserID"),
                         {{QStringLiteral("UserID"), AppContext::UserID()}});
}

int FillCSVFilter(const TTagItems &Tags, int KeyKind, bool AddNewTags, QStringList &Rejected)
{
    int batches = 0;
    ClearCSVFilter();
    QStringList batch;
    const auto send = [&] {
        if (batch.isEmpty())
            return;
        SendBatch(batch, KeyKind, AddNewTags, Rejected);
        ++batches;
        batch.clear();
    };
    for (int i = 0; i < Tags.Count(); ++i) {
        batch.append(Tags.Strings(i).toUpper());
        // With 450 tags this sends indexes 0 to 200, then 201 to 400, and the call after the loop
        // sends the last 49: three batches. With exactly 201 tags that last call finds nothing and
        // is not counted.
        if (i > 0 && i % kBatchStep == 0)
            send();
    }
    send();
    return batches;
}

bool FilterByTagList(const TTagItems &Tags, int KeyKind)
{
    // Stays empty, as reasons are gathered only when new tags are added.
    QStringList rejected;
    FillCSVFilter(Tags, KeyKind, false, rejected);
    return true;
}

bool FilterUnassignedVIDs()
{
    // Clearing comes first, otherwise the free tags would join the rows of the user's previous
    // filter.
    ClearCSVFilter();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) "
                                        "SELECT ClientID, :UserID, -1, VisualID FROM sa_VIDList WHERE (Assigned = 0) "
                                        "OR (Assigned IS NULL)"),
                         {{QStringLiteral("UserID"), AppContext::UserID()}});
    return true;
}

} // namespace TagFile
