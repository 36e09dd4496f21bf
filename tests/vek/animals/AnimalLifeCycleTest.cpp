// The Visual ID check in each of its modes: what it answers and what it leaves in the tag list.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalLifeCycle.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace AnimalLifeCycle;

// Animal 50 holds the tag OWN, animal 60 the Visual ID OTHER (no tag row), FREE is a free tag. The cases run in
// order, each on what the ones before left.
TEST_F(TVekDataFixture, VisualIDChecksAnswerAndWriteTheTagListByMode)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    const auto done = qScopeGuard([] { ConfigFiler::FinaliseConfigFiler(); });
    for (const char *row :
         {"INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 50, 'OWN')",
          "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 60, 'OTHER')",
          "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'OWN', -1, 50)",
          "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'FREE', 0, 0)"})
        Exec(QString::fromLatin1(row));
    struct TCase {
        const char *VisualID, *Previous;
        int AnimalID;
        quint8 Mode;
        bool Result;
        const char *Message;
    };
    const std::vector<TCase> cases = {
        {"new0", "", 50, vcCreateFreeTag, true, "New Visual ID \"NEW0\" created"}, // the animal is ignored
        {"FREE", "", 0, vcCreateFreeTag, false, "Visual ID \"FREE\" already exists"},
        {"chk", "", -1, vcCheckOnly, true, "New Visual ID \"CHK\" created"}, // but not written
        {"FREE", "", -1, vcCheckOnly, true, ""},
        {"OTHER", "", -1, vcCheckOnly, false, "Visual ID \"OTHER\" is already assigned to an animal"},
        {"own", "", 50, vcChangeAnimal, true, ""},
        {"OTHER", "", 50, vcChangeAnimal, false, "Visual ID \"OTHER\" is already assigned to an animal"},
        {"FREE", "own", 50, vcChangeAnimal, true, ""},                                // OWN is released
        {"new2", "FREE", 50, vcChangeAnimal, true, "New Visual ID \"NEW2\" created"}, // FREE is released
        {"NEW2", "NEW2", 50, vcAddAnimal, true, ""},
    };
    for (const TCase &c : cases) {
        int client = 0;
        QString message = QStringLiteral("old");
        const bool result = CheckVisualIDAvailable(QLatin1String(c.VisualID), QLatin1String(c.Previous), c.AnimalID,
                                                   c.Mode, client, message);
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(int(result)).arg(message).arg(client),
                  QStringLiteral("%1|%2|1").arg(int(c.Result)).arg(QLatin1String(c.Message)))
            << c.VisualID << " mode " << int(c.Mode);
    }
    EXPECT_EQ(QueryRows("SELECT VisualID, ClientID, Assigned, AssignedTo FROM SA_VIDList ORDER BY VisualID"),
              (QStringList{"FREE|1|False|-", "NEW0|1|False|-", "NEW2|1|True|50", "OWN|1|False|-"}));
}
