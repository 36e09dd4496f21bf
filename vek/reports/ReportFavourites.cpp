/*
 * Lists, renames, deletes and stores favourite rows in the Config table, and rewrites their texts
 * with the user's terminology. Every statement runs against the alias that Register returns.
 * Listing, renaming and deleting share the UserRows condition, so they touch just the rows the
 * current user can see, while storing and the terminology pass look at the rows of all users.
 * StoreFavourite and UpdateReportFavouritesSettings run several statements as one unit through
 * InRegister. Renaming and the terminology pass trap their own errors; the other functions let
 * them reach the caller.
 */
#include "vek/reports/ReportFavourites.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

namespace ReportFavourites {

namespace {

// The client register's alias.
QString Register()
{
    return dbUtil::ClientsAndBudgetsAlias;
}
// The rows the favourites window lists for the current user.
const QString UserRows = QStringLiteral("((UserName IS NULL) OR (UserName = '') OR (UserName = :User))");

// SQL built with UserRows names the parameter :User, so its Values must include User.
void Exec(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    dbUtil::ExecBoundSQL(SQL, Values, Register());
}

// Opens the database of the same alias that Exec and the queries use, so the statements inside
// Work belong to this transaction.
void InRegister(const std::function<void()> &Work)
{
    dbUtil::RunInTransaction(ovData::ovSession()->OpenDatabase(Register()), Work);
}

// Optional texts are stored as NULL instead of an empty string. For the user name either form
// passes UserRows and means a row for everybody.
QVariant OrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

} // namespace

QString CleanMenuCaption(const QString &Caption)
{
    QString text = Caption;
    // The double "&&" must go first: "Fish && Chips..." ends as "Fish and Chips", but removing
    // single "&" earlier would lose the "and".
    text.replace(QLatin1String("&&"), QStringLiteral("and"));
    text.remove(QLatin1String("..."));
    text.remove(u'&');
    // Trimming comes last because removing the dots can leave a blank at the end, as in "Costs
    // ...".
    return text.trimmed();
}

QString RowUserName()
{
    // Rows stored without a name stay visible to everybody if sharing is turned on later, since
    // UserRows accepts an empty name for any user.
    return Global::SharedData ? Global::GetWindowsUserName() : QString();
}

std::vector<TFavouriteRow> LoadFavourites()
{
    std::vector<TFavouriteRow> rows;
    // The * is the Access wildcard for any run of characters, so the pattern takes in the
    // "RepFavB" rows as well.
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM Config WHERE ([Domain] LIKE 'RepFav*') AND ") + UserRows +
                                        QStringLiteral(" ORDER BY [Domain], Value1, Value2, Value3, Value4, Value5"),
                                    {{QStringLiteral("User"), Global::GetWindowsUserName()}}, Register());
    for (q->First(); !q->Eof(); q->Next()) {
        const auto text = [&q](const char *Field) { return q->FieldByName(QLatin1String(Field))->AsString(); };
        TFavouriteRow row;
        row.Domain = text("Domain");
        row.UserName = text("UserName");
        row.Group = text("Value1");
        row.Item = text("Value2");
        row.ReportName = text("Value3");
        // Text that is not a number gives command 0, the result of a failed toInt.
        row.CommandID = text("Value4").toInt();
        // A failed toInt also returns 0, which is a possible index, so the flag tells the two
        // apart: "0" gives 0, while "" or "abc" gives -1.
        bool number = false;
        const int index = text("Value5").toInt(&number);
        row.ReportIndex = number ? index : -1;
        rows.push_back(row);
    }
    return rows;
}

bool RenameFavourite(const QString &Domain, const QString &OldName, const QString &NewName)
{
    // Cleaning comes before the cut, so removed characters do not use up the 80. Index 79 is the
    // last unit kept; if it is the first half of a surrogate pair, the cut is made at 79 so that
    // no half character is stored.
    QString name = CleanMenuCaption(NewName);
    // Cut in whole characters.
    if (name.size() > 80)
        name.truncate(name.at(79).isHighSurrogate() ? 79 : 80);
    // Tested after cleaning, because a caption such as "&..." has text but cleans to nothing.
    if (name.isEmpty())
        return false;
    try {
        Exec(QStringLiteral("UPDATE Config SET Value3 = :New WHERE ([Domain] = :Domain) AND (Value3 = :Old) AND ") + UserRows,
             {{QStringLiteral("New"), name},
              {QStringLiteral("Domain"), Domain},
              {QStringLiteral("Old"), OldName},
              {QStringLiteral("User"), Global::GetWindowsUserName()}});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ReportFavourites() - Rename"));
        return false;
    }
    // True means that the statement ran without an error; it does not tell whether a row matched.
    return true;
}

// A row without a user name is deleted for everybody, as it also passes UserRows.
void DeleteFavourite(const QString &Domain, const QString &Name)
{
    Exec(QStringLiteral("DELETE FROM Config WHERE ([Domain] = :Domain) AND (Value3 = :Name) AND ") + UserRows,
         {{QStringLiteral("Domain"), Domain}, {QStringLiteral("Name"), Name}, {QStringLiteral("User"), Global::GetWindowsUserName()}});
}

