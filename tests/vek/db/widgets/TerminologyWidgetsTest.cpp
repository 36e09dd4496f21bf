// The user's words applied to the texts of controls.
#include "lib/ovglob/MultiOutline.h"
#include "tests/vek/db/TerminologyFixture.h"
#include "vek/db/widgets/TerminologyWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

using namespace Global;
using TerminologyTests::M;
using TerminologyTests::Terminology;

TEST_F(Terminology, ComponentsKeepTheirSelectionAndInfoControlsStayAsTheyAre)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Farm"), QStringLiteral("Farmer"), QStringLiteral("Paddock")});
    // Selected before the words are applied, because the texts are changed in place and the
    // current index has to survive that.
    combo.setCurrentIndex(2);
    ApplyTerminologyToComponent(QString(), &combo, true);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Property"));
    // Only whole words are replaced: "Farmer" begins with "Farm" but stays.
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Farmer"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Block"));
    EXPECT_EQ(combo.currentIndex(), 2);

    QListWidget list;
    list.addItems({QStringLiteral("Paddocks"), QStringLiteral("Other")});
    list.setCurrentRow(1);
    // The last argument is false here, and the changed text is expected with M after it. The calls
    // passing true expect the plain word.
    ApplyTerminologyToComponent(QString(), &list, false);
    EXPECT_EQ(list.item(0)->text(), QString(QStringLiteral("Blocks") + M));
    EXPECT_EQ(list.currentRow(), 1);

    QLabel label(QStringLiteral("Farm Name"));
    QGroupBox group(QStringLiteral("Paddock"));
    QAction action(QStringLiteral("&Farms"));
    // The casts give the list one element type, since a QAction is a QObject but not a widget.
    for (QObject *o : {static_cast<QObject *>(&label), static_cast<QObject *>(&group), static_cast<QObject *>(&action)})
        ApplyTerminologyToComponent(QString(), o, true);
    EXPECT_EQ(label.text(), QStringLiteral("Property Name"));
    EXPECT_EQ(group.title(), QStringLiteral("Block"));
    // The plural has its own replacement, and the mnemonic ampersand of the action is gone from
    // the result.
    EXPECT_EQ(action.text(), QStringLiteral("Properties"));

    TMultiOutline outline;
    outline.Add(0, QStringLiteral("Farm"));
    outline.AddChild(1, QStringLiteral("Paddock 1"));
    ApplyTerminologyToComponent(QString(), &outline, true);
    EXPECT_EQ(outline.Items(1)->Text, QStringLiteral("Property"));
    // The rest of the text is kept around the replaced word, here the paddock's number.
    EXPECT_EQ(outline.Items(2)->Text, QStringLiteral("Block 1"));

    // Labels that show the user's own data.
    for (const char *name : {"PdkInfo", "farminfo"}) {
        // The object name decides, in any case of letters, and not the text: this text holds two
        // words that would otherwise be replaced. A label without a name is not exempt.
        QLabel info(QStringLiteral("Farm Paddock"));
        info.setObjectName(QLatin1String(name));
        EXPECT_TRUE(IsFarmPaddockInfoControl(&info));
        ApplyTerminologyToComponent(QString(), &info, true);
        EXPECT_EQ(info.text(), QStringLiteral("Farm Paddock"));
    }
    QLabel unnamed;
    EXPECT_FALSE(IsFarmPaddockInfoControl(&unnamed));
}

TEST_F(Terminology, ControlsTakeTheWordsOfTheMeasurementSystem)
{
    // The measurement system must be set before the controls are converted. Words that are already
    // metric, such as "Kilometre", stay as they are.
    SetMetric(true);
    QComboBox combo;
    combo.addItems({QStringLiteral("Tons"), QStringLiteral("Acres")});
    QLabel label(QStringLiteral("Kilometre"));
    ObjectToMeasurementSystem(&combo);
    ObjectToMeasurementSystem(&label);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Tonnes"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Hectares"));
    EXPECT_EQ(label.text(), QStringLiteral("Kilometre"));
}

TEST_F(Terminology, AControlTakesTheNameOfTheOnlyOtherIncomeItem)
{
    Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES "
                        "(1, '', False), (2, 'Rent', False), (3, 'Agistment', True)"));
    // Loaded after the insert so that the new rows are seen, and before the label is converted.
    // Agistment is the single row with the type True, so its name replaces "OtherIncome"; Rent and
    // the blank name have the type False.
    LoadOtherCostItemCaptions();
    QLabel label(QStringLiteral("OtherIncome"));
    ApplyOtherCostTermsToComponent(&label);
    EXPECT_EQ(label.text(), QStringLiteral("Agistment"));
}
