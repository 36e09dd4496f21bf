/*
 * Lets the user divide animals between a left list of those available and a right list of those
 * chosen, for the row current in the grid above, in one of many modes kept in the shared animal
 * job context. Each grid row carries a pointer to its object in column 0; FillAnimalLists places
 * the animals for it, MoveItems writes a choice into the animal's own fields, and UpdateDetails
 * turns the count into the row's identified and unidentified head, on which the buttons depend. In
 * the wizard PanelEntry, PanelActivate and PanelExit drive this; RunDialog does the same work for
 * a dialog. Grids and list items hold bare pointers, so these must go before the rows or animals
 * are freed.
 */
#include "vek/lswizard/SelectAnimalPage.h"

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/forms/SelectVIDFromCSVForm.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSIdentityAssign.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/Registry.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/LSPageControls.h"
#include "vek/lswizard/LSWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace LSAnimalContext;
using LSJobServices::LSWizardData;

namespace {

// The mode, the view-only flag, the mating females' keys, the birth dam row, the split source row
// and the sale lines are all read through here, so what one step writes the next one sees without
// its being passed on.
TAnimalJobContext &Ctx() { return AnimalJobContext(); }

// The titles are written twice, as the grid's titles and as the cells of row 0, because FillGrid
// later renames single headings through row 0. Two rows are the least a grid keeps: the heading
// and one body row, which stays blank with a null object when there is nothing to show. Every grid
// starts hidden until the mode picks one.
TovStringGrid *MakeGrid(QWidget *Parent, const QString &Name, const QStringList &Titles)
{
    auto *g = new TovStringGrid(Parent);
    g->setObjectName(Name);
    g->SetColCount(int(Titles.size()));
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    g->SetScrollBars(ssVertical);
    g->SetTitleHeight(35);
    g->SetTitles(Titles);
    for (int c = 0; c < Titles.size(); ++c)
        g->SetCells(c, 0, Titles[c]);
    g->setVisible(false);
    return g;
}

// The sex letter a row filters by: the mob code's first letter; "X" (mixed) and none let every sex through.
bool SexPasses(const TGridObj &Row, const TAnimalObj &A, bool UnknownToo = false)
{
    const QString letter = Row.MobCode.left(1).toUpper();
    if (letter.isEmpty() || letter == QLatin1String("X"))
        return true;
    // An animal of sex U passes a lettered row only when the caller asks for it, as the identity
    // assignment does. With mob code "F12" an F animal passes, a U animal passes there but not in
    // a sale, and an M animal is refused in both.
    const QString sex = A.GetSexCode().toUpper();
    return sex == letter || (UnknownToo && sex == QLatin1String("U"));
}

// Both fields must be set, and NoMob marks an empty paddock as well as an empty mob. A 0 counts as
// placed here, whereas the tests for adjustment kind 0 take a mob of 0 as no mob.
bool IsPlaced(const TAnimalObj &A) { return A.MobID != NoMob && A.PdkID != NoMob; }

// Whether the animal belongs in the left (Right false) or right list of the row in the mode.
bool ListTest(int Mode, TGridObj &R, TAnimalObj &A, bool Right)
{
    // The two sides are asked separately and an animal may pass neither, in which case the row
    // does not show it. In a movement to paddock 7, an animal already given to paddock 9 matches
    // neither 0 for the left nor 7 for the right.
    const int destPdk = RowDestPdkID(R);
    switch (Mode) {
    case samMobMove:
        // The animal keeps its source mob and paddock while it is being allotted; the destination
        // alone tells the side, 0 meaning none yet. Two rows with the same source therefore share
        // their left list, and an animal moved on one row disappears from the left of the other.
        return A.MobID == R.MobID && A.PdkID == R.PdkID && AnimalDestPdkID(A) == (Right ? destPdk : 0);
    case samAdjustment: {
        // The kinds, as the captions in UpdateDetails give them: 0 recovered or added, 1 removed,
        // 2 dead, 3 reinstated from deaths, 4 used for rations, 5 reinstated from rations, 6 lost,
        // 7 found. Since 0 is a kind of its own, an animal without an adjustment has to be marked
        // NoAdjustment, not 0.
        const quint8 kind = RowAdjustType(R);
        if (kind == 0) {
            // Under this client setting an animal of status 3 is offered and kept whatever mob it
            // stands on. One of status 0 must stand on no mob to be offered and on the row's mob
            // to be shown as chosen. CountJobAnimals applies the same rule and has to change with
            // it.
            if (LSSettings::IsQuvoClient()) {
                if (Right)
                    return A.Selected && AnimalAdjustType(A) == 0 &&
                           ((A.MobID == R.MobID && A.Status == 0) || A.Status == 3) && SexPasses(R, A);
                return !A.Selected && AnimalAdjustType(A) == NoAdjustment &&
                       ((A.MobID == NoMob && A.Status == 0) || A.Status == 3) && SexPasses(R, A);
            }
            // NoMob and 0 both mean no mob here. The right side takes the row's mob as well as
            // none, so an animal marked for this kind still shows although its mob has not been
            // set; the left side takes only animals on no mob.
            if (Right)
                return A.Selected && AnimalAdjustType(A) == 0 &&
                       (A.MobID == R.MobID || A.MobID == NoMob || A.MobID == 0) && SexPasses(R, A);
            return !A.Selected && AnimalAdjustType(A) == NoAdjustment && (A.MobID == NoMob || A.MobID == 0) &&
                   SexPasses(R, A);
        }
        // Animals brought back are drawn from a pool, named dead, rationed or lost by the left
        // captions. Both sides compare the animal's pool with the row's, so an animal of another
        // pool is not offered for this row.
        if (kind == 3 || kind == 5 || kind == 7)
            return AnimalAdjustType(A) == (Right ? kind : NoAdjustment) && AnimalAdjustPool(A) == RowAdjustPool(R);
        // The kinds left, 1, 2, 4 and 6, take animals off a mob. They must be in the living pool
        // and be placed on either side, which holds after a move because ApplySetter leaves mob
        // and paddock alone for these kinds.
        return AnimalAdjustType(A) == (Right ? kind : NoAdjustment) && AnimalAdjustPool(A) == LivingPool &&
               IsPlaced(A);
    }
    case samPregTests:
    case samBirthDams:
        // Neither mob nor paddock is compared: FillGrid shows a single row in these two modes, so
        // Selected is enough to tell the sides apart.
        return A.Selected == Right;
    case samAssignID:
        if (!SexPasses(R, A, true))
            return false;
        // Standing on the row's mob and paddock is itself the choice; Selected is not read. A tag
        // must therefore carry NoMob in both fields to be offered, and a tag given to one row
        // leaves the left list of all the others.
        return Right ? A.MobID == R.MobID && A.PdkID == R.PdkID : A.MobID == NoMob && A.PdkID == NoMob;
    case samSplitJoin:
        // Mob and paddock together name the destination, so two rows of the same mob on different
        // paddocks keep their animals apart. Both fields at -1 mean not split off yet.
        return Right ? AnimalDestMobID(A) == R.MobID && AnimalDestPdkID(A) == destPdk
                     : AnimalDestMobID(A) == -1 && AnimalDestPdkID(A) == -1;
    case samTransferIn:
        // The row's SAID is compared as well as its mob, so that two transfer rows into one mob do
        // not show each other's animals. On the left a 0 stands for an animal not yet taken by any
        // row.
        if (Right)
            return A.Selected && A.MobID == R.MobID && AnimalSaleSAID(A) == RowTransferSAID(R) && SexPasses(R, A);
        return !A.Selected && A.MobID == NoMob && AnimalSaleSAID(A) == 0 && SexPasses(R, A);
    case samMatingAnimals:
    case samTreatments:
    case samSuppFeed:
    case samSales:
    case samAgistAway:
    case samAgistReturn:
    case samTransferOut:
    case samTransferOutLS:
    case samEstDeaths:
    case samUnassignID:
    case samShearing:
        // In these modes the animal stays where it is while it is chosen: mob and paddock find its
        // row, Selected its side. ApplySetter keeps to that by leaving both fields alone for them.
        return A.MobID == R.MobID && A.PdkID == R.PdkID && A.Selected == Right;
    default:
        // The mating pairs and both sale steps end here. FillAnimalLists lists the pairs and the
        // sale classes by rules of its own before it would ask this test, and the sale details
        // hide the two lists.
        return false;
    }
}

struct TModeTexts {
    const char *Title, *Top, *Right;
};

// The word given ends the sentence, so it has to be one that fits after "that are", such as
// "treated" or "sold".
QString VerbText(const char *Verb)
{
    return QStringLiteral("Select a mob and paddock, and then select the animals in this mob and paddock that are") +
           QLatin1Char(' ') + QLatin1String(Verb);
}

QString SelectFor(const char *What) { return QStringLiteral("Select Animals for") + QLatin1Char(' ') + What; }
QString SelectedFor(const char *What, bool Colon)
{
    return QStringLiteral("Animals selected for") + QLatin1Char(' ') + What + (Colon ? QStringLiteral(":") : QString());
}

// Title, top text and right caption of the mode; an empty right caption is set by UpdateDetails.
void ModeTexts(int Mode, QString &Title, QString &Top, QString &Right)
{
    // Emptied first, so a mode that sets no right caption hands back an empty one and
    // PanelActivate leaves the label to UpdateDetails. An unknown mode empties the other two texts
    // as well.
    Right.clear();
    switch (Mode) {
    case samMobMove:
        Title = QStringLiteral("Select Animals for Destination Paddock");
        Top = QStringLiteral("Select a Mob/Paddock/Destination, and then select the animals to move.");
        break;
    case samAdjustment:
        Title = QStringLiteral("Select Animals For Stock Adjustments");
        Top = QStringLiteral("Select an adjustment type, then select the animals that are allocated to this "
                             "adjustment type");
        break;
    case samMatingAnimals:
        Title = QStringLiteral("Select Animals for Mating");
        Top = QStringLiteral("Step 3 : For each Mob and Paddock, select the animals that are mating.");
        break;
    case samPregTests:
        Title = QStringLiteral("Select Females for Pregnancy Test");
        Top = QStringLiteral("Step 3 : Select a female, and click on the [>] button to set it for pregnancy test.");
        Right = QStringLiteral("Females selected for pregnancy test:");
        break;
    case samTreatments:
        Title = SelectFor("treatments");
        Top = VerbText("treated");
        Right = SelectedFor("treatments", true);
        break;
    case samSuppFeed:
        Title = SelectFor("Supplementary Feedings");
        Top = VerbText("fed");
        Right = SelectedFor("Supplementary Feedings", true);
        break;
    case samSales:
        Title = SelectFor("Sales");
        Top = VerbText("sold");
        Right = SelectedFor("Sales", false);
        break;
    case samAgistAway:
        Title = QStringLiteral("Select Animals for Agistment Away");
        Top = QStringLiteral("Select a mob and paddock, and select the animals to be agisted away");
        break;
    case samAgistReturn:
        Title = SelectFor("Agistment Return");
        Top = VerbText("returned");
        Right = SelectedFor("Agistment Return", false);
        break;
    case samTransferOut:
    case samTransferOutLS:
        Title = QStringLiteral("Select Animals for Transfers Out");
        Top = QStringLiteral("Select a mob and paddock, and then select the animals in this mob and paddock that are "
                             "transfered out");
        Right = QStringLiteral("Animals selected for transfers out:");
        break;
    case samSplitJoin:
        Title = QStringLiteral("Select Animals for Split and Join Stock Classes.");
        // Without a source row the sentence is still built, with an empty mob code, because the
        // texts are wanted before CanFinishPage gets to refuse a split that has no source.
        Top = QStringLiteral("Select a Split and Join Stock Class, and then select the animals from mob %1.")
                  .arg(Ctx().SplitSourceRow ? Ctx().SplitSourceRow->MobCode : QString());
        break;
    case samTransferIn:
        Title = QStringLiteral("Select Animals Transfered In");
        Top = QStringLiteral("Select a Mob, and then the animals transfered in for that mob.");
        break;
    case samEstDeaths:
        Title = QStringLiteral("Select Animals for Estimated Deaths");
        Top = QStringLiteral("Select a mob and paddock, and then select the animals in this mob and paddock that are "
                             "dead");
        Right = QStringLiteral("Animals that are dead:");
        break;
    case samBirthDams:
        Title = QStringLiteral("Select Dams");
        Top = QStringLiteral("Select the dams that have given birth.");
        Right = QStringLiteral("Dams that have given birth:");
        break;
    case samAssignID:
        Title = QStringLiteral("Assign Identities");
        Top = QStringLiteral("Select a Mob/Paddock combination, then select the Ear Tag/Visual IDs to assign "
                             "identities");
        break;
    case samUnassignID:
        Title = QStringLiteral("Unassign Identities");
        Top = QStringLiteral("Select a Mob/Paddock combination, then select the animals to unassign their identities");
        break;
    case samMatingPairs:
        Title = QStringLiteral("Select Mating Pair");
        Top = QStringLiteral("Step 4 : Select a male, and then select the females that are mating with it.");
        break;
    case samSaleClass:
        Title = QStringLiteral("Select Sales Class/Grade for Individual Animals");
        Top = QStringLiteral("Select a sales group and sales class/grade combination, and then select it's "
                             "associated animals");
        break;
    case samSaleDetails:
        Title = QStringLiteral("Adjust Weight and Price of Individual Animals");
        Top = QStringLiteral("Select a sales group and sales class/grade, and adjust the weight and price of "
                             "individual animals (if needed)");
        break;
    case samShearing:
        Title = SelectFor("shearing");
        Top = VerbText("shorn");
        Right = SelectedFor("shearing", true);
        break;
    default:
        Title.clear();
        Top.clear();
    }
}

// The caption labels show rich text, so both names are escaped: a mob code such as "A<B" would
// otherwise be taken as the start of a tag and part of the caption would vanish.
QString FromMobCaption(const QString &Mob, const QString &Pdk)
{
    return QStringLiteral("Animals from mob <b>%1</b> - <b>%2</b>:").arg(Mob.toHtmlEscaped(), Pdk.toHtmlEscaped());
}

// The word goes into the markup as it is, so pass fixed words such as "Dead" or "Lost" and escape
// anything that comes from the data first.
QString WereCaption(const QString &Word)
{
    return QStringLiteral("Animals that were") + QStringLiteral(" <b>") + Word + QStringLiteral("</b>:");
}

// Tags offered for assignment stand on no mob.
void PutTagsOnNoMob(TStringList &Animals)
{
    // ListTest offers a tag for assignment only when both fields are NoMob, so one loaded with 0
    // in both would show in neither list. An animal with just one of the two at 0 is left as it
    // is.
    for (int i = 0; i < Animals.Count(); ++i)
        if (auto *a = Animals.ObjectAs<TAnimalObj>(i); a && a->MobID == 0 && a->PdkID == 0)
            a->MobID = a->PdkID = NoMob;
}

// A row is in order while its unidentified head lies between 0 and the unidentified head
// available. With 20 treated and 15 identified animals chosen, 5 are left over: if the mob has
// only 4 without identity the row fails, and choosing a sixteenth animal makes it pass. A result
// below 0 means more animals were chosen than the number entered.
bool RowPasses(TGridObj *R)
{
    return RowUnidentifiedSelected(*R) >= 0 && RowUnidentifiedSelected(*R) <= RowUnidentifiedAvailable(*R);
}

} // namespace

