// The contacts register through the program itself, on the demonstration data of a fresh home folder: the main
// window's vendors command opens the contacts screen, where a contact given only a first name and surname is added;
// its storage-locations command opens the locations page, where a store is added. The stored rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(ContactsJourney, AContactAndAStorageLocationAreAddedFromTheMainWindow)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString script = QStringLiteral(
        "fmInvLists: btAdd edFirstName=Jo edSurname=O'Neil%20Jnr edPhone=02%205555 btPost btClose; "
        "fmInvLists: btAddLocation edDestination=Chem%20Shed btPostLocation btCloseLocations");
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                                  QStringLiteral("DemoSwitch,mniVendors,mniStorageLocations,StaffRecords1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script}});
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    // The trading name made of the names; current, validated, the user's.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Supplier, Contact_First_Name, Contact_Surname, Phone_Number, IsCurrent, "
                                        "RequiresValidation, UserDefined FROM InvSuppliers WHERE Contact_First_Name = 'Jo'")),
              QStringList{QStringLiteral("Jo O'Neil Jnr|Jo|O'Neil Jnr|02 5555|-1|0|-1")});
    // Full or harvest-only mode by the demonstration data's options: a store of consumables or an off-farm
    // destination, never on-farm storage without being a harvest destination.
    const QStringList location =
        Rows(data, QStringLiteral("SELECT OnFarm, InventoryStore FROM HarDsLst WHERE Destination = 'Chem Shed'"));
    ASSERT_EQ(location.size(), 1);
    EXPECT_TRUE(location[0] == QLatin1String("0|-1") || location[0] == QLatin1String("0|0")) << location[0].toStdString();
}

} // namespace
