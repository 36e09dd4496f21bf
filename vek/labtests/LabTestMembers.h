#pragma once
// The laboratory test record family: one constant descriptor per member (soil, leaf, sap, water, nutrient, virus,
// salt, bud dissection) holding what sets a member apart: its tables, words and captions, help contexts, the
// routine names its traces and error texts carry, the outline separator and sort items, the PABRID rule, the
// grid's shading and post-on-leave switches, the delete questions, the map erase and the tools menu's items.
// The window and the dialog of forms/ read it; what a member replaces goes through a named hook there.

#include <QString>
#include <QStringList>

#include <array>

namespace LabTests {

enum class TMember { Soil, Leaf, Sap, Water, Nutrient, Virus, Salt, Bud };
constexpr int MemberCount = 8;

// How a header post stamps PABRID: not at all, 0 (an actual record) or the current plan context.
enum class TPABRRule { None, Actual, CurrentContext };

struct TMemberInfo {
    TMember Member;
    QString Header, Detail, Master;
    // The master list's key and display name ("ID" and "LongName"; nutrient: "NutrientID" and "Nutrient").
    QString MasterKey, MasterName;
    // The master list has TextOrNum and the guide range.
    bool MasterHasGuide;
    QString RecordWord;  // "Salt Test Record", the dialog's "Add a %s" and "Edit a %s"
    QString TitleWord;   // the dialog's title panel
    QString Caption;     // "Salt Test Records"
    QString ScreenName;  // "ShowSaltTestRecords"
    int HelpContext, DialogHelpContext;
    QString WindowClass, DialogClass;
    QString Kind;        // "Salt": the routine names' and error texts' word
    QString Separator;   // "\\" or "²"
    QStringList SortItems;
    TPABRRule PABR;
    bool ShadeNonNumeric, PostOnLeave;
    QString DeleteQuestion;
    QString DeleteAllCaption; // empty: no delete-all item
    bool EraseMapObjects;
    QString SetupCaption;     // empty: no test item setup
    int SetupPage;            // the laboratory test items setup's page
    bool HasReports;
    QString ReportsTitle;
    int BrowseOption;
    QString BrowseQuery;      // the browse module's query name

    // Routine names, as the error trap reports them.
    QString AddRoutine() const { return QStringLiteral("Add%1Rec() - Add Records").arg(Kind); }
    QString EditRoutine() const { return QStringLiteral("Editing %1 item").arg(Header); }
    QString GenerateRoutine() const { return QStringLiteral("Writing %1 items").arg(Detail); }
    QString DeleteRoutine() const { return QStringLiteral("Delete %1 Test Record").arg(Kind); }
    QString FillRoutine() const { return QStringLiteral("Fill %1 Records List").arg(Kind); }
    QString NotFoundText(int JobNo) const
    {
        return QStringLiteral("Unable to locate %1 Test record (JobNo : %2)").arg(Kind).arg(JobNo);
    }
    bool PaddockMember() const { return Member != TMember::Water; }
};

const TMemberInfo &Member(TMember Which);
const std::array<TMemberInfo, MemberCount> &Members();
// The member whose screen has that name; nullptr for any other name.
const TMemberInfo *MemberByScreen(const QString &ScreenName);

} // namespace LabTests