// Every control for every mode is made here once; PanelActivate or RunDialog later shows those the
// mode needs. The order matters: the grids exist before the loop that hooks their clicks, the
// lists before the menus that act on them, and the panel's own events are hooked last, when all
// they touch is in place.
TfmSelectAnimal::TfmSelectAnimal(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fmSelectAnimal"));
    const LSPageControls::TPageFrame frame = LSPageControls::MakePageFrame(this, QString());
    ovWizardPanel1 = frame.Panel;
    pnlTitle = frame.Title;
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setStyleSheet(QStringLiteral("background-color: yellow"));
    QVBoxLayout *main = frame.Layout;
    lblTop = new QLabel(ovWizardPanel1);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setWordWrap(true);
    main->addWidget(lblTop);
    grdMobMove = MakeGrid(ovWizardPanel1, QStringLiteral("grdMobMove"),
                          {QStringLiteral("Mob Code"), QStringLiteral("From Paddock"),
                           QStringLiteral("Destination Paddock"), QStringLiteral("Paddock~Allocation"),
                           QStringLiteral("No. of Identified~Animals"), QStringLiteral("No. of Unidentified~Animals")});
    grdAdjustment = MakeGrid(ovWizardPanel1, QStringLiteral("grdAdjustment"),
                             {QStringLiteral("Adjustment"), QStringLiteral("Total"),
                              QStringLiteral("Number of~Identified Animals"),
                              QStringLiteral("Number of~Unidentified Animals")});
    grdMatingsSelAni = MakeGrid(ovWizardPanel1, QStringLiteral("grdMatingsSelAni"),
                                {QStringLiteral("Mob Code"), QStringLiteral("Paddock"), QStringLiteral("Mob~Type"),
                                 QStringLiteral("Number~Mating"), QStringLiteral("Number of~Identified Animals"),
                                 QStringLiteral("Number of~Unidentified Animals")});
    const QStringList treated{QStringLiteral("Mob Code"), QStringLiteral("Paddock"), QStringLiteral("Number~Treated"),
                              QStringLiteral("Number of~Identified Animals"),
                              QStringLiteral("Number of~Unidentified Animals")};
    QStringList tested = treated;
    tested[2] = QStringLiteral("Number~Tested");
    grdPregTests = MakeGrid(ovWizardPanel1, QStringLiteral("grdPregTests"), tested);
    grdTreatments = MakeGrid(ovWizardPanel1, QStringLiteral("grdTreatments"), treated);
    grdAssignID = MakeGrid(ovWizardPanel1, QStringLiteral("grdAssignID"),
                           {QStringLiteral("Mob Code"), QStringLiteral("Description"), QStringLiteral("Paddock"),
                            QStringLiteral("No. of Identified~Animals"),
                            QStringLiteral("No. of Unidentified~Animals")});
    grdMatingsSelMate = MakeGrid(ovWizardPanel1, QStringLiteral("grdMatingsSelMate"),
                                 {QStringLiteral("Mob Code"), QStringLiteral("Paddock"), QStringLiteral("Visual ID"),
                                  QStringLiteral("Nickname"), QStringLiteral("Mating~Type"),
                                  QStringLiteral("Identified~Females"), QStringLiteral("Unidentified~Females")});
    // Rows are chosen whole; a digit, Backspace or F2 on a male's row (not the balancing last one) types into its
    // unidentified females, which are shared out when the cell is left.
    grdMatingsSelMate->SetOptions(goVertLine | goHorzLine);
    // Having goEditing among the options is the sign that a count was being typed; without it
    // leaving the column does nothing. The row left is handed on, not the current one, because the
    // grid is already on its way to another cell. Taking goEditing off again brings back the
    // choice of whole rows.
    grdMatingsSelMate->OnCellExit = [this](TovStringGrid *, int OldCol, int OldRow, int, int, bool &) {
        if (OldCol != 6 || !(grdMatingsSelMate->Options() & goEditing))
            return;
        AppHooks::Guarded([this, OldRow] { SpreadUnidentifiedFemales(OldRow); });
        grdMatingsSelMate->SetOptions(goVertLine | goHorzLine);
    };
    grdMatingsSelMate->installEventFilter(this);
    const QStringList classTitles{QStringLiteral("Sale Group"), QStringLiteral("Class / Grade"),
                                  QStringLiteral("Number~Sold"), QStringLiteral("Number of~Identified Animals"),
                                  QStringLiteral("Number of~Unidentified Animals")};
    grdSalesSelClass = MakeGrid(ovWizardPanel1, QStringLiteral("grdSalesSelClass"), classTitles);
    // On stations other than cattle stations the grids leave out the Sale Group column, so each
    // column after it stands one further left. The sale methods allow for this with a shift of 1,
    // and index 1 is Number Sold once the first title is gone.
    QStringList ncb = classTitles.mid(1);
    ncb[1] = QStringLiteral("Number Sold");
    grdSalesSelClassNCB = MakeGrid(ovWizardPanel1, QStringLiteral("grdSalesSelClassNCB"), ncb);
    const QStringList detailTitles{QStringLiteral("Sale Group"), QStringLiteral("Class / Grade"),
                                   QStringLiteral("Average~Weight (kg)"), QStringLiteral("Price~Per kg"),
                                   QStringLiteral("Price~Per Head"), QStringLiteral("Total~Value")};
    grdSalesIdvDetails = MakeGrid(ovWizardPanel1, QStringLiteral("grdSalesIdvDetails"), detailTitles);
    grdSalesIdvDetailsNCB = MakeGrid(ovWizardPanel1, QStringLiteral("grdSalesIdvDetailsNCB"), detailTitles.mid(1));
    for (TovStringGrid *g : Grids()) {
        main->addWidget(g, 2);
        // The lists come first: UpdateDetails takes the row's identified head from the number of
        // items on the right, and in the other order it would write the former row's count on the
        // row just clicked.
        g->OnClick = [this] {
            FillAnimalLists();
            UpdateDetails();
        };
    }

    cbxMatingType = new QComboBox(ovWizardPanel1);
    cbxMatingType->setObjectName(QStringLiteral("cbxMatingType"));
    // The code is kept as the item's data and only the text is shown. cbxMatingTypeChange stores
    // the code on the male and UpdateDetails finds the item again by it, so the texts may change
    // without touching stored values.
    for (const char *code : {"N", "SAI", "AI", "IVF", "H"})
        cbxMatingType->addItem(LSAnimalContext::MatingTypeText(QLatin1String(code)), QLatin1String(code));
    cbxMatingType->hide();
    main->addWidget(cbxMatingType, 0, Qt::AlignLeft);
    connect(cbxMatingType, &QComboBox::activated, this,
            [this] { AppHooks::Guarded([this] { cbxMatingTypeChange(); }); });
    // The details of the current sale line's animals.
    paSalesDetails = new QWidget(ovWizardPanel1);
    paSalesDetails->setObjectName(QStringLiteral("paSalesDetails"));
    auto *details = new QVBoxLayout(paSalesDetails);
    details->setContentsMargins(0, 0, 0, 0);
    lblDetails = new QLabel(paSalesDetails);
    lblDetails->setTextFormat(Qt::RichText);
    details->addWidget(lblDetails);
    details->addWidget(new QLabel(QStringLiteral("The default value for Weight and Price of individual animals is the "
                                                 "Average Weight and Price of the Sales Group."),
                                  paSalesDetails));
    auto *detailRow = new QHBoxLayout;
    grdDetails = new TovStringGrid(paSalesDetails);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->SetColCount(4);
    grdDetails->SetRowCount(2);
    grdDetails->SetFixedRows(1);
    grdDetails->SetFixedCols(2);
    // Tag and nickname are fixed columns. Price and weight look editable here, but ShowSaleLine
    // sets for each sale line which of them may be typed into.
    grdDetails->SetOptions(goEditing | goVertLine | goHorzLine);
    const QStringList detailColumns{QStringLiteral("Visual ID"), QStringLiteral("Nickname"), QStringLiteral("Price"),
                                    QStringLiteral("Weight (kg)")};
    grdDetails->SetTitles(detailColumns);
    for (int c = 0; c < detailColumns.size(); ++c)
        grdDetails->SetCells(c, 0, detailColumns[c]);
    grdDetails->OnCellExit = [this](TovStringGrid *, int OldCol, int OldRow, int, int, bool &) {
        if (OldCol == 3)
            AppHooks::Guarded([this, OldRow] { grdDetailsWeightChanged(OldRow); });
    };
    detailRow->addWidget(grdDetails, 1);
    auto *method = new QVBoxLayout;
    rgpSellingMethod = new QGroupBox(QStringLiteral("Selling Method:"), paSalesDetails);
    rgpSellingMethod->setObjectName(QStringLiteral("rgpSellingMethod"));
    auto *radios = new QVBoxLayout(rgpSellingMethod);
    rbPriceKg = new QRadioButton(QStringLiteral("Price/Kg"), rgpSellingMethod);
    rbPriceHead = new QRadioButton(QStringLiteral("Price/Head"), rgpSellingMethod);
    radios->addWidget(rbPriceKg);
    radios->addWidget(rbPriceHead);
    // The clicked signal comes from a click and not from setChecked, so ShowSaleLine can set the
    // radios to match the line without applying the selling method over again.
    connect(rbPriceKg, &QRadioButton::clicked, this, [this] { AppHooks::Guarded([this] { rgpSellingMethodClick(0); }); });
    connect(rbPriceHead, &QRadioButton::clicked, this,
            [this] { AppHooks::Guarded([this] { rgpSellingMethodClick(1); }); });
    method->addWidget(rgpSellingMethod);
    auto *weightTypeLabel = new QLabel(QStringLiteral("&Record weight sold in Weight Type of"), paSalesDetails);
    method->addWidget(weightTypeLabel);
    cbxWeightType = new QComboBox(paSalesDetails);
    cbxWeightType->setObjectName(QStringLiteral("cbxWeightType"));
    // Its shortcut letter underlined, not shown as "&": Alt+R reaches the list.
    weightTypeLabel->setBuddy(cbxWeightType);
    method->addWidget(cbxWeightType);
    // This signal is sent for the user's own choice and not when the index is set in code, which
    // is why FillWeightTypes calls cbxWeightTypeChange itself after choosing the stored type.
    connect(cbxWeightType, &QComboBox::activated, this,
            [this] { AppHooks::Guarded([this] { cbxWeightTypeChange(); }); });
    btnWeightList = new QPushButton(QStringLiteral("&Weight List..."), paSalesDetails);
    btnWeightList->setObjectName(QStringLiteral("btnWeightList"));
    method->addWidget(btnWeightList);
    connect(btnWeightList, &QPushButton::clicked, this, [this] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Weight List"), ScafoldCommands::Screen<"ShowSATraitsSetup">(),
                                       {2}, QStringLiteral("Select Animal Weight List"));
        AppHooks::Guarded([this] { FillWeightTypes(); });
    });
    btnImport = new QPushButton(QStringLiteral("&Import..."), paSalesDetails);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    method->addWidget(btnImport);
    method->addStretch();
    detailRow->addLayout(method);
    connect(btnImport, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SelectFromCSVClick(); }); });
    details->addLayout(detailRow, 1);
    paSalesDetails->hide();
    main->addWidget(paSalesDetails, 3);

    auto *bottom = new QHBoxLayout;
    // Builds one half of the page and hands the widgets back through the reference parameters. The
    // prefix gives the object names: "Left" makes lblLeftList, lbxLeft and btnToolsLeft.
    auto makeSide = [this, bottom](const QString &Prefix, QLabel *&Caption, QLabel *&SelectedLabel,
                                   QLabel *&Total, QListWidget *&List, QPushButton *&Tools, const QString &ToolsText) {
        auto *side = new QVBoxLayout;
        Caption = new QLabel(ovWizardPanel1);
        Caption->setObjectName(QStringLiteral("lbl%1List").arg(Prefix));
        Caption->setTextFormat(Qt::RichText);
        side->addWidget(Caption);
        auto *counts = new QHBoxLayout;
        SelectedLabel = new QLabel(ovWizardPanel1);
        Total = new QLabel(ovWizardPanel1);
        counts->addWidget(SelectedLabel);
        counts->addStretch();
        counts->addWidget(Total);
        side->addLayout(counts);
        List = new QListWidget(ovWizardPanel1);
        List->setObjectName(QStringLiteral("lbx%1").arg(Prefix));
        List->setSortingEnabled(true);
        List->setSelectionMode(QAbstractItemView::ExtendedSelection);
        side->addWidget(List, 1);
        Tools = new QPushButton(ToolsText, ovWizardPanel1);
        Tools->setObjectName(QStringLiteral("btnTools%1").arg(Prefix));
        side->addWidget(Tools, 0, Qt::AlignLeft);
        bottom->addLayout(side, 1);
    };
    makeSide(QStringLiteral("Left"), lblLeftList, lblFromPdkSelected, lblNumFromPdk, lbxLeft, btnToolsLeft,
             QStringLiteral("&Tools"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    auto makeButton = [this, buttons](const QString &Name, const QString &Text, const QString &Hint) {
        auto *b = new QToolButton(ovWizardPanel1);
        b->setObjectName(Name);
        b->setText(Text);
        b->setToolTip(Hint);
        buttons->addWidget(b);
        return b;
    };
    btnInclude = makeButton(QStringLiteral("btnInclude"), QStringLiteral(">"),
                            QStringLiteral("Add selected item to list"));
    btnIncAll = makeButton(QStringLiteral("btnIncAll"), QStringLiteral(">>"), QStringLiteral("Add all items to yourlist"));
    btnExclude = makeButton(QStringLiteral("btnExclude"), QStringLiteral("<"),
                            QStringLiteral("Remove selected item from list"));
    btnExAll = makeButton(QStringLiteral("btnExAll"), QStringLiteral("<<"),
                          QStringLiteral("Remove all items from your list"));
    buttons->addStretch();
    bottom->addLayout(buttons);
    makeSide(QStringLiteral("Right"), lblRightList, lblSelectedSelected, lblNumSelected, lbxRight, btnToolsRight,
             QStringLiteral("T&ools"));
    main->addLayout(bottom, 3);
    auto *dialogButtons = new QHBoxLayout;
    dialogButtons->addStretch();
    btnOk = new QPushButton(QStringLiteral("OK"), ovWizardPanel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), ovWizardPanel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    dialogButtons->addWidget(btnOk);
    dialogButtons->addWidget(btnCancel);
    main->addLayout(dialogButtons);
    // RunDialog shows these two again. On a wizard page the wizard's own Next and Commit take
    // their place, and UpdateButtons enables those.
    btnOk->hide();
    btnCancel->hide();
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (auto *d = qobject_cast<QDialog *>(window()))
            d->reject();
    });
    lblLeftList->setObjectName(QStringLiteral("lblLeftList"));
    lblRightList->setObjectName(QStringLiteral("lblRightList"));

    popmFromPdk = new QMenu(this);
    popmFromPdk->setObjectName(QStringLiteral("popmFromPdk"));
    popmDestPdk = new QMenu(this);
    popmDestPdk->setObjectName(QStringLiteral("popmDestPdk"));
    for (auto [menu, list] : {std::pair{popmFromPdk, lbxLeft}, std::pair{popmDestPdk, lbxRight}}) {
        QListWidget *l = list;
        menu->addAction(QStringLiteral("Select All"), this, [this, l] { SelectItems(l, 0); ShowCounts(); });
        menu->addAction(QStringLiteral("Un-Select All"), this, [this, l] { SelectItems(l, 1); ShowCounts(); });
        menu->addAction(QStringLiteral("Invert Selection"), this, [this, l] { SelectItems(l, 2); ShowCounts(); });
        menu->addSeparator();
        QAction *csv = menu->addAction(QStringLiteral("Select Ear Tags / Visual IDs from CSV File..."), this,
                                       [this] { AppHooks::Guarded([this] { SelectFromCSVClick(); }); });
        (menu == popmFromPdk ? mniFromCSVLeft : mniFromCSVRight) = csv;
        // The class step takes no tags from a file.
        connect(menu, &QMenu::aboutToShow, this, [this, csv] { csv->setVisible(Mode() != samSaleClass); });
        if (menu == popmFromPdk) {
            mniAddNewAnimals = menu->addAction(QStringLiteral("Add New Animals..."), this,
                                               [this] { AddNewAnimalsClick(); });
            mniAddNewAnimals->setVisible(false);
            menu->addSeparator();
            const char *const shows[5] = {"Show Nickname", "Show Other ID", "Show Tattoo", "Show Electronic ID",
                                          "Show Sex"};
            // The display options are numbered from 1 while the array starts at 0, so mniShow[0],
            // the nickname, is option 1. PanelActivate and RunDialog add the same 1 when they read
            // the options back into the menu.
            for (int i = 0; i < 5; ++i) {
                mniShow[i] = menu->addAction(QLatin1String(shows[i]));
                mniShow[i]->setCheckable(true);
                connect(mniShow[i], &QAction::triggered, this,
                        [this, i](bool Checked) { DisplayOptionToggled(i + 1, Checked); });
            }
        }
    }
    connect(btnToolsLeft, &QPushButton::clicked, this,
            [this] { popmFromPdk->popup(btnToolsLeft->mapToGlobal(QPoint(0, btnToolsLeft->height()))); });
    connect(btnToolsRight, &QPushButton::clicked, this,
            [this] { popmDestPdk->popup(btnToolsRight->mapToGlobal(QPoint(0, btnToolsRight->height()))); });
    connect(btnInclude, &QToolButton::clicked, this, [this] { btnIncludeClick(); });
    connect(btnIncAll, &QToolButton::clicked, this, [this] { btnIncAllClick(); });
    connect(btnExclude, &QToolButton::clicked, this, [this] { btnExcludeClick(); });
    connect(btnExAll, &QToolButton::clicked, this, [this] { btnExAllClick(); });
    // The first press of a double click has already selected the item, so the ordinary move of the
    // selected items serves here.
    connect(lbxLeft, &QListWidget::itemDoubleClicked, this, [this] { btnIncludeClick(); });
    connect(lbxRight, &QListWidget::itemDoubleClicked, this, [this] { btnExcludeClick(); });
    connect(lbxLeft, &QListWidget::itemSelectionChanged, this, [this] { ShowCounts(); });
    connect(lbxRight, &QListWidget::itemSelectionChanged, this, [this] { ShowCounts(); });

    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnActivate = [this](QObject *) { PanelActivate(); };
    // Only the flag for going forwards is answered; the second one, left without a name, stays as
    // the wizard set it.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = CanChangePage(); };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = CanFinishPage(); };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    // The wizard run is over: its rows, candidates and choices go.
    ovWizardPanel1->OnDestroy = [](QObject *) { AnimalJobContext().reset(); };
}

