// The reproductive seasons: the list with "All" for every livestock type, adding and editing through the dialog with
// the name-and-type check and one Default per type, the seasons offered to jobs, and deleting only unused seasons.

#include "tests/vek/livestock/forms/LSSetupTestBase.h"
#include "vek/livestock/forms/LSMatingSeasons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Runs the season list, its add and edit dialog and the job combo against four seasons in
// LS_MatingSeasons. Dialogs are answered by callbacks, which have to be registered before the call
// that opens the dialog. Messages collect in the shell and are read through Shown(), so a test
// clears them when it wants only those of its next step. The seeded rows are chosen to collide:
// the same name under two types, one season for all types, and one that is not current.
class TLSMatingSeasonsTest : public TLSSetupTest {
protected:
    void SetUp() override
    {
        TLSSetupTest::SetUp();
        // Season 704 below has type -1, which has no row here; it belongs to all types and is
        // shown as "All" in the list and "(All)" in the dialog.
        InsertRows(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName)"), {"1, 'Sheep'", "2, 'Cattle'"});
        // MatingID, name, type, current, default
        InsertRows(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                                  "IsCurrent, [Default])"),
                   {"701, 1, 'Autumn 2024', 1, True, True", "702, 1, 'Spring 2023', 1, False, False",
                    "703, 1, 'Autumn 2024', 2, True, True", "704, 1, 'Any Time', -1, True, True"});
    }
    static QStringList ListRows(TfmMatingSeasons &F)
    {
        QStringList rows;
        for (int r = 0; r < F.grdSeasons->rowCount(); ++r) {
            QStringList cells;
            // Columns 0 and 1 are text; 2 and 3 are check boxes read as Y or N, giving rows such
            // as "Spring 2023|Sheep|N|N".
            for (int c = 0; c < 4; ++c)
                cells << (c < 2 ? F.grdSeasons->item(r, c)->text()
                                : (F.grdSeasons->item(r, c)->checkState() == Qt::Checked ? QStringLiteral("Y")
                                                                                         : QStringLiteral("N")));
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Answers the dialog with the name, the type's text, and the two boxes.
    void Fill(const QString &Name, const QString &Type, bool Active, bool Default)
    {
        // Captured by value because the callback runs when the dialog opens, after Fill has
        // returned and its arguments may be gone.
        Answer<TfmAddMatingSeason>([=](TfmAddMatingSeason *d) {
            FillDialog(d, Name, Type, Active, Default);
            d->btOK()->click();
        });
    }
    static void FillDialog(TfmAddMatingSeason *D, const QString &Name, const QString &Type, bool Active, bool Default)
    {
        D->edtSeason->setText(Name);
        // The text has to match an entry exactly in wording: findText gives -1 for an unknown
        // type, which leaves the combo with nothing selected.
        D->cbLivestockType->setCurrentIndex(D->cbLivestockType->findText(Type));
        D->chkActive->setChecked(Active);
        D->chkDefault->setChecked(Default);
    }
    static QString Defaults()
    {
        return QueryRows(QStringLiteral("SELECT MatingID FROM LS_MatingSeasons WHERE [Default] <> 0 ORDER BY MatingID"))
            .join(u',');
    }
};

TEST_F(TLSMatingSeasonsTest, TheListShowsAllForEveryTypeAndOnlyAdministratorsOpenIt)
{
    TfmMatingSeasons form;
    // Rows go by name, and for equal names Sheep comes before Cattle, so the type is not sorted
    // alphabetically.
    EXPECT_EQ(ListRows(form), (QStringList{"Any Time|All|Y|Y", "Autumn 2024|Sheep|Y|Y", "Autumn 2024|Cattle|Y|Y",
                                           "Spring 2023|Sheep|N|N"}));
    EXPECT_TRUE(form.btEdit->isEnabled());
    SaveShot(&form, QStringLiteral("LSMatingSeasons-list.png"));

    // Without configuration rights the window does not open at all, and says nothing.
    SetRights(false, false, true);
    // The empty callback is there for the second call; the first must return before a window
    // exists, which the empty captions prove.
    Answer<TfmMatingSeasons>([](TfmMatingSeasons *) {});
    LSMatingSeasons::ShowMatingSeasons();
    EXPECT_TRUE(Captions.isEmpty());
    EXPECT_TRUE(Shown().isEmpty());
    SetRights(false, true, false);
    LSMatingSeasons::ShowMatingSeasons();
    EXPECT_EQ(Captions, QStringList{QStringLiteral("Livestock Reproductive Seasons")});
}

TEST_F(TLSMatingSeasonsTest, AddAndEditCheckNameAndTypeAndKeepOneDefaultPerType)
{
    struct TCase {
        int editID; // 0: add
        const char *name, *type;
        bool active, isDefault;
        bool saved;
        const char *note;
        const char *defaults; // MatingIDs with Default after the step (new IDs as "new")
    };
    // The cases build on each other. Adding the "(All)" default takes the flag from 704 only;
    // making 702 the Sheep default takes it from 701. The refused steps leave the flags alone,
    // even with Default ticked. The last case renames 703 to its own name in another case, so a
    // season must not count as its own duplicate. "new" stands last because the list is sorted by
    // ID.
    const TCase cases[] = {
        {0, "Autumn 2024", "Sheep", true, false, false,
         "Add Mating Season | Please Note | Reproductive Season for Livestock Type \"Autumn 2024 for Sheep\" already "
         "exists",
         "701,703,704"},
        {0, "Autumn 2024", "(All)", true, true, true, "", "701,703,new"},
        {702, "Spring 2023", "Sheep", true, true, true, "", "702,703,new"},
        {702, "Autumn 2024", "Cattle", true, true, false,
         "Edit Mating Season | Please Note | Reproductive Season for Livestock Type \"Autumn 2024 for Cattle\" already "
         "exists",
         "702,703,new"},
        {703, "autumn 2024", "Cattle", false, true, true, "", "702,703,new"},
    };
    int added = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        Fill(QLatin1String(c.name), QLatin1String(c.type), c.active, c.isDefault);
        // AddMatingSeason hands the new ID back through this variable; for an edit it just keeps
        // the ID being edited.
        int id = c.editID;
        const bool saved =
            c.editID ? LSMatingSeasons::EditMatingSeason(c.editID) : LSMatingSeasons::AddMatingSeason(id);
        EXPECT_EQ(saved, c.saved);
        // Kept across the cases, since later expectations and the checks after the loop need the
        // ID of the added season.
        if (saved && !c.editID)
            added = id;
        EXPECT_EQ(Shown().join(u'\n'), QLatin1String(c.note));
        EXPECT_EQ(Defaults(), QString::fromLatin1(c.defaults).replace(QStringLiteral("new"), QString::number(added)));
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MatingSeason, LivestockTypeID, IsCurrent, [Default], ClientID FROM "
                                       "LS_MatingSeasons WHERE MatingID IN (703, %1) ORDER BY MatingID")
                            .arg(added)),
              (QStringList{"autumn 2024|2|False|True|1", "Autumn 2024|-1|True|True|1"}));

    // OK waits for a name and a type; the edit dialog shows the season as stored.
    QList<bool> ok;
    QString shownType;
    // This callback never clicks OK, so the edit returns false and stores nothing. A name of two
    // spaces counts as empty and disables OK.
    Answer<TfmAddMatingSeason>([&](TfmAddMatingSeason *d) {
        shownType = d->cbLivestockType->currentText();
        ok << d->btOK()->isEnabled();
        d->edtSeason->setText(QStringLiteral("  "));
        ok << d->btOK()->isEnabled();
        SaveShot(d, QStringLiteral("LSMatingSeasons-dialog.png"));
    });
    EXPECT_FALSE(LSMatingSeasons::EditMatingSeason(added));
    EXPECT_EQ(shownType, QStringLiteral("(All)"));
    EXPECT_EQ(ok, (QList<bool>{true, false}));
    // Adds a third entry to the list: a new season starts without a name, so OK is disabled from
    // the outset.
    Answer<TfmAddMatingSeason>([&](TfmAddMatingSeason *d) { ok << d->btOK()->isEnabled(); });
    int none = 0;
    EXPECT_FALSE(LSMatingSeasons::AddMatingSeason(none));
    EXPECT_FALSE(ok.last());

    Shell.Messages.clear();
    // An ID that does not exist gives a message and false.
    EXPECT_FALSE(LSMatingSeasons::EditMatingSeason(9999));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Edit Mating Season | Edit Mating Season | Could not load "
                                                  "reproductive season\n\rPlease contact Olvenmar for assistance")});
}