void DeleteAllFavourites()
{
    Exec(QStringLiteral("DELETE FROM Config WHERE ([Domain] LIKE 'RepFav*') AND ") + UserRows,
         {{QStringLiteral("User"), Global::GetWindowsUserName()}});
}

void StoreFavourite(bool Budget, int CommandID, const QString &Group, const QString &Item, const QString &ReportName,
                    int ReportIndex, bool Replace)
{
    // Command 120 gives "RepFavB120" for a budget report and "RepFav120" otherwise; Budget() in
    // TFavouriteRow relies on that B.
    const QString domain = (Budget ? QStringLiteral("RepFavB") : QStringLiteral("RepFav")) + QString::number(CommandID);
    // The delete, the count and the insert form one unit, so a failed insert also brings back the
    // rows that Replace removed.
    InRegister([&] {
        if (Replace)
            Exec(QStringLiteral("DELETE FROM Config WHERE [Domain] = :Domain"), {{QStringLiteral("Domain"), domain}});
        // The count covers the rows of all users, so a name stored by one user blocks the same
        // name for another in this domain.
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) AS N FROM Config WHERE ([Domain] = :Domain) AND "
                                                       "(Value3 = :Name)"),
                                        {{QStringLiteral("Domain"), domain}, {QStringLiteral("Name"), ReportName}},
                                        Register());
        if (q->FieldByName(QStringLiteral("N"))->AsInteger() > 0)
            return;
        // The two numbers are written as text, and LoadFavourites turns them back with toInt.
        Exec(QStringLiteral("INSERT INTO Config ([Domain], UserName, Value1, Value2, Value3, Value4, Value5) VALUES "
                            "(:Domain, :User, :Group, :Item, :Name, :Command, :Index)"),
             {{QStringLiteral("Domain"), domain},
              {QStringLiteral("User"), OrNull(RowUserName())},
              {QStringLiteral("Group"), OrNull(Group)},
              {QStringLiteral("Item"), OrNull(Item)},
              {QStringLiteral("Name"), ReportName},
              {QStringLiteral("Command"), QString::number(CommandID)},
              {QStringLiteral("Index"), QString::number(ReportIndex)}});
    });
}

void UpdateReportFavouritesSettings()
{
    try {
        InRegister([] {
            auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT [Domain], UserName, Value1, Value2, Value3 FROM Config "
                                                           "WHERE [Domain] LIKE 'RepFav*'"),
                                            {}, Register());
            // A row is found again by its domain, user and old texts (rows alike in all of them change alike).
            struct TChange {
                QString Domain, User, Old[3];
                // Keeps NULL apart from an empty text, so a field that was NULL is written back as
                // NULL when another field of the row changes.
                QVariant New[3];
            };
            // Changes are collected first and written after the loop, so the query is not being
            // read while its own table is updated.
            std::vector<TChange> changes;
            for (q->First(); !q->Eof(); q->Next()) {
                TChange c{q->FieldByName(QStringLiteral("Domain"))->AsString(),
                          q->FieldByName(QStringLiteral("UserName"))->AsString(), {}, {}};
                bool any = false;
                for (int i = 0; i < 3; ++i) {
                    TField *f = q->FieldByName(QStringLiteral("Value%1").arg(i + 1));
                    QString text = f->AsString();
                    c.Old[i] = text;
                    c.New[i] = f->IsNull() ? QVariant() : QVariant(text);
                    // The call can change text in place, which is why Old was copied from it
                    // beforehand.
                    if (!f->IsNull() && Global::ApplyTerminology(QString(), text)) {
                        c.New[i] = text;
                        any = true;
                    }
                }
                if (any)
                    changes.push_back(c);
            }
            // A NULL field was read as "", so Nz on the column makes it equal to the old text; a
            // plain comparison with NULL would never match.
            for (const TChange &c : changes)
                Exec(QStringLiteral("UPDATE Config SET Value1 = :One, Value2 = :Two, Value3 = :Three WHERE ([Domain] = "
                                    ":Domain) AND (Nz(UserName, '') = :User) AND (Nz(Value1, '') = :Old1) AND "
                                    "(Nz(Value2, '') = :Old2) AND (Nz(Value3, '') = :Old3)"),
                     {{QStringLiteral("One"), c.New[0]},
                      {QStringLiteral("Two"), c.New[1]},
                      {QStringLiteral("Three"), c.New[2]},
                      {QStringLiteral("Domain"), c.Domain},
                      {QStringLiteral("User"), c.User},
                      {QStringLiteral("Old1"), c.Old[0]},
                      {QStringLiteral("Old2"), c.Old[1]},
                      {QStringLiteral("Old3"), c.Old[2]}});
        });
    } catch (...) {
        // The trap sits outside InRegister, so the exception has already left the transaction when
        // the error is shown.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("UpdateReportFavouritesSettings()"));
    }
}

} // namespace ReportFavourites