TfmSelectAnimal::~TfmSelectAnimal() = default;

// A grid for a new mode has to be entered here: the click hooks, the fitting of widths and the
// hiding of the grids not in use all run over this list. grdDetails is kept out because its rows
// are animals of a sale line, and it is shown with its own panel.
QList<TovStringGrid *> TfmSelectAnimal::Grids() const
{
    return {grdMobMove,        grdAdjustment,      grdMatingsSelAni,      grdPregTests,
            grdTreatments,     grdAssignID,        grdMatingsSelMate,     grdSalesSelClass,
            grdSalesSelClassNCB, grdSalesIdvDetails, grdSalesIdvDetailsNCB};
}

void TfmSelectAnimal::FitGridsToPanel()
{
    QList<TovStringGrid *> grids = Grids();
    grids << grdDetails;
    for (TovStringGrid *g : grids) {
        // All columns get the same width: a view 604 pixels wide with 6 columns gives (604 - 4) /
        // 6 = 100 each, and a remainder is dropped. A grid that has no width yet is passed over
        // and keeps its columns until the next fitting.
        const int width = g->viewport()->width() - 4;
        if (width <= 0 || g->ColCount() == 0)
            continue;
        for (int c = 0; c < g->ColCount(); ++c)
            g->SetColWidths(c, width / g->ColCount());
    }
}

void TfmSelectAnimal::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    FitGridsToPanel();
}

void TfmSelectAnimal::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // The grids are laid out once shown.
    QTimer::singleShot(0, this, [this] { FitGridsToPanel(); });
}

int TfmSelectAnimal::Mode() const { return Ctx().SelectAnimalMode; }

// Asked before going on to GetGrid, which throws for a mode it has no grid for. The number 4 lies
// within the range but is turned away on its own.
bool TfmSelectAnimal::InMode() const
{
    const int m = Mode();
    return m <= samLastMode && m != 4;
}

// Several modes share a grid, which is why FillGrid writes the headings anew on each entry. The
// two sale steps have a pair of grids each, chosen by the kind of station; code that counts
// columns there must shift in the same way.
TovStringGrid *TfmSelectAnimal::GetGrid() const
{
    switch (Mode()) {
    case samMobMove:
    case samAgistAway:
        return grdMobMove;
    case samAdjustment:
    case samSplitJoin:
    case samTransferIn:
        return grdAdjustment;
    case samMatingAnimals:
        return grdMatingsSelAni;
    case samPregTests:
    case samBirthDams:
        return grdPregTests;
    case samTreatments:
    case samSuppFeed:
    case samSales:
    case samAgistReturn:
    case samTransferOut:
    case samTransferOutLS:
    case samEstDeaths:
    case samShearing:
        return grdTreatments;
    case samAssignID:
    case samUnassignID:
        return grdAssignID;
    case samMatingPairs:
        return grdMatingsSelMate;
    case samSaleClass:
        return LSSettings::IsCattleStation() ? grdSalesSelClass : grdSalesSelClassNCB;
    case samSaleDetails:
        return LSSettings::IsCattleStation() ? grdSalesIdvDetails : grdSalesIdvDetailsNCB;
    default:
        // The mating pairs and the sale details have grids of their own.
        throw Exception(QStringLiteral("GetGrid: Cannot get grid for transaction (%1)").arg(Mode()));
    }
}

TGridObj *TfmSelectAnimal::CurrentRow() const
{
    // The pairs' rows are males, the sale steps' rows sale lines.
    const int m = Mode();
    // The grid hands back an untyped pointer that is cast without a check. In these modes column 0
    // holds a male or a sale line, so answering null here is what keeps it from being read as a
    // TGridObj.
    if (m == samMatingPairs || m == samSaleClass || m == samSaleDetails)
        return nullptr;
    TovStringGrid *g = GetGrid();
    if (g->Row() < g->FixedRows() || g->Row() >= g->RowCount())
        return nullptr;
    return static_cast<TGridObj *>(g->Objects(0, g->Row()));
}

TAnimalObj *TfmSelectAnimal::CurrentMale() const
{
    TovStringGrid *g = grdMatingsSelMate;
    if (Mode() != samMatingPairs || g->Row() < g->FixedRows() || g->Row() >= g->RowCount())
        return nullptr;
    return static_cast<TAnimalObj *>(g->Objects(0, g->Row()));
}

// In a given mode at most one of CurrentRow, CurrentMale and CurrentSaleLine gives an object.
// FillAnimalLists and MoveItems rely on that: they ask and branch on the one that is not null. A
// blank row, a heading or a row out of range gives null as well.
TSalesDetailsObj *TfmSelectAnimal::CurrentSaleLine() const
{
    if (Mode() != samSaleClass && Mode() != samSaleDetails)
        return nullptr;
    TovStringGrid *g = GetGrid();
    if (g->Row() < g->FixedRows() || g->Row() >= g->RowCount())
        return nullptr;
    return static_cast<TSalesDetailsObj *>(g->Objects(0, g->Row()));
}

// Sorts the selected animals into males, which become the grid's rows, and the rest, whose keys go
// into MatingFemales for the two lists. It then gives each male his share of the females without
// identity. The keys are gathered afresh on each call, so animals deselected on the step before
// drop out.
void TfmSelectAnimal::FillPairsGrid()
{
    TovStringGrid *g = grdMatingsSelMate;
    TAnimalJobContext &ctx = Ctx();
    ctx.MatingFemales.clear();
    QList<TAnimalObj *> males;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    const bool edit = LSWizardData().IsEdit;
    for (int i = 0; i < animals.Count(); ++i) {
        auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected)
            continue;
        // Whatever is not M goes to the females, an animal of unknown sex included.
        if (a->GetSexCode().toUpper() == QLatin1String("M")) {
            if (!edit)
                a->UnidentifiedMates = 0;
            males << a;
        } else {
            ctx.MatingFemales << a->GetAnimalIDText();
        }
    }
    const QList<TGridObj *> rows = PageRows();
    // The first row is passed over because it is the females' row, from which UnidentifiedFemales
    // is taken below; the min keeps the start from running past the end when there are no rows. If
    // another row has head without identity, one extra male row is added for them.
    if (!LSWizardData().SelectByIAR &&
        std::any_of(rows.begin() + std::min<qsizetype>(1, rows.size()), rows.end(),
                    [](TGridObj *r) { return RowUnidentifiedSelected(*r) > 0; })) {
        // The form owns this male and the grid only points to him. His number -1 marks him
        // throughout: his cells show dashes, and MoveItems pairs no female with him because it
        // asks for a number above 0.
        FUnidentifiedMale = std::make_unique<TAnimalObj>();
        FUnidentifiedMale->AnimalID = -1;
        FUnidentifiedMale->VisualID = ConfigFiler::GetConfigString(3, QStringLiteral("SA_UnIDName"),
                                                                    QStringLiteral("Unidentified"));
        FUnidentifiedMale->SetSexText(QStringLiteral("M"));
        FUnidentifiedMale->MatingType = QStringLiteral("N");
        males << FUnidentifiedMale.get();
    }
    UnidentifiedFemales = rows.isEmpty() ? 0 : RowUnidentifiedSelected(*rows.first());
    g->SetRowCount(std::max(2, int(males.size()) + 1));
    for (int c = 0; c < g->ColCount(); ++c)
        g->SetCells(c, 1, QString());
    g->SetObjects(0, 1, nullptr);
    // A new job gives all unidentified females to the first male and none to the others. An edited
    // one keeps each male's own share and lets the last take the rest: with 10 females and shares
    // of 3 and 4 before him, the last gets 10 - 7 = 3, whatever he had.
    int shared = 0;
    for (int i = 0; i < males.size(); ++i) {
        TAnimalObj &m = *males[i];
        const bool unidentified = m.AnimalID == -1;
        const bool last = i == males.size() - 1;
        if (!edit)
            m.UnidentifiedMates = i == 0 ? UnidentifiedFemales : 0;
        else if (last)
            m.UnidentifiedMates = UnidentifiedFemales - shared;
        shared += m.UnidentifiedMates;
        const QStringList cells{unidentified ? QStringLiteral("-") : m.MobCode,
                                unidentified ? QStringLiteral("-") : m.Pdk,
                                m.VisualID,
                                unidentified ? QStringLiteral("-") : m.NickName,
                                LSAnimalContext::MatingTypeText(m.MatingType),
                                QString::number(m.Matings.size()),
                                QString::number(m.UnidentifiedMates)};
        for (int c = 0; c < cells.size(); ++c)
            g->SetCells(c, i + 1, cells[c]);
        g->SetObjects(0, i + 1, &m);
    }
    // The last row takes what the others leave.
    BalanceRow = int(males.size());
    if (edit) {
        // A female's matings with males not on the grid go.
        for (int i = 0; i < animals.Count(); ++i) {
            auto *a = animals.ObjectAs<TAnimalObj>(i);
            if (!a || !a->Selected || !ctx.MatingFemales.contains(a->GetAnimalIDText()))
                continue;
            // Such a mating could not be undone on this page any more, since its sire has no row
            // to choose. The comparison is by number, AnimalID against SireAID, over the males
            // just put on the grid.
            std::erase_if(a->Matings, [&males](const std::unique_ptr<TMatingsObj> &x) {
                return std::none_of(males.begin(), males.end(),
                                    [&x](TAnimalObj *m) { return m->AnimalID == x->SireAID; });
            });
        }
    }
}