TEST_F(TLSMatingSeasonsTest, JobsAreOfferedCurrentSeasonsOfTheirTypeAndTheirOwnOldOne)
{
    struct TCase {
        bool allTypes;
        int keep, type;
        bool showType;
        const char *items;
    };
    // Type 1 gets its own current seasons and those for all types. Keeping 702 adds it although it
    // is not current, so a job can still show its old season. With allTypes the type is ignored,
    // and type -1 has the same effect; without the type in the text, 701 and 703 then look alike.
    const TCase cases[] = {
        {false, 0, 1, false, "Any Time|Autumn 2024"},
        {false, 702, 1, true, "Any Time (All)|Autumn 2024 (Sheep)|Spring 2023 (Sheep)"},
        {true, 0, 1, true, "Any Time (All)|Autumn 2024 (Cattle)|Autumn 2024 (Sheep)"},
        {false, 0, -1, false, "Any Time|Autumn 2024|Autumn 2024"},
    };
    // One combo serves all cases, so each fill has to remove the items of the one before.
    QComboBox combo;
    for (const TCase &c : cases) {
        LSMatingSeasons::FillMatingSeasonCombo(&combo, c.allTypes, c.keep, c.type, c.showType);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items.join(u'|'), QLatin1String(c.items));
    }
    // For type 2 the combo holds 703 and 704, both defaults; the season of the type itself wins
    // over the one for all types. The default of type 1 is 701, which is not in this combo, so the
    // selection is cleared and 703 does not stay chosen.
    LSMatingSeasons::FillMatingSeasonCombo(&combo, false, 0, 2, false);
    LSMatingSeasons::SetDefaultMatingSeason(&combo, 2);
    EXPECT_EQ(combo.currentData().toInt(), 703);
    LSMatingSeasons::SetDefaultMatingSeason(&combo, 1);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(TLSMatingSeasonsTest, ASeasonInUseIsNotDeleted)
{
    // Use is looked for in two tables, so each gets one row: 701 is held by the health details and
    // 703 by the mob records.
    Exec(QStringLiteral("INSERT INTO QV_SANHealthDetails (ClientID, JobNo, MobID, MatingID) VALUES (1, 5, 102, 701)"));
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, MatingID) VALUES (1, 6, 102, 703)"));
    EXPECT_FALSE(LSMatingSeasons::DeleteMatingSeason(701));
    EXPECT_FALSE(LSMatingSeasons::DeleteMatingSeason(703));
    // Answers are taken in order, No and then Yes. The two refused deletions come earlier and ask
    // nothing, so they need no answer.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    EXPECT_FALSE(LSMatingSeasons::DeleteMatingSeason(704));
    EXPECT_TRUE(LSMatingSeasons::DeleteMatingSeason(704));
    EXPECT_EQ(
        Shown(),
        (QStringList{"Livestock Reproductive Seasons | Problem | Reproductive Season [Autumn 2024] for Livestock Type "
                     "[Sheep] cannot be deleted because it has already been used in recording reproduction events",
                     "Livestock Reproductive Seasons | Problem | Reproductive Season [Autumn 2024] for Livestock Type "
                     "[Cattle] cannot be deleted because it has already been used in recording reproduction events",
                     "Livestock Reproductive Seasons | Delete Reproductive Season? | Are you sure you want to delete "
                     "Reproductive Season [Any Time] for Livestock Type [All]?",
                     "Livestock Reproductive Seasons | Delete Reproductive Season? | Are you sure you want to delete "
                     "Reproductive Season [Any Time] for Livestock Type [All]?"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MatingID FROM LS_MatingSeasons ORDER BY MatingID")),
              (QStringList{"701", "702", "703"}));

    // The list's Delete button reopens the list afterwards.
    TfmMatingSeasons form;
    // The last row is Spring 2023, which is unused, so its deletion is only a matter of the
    // question. The list goes from three rows to two.
    form.grdSeasons->selectRow(form.grdSeasons->rowCount() - 1);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.btDelete->click();
    EXPECT_EQ(form.grdSeasons->rowCount(), 2);
}

} // namespace
