// Machinery types on the client database: the OK rule with the maintenance option on and off, a name over the
// limit, a duplicate name (ignoring case) refused with the type named, a rename to the own name, hostile names kept
// as typed, and the deletion of a type a machine uses refused.
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/machinery/MachineryTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineryTypeRules, OkNeedsANameAndWithMaintenanceASoundSchedule)
{
    struct TCase {
        const char *Name;
        bool Maintenance;
        int Basis, Interval, Reminder;
        bool Ok;
    } cases[] = {
        {"Tractor", false, -1, 0, 0, true}, // the name alone without the option
        {"  ", false, 0, 10, 5, false},
        {"Tractor", true, 0, 10, 5, true},
        {"Tractor", true, -1, 10, 5, false}, // no basis
        {"Tractor", true, 2, 0, 0, false},   // interval below 1
        {"Tractor", true, 1, 10, 0, false},  // reminder not above 0
        {"Tractor", true, 1, 10, 10, false}, // reminder equal to the interval
        {"Tractor", true, 1, 1, 1, false},
        {"Tractor", true, 1, 2, 1, true},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(MachineryTypes::CanSave(QLatin1String(c.Name), c.Maintenance, c.Basis, c.Interval, c.Reminder), c.Ok)
            << c.Name << " " << c.Maintenance << " " << c.Basis << " " << c.Interval << " " << c.Reminder;
}

class MachineryTypesData : public TVekDataFixture {};

TEST_F(MachineryTypesData, NamesAreUniqueIgnoringCaseAndKeptAsTyped)
{
    TMachineryType tractor;
    tractor.SetName(QStringLiteral("Tractor"));
    tractor.ServiceInterval = 250;
    tractor.ServiceIntervalType = siOdometerIncrements;
    tractor.ReminderInterval = 20;
    tractor.Insert();
    EXPECT_GT(tractor.MachineryTypeID, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, [Name], ServiceInterval, ServiceIntervalType, "
                                       "ReminderInterval FROM MachineryTypes")),
              QStringList{QStringLiteral("0|Tractor|250|1|20")});

    // Another type of the same name in another case is refused, naming the object that was refused.
    TMachineryType again;
    again.SetName(QStringLiteral("TRACTOR"));
    try {
        again.Insert();
        ADD_FAILURE() << "a duplicate was stored";
    } catch (const ERecordExists &e) {
        EXPECT_EQ(e.DataObject, &again);
    }
    // Renaming a type to its own name, in another case, is no duplicate.
    tractor.SetName(QStringLiteral("tractor"));
    EXPECT_NO_THROW(tractor.Update());

    // Both quotes, pattern characters, a leading blank and the longest name are stored as typed and found again.
    for (const QString &name : {QStringLiteral("O'Brien's \"Big\" 50%_*[;"), QStringLiteral(" Leading"),
                                QString(TMachineryType::MaxNameLength, QChar(0x00C9))}) {
        TMachineryType odd;
        odd.SetName(name);
        odd.Insert();
        EXPECT_TRUE(TMachineryTypeDA::NameExists(0, 0, name)) << name.toStdString();
        EXPECT_TRUE(TMachineryTypeDA::NameExists(0, 0, name.toLower())) << name.toStdString();
        EXPECT_FALSE(TMachineryTypeDA::NameExists(0, odd.MachineryTypeID, name)) << name.toStdString();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Name] FROM MachineryTypes WHERE MachineryTypeID = %1")
                                .arg(odd.MachineryTypeID)),
                  QStringList{name});
    }
    EXPECT_FALSE(TMachineryTypeDA::NameExists(0, 0, QStringLiteral("O'Brien")));
}

TEST_F(MachineryTypesData, ANameOverTheLimitKeepsItsFirstCharactersAndRaises)
{
    TMachineryType type;
    const QString name = QString(TMachineryType::MaxNameLength, QLatin1Char('x')) + QStringLiteral("yz");
    try {
        type.SetName(name);
        ADD_FAILURE() << "no refusal";
    } catch (const EValidationError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A Machinery Type Name can only be a maximum of 50 characters"));
        EXPECT_EQ(e.DataObject, &type);
    }
    EXPECT_EQ(type.Name(), name.left(TMachineryType::MaxNameLength));
}

TEST_F(MachineryTypesData, ATypeAMachineUsesIsNotDeleted)
{
    TMachineryType used, unused;
    used.SetName(QStringLiteral("Harvester"));
    used.Insert();
    unused.SetName(QStringLiteral("Quad"));
    unused.Insert();
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachineryTypeID) VALUES (1, 5, 'Header', %1)")
             .arg(used.MachineryTypeID));
    try {
        used.Delete();
        ADD_FAILURE() << "a used type was deleted";
    } catch (const ERecordHasAssociatedRecords &e) {
        EXPECT_EQ(e.DataObject, &used);
    }
    unused.Delete();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Name] FROM MachineryTypes")), QStringList{QStringLiteral("Harvester")});
}

} // namespace