// Takes the count typed on one male's row, has the shares of all rows worked out again so that
// they fit UnidentifiedFemales, and writes the result to both the cells and the males. A row
// without a male, such as the blank row of an empty grid, is ignored.
void TfmSelectAnimal::SpreadUnidentifiedFemales(int Row)
{
    TovStringGrid *g = grdMatingsSelMate;
    auto *male = Row >= 1 && Row < g->RowCount() ? static_cast<TAnimalObj *>(g->Objects(0, Row)) : nullptr;
    if (!male)
        return;
    // An emptied cell counts as 0. The comparison that follows then ends the call when the count
    // was left as it was, so passing through a cell does not share the females out again.
    if (g->Cells(6, Row).trimmed().isEmpty())
        g->SetCells(6, Row, QStringLiteral("0"));
    if (g->Cells(6, Row).toInt() == male->UnidentifiedMates)
        return;
    QList<int> cells;
    // Row 0 is the heading and the males fill rows 1 to BalanceRow, so a grid row stands in this
    // list at its number less 1: row 3 is index 2. A text that is not a number reads as 0.
    for (int r = 1; r <= BalanceRow; ++r)
        cells << g->Cells(6, r).toInt();
    cells = LSAnimalContext::SpreadUnidentifiedFemales(cells, Row - 1, UnidentifiedFemales);
    // Every row is written back, since a count typed on one row may change what the others hold.
    // The male gets the figure too, because the test for an unchanged count above compares with
    // him.
    for (int r = 1; r <= BalanceRow; ++r) {
        g->SetCells(6, r, QString::number(cells[r - 1]));
        if (auto *m = static_cast<TAnimalObj *>(g->Objects(0, r)))
            m->UnidentifiedMates = cells[r - 1];
    }
    UpdateButtons();
}

// Typing is refused on the balancing row, whose count follows from the others, when there are no
// unidentified females to share, and when the row has no male. Otherwise the grid is made editable
// and the current cell moves to column 6, the unidentified females.
bool TfmSelectAnimal::StartTypingUnidentified()
{
    TovStringGrid *g = grdMatingsSelMate;
    if (Mode() != samMatingPairs || g->Row() == BalanceRow || UnidentifiedFemales <= 0 || !CurrentMale())
        return false;
    g->SetOptions(goEditing | goVertLine | goHorzLine);
    g->SetCol(6);
    return true;
}

bool TfmSelectAnimal::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdMatingsSelMate && Event->type() == QEvent::KeyPress &&
        !(grdMatingsSelMate->Options() & goEditing)) {
        auto *key = static_cast<QKeyEvent *>(Event);
        const bool typing = key->key() == Qt::Key_F2 || key->key() == Qt::Key_Backspace ||
                            (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
        if (typing)
            AppHooks::Guarded([this] { StartTypingUnidentified(); });
    }
    // The key itself is not swallowed: the base class lets it through, so it goes on to the grid
    // after editing has been switched on.
    return QWidget::eventFilter(Watched, Event);
}

void TfmSelectAnimal::cbxMatingTypeChange()
{
    TAnimalObj *male = CurrentMale();
    if (!male)
        return;
    male->MatingType = cbxMatingType->currentData().toString();
    grdMatingsSelMate->SetCells(4, grdMatingsSelMate->Row(), LSAnimalContext::MatingTypeText(male->MatingType));
    // The type is held twice, on the male and on each female's mating with him, so both are
    // changed together. Matings of the same female with other males keep their own type.
    for (const QString &key : std::as_const(Ctx().MatingFemales)) {
        if (TAnimalObj *f = LSAnimalContext::FindWizardAnimal(key))
            for (auto &m : f->Matings)
                if (m->SireAID == male->AnimalID)
                    m->MatingType = male->MatingType;
    }
    UpdateButtons();
}

// Fills the grid of either sale step from the sale lines. The class step shows head counted from
// the animals, the details step shows weights and prices. Without any lines the single body row is
// left blank with a null object, so CurrentSaleLine answers null.
void TfmSelectAnimal::FillSaleGrid()
{
    TovStringGrid *g = GetGrid();
    const bool cattle = LSSettings::IsCattleStation();
    const int shift = cattle ? 0 : 1;
    QList<TSalesDetailsObj *> lines;
    if (Ctx().SaleDetailsList)
        lines = *Ctx().SaleDetailsList;
    if (Mode() == samSaleDetails) {
        Ctx().SaleDetailsShown = true;
        // The weight types come before any line is shown, because choosing one also sets
        // WeightDecimals, with which ShowSaleLine prints the weights.
        FillWeightTypes();
    }
    g->SetRowCount(std::max(2, int(lines.size()) + 1));
    for (int c = 0; c < g->ColCount(); ++c)
        g->SetCells(c, 1, QString());
    g->SetObjects(0, 1, nullptr);
    for (int i = 0; i < lines.size(); ++i) {
        TSalesDetailsObj &l = *lines[i];
        QStringList cells;
        if (cattle)
            cells << l.SubCat;
        if (Mode() == samSaleClass) {
            // The line's identified head as its animals stand.
            l.IdentifiedCount = int(LineAnimals(l).size());
            // A line of 40 head with 32 animals in its class has 8 left without identity. With
            // more animals than head the result falls below 0, and CanChangePage then holds the
            // user on this step.
            l.UnidentifiedCount = l.Tally - l.IdentifiedCount;
            cells << l.ClassName << QString::number(l.Tally) << QString::number(l.IdentifiedCount)
                  << QString::number(l.UnidentifiedCount);
        } else {
            // These are the figures stored on the line. For the current row ShowSaleLine writes
            // them again after the totals have been brought up to date.
            cells << l.ClassName << QString::asprintf("%.1f", l.AveWeight) << QString::asprintf("$%.2f", l.PriceKg)
                  << QString::asprintf("$%.2f", l.CostPerHead) << QString::asprintf("$%.2f", l.TotVal);
        }
        for (int c = 0; c < cells.size(); ++c)
            g->SetCells(c, i + 1, cells[c]);
        g->SetObjects(0, i + 1, &l);
    }
    static_cast<void>(shift);
}

void TfmSelectAnimal::FillWeightTypes()
{
    cbxWeightType->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WeightID, WeightName FROM SA_WeightList WHERE IsCurrent <> 0 ORDER BY WeightName"), {});
    for (q->First(); !q->Eof(); q->Next())
        cbxWeightType->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
    const int stored = ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_WeightSales"), -1);
    // When the stored type is not in the list, findData gives -1 and nothing is chosen.
    // cbxWeightTypeChange then returns at once, leaving both the setting and WeightDecimals as
    // they were.
    cbxWeightType->setCurrentIndex(cbxWeightType->findData(stored));
    cbxWeightTypeChange();
}

void TfmSelectAnimal::cbxWeightTypeChange()
{
    if (cbxWeightType->currentIndex() < 0)
        return;
    const int id = cbxWeightType->currentData().toInt();
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SA_WeightSales"), id);
    WeightDecimals = TraitObjects::GetWeightDecimalPlaces(id);
}

void TfmSelectAnimal::ShowSaleLine()
{
    TSalesDetailsObj *l = CurrentSaleLine();
    // The grid is emptied before the line is looked at, so with no line a blank row is left. Its
    // null object makes grdDetailsWeightChanged ignore anything typed there.
    grdDetails->SetRowCount(2);
    for (int c = 0; c < 4; ++c)
        grdDetails->SetCells(c, 1, QString());
    grdDetails->SetObjects(0, 1, nullptr);
    if (!l)
        return;
    // The price column is never typed into, since a price follows from weight and price per
    // kilogram or comes from elsewhere. The weight may be typed only when the line is sold by the
    // kilogram (method 1), because only then does it decide the price.
    QStringList readOnly{QStringLiteral("2")};
    if (l->PriceSoldMethod != 1)
        readOnly << QStringLiteral("3");
    grdDetails->SetReadOnlyCols(readOnly);
    // Stored 1 a kilogram, 2 a head; the radios 0 and 1.
    const int index = l->PriceSoldMethod == 1 ? 0 : l->PriceSoldMethod == 2 ? 1 : -1;
    // Of exclusive radio buttons the checked one cannot be unchecked by code, yet a line with
    // neither method, as after an import, must show none. The exclusion is therefore lifted while
    // the two are set and put back afterwards.
    rbPriceKg->setAutoExclusive(false);
    rbPriceHead->setAutoExclusive(false);
    rbPriceKg->setChecked(index == 0);
    rbPriceHead->setChecked(index == 1);
    rbPriceKg->setAutoExclusive(true);
    rbPriceHead->setAutoExclusive(true);
    const QList<TAnimalObj *> animals = LineAnimals(*l);
    grdDetails->SetRowCount(std::max(2, int(animals.size()) + 1));
    for (int i = 0; i < animals.size(); ++i) {
        TAnimalObj &a = *animals[i];
        const QStringList cells{a.VisualID, a.NickName, QString::asprintf("$%.2f", AnimalSalePrice(a)),
                                QString::number(AnimalSaleWeight(a), 'f', std::max(0, WeightDecimals))};
        for (int c = 0; c < cells.size(); ++c)
            grdDetails->SetCells(c, i + 1, cells[c]);
        grdDetails->SetObjects(0, i + 1, &a);
    }
    // The totals are worked out before the grid's cells below are written, as those show the
    // average weight and the value this call leaves on the line.
    UpdateSaleTotals(*l);
    TovStringGrid *g = GetGrid();
    const int shift = LSSettings::IsCattleStation() ? 0 : 1, row = g->Row();
    // The head the value is divided by: the tally, or the number of animals if that is larger. A
    // tally of 10 with 7 animals gives 7 + 3 = 10; a tally of 5 with 7 animals gives 7.
    const int weighed = int(animals.size()) + std::max(0, l->Tally - int(animals.size()));
    // A line without weight or without head shows 0.00 rather than the infinity or "nan" a
    // division by 0 would print.
    auto divide = [](double A, double B) { return B == 0 ? 0.0 : A / B; };
    g->SetCells(2 - shift, row, QString::asprintf("%.1f", l->AveWeight));
    g->SetCells(3 - shift, row, QString::asprintf("$%.2f", divide(l->TotVal, l->TotWeight)));
    g->SetCells(4 - shift, row, QString::asprintf("$%.2f", divide(l->TotVal, weighed)));
    g->SetCells(5 - shift, row, QString::asprintf("$%.2f", l->TotVal));
    lblDetails->setText(LSSettings::IsCattleStation()
                            ? QStringLiteral("Animals in sale group <b>%1</b>, class/grade of <b>%2</b>:")
                                  .arg(g->Cells(0, row).toHtmlEscaped(), g->Cells(1, row).toHtmlEscaped())
                            : QStringLiteral("Animals with class/grade of <b>%1</b>:")
                                  .arg(g->Cells(0, row).toHtmlEscaped()));
}

// The index is the radio's, 0 for the kilogram and 1 for the head, not the 1 or 2 stored on the
// line. Showing the line again afterwards brings prices, totals and the columns open for typing
// into step with the new method.
void TfmSelectAnimal::rgpSellingMethodClick(int Index)
{
    if (TSalesDetailsObj *l = CurrentSaleLine()) {
        ApplySellingMethod(*l, Index);
        ShowSaleLine();
    }
}

void TfmSelectAnimal::grdDetailsWeightChanged(int Row)
{
    TSalesDetailsObj *l = CurrentSaleLine();
    auto *a = Row >= 1 && Row < grdDetails->RowCount() ? static_cast<TAnimalObj *>(grdDetails->Objects(0, Row))
                                                       : nullptr;
    if (!l || !a)
        return;
    if (grdDetails->Cells(3, Row).trimmed().isEmpty())
        grdDetails->SetCells(3, Row, QStringLiteral("0"));
    // When sold by the kilogram the weight sets the price: 450 kg at 3.20 makes 1440.00. Under
    // another method the typed weight is not taken over, and ShowSaleLine puts the animal's own
    // weight back into the cell.
    if (l->PriceSoldMethod == 1) {
        AnimalSaleWeight(*a) = grdDetails->Cells(3, Row).toDouble();
        AnimalSalePrice(*a) = AnimalSaleWeight(*a) * l->PriceKg;
    }
    ShowSaleLine();
}

TStringList &TfmSelectAnimal::AnimalList() const
{
    return Mode() == samBirthDams ? LSJobAnimals::BirthDams() : LSJobAnimals::WizardAnimals();
}

// The tag is what stands before the first comma, so "A123, Daisy" looks for "A123", whatever the
// case of its letters. The first animal that matches wins, and an empty key means none was found.
QString TfmSelectAnimal::FindAnimalKey(const QString &Text, bool ByElectronicID) const
{
    const QString id = Text.section(QLatin1Char(','), 0, 0).trimmed();
    TStringList &list = AnimalList();
    for (int i = 0; i < list.Count(); ++i) {
        const auto *a = list.ObjectAs<TAnimalObj>(i);
        if (a && (ByElectronicID ? a->ElectronicID : a->VisualID).compare(id, Qt::CaseInsensitive) == 0)
            return a->GetAnimalIDText();
    }
    return QString();
}

// MoveItems comes here when a list item carries no animal of its own. The tag is turned into a key
// first and the list searched again by that key; no match gives null.
TAnimalObj *TfmSelectAnimal::AnimalOf(const QString &ItemText) const
{
    const QString key = FindAnimalKey(ItemText);
    TStringList &list = AnimalList();
    for (int i = 0; i < list.Count() && !key.isEmpty(); ++i) {
        auto *a = list.ObjectAs<TAnimalObj>(i);
        if (a && a->GetAnimalIDText() == key)
            return a;
    }
    return nullptr;
}

void TfmSelectAnimal::FillAnimalLists()
{
    lbxLeft->clear();
    lbxRight->clear();
    if (!InMode())
        return;
    // These two steps have no TGridObj rows, so ListTest cannot serve them: the current male or
    // the current sale line decides, and with neither both lists stay empty.
    if (Mode() == samMatingPairs || Mode() == samSaleClass) {
        TAnimalObj *male = CurrentMale();
        TSalesDetailsObj *line = CurrentSaleLine();
        if (!male && !line)
            return;
        TStringList &animals = LSJobAnimals::WizardAnimals();
        for (int i = 0; i < animals.Count(); ++i) {
            auto *a = animals.ObjectAs<TAnimalObj>(i);
            if (!a)
                continue;
            QListWidget *box = nullptr;
            if (male) {
                if (!Ctx().MatingFemales.contains(a->GetAnimalIDText()))
                    continue;
                // A female may be paired with several males. She stands on the right only for a
                // male she has a mating with, and remains on the left, still to be chosen, for all
                // the others.
                box = std::any_of(a->Matings.begin(), a->Matings.end(),
                                  [male](const auto &m) { return m->SireAID == male->AnimalID; })
                          ? lbxRight
                          : lbxLeft;
            } else {
                if (!a->Selected || a->SaleGroup != line->SaleGroup)
                    continue;
                // An animal in the line's class goes right and one with no class (-1) goes left.
                // One already given another class appears on neither side, so it has to be taken
                // out of that class before it can be given this one.
                box = a->SalesClassID == line->SalesClassID ? lbxRight : a->SalesClassID == -1 ? lbxLeft : nullptr;
            }
            if (!box)
                continue;
            auto *item = new QListWidgetItem(a->GetDisplayName());
            // The item keeps the bare address of the animal. It must not outlive it, so the lists
            // have to be cleared before the animals are, as PanelExit does.
            item->setData(Qt::UserRole, QVariant::fromValue(quintptr(a)));
            box->addItem(item);
        }
        return;
    }
    TGridObj *row = CurrentRow();
    if (!row)
        return;
    TStringList &list = AnimalList();
    // Sorted once each, when filled.
    lbxLeft->setSortingEnabled(false);
    lbxRight->setSortingEnabled(false);
    // Being a guard, this runs however the loop is left, by an exception too, so the lists cannot
    // be left unsorted for the user.
    const auto sorted = qScopeGuard([this] {
        for (QListWidget *l : {lbxLeft, lbxRight}) {
            l->setSortingEnabled(true);
            l->sortItems();
        }
    });
    for (int i = 0; i < list.Count(); ++i) {
        auto *a = list.ObjectAs<TAnimalObj>(i);
        if (!a)
            continue;
        // The left is asked first and wins when both tests pass, as they would for a movement row
        // whose destination is 0. CountRightList has to ask in the same order.
        QListWidget *box = ListTest(Mode(), *row, *a, false)  ? lbxLeft
                           : ListTest(Mode(), *row, *a, true) ? lbxRight
                                                              : nullptr;
        if (!box)
            continue;
        // Each item knows its animal: moving many items never searches the list.
        auto *item = new QListWidgetItem(a->GetDisplayName());
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(a)));
        box->addItem(item);
    }
}

// Gives the number the right list would have for a row without filling it, which lets
// RefreshAllRows number every row cheaply. An animal that also passes the left test is not
// counted, since FillAnimalLists would put it on the left.
int TfmSelectAnimal::CountRightList(TGridObj &Row) const
{
    int n = 0;
    TStringList &list = AnimalList();
    for (int i = 0; i < list.Count(); ++i)
        if (auto *a = list.ObjectAs<TAnimalObj>(i); a && !ListTest(Mode(), Row, *a, false) && ListTest(Mode(), Row, *a, true))
            ++n;
    return n;
}

// The counterpart of ListTest: what is written here must make that test put the animal on the side
// it was moved to, or it would jump back when the lists are next filled. Change the two together.
void TfmSelectAnimal::ApplySetter(TAnimalObj &A, TGridObj &R, bool Include)
{
    switch (Mode()) {
    case samMobMove:
        A.Selected = Include;
        AnimalDestPdkID(A) = Include ? RowDestPdkID(R) : 0;
        break;
    case samAdjustment: {
        const quint8 kind = RowAdjustType(R);
        AnimalAdjustType(A) = Include ? kind : NoAdjustment;
        // The kinds that bring animals on also place them on the row's mob and paddock, and on
        // NoMob when taken back, which is where the left side of kind 0 looks for them. The other
        // kinds leave mob and paddock alone, because ListTest needs the animal to be placed on
        // both sides.
        if (kind == 0 || kind == 3 || kind == 5 || kind == 7) {
            A.MobID = AnimalDestMobID(A) = Include ? R.MobID : NoMob;
            A.PdkID = AnimalDestPdkID(A) = Include ? R.PdkID : NoMob;
            A.Selected = Include;
        }
        break;
    }
    case samAgistReturn:
        // The paddock is written only when the animal is included. Taken back, it keeps the one it
        // was given, and Selected alone says that it is not returning.
        if (Include)
            AnimalDestPdkID(A) = RowDestPdkID(R);
        A.Selected = Include;
        break;
    case samSplitJoin:
        AnimalDestMobID(A) = Include ? R.MobID : -1;
        AnimalDestPdkID(A) = Include ? RowDestPdkID(R) : -1;
        break;
    case samAssignID:
        A.MobID = Include ? R.MobID : NoMob;
        A.PdkID = Include ? R.PdkID : NoMob;
        // LastStockDate was read for the row when ShowAssignIdentities filled the grid; the tag
        // takes it as the day it was assigned, and a tag taken back goes to 0.
        A.AssignedDate = Include ? R.LastStockDate : 0;
        A.Selected = Include;
        break;
    case samTransferIn:
        A.Selected = Include;
        AnimalSaleSAID(A) = Include ? RowTransferSAID(R) : 0;
        A.PdkID = Include ? R.PdkID : NoMob;
        A.MobID = Include ? R.MobID : NoMob;
        break;
    default:
        A.Selected = Include;
    }
}

// Moves the selected items, or all of them, from one list to the other and records the choice on
// each animal by the rule of the step: a mating pair, a sales class or the setter of the mode.
// Without a current row, male or line there is nothing to record against, so nothing moves.
void TfmSelectAnimal::MoveItems(bool Include, bool All)
{
    if (!InMode())
        return;
    QListWidget *from = Include ? lbxLeft : lbxRight, *to = Include ? lbxRight : lbxLeft;
    if ((!All && Ctx().SelectAnimalViewOnly) || from->count() == 0)
        return;
    TGridObj *row = CurrentRow();
    TAnimalObj *male = CurrentMale();
    TSalesDetailsObj *line = CurrentSaleLine();
    if (!row && !male && !line)
        return;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    from->setUpdatesEnabled(false);
    to->setUpdatesEnabled(false);
    // The items are collected before any is moved, since taking one out of the list would shift
    // the positions of those after it.
    QList<QListWidgetItem *> items;
    for (int i = 0; i < from->count(); ++i)
        if (All || from->item(i)->isSelected())
            items.append(from->item(i));
    for (QListWidgetItem *item : items) {
        auto *a = reinterpret_cast<TAnimalObj *>(item->data(Qt::UserRole).value<quintptr>());
        if (!a)
            a = AnimalOf(item->text());
        if (!a)
            continue;
        // The sign of the sire's number carries the direction: 57 for pairing with male 57, -57
        // for parting from him. That leaves no meaning for a number that is not above 0.
        if (male) {
            // The unidentified male's row pairs no female.
            if (male->AnimalID > 0)
                SetMatingPair(a->GetAnimalIDText(), male->MatingType, Include ? male->AnimalID : -male->AnimalID);
        } else if (line) {
            const bool cattle = LSSettings::IsCattleStation();
            // The -1 is what FillAnimalLists reads as not yet classed, so an animal taken out
            // shows on the left again, and CanChangePage refuses to go on while a sold animal has
            // it.
            a->SalesClassID = Include ? line->SalesClassID : -1;
            AnimalSaleSAID(*a) = Include ? line->SAID : -1;
            if (!cattle)
                a->DressedOrLive = Include && line->DressedorLiveWeight;
        } else {
            ApplySetter(*a, *row, Include);
        }
    }
    // Out of the one list and into the other, each list sorted once.
    from->setSortingEnabled(false);
    to->setSortingEnabled(false);
    // The position is looked up for each item in turn, as every one taken out moves the rest.
    // takeItem gives up ownership and addItem hands it to the other list, so the same item lives
    // on, its animal pointer with it.
    for (QListWidgetItem *item : items)
        to->addItem(from->takeItem(from->row(item)));
    for (QListWidget *l : {from, to}) {
        l->setSortingEnabled(true);
        l->sortItems();
    }
    from->setUpdatesEnabled(true);
    to->setUpdatesEnabled(true);
    UpdateDetails();
}

void TfmSelectAnimal::btnIncludeClick() { MoveItems(true, false); }
void TfmSelectAnimal::btnIncAllClick() { MoveItems(true, true); }
void TfmSelectAnimal::btnExcludeClick() { MoveItems(false, false); }
void TfmSelectAnimal::btnExAllClick() { MoveItems(false, true); }

// How is 0 to select every item, 1 to select none and any other number to turn each one round. The
// caller brings the counts up to date afterwards.
void TfmSelectAnimal::SelectItems(QListWidget *List, int How)
{
    for (int i = 0; i < List->count(); ++i) {
        QListWidgetItem *item = List->item(i);
        item->setSelected(How == 0 ? true : How == 1 ? false : !item->isSelected());
    }
}

void TfmSelectAnimal::ShowCounts()
{
    auto selected = [](QListWidget *l) { return int(l->selectedItems().size()); };
    lblNumFromPdk->setText(QStringLiteral("Total") + QStringLiteral(" : ") + QString::number(lbxLeft->count()));
    lblNumSelected->setText(QStringLiteral("Total") + QStringLiteral(" : ") + QString::number(lbxRight->count()));
    lblFromPdkSelected->setText(QStringLiteral("Selected : ") + QString::number(selected(lbxLeft)));
    lblSelectedSelected->setText(QStringLiteral("Selected : ") + QString::number(selected(lbxRight)));
}

// Carries the number of chosen animals to the current row, its cells and the captions, and then
// has the buttons judge the result. It reads the lists or FRowCount but does not fill them, so
// FillAnimalLists has to come first when the row has changed.
void TfmSelectAnimal::UpdateDetails()
{
    try {
        if (!InMode())
            return;
        TovStringGrid *g = GetGrid();
        TGridObj *R = CurrentRow();
        // While RefreshAllRows walks the rows the lists do not hold the animals of the row
        // visited, so the number is handed in through FRowCount. At -1 the items on the right are
        // counted.
        const int n = FRowCount >= 0 ? FRowCount : lbxRight->count();
        if (Mode() == samMatingPairs) {
            if (TAnimalObj *male = CurrentMale()) {
                g->SetCells(5, g->Row(), QString::number(n));
                // A male without a type the list knows gives -1, and the box shows nothing chosen.
                // Setting the index here does not call cbxMatingTypeChange, since that follows the
                // user's choice alone.
                const int at = cbxMatingType->findData(male->MatingType);
                cbxMatingType->setCurrentIndex(at);
                cbxMatingType->show();
                lblLeftList->setText(QStringLiteral("Females (with identification)") + QStringLiteral(":"));
                lblRightList->setText(QStringLiteral("Females mating with <b>%1</b>:")
                                          .arg(g->Cells(2, g->Row()).toHtmlEscaped()));
            }
            UpdateButtons();
            ShowCounts();
            return;
        }
        if (Mode() == samSaleClass) {
            if (TSalesDetailsObj *l = CurrentSaleLine()) {
                const int shift = LSSettings::IsCattleStation() ? 0 : 1;
                l->IdentifiedCount = n;
                // The head sold is read back from the grid's own number cell: 40 sold with 32 on
                // the right leaves 8. It may fall below 0, which CanChangePage catches.
                l->UnidentifiedCount = g->Cells(2 - shift, g->Row()).toInt() - n;
                g->SetCells(3 - shift, g->Row(), QString::number(l->IdentifiedCount));
                g->SetCells(4 - shift, g->Row(), QString::number(l->UnidentifiedCount));
                lblLeftList->setText(shift == 0 ? QStringLiteral("Animals in sales group <b>%1</b>:")
                                                      .arg(g->Cells(0, g->Row()).toHtmlEscaped())
                                                : QStringLiteral("Animals To Sell"));
                lblRightList->setText(QStringLiteral("Animals Sold with class/grade of <b>%1</b>:")
                                          .arg(g->Cells(1 - shift, g->Row()).toHtmlEscaped()));
            }
            UpdateButtons();
            ShowCounts();
            return;
        }
        if (Mode() == samSaleDetails) {
            ShowSaleLine();
            UpdateButtons();
            return;
        }
        if (Mode() == samAssignID || Mode() == samUnassignID) {
            if (R) {
                const bool assign = Mode() == samAssignID;
                (assign ? RowIdentifiedSelected(*R) : RowUnidentifiedSelected(*R)) = n;
                // Assigning raises the identified head and lowers the unidentified, and
                // unassigning does the reverse. A row with 30 identified and 10 not shows 34 and 6
                // after 4 tags are assigned, or 26 and 14 after 4 are unassigned. The row's own
                // base counts are left alone, so the sum starts from them each time.
                g->SetCells(3, g->Row(), QString::number(R->IdentifiedCount + (assign ? n : -n)));
                g->SetCells(4, g->Row(), QString::number(RowUnidentifiedAvailable(*R) + (assign ? -n : n)));
                const QString mob = R->MobCode.toHtmlEscaped(), pdk = R->Pdk.toHtmlEscaped();
                if (assign) {
                    lblLeftList->setText(QStringLiteral("New Animals List"));
                    lblRightList->setText(QStringLiteral("Identified Animals") +
                                          QStringLiteral(" : <b>%1</b> - <b>%2</b>").arg(mob, pdk));
                } else {
                    lblLeftList->setText(QStringLiteral("Animals from") +
                                         QStringLiteral(" <b>%1</b> - <b>%2</b>").arg(mob, pdk));
                    lblRightList->setText(QStringLiteral("Unassigned identities"));
                }
            }
            // These two modes run in a dialog, so its OK button is enabled here instead of the
            // wizard's buttons.
            btnOk->setEnabled(CanFinishPage());
            ShowCounts();
            return;
        }
        // The grid's number column, the two count columns after it.
        int numberCol = 2;
        // The number follows the text columns, of which there are three in the movement and mating
        // grids, one in the grid for adjustments, splits and transfers in, and two elsewhere. A
        // column added to a grid has to be allowed for here.
        switch (Mode()) {
        case samMobMove:
        case samAgistAway:
        case samMatingAnimals:
            numberCol = 3;
            break;
        case samAdjustment:
        case samSplitJoin:
        case samTransferIn:
            numberCol = 1;
            break;
        default:
            break;
        }
        if (R) {
            // Pregnancy tests and birth dams have one row, so it is addressed directly and does
            // not depend on which row is current.
            const int row = (Mode() == samPregTests || Mode() == samBirthDams) ? 1 : g->Row();
            const int number = Mode() == samMobMove ? RowNumber(*R) : g->Cells(numberCol, row).toInt();
            g->SetCells(numberCol + 1, row, QString::number(n));
            // With 20 in the number column and 15 on the right, 5 are left without identity. With
            // 22 on the right it is -2: shown as it is and kept on the row, so that the user sees
            // the excess and the button tests can refuse it.
            g->SetCells(numberCol + 2, row, QString::number(number - n));
            RowIdentifiedSelected(*R) = n;
            RowUnidentifiedSelected(*R) = number - n;
            switch (Mode()) {
            case samMobMove:
                lblLeftList->setText(FromMobCaption(R->MobCode, R->Pdk));
                lblRightList->setText(QStringLiteral("Animals moved to <b>%1</b>:")
                                          .arg(RegisterUtils::GetPaddockName(RowDestPdkID(*R)).toHtmlEscaped()));
                break;
            case samAgistAway:
                lblLeftList->setText(FromMobCaption(g->Cells(0, row), g->Cells(1, row)));
                lblRightList->setText(QStringLiteral("Animals agisted away"));
                break;
            case samAdjustment: {
                const quint8 kind = RowAdjustType(*R);
                // The left caption says where the animals come from. For the kinds that bring
                // animals on it is the new animals or one of the pools; for the rest it is the
                // mob, looked up by number.
                switch (kind) {
                case 0: lblLeftList->setText(QStringLiteral("New Animals List")); break;
                case 3: lblLeftList->setText(WereCaption(QStringLiteral("Dead"))); break;
                case 5: lblLeftList->setText(WereCaption(QStringLiteral("Rationed"))); break;
                case 7: lblLeftList->setText(WereCaption(QStringLiteral("Lost"))); break;
                default:
                    lblLeftList->setText(FromMobCaption(RegisterUtils::GetMobCode(R->MobID),
                                                        RegisterUtils::GetPaddockName(R->PdkID)));
                }
                // Indexed by the kind itself. The first three places are empty because kinds 0 to
                // 2 are answered by the branches below, and the test for less than 8 keeps an
                // unknown kind from reading past the end.
                const char *const rights[8] = {nullptr,
                                               nullptr,
                                               nullptr,
                                               "Animals <b>Reinstated from Deaths</b>:",
                                               "Animals used for <b>Rations</b>:",
                                               "Animals <b>Reinstated from Rations</b>:",
                                               "Animals that were <b>Lost</b>:",
                                               "Animals that were <b>Found</b>:"};
                if (kind == 0)
                    lblRightList->setText(WereCaption(LSSettings::IsCattleStation() ? QStringLiteral("Recovered")
                                                                                     : QStringLiteral("Added")));
                else if (kind == 1)
                    lblRightList->setText(WereCaption(QStringLiteral("Removed")));
                else if (kind == 2)
                    lblRightList->setText(WereCaption(QStringLiteral("Dead")));
                else if (kind < 8)
                    lblRightList->setText(QLatin1String(rights[kind]));
                // New animals can be added only for kind 0, so the menu entry follows the current
                // row. PanelActivate leaves it alone in this mode for that reason.
                mniAddNewAnimals->setVisible(kind == 0 && !LSSettings::IsQuvoClient());
                break;
            }
            case samSplitJoin:
                lblRightList->setText(
                    QStringLiteral("Animals split and join to <b>%1</b>:").arg(R->MobCode.toHtmlEscaped()));
                break;
            case samTransferIn:
                lblRightList->setText(
                    QStringLiteral("Animals transfered in to mob <b>%1</b>:").arg(R->MobCode.toHtmlEscaped()));
                break;
            case samMatingAnimals:
                lblLeftList->setText(QStringLiteral("Animals from <b>%1</b> mob <b>%2</b>:")
                                         .arg(RowMobType(*R).toHtmlEscaped(), R->MobCode.toHtmlEscaped()));
                lblRightList->setText(QStringLiteral("Animals selected for mating:"));
                break;
            case samPregTests:
            case samBirthDams:
                break;
            default:
                lblLeftList->setText(FromMobCaption(g->Cells(0, row), g->Cells(1, row)));
            }
        }
        UpdateButtons();
        ShowCounts();
    } catch (const std::exception &e) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Select Animal Update Details"));
    }
}

void TfmSelectAnimal::UpdateButtons()
{
    // In a dialog, or while another page is current, the wizard's buttons belong to someone else
    // and must not be changed from here.
    if (!ovWizard::WizardForm || ovWizard::WizardForm->CurrentForm != this)
        return;
    ovWizard::WizardForm->Next->setEnabled(CanChangePage());
    ovWizard::WizardForm->Commit->setEnabled(CanFinishPage());
}

bool TfmSelectAnimal::CanChangePage() const
{
    if (!InMode() || Mode() == samAssignID || Mode() == samUnassignID)
        return false;
    bool result = false;
    // The starting answer: this page is the wizard's current one and its position lies below the
    // number of activities. Most modes then add conditions of their own to it.
    if (auto *w = ovWizard::WizardForm)
        result = w->CurrentForm == this && w->CurrentPosition < int(w->Activities.size());
    const QList<TGridObj *> rows = PageRows();
    switch (Mode()) {
    case samMatingAnimals:
        for (TGridObj *r : rows)
            if (!RowPasses(r))
                return false;
        // With rows that all pass, the way on is open whatever the wizard's position says, because
        // the next step is this same page: PanelExit turns the mode to the mating pairs.
        return rows.isEmpty() ? result : true;
    case samPregTests:
    case samBirthDams: {
        TGridObj *r = Mode() == samBirthDams ? Ctx().BirthDamRow.get() : (rows.isEmpty() ? nullptr : rows.first());
        return result && r && RowPasses(r);
    }
    case samTreatments:
    case samSuppFeed:
    case samSales:
    case samTransferOut:
        for (TGridObj *r : rows)
            if (!RowPasses(r))
                return false;
        return result;
    case samSaleClass: {
        // Every animal sold has its class, and no line more identified animals than head.
        TStringList &animals = LSJobAnimals::WizardAnimals();
        for (int i = 0; i < animals.Count(); ++i)
            if (const auto *a = animals.ObjectAs<TAnimalObj>(i); a && a->Selected && a->SalesClassID == -1)
                return false;
        if (Ctx().SaleDetailsList)
            for (const TSalesDetailsObj *l : *Ctx().SaleDetailsList)
                if (l->UnidentifiedCount < 0)
                    return false;
        return result;
    }
    default:
        return result;
    }
}

bool TfmSelectAnimal::CanFinishPage() const
{
    if (Ctx().SelectAnimalViewOnly || !InMode())
        return false;
    const QList<TGridObj *> rows = PageRows();
    // The lighter of the two tests: it stops a row with more animals than its number but sets no
    // upper limit. It serves where the limit does not belong to the single row, as for adjustments
    // and splits, whose sums are compared instead.
    auto noneNegative = [&rows] {
        return std::all_of(rows.begin(), rows.end(), [](TGridObj *r) { return RowUnidentifiedSelected(*r) >= 0; });
    };
    auto allPass = [&rows] { return std::all_of(rows.begin(), rows.end(), RowPasses); };
    switch (Mode()) {
    case samMobMove: {
        if (!noneNegative())
            return false;
        if (!MoveUnidentifiedWithinCounts())
            return false;
        return true;
    }
    case samAdjustment: {
        if (!noneNegative())
            return false;
        // The kinds that take animals off all draw on the same unidentified head of the mob, so it
        // is their sum that is limited. With 10 such head, 6 removed and 5 dead make 11 and are
        // refused, although either would fit alone. The kinds that bring animals on do not count.
        int sum = 0;
        for (TGridObj *r : rows) {
            const quint8 kind = RowAdjustType(*r);
            if (kind == 1 || kind == 2 || kind == 4 || kind == 6)
                sum += RowUnidentifiedSelected(*r);
        }
        return sum <= Ctx().MobUnidentifiedCount;
    }
    case samPregTests:
    case samAgistAway:
    case samAgistReturn:
    case samTransferOutLS:
    case samEstDeaths:
    case samShearing:
        return allPass();
    case samSales:
    case samTransferOut:
        // Ending the job on this page is open only under this client setting; otherwise a sale
        // goes on to its class and detail steps.
        return LSSettings::IsPemberloClient() && allPass();
    case samSplitJoin: {
        if (!noneNegative() || !Ctx().SplitSourceRow)
            return false;
        // All parts are drawn from one source mob, so they are added up before comparing. From a
        // source with 12 unidentified head, parts of 8 and 6 make 14 and are refused although each
        // would fit.
        int identified = 0, unidentified = 0;
        for (TGridObj *r : rows) {
            identified += RowIdentifiedSelected(*r);
            unidentified += RowUnidentifiedSelected(*r);
        }
        TGridObj &source = *Ctx().SplitSourceRow;
        return identified <= RowNumber(source) && unidentified <= RowUnidentifiedAvailable(source);
    }
    case samTransferIn:
        return noneNegative();
    case samSaleDetails:
        return true;
    case samMatingPairs: {
        // Every male shown has a mating type; with no male at all (the sires given as a percentage of the head
        // mated) there is nothing to pair and the job may end.
        TovStringGrid *g = grdMatingsSelMate;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
            // The blank row of an empty grid has no object and is passed over, which is how a grid
            // without males comes to be accepted.
            const auto *m = static_cast<TAnimalObj *>(g->Objects(0, r));
            if (m && (g->Cells(5, r).toInt() + g->Cells(6, r).toInt() < 0 || m->MatingType.isEmpty() ||
                      LSAnimalContext::MatingTypeText(m->MatingType) == QLatin1String("-")))
                return false;
        }
        return true;
    }
    case samAssignID: {
        // No row may get more tags than it has head not identified.
        TovStringGrid *g = GetGrid();
        // A row of 40 head with 36 identified has room for 4 tags. A fifth makes 40 - 36 - 5 = -1
        // and holds the OK button back.
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            if (auto *row = static_cast<TGridObj *>(g->Objects(0, r));
                row && RowNumber(*row) - row->IdentifiedCount - RowIdentifiedSelected(*row) < 0)
                return false;
        return true;
    }
    case samUnassignID:
        return AsDialog;
    default:
        return false;
    }
}

// When a job is opened again its animals already carry their choices. This works out each row's
// identified head from them and takes it from the row's number for the unidentified, before the
// grid is filled. Its conditions have to agree with the right side of ListTest, or the first count
// and the list would differ.
void TfmSelectAnimal::CountJobAnimals()
{
    const int mode = Mode();
    TStringList &list = LSJobAnimals::WizardAnimals();
    for (TGridObj *R : PageRows()) {
        int count = 0;
        for (int i = 0; i < list.Count(); ++i) {
            auto *a = list.ObjectAs<TAnimalObj>(i);
            if (!a)
                continue;
            bool counts = false;
            switch (mode) {
            case samMobMove:
                // An edited move's animals keep their source and carry the destination the job took them to.
                counts = a->Selected && a->MobID == R->MobID && a->PdkID == R->PdkID &&
                         AnimalDestPdkID(*a) == RowDestPdkID(*R);
                break;
            case samAdjustment: {
                const quint8 kind = RowAdjustType(*R);
                if (kind == 0) {
                    // The long form comes down to status 3 on whatever mob, or status 0 on the
                    // row's mob, which is the right side of ListTest under the same setting.
                    const bool mob = LSSettings::IsQuvoClient()
                                         ? (a->MobID == R->MobID && (a->Status == 0 || a->Status == 3)) ||
                                               (a->MobID != R->MobID && a->Status == 3)
                                         : a->MobID == R->MobID;
                    counts = a->Selected && AnimalAdjustType(*a) == 0 && mob && SexPasses(*R, *a);
                } else if (kind == 3 || kind == 5 || kind == 7) {
                    counts = AnimalAdjustType(*a) == kind && AnimalAdjustPool(*a) == RowAdjustPool(*R);
                } else {
                    counts = AnimalAdjustType(*a) == kind && AnimalAdjustPool(*a) == LivingPool && IsPlaced(*a);
                }
                break;
            }
            case samSales:
            case samTransferOut:
            case samTransferOutLS:
                counts = a->Selected && a->MobID == R->MobID && a->PdkID == R->PdkID;
                break;
            case samSplitJoin:
                counts = a->Selected && AnimalDestMobID(*a) == R->MobID && AnimalDestPdkID(*a) == RowDestPdkID(*R);
                break;
            default:
                // This leaves the method, not just the switch: with a break, the rows of a mode
                // that has no rule here would be written with 0 identified animals.
                return;
            }
            count += counts ? 1 : 0;
        }
        RowIdentifiedSelected(*R) = count;
        RowUnidentifiedSelected(*R) = RowNumber(*R) - count;
    }
}

void TfmSelectAnimal::FillGrid()
{
    if (Mode() == samMatingPairs) {
        FillPairsGrid();
        return;
    }
    if (Mode() == samSaleClass || Mode() == samSaleDetails) {
        FillSaleGrid();
        return;
    }
    TovStringGrid *g = GetGrid();
    const int mode = Mode();
    const QList<TGridObj *> all = PageRows();
    QList<TGridObj *> rows;
    // Birth dams have one row, kept in the context apart from the page's rows. Pregnancy tests
    // show only the first of the page's rows.
    if (mode == samBirthDams) {
        if (Ctx().BirthDamRow)
            rows.append(Ctx().BirthDamRow.get());
    } else if (mode == samPregTests) {
        if (!all.isEmpty())
            rows.append(all.first());
    } else {
        for (TGridObj *r : all) {
            // Movements and agistment away show only mobs kept as individual animals, as the
            // others have none to choose, and a movement must also have some head to move. When
            // the mob cannot be looked up, the row is left out and the rest are still shown.
            if (mode == samMobMove || mode == samAgistAway) {
                try {
                    if (!AnimalJobs::IsIndividualAnimalMob(r->MobID) || (mode == samMobMove && RowNumber(*r) <= 0))
                        continue;
                } catch (const std::exception &) {
                    continue;
                }
            }
            rows.append(r);
        }
    }
    if (mode == samTransferIn && LSWizardData().IsEdit) {
        TStringList &list = LSJobAnimals::WizardAnimals();
        for (int i = 0; i < list.Count(); ++i) {
            auto *a = list.ObjectAs<TAnimalObj>(i);
            if (!a || std::any_of(all.begin(), all.end(),
                                  [a](TGridObj *r) { return RowTransferSAID(*r) == AnimalSaleSAID(*a); }))
                continue;
            // Editing may have removed the transfer row an animal came in with. Such an animal is
            // put back into the state that the left side of ListTest asks for, not selected, on no
            // mob and with a SAID of 0, so that it can be chosen for another row; otherwise it
            // would appear in neither list.
            a->Selected = false;
            a->MobID = a->PdkID = NoMob;
            AnimalSaleSAID(*a) = 0;
        }
    }
    // The grid is shared with other modes and keeps the headings of the last one, so every heading
    // that differs between modes is written on each entry.
    if (mode == samSplitJoin)
        g->SetCells(0, 0, QStringLiteral("Split and Join Stock Class~(Mob Code)"));
    else if (mode == samTransferIn) {
        g->SetCells(0, 0, QStringLiteral("Mob Code"));
        g->SetCells(1, 0, QStringLiteral("Number~Transfered"));
    } else if (mode == samAdjustment) {
        g->SetCells(0, 0, QStringLiteral("Adjustment"));
        g->SetCells(1, 0, QStringLiteral("Total"));
    }
    if (mode == samBirthDams)
        g->SetCells(2, 0, QStringLiteral("Number~Of Dams"));
    else if (mode == samPregTests)
        g->SetCells(2, 0, QStringLiteral("Number~Tested"));
    else if (g == grdTreatments) {
        const char *numberTitle = mode == samSales            ? "Number~sold"
                                  : mode == samAgistReturn    ? "Number~returned"
                                  : mode == samTransferOut || mode == samTransferOutLS ? "Number~Transfered"
                                  : mode == samEstDeaths      ? "Number of~Deaths"
                                                              : "Number~Treated";
        g->SetCells(1, 0, mode == samAgistReturn ? QStringLiteral("Agistment~Paddock") : QStringLiteral("Paddock"));
        g->SetCells(2, 0, QLatin1String(numberTitle));
    } else if (g == grdMobMove) {
        g->SetCells(2, 0, mode == samAgistAway ? QStringLiteral("Agistment Paddock")
                                               : QStringLiteral("Destination Paddock"));
        g->SetCells(3, 0, mode == samAgistAway ? QStringLiteral("Number~Agisted")
                                               : QStringLiteral("Paddock~Allocation"));
    }
    // One row more than there are objects, for the heading, and never fewer than 2. Row 1 is then
    // blanked and its object set to null, because with no rows it would keep the text and pointer
    // of the last filling.
    g->SetRowCount(std::max(2, int(rows.size()) + 1));
    for (int c = 0; c < g->ColCount(); ++c)
        g->SetCells(c, 1, QString());
    g->SetObjects(0, 1, nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        TGridObj &r = *rows[i];
        const int row = i + 1;
        QStringList cells;
        switch (g == grdMobMove ? 0 : g == grdAdjustment ? 1 : g == grdMatingsSelAni ? 2 : 3) {
        case 0:
            cells = {r.MobCode, r.Pdk,
                     mode == samMobMove ? RegisterUtils::GetPaddockName(RowDestPdkID(r)) : RowPartyName(r),
                     QString::number(RowNumber(r)), QString::number(RowIdentifiedSelected(r)),
                     QString::number(RowUnidentifiedSelected(r))};
            break;
        case 1:
            cells = {mode == samAdjustment ? RowAdjustName(r) : r.MobCode, QString::number(RowNumber(r)),
                     QString::number(RowIdentifiedSelected(r)), QString::number(RowUnidentifiedSelected(r))};
            break;
        case 2:
            cells = {r.MobCode, r.Pdk, RowMobType(r), QString::number(RowNumber(r)),
                     QString::number(RowIdentifiedSelected(r)), QString::number(RowUnidentifiedSelected(r))};
            break;
        default:
            // For pregnancy tests and birth dams these are only first figures, as though nothing
            // were chosen. In the wizard RefreshAllRows follows the filling and UpdateDetails puts
            // the counted ones in their place.
            cells = {r.MobCode, r.Pdk, QString::number(RowNumber(r)),
                     mode == samPregTests || mode == samBirthDams ? QStringLiteral("0")
                                                                 : QString::number(RowIdentifiedSelected(r)),
                     QString::number(mode == samPregTests ? RowUnidentifiedAvailable(r) : RowUnidentifiedSelected(r))};
        }
        for (int c = 0; c < cells.size(); ++c)
            g->SetCells(c, row, cells[c]);
        g->SetObjects(0, row, &r);
    }
}

// Brings the counts of every row into line with the animals by making each row current in turn and
// letting UpdateDetails write to it. The lists are not filled on the way, so a long list is filled
// once and not once for each row.
void TfmSelectAnimal::RefreshAllRows()
{
    if (!InMode())
        return;
    TovStringGrid *g = GetGrid();
    if (Mode() == samMatingPairs || Mode() == samSaleClass || Mode() == samSaleDetails) {
        // Their rows' counts are worked out as the grid is filled: the first row is shown.
        g->SetRow(g->FixedRows());
        FillAnimalLists();
        UpdateDetails();
        return;
    }
    lbxLeft->setUpdatesEnabled(false);
    lbxRight->setUpdatesEnabled(false);
    // The walk goes from the bottom up so that it ends with the first row current, the one whose
    // lists are then filled and shown.
    for (int row = g->RowCount() - 1; row >= g->FixedRows(); --row) {
        auto *r = static_cast<TGridObj *>(g->Objects(0, row));
        if (!r)
            continue;
        try {
            g->SetRow(row);
            FRowCount = CountRightList(*r);
            UpdateDetails();
        } catch (const std::exception &) {
            // A row that cannot be visited keeps its counts.
        }
        // Set back after every row, after one that threw as well: a number left here would be
        // taken for the right list's count by each later UpdateDetails.
        FRowCount = -1;
    }
    // The lists of the row the visit ends on.
    FillAnimalLists();
    UpdateDetails();
    lbxLeft->setUpdatesEnabled(true);
    lbxRight->setUpdatesEnabled(true);
    UpdateButtons();
}

void TfmSelectAnimal::PanelEntry()
{
    if (!InMode())
        return;
    try {
        if (LSWizardData().IsEdit) {
            LSWizardData().JobChanged = true;
            // The counts come before the grid is filled, since FillGrid prints what stands on the
            // rows. A new job skips this and shows the rows as the page before left them.
            CountJobAnimals();
        }
        FillGrid();
    } catch (const std::exception &e) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Select Animal Panel Entry"));
    }
    RefreshAllRows();
}

void TfmSelectAnimal::PanelActivate()
{
    if (!InMode())
        return;
    try {
        for (int i = 0; i < 5; ++i)
            mniShow[i]->setChecked(LSAnimalContext::AnimalDisplayOption(i + 1));
        const bool editable = !Ctx().SelectAnimalViewOnly;
        // With view only the move buttons and both Tools menus go dead, while the grid may still
        // be clicked to look at the animals of each row.
        for (QWidget *w : QList<QWidget *>{btnInclude, btnIncAll, btnExclude, btnExAll, btnToolsLeft, btnToolsRight})
            w->setEnabled(editable);
        TovStringGrid *g = GetGrid();
        for (TovStringGrid *other : Grids())
            other->setVisible(other == g);
        cbxMatingType->setVisible(Mode() == samMatingPairs);
        paSalesDetails->setVisible(Mode() == samSaleDetails);
        // The sale details have no lists of their own; the class step takes no tags from a file.
        for (QWidget *w : QList<QWidget *>{lbxLeft, lbxRight, btnInclude, btnIncAll, btnExclude, btnExAll,
                                           btnToolsLeft, btnToolsRight, lblLeftList, lblRightList, lblNumFromPdk,
                                           lblNumSelected, lblFromPdkSelected, lblSelectedSelected})
            w->setVisible(Mode() != samSaleDetails);
        if (Mode() != samPregTests && Mode() != samBirthDams) {
            FillAnimalLists();
            g->setFocus();
        }
        QString title, top, right;
        ModeTexts(Mode(), title, top, right);
        pnlTitle->setText(title);
        lblTop->setText(top);
        // An empty text means the caption depends on the row, and UpdateDetails writes it at the
        // end of this method.
        if (!right.isEmpty())
            lblRightList->setText(right);
        FitGridsToPanel();
        TStringList &animals = LSJobAnimals::WizardAnimals();
        switch (Mode()) {
        case samPregTests: {
            const auto *first = animals.Count() > 0 ? animals.ObjectAs<TAnimalObj>(0) : nullptr;
            lblLeftList->setText(QStringLiteral("Females in mob <b>%1</b> - <b>%2</b>:")
                                     .arg(first ? first->MobCode.toHtmlEscaped() : QString(),
                                          first ? first->Pdk.toHtmlEscaped() : QString()));
            FillAnimalLists();
            break;
        }
        case samSplitJoin:
            if (Ctx().SplitSourceRow)
                lblLeftList->setText(FromMobCaption(Ctx().SplitSourceRow->MobCode, Ctx().SplitSourceRow->Pdk));
            break;
        case samTransferIn:
            lblLeftList->setText(QStringLiteral("New Animals List"));
            mniAddNewAnimals->setVisible(true);
            break;
        case samBirthDams:
            if (Ctx().BirthDamRow)
                lblLeftList->setText(QStringLiteral("Dams in mob <b>%1</b> - <b>%2</b>:")
                                         .arg(Ctx().BirthDamRow->MobCode.toHtmlEscaped(),
                                              Ctx().BirthDamRow->Pdk.toHtmlEscaped()));
            FillAnimalLists();
            break;
        default:
            break;
        }
        // Adjustments are spared because UpdateDetails shows the entry by the kind of the row, and
        // transfers in because it has just been shown for them.
        if (Mode() != samAdjustment && Mode() != samTransferIn)
            mniAddNewAnimals->setVisible(false);
    } catch (const std::exception &e) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Select Animal Panel Activate"));
    }
    // Last, because it counts the right list, which has to be filled for the current row by now,
    // and because its captions for the row replace the general ones set above.
    UpdateDetails();
}

void TfmSelectAnimal::PanelExit()
{
    const bool forward = ovWizard::WizardForm && ovWizard::WizardForm->MovingForwards;
    // One page serves several steps of the wizard, so leaving it moves the mode instead: mating
    // animals to mating pairs, and sales to sale class to sale details, each one step back when
    // going backwards. This is a reference into the context, and the next entry reads the new mode
    // from there.
    quint8 &mode = Ctx().SelectAnimalMode;
    switch (mode) {
    case samMatingAnimals:
        if (forward)
            mode = samMatingPairs;
        else {
            // Going back from the choice of mating animals discards the rows and the candidates,
            // so the page before starts afresh.
            if (TStringList *rows = LSJobAnimals::SharedJobLists().MobPdkList())
                rows->Clear();
            // The items name the animals freed here.
            lbxLeft->clear();
            lbxRight->clear();
            LSJobAnimals::WizardAnimals().Clear();
        }
        break;
    case samMatingPairs:
        if (!forward)
            mode = samMatingAnimals;
        break;
    case samSales:
        if (forward)
            mode = samSaleClass;
        break;
    case samSaleClass:
        // The default weights and prices are given on the way forward only, once every animal sold
        // has its class, and before the details step shows them. Going back leaves the values
        // alone.
        if (forward)
            SetDefaultSaleValues();
        mode = forward ? samSaleDetails : samSales;
        break;
    case samSaleDetails:
        if (!forward)
            mode = samSaleClass;
        break;
    default:
        break;
    }
}

void TfmSelectAnimal::DisplayOptionToggled(int Option, bool Checked)
{
    try {
        // The text of an item is made when it is added to its list, so both lists are filled again
        // to show the change. The choices live on the animals and survive this; which items were
        // highlighted does not.
        LSAnimalContext::SetAnimalDisplayOption(Option, Checked);
        FillAnimalLists();
        ShowCounts();
    } catch (const std::exception &e) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Select Animal Display Options"));
    }
}

void TfmSelectAnimal::AddNewAnimalsClick()
{
    try {
        const bool wizard = Mode() != samAssignID && Mode() != samUnassignID;
        ScafoldCommands::OpenScreenFor(QStringLiteral("Add New Animals"), ScafoldCommands::Screen<"ShowBulkAdd">(),
                                       {wizard ? 1 : 0}, QStringLiteral("Select Animal Add New Animals"));
        // The animals on no mob at the job's moment join the candidates; those listed keep their choices.
        MobPdkAnimals::TMobPdkQuery query;
        // Mob and paddock at NoMob ask for the animals standing nowhere, at the date and sequence
        // of the job rather than as of today.
        query.MobID = query.PdkID = NoMob;
        query.Sequence = LSWizardData().Sequence();
        query.Date = LSWizardData().GetJobDate();
        TStringList &animals = LSJobAnimals::WizardAnimals();
        // The candidates' sorting is noted here and put back after the loading below, so that
        // adding animals leaves the list ordered as it was found.
        const bool sorted = animals.Sorted();
        MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &animals, true);
        // The identity dialog offers the new tags with their detach dates.
        if (IdentityAssign) {
            MobPdkAnimals::LoadAssignableTagAnimals(animals);
            PutTagsOnNoMob(animals);
        }
        animals.SetSorted(sorted);
    } catch (const std::exception &e) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Select Animal Add New Animals"));
    }
    FillAnimalLists();
    ShowCounts();
}

// Takes tags from a file, selects their animals on the left and moves them as the include button
// would, for the current row. In the sale details there are no lists, so there only weights and
// prices are taken over. Either Tools menu comes to the same: the tags are looked for on the left.
void TfmSelectAnimal::SelectFromCSVClick()
{
    const int mode = Mode();
    const int options = mode == samSales || mode == samSaleDetails ? 3 : 0;
    QList<TTagEntry> tags;
    // kind 1 means the file's tags are electronic ones. extra comes back as bits: 1 to take over
    // the weights, 2 the prices, 3 both.
    int kind = 0, extra = 0;
    if (ExecSelectTags) {
        if (!ExecSelectTags(tags, options, kind, extra))
            return;
    } else {
        TagFile::TTagItems items;
        if (!SelectVIDFromCSVForm::SelectTagsEx(&items, options, false, kind, false, false, false, extra))
            return;
        for (int i = 0; i < items.Count(); ++i)
            if (const TAnimalObj *t = items.Objects(i))
                tags << TTagEntry{t->VisualID, t->ElectronicID, t->Weight, t->Price};
    }
    // Anything the user had highlighted is let go first, as the move at the end takes every
    // selected item and should take the file's tags alone.
    SelectItems(lbxLeft, 1);
    const bool electronic = kind == 1;
    TStringList &animals = AnimalList();
    for (const TTagEntry &t : std::as_const(tags)) {
        const QString tag = (electronic ? t.ElectronicID : t.VisualID).trimmed();
        // The animal of the tag, whatever the case of its letters.
        TAnimalObj *animal = nullptr;
        // All candidates are searched, not just the left list, because an animal already chosen or
        // belonging to another row can still take its weight and price from the file.
        for (int i = 0; i < animals.Count() && !animal; ++i)
            if (auto *a = animals.ObjectAs<TAnimalObj>(i);
                a && (electronic ? a->ElectronicID : a->VisualID).compare(tag, Qt::CaseInsensitive) == 0)
                animal = a;
        if (mode != samSaleDetails && animal) {
            for (int i = 0; i < lbxLeft->count(); ++i) {
                QListWidgetItem *item = lbxLeft->item(i);
                if (reinterpret_cast<TAnimalObj *>(item->data(Qt::UserRole).value<quintptr>()) == animal) {
                    item->setSelected(true);
                    break;
                }
            }
        }
        // A tag not offered still gives its animal its weight and price.
        if (animal && (extra & 1))
            AnimalSaleWeight(*animal) = t.Weight;
        if (animal && (extra & 2))
            AnimalSalePrice(*animal) = t.Price;
    }
    // The prices no longer follow from a rate by the kilogram or by the head, so every sale line
    // loses its selling method and both radios go blank. In ShowSaleLine a method of 0 also closes
    // the weight column until the user picks a method again.
    if (mode == samSaleDetails) {
        rbPriceKg->setAutoExclusive(false);
        rbPriceHead->setAutoExclusive(false);
        rbPriceKg->setChecked(false);
        rbPriceHead->setChecked(false);
        rbPriceKg->setAutoExclusive(true);
        rbPriceHead->setAutoExclusive(true);
        if (Ctx().SaleDetailsList)
            for (TSalesDetailsObj *l : *Ctx().SaleDetailsList)
                l->PriceSoldMethod = 0;
        ShowSaleLine();
        return;
    }
    btnIncludeClick();
}

// With nothing to confirm the answer is yes and no window opens. Otherwise the messages are put
// before the user in the notes editor and its answer decides; when no editor is registered the
// answer is no, so the assignment is not saved unconfirmed.
bool TfmSelectAnimal::ConfirmIdentityDates()
{
    const QStringList lines = LSIdentityAssign::ConfirmationLines();
    if (lines.isEmpty())
        return true;
    const auto &editor = Registry::Entry<PadGlobals::TJobNotesEditor>().ShowNotesEditor;
    if (!editor)
        return false;
    TStringList text;
    for (const QString &line : lines)
        text.Add(line);
    QString documents;
    return editor(text, 51, documents);
}

void TfmSelectAnimal::btnOkClick()
{
    auto *dialog = qobject_cast<QDialog *>(window());
    if (!dialog)
        return;
    // The identity dialog writes its changes itself before it closes, and only assigning has dates
    // to confirm first. The adjustment dialog has nothing to save: its choices already stand on
    // the animals and rows, and the caller learns of them through the accepted result.
    if (Mode() == samAssignID || Mode() == samUnassignID) {
        if (IdentityAssign) {
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
            if (!ConfirmIdentityDates())
                return;
        }
        try {
            LSIdentityAssign::SaveIdentityChanges(IdentityAssign);
        } catch (...) {
            // Nothing was written: the choices stay for another try or Cancel.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Assign/Unassign Identity of Animals"));
            return;
        }
    }
    dialog->accept();
}

namespace SelectAnimalPage {

namespace {

// The form in a dialog of its own, on the context's rows; the grid filled by Fill; true on OK.
bool RunDialog(quint8 Mode, bool Assign, const std::function<void(TfmSelectAnimal &)> &Fill)
{
    // Does for a dialog what PanelEntry and PanelActivate do on a page: the mode, the grid, the
    // texts, the display options and the first row's lists. Counts are not gathered over all rows
    // here, so Fill has to print figures that are already right.
    TAnimalJobContext &ctx = Ctx();
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgSelectAnimal"));
    dialog.setWindowTitle(Mode == samAdjustment ? QStringLiteral("Select Animals For Stock Adjustments")
                                                : QStringLiteral("Assign/Unassign Identity of Animals"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new TfmSelectAnimal(&dialog);
    layout->addWidget(form);
    dialog.resize(760, 560);
    const quint8 before = ctx.SelectAnimalMode;
    // Declared after the dialog, this guard runs before the dialog and its form are destroyed, so
    // the form may still be used in it. It runs on Cancel and on an exception too, giving the mode
    // back to a wizard that may be open behind. View only is switched off as well, so it holds for
    // one showing.
    const auto restore = qScopeGuard([&ctx, before, form] {
        // The grid's rows belong to MobPdkList.
        for (TovStringGrid *g : {form->grdAssignID, form->grdAdjustment})
            for (int r = 0; r < g->RowCount(); ++r)
                g->SetObjects(0, r, nullptr);
        ctx.SelectAnimalViewOnly = false;
        ctx.SelectAnimalMode = before;
    });
    form->AsDialog = true;
    form->IdentityAssign = Assign;
    // Set before Fill and GetGrid, since the form has no mode of its own and reads this one each
    // time.
    ctx.SelectAnimalMode = Mode;
    form->btnOk->show();
    form->btnCancel->show();
    form->mniAddNewAnimals->setVisible(Mode != samAdjustment);
    Fill(*form);
    TovStringGrid *g = form->GetGrid();
    for (TovStringGrid *other : {form->grdMobMove, form->grdAdjustment, form->grdMatingsSelAni, form->grdPregTests,
                                 form->grdTreatments, form->grdAssignID})
        other->setVisible(other == g);
    QString title, top, right;
    ModeTexts(Mode, title, top, right);
    form->pnlTitle->setText(title);
    form->lblTop->setText(top);
    for (int i = 0; i < 5; ++i)
        form->mniShow[i]->setChecked(LSAnimalContext::AnimalDisplayOption(i + 1));
    const bool editable = !ctx.SelectAnimalViewOnly;
    for (QWidget *w : QList<QWidget *>{form->btnInclude, form->btnIncAll, form->btnExclude, form->btnExAll,
                                       form->btnToolsLeft, form->btnToolsRight})
        w->setEnabled(editable);
    // The first row is made current before the lists are filled, because both calls below work on
    // the current row.
    if (g->RowCount() > g->FixedRows())
        g->SetRow(g->FixedRows());
    form->FillAnimalLists();
    form->UpdateDetails();
    g->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool ShowAssignIdentities(bool Assign)
{
    return RunDialog(Assign ? samAssignID : samUnassignID, Assign, [Assign](TfmSelectAnimal &Form) {
        TStringList &animals = LSJobAnimals::WizardAnimals();
        // The dialog works on the wizard's own candidate list: what stood in it is dropped, and
        // from here on the list owns the animals loaded into it.
        animals.Clear();
        animals.SetOwnsObjects(true);
        TovStringGrid *g = Form.grdAssignID;
        QList<TGridObj *> rows;
        // Only the rows that take part in this direction are shown. The grid points at the page's
        // own row objects, which is why RunDialog clears those pointers when it ends.
        for (TGridObj *r : PageRows())
            if (LSIdentityAssign::RowTakesPart(*r, Assign))
                rows.append(r);
        g->SetRowCount(std::max(2, int(rows.size()) + 1));
        for (int c = 0; c < g->ColCount(); ++c)
            g->SetCells(c, 1, QString());
        for (int i = 0; i < rows.size(); ++i) {
            TGridObj &r = *rows[i];
            RowIdentifiedSelected(r) = RowUnidentifiedSelected(r) = 0;
            // Read here once for each row; ApplySetter gives this date to every tag assigned to
            // the row.
            r.LastStockDate = Whereabouts::GetMobPdkLastStockingDate(r.MobID, r.PdkID);
            const QStringList cells{r.MobCode, r.Group, r.Pdk, QString::number(r.IdentifiedCount),
                                    QString::number(RowUnidentifiedAvailable(r))};
            for (int c = 0; c < cells.size(); ++c)
                g->SetCells(c, i + 1, cells[c]);
            g->SetObjects(0, i + 1, &r);
            if (!Assign)
                MobPdkAnimals::LoadUnassignableTagAnimals(r.MobID, r.PdkID, animals);
        }
        // The tags to assign are the same for every row and are loaded once, after the loop. The
        // animals to unassign were loaded row by row, each for its own mob and paddock.
        if (Assign) {
            MobPdkAnimals::LoadAssignableTagAnimals(animals);
            PutTagsOnNoMob(animals);
        }
        // The tags and animals join the dialog unchosen.
        for (int i = 0; i < animals.Count(); ++i)
            if (auto *a = animals.ObjectAs<TAnimalObj>(i))
                a->Selected = false;
    });
}

// Works on the animals and rows as it finds them: earlier choices and their counts are kept and
// shown. The identity dialog, in contrast, empties the list and starts with nothing chosen.
bool ShowStockAdjustmentAnimals()
{
    return RunDialog(samAdjustment, false, [](TfmSelectAnimal &Form) {
        TovStringGrid *g = Form.grdAdjustment;
        const QList<TGridObj *> rows = PageRows();
        g->SetRowCount(std::max(2, int(rows.size()) + 1));
        for (int c = 0; c < g->ColCount(); ++c)
            g->SetCells(c, 1, QString());
        for (int i = 0; i < rows.size(); ++i) {
            TGridObj &r = *rows[i];
            const QStringList cells{RowAdjustName(r), QString::number(RowNumber(r)),
                                    QString::number(RowIdentifiedSelected(r)),
                                    QString::number(RowUnidentifiedSelected(r))};
            for (int c = 0; c < cells.size(); ++c)
                g->SetCells(c, i + 1, cells[c]);
            g->SetObjects(0, i + 1, &r);
        }
    });
}

void Register()
{
    // Called without an argument the screen assigns; false as the first argument makes it
    // unassign.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAssignIdentities"), [](const QVariantList &Args) {
        return QVariant(ShowAssignIdentities(Args.value(0, true).toBool()));
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowStockAdjustmentAnimals"),
                                    [](const QVariantList &) { return QVariant(ShowStockAdjustmentAnimals()); });
    // The animal pages whose operation's page before stages the rows and whose save records the animals:
    // movements, splits, alterations of mob numbers, estimated deaths.
    for (const int id : {140, 156, 159, 160})
        LSWizard::RegisterPageFactory(id, [] { return new TfmSelectAnimal; });
}

} // namespace SelectAnimalPage
