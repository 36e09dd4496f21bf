/*
 * Shows the animals a livestock job can take as a list with tickable rows and carries the ticks
 * over into the job. A menu choice goes through ShowAnimalsFor, which has the selection table
 * built and then lets LoadList read it with FrameQuery. Each row read is matched with the job's
 * shared animal list, so that earlier choices survive a reload and other frames see the same
 * animals. UpdateSelectedMobs then goes the other way: it copies the ticks to the records and the
 * shared list and recounts the wizard's mobs. List rows and FRecords run in parallel, row for row,
 * so entries must be added and removed in both together.
 */
#include "vek/animals/forms/SelectAnimalsFrame.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using namespace AnimalSelection;

namespace {

// Returned by reference, so the mobs that UpdateSelectedMobs changes are the wizard's own and not
// a copy.
LSJobServices::TLSWizardData &Wizard()
{
    return LSJobServices::LSWizardData();
}

// Asked anew on each call and not kept in the frame, so the same frame follows the wizard when its
// operation changes.
int Operation()
{
    return Wizard().OperationID;
}

// These operations need an animal that stands in a mob and a paddock: the menu hides the
// unassigned animals for them, and UpdateSelectedMobs drops a ticked animal without a place.
bool IsMovingOperation(int Op)
{
    return Op == 1153 || Op == 1160 || Op == 1166 || Op == 1168 || Op == 1173 || Op == 1174;
}

// True for every operation but 1161 and 1165. It decides which animals are asked for and whether
// ticked animals are counted into the wizard's mobs.
bool IsMobListOperation(int Op)
{
    return Op != 1161 && Op != 1165;
}

// The letter of a sex word is neither "U" nor empty.
bool HasKnownSex(const TAnimalObj &Animal)
{
    const QString code = Animal.GetSexCode();
    return !code.isEmpty() && code != QStringLiteral("U");
}

// Qt does not support exceptions that leave a slot, so the handlers run in here and a failure is
// shown under the routine's name.
void Trapped(const char *Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

} // namespace

TFrameSelectAnimals::TFrameSelectAnimals(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FrameSelectAnimals"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lstAnimals = new QListWidget(this);
    lstAnimals->setObjectName(QStringLiteral("lstAnimals"));
    // With MultiSelection a click toggles one row and leaves the others alone, so the selection
    // itself serves as the ticks.
    lstAnimals->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(lstAnimals, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(32);
    layout->addWidget(Panel2);
    btnSelectAnimals = new QPushButton(QStringLiteral("&Show Animals"), Panel2);
    btnSelectAnimals->setObjectName(QStringLiteral("btnSelectAnimals"));
    btnSelectAnimals->setGeometry(5, 3, 110, 26);
    btnTools = new QPushButton(QStringLiteral("&Tools"), Panel2);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    btnTools->setGeometry(120, 3, 80, 26);
    pg = new QProgressBar(Panel2);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setTextVisible(false);
    pg->setGeometry(205, 6, 100, 20);
    pg->hide();
    sbStop = new QToolButton(Panel2);
    sbStop->setObjectName(QStringLiteral("sbStop"));
    sbStop->setText(QStringLiteral("Stop"));
    sbStop->setToolTip(QStringLiteral("Stop loading the animals"));
    sbStop->setGeometry(310, 3, 50, 26);
    sbStop->hide();
    // The frame lays out the panel's progress bar and Stop button itself, and learns of the
    // panel's resizing through eventFilter.
    Panel2->installEventFilter(this);

    popmShowAnimals = new QMenu(this);
    popmShowAnimals->setObjectName(QStringLiteral("popmShowAnimals"));
    auto *group = new QActionGroup(this);
    // At most one item is checked, and none is allowed too; a strictly exclusive group would not
    // let Clear1Click remove the last check mark.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto item = [this, group](const char *Name, const QString &Caption, int Tag) {
        QAction *a = popmShowAnimals->addAction(Caption);
        a->setObjectName(QLatin1String(Name));
        // ShowAnimalsFor passes this tag on as the request's SenderTag and derives the show type
        // from it, so changing a tag changes what the item lists.
        a->setData(Tag);
        a->setCheckable(true);
        group->addAction(a);
        return a;
    };
    FromCSVFile = item("FromCSVFile", QStringLiteral("From CSV File..."), 16);
    popmShowAnimals->addSeparator();
    OriginalAnimalList = item("OriginalAnimalList", QStringLiteral("Original Animals For Job"), 100);
    popmShowAnimals->addSeparator();
    AnimalsAssigned = item("AnimalsAssigned", QStringLiteral("All Animals Assigned or \"Off Farm\""), 0);
    AnimalsUnassigned = item("AnimalsUnassigned", QStringLiteral("All Animals Unassigned to a Mob"), 1);
    FilterAnimalsBy = item("FilterAnimalsBy", QStringLiteral("Filter Animals By..."), 2);
    popmShowAnimals->addSeparator();
    UnassignedEarTagsVisualIDs =
        item("UnassignedEarTagsVisualIDs", QStringLiteral("Unassigned Ear Tags / Visual IDs"), 99);
    UnassignedEarTagsVisualIDs->setVisible(false);
    popmShowAnimals->addSeparator();
    AllMales = item("AllMales", QStringLiteral("All Males"), 3);
    AllFemales = item("AllFemales", QStringLiteral("All Females"), 4);
    AllNeuter = item("AllNeuter", QStringLiteral("All Neuter"), 5);
    AllCurrent = item("AllCurrent", QStringLiteral("All Current"), 6);
    AllJustImported1 = item("AllJustImported1", QStringLiteral("All Just Imported"), 14);

    popmTools = new QMenu(this);
    popmTools->setObjectName(QStringLiteral("popmTools"));
    const auto tool = [this](const char *Name, const QString &Caption, int Tag) {
        QAction *a = popmTools->addAction(Caption);
        a->setObjectName(QLatin1String(Name));
        // InvertSelection1Click chooses its action by the tags 0 to 3; Clear1 has a handler of its
        // own.
        a->setData(Tag);
        return a;
    };
    SelectOriginalAnimals1 = tool("SelectOriginalAnimals1", QStringLiteral("Select Original Animals For Job"), 3);
    popmTools->addSeparator();
    SelectAll1 = tool("SelectAll1", QStringLiteral("Select All"), 0);
    SelectNone1 = tool("SelectNone1", QStringLiteral("Select None"), 1);
    InvertSelection1 = tool("InvertSelection1", QStringLiteral("Invert Selection"), 2);
    popmTools->addSeparator();
    Clear1 = tool("Clear1", QStringLiteral("&Clear Animal List"), -1);

    connect(btnSelectAnimals, &QPushButton::clicked, this,
            [this] { Trapped("TFrameSelectAnimals.btnSelectAnimalsClick()", [this] { btnSelectAnimalsClick(); }); });
    connect(btnTools, &QPushButton::clicked, this,
            [this] { Trapped("TFrameSelectAnimals.btnToolsClick()", [this] { btnToolsClick(); }); });
    // However the menu opens, it offers what the job in hand takes.
    connect(popmShowAnimals, &QMenu::aboutToShow, this, [this] { UpdateShowMenuItems(); });
    for (QAction *a : {SelectOriginalAnimals1, SelectAll1, SelectNone1, InvertSelection1})
        connect(a, &QAction::triggered, this, [this, a] {
            Trapped("TFrameSelectAnimals.InvertSelection1Click()", [this, a] { InvertSelection1Click(a); });
        });
    connect(Clear1, &QAction::triggered, this,
            [this] { Trapped("TFrameSelectAnimals.Clear1Click()", [this] { Clear1Click(); }); });
    connect(FromCSVFile, &QAction::triggered, this,
            [this] { Trapped("TFrameSelectAnimals.FromCSVFileClick()", [this] { FromCSVFileClick(); }); });
    connect(UnassignedEarTagsVisualIDs, &QAction::triggered, this, [this] {
        Trapped("TFrameSelectAnimals.UnassignedEarTagsVisualIDsClick()", [this] { UnassignedEarTagsVisualIDsClick(); });
    });
    connect(OriginalAnimalList, &QAction::triggered, this, [this] {
        Trapped("TFrameSelectAnimals.OriginalAnimalListClick()", [this] { OriginalAnimalListClick(); });
    });
    // A handler in OnShowAnimalsItem replaces the default completely. Whoever sets it must load
    // the list and update the mobs where that is wanted.
    for (QAction *a : {AnimalsAssigned, AnimalsUnassigned, FilterAnimalsBy, AllMales, AllFemales, AllNeuter, AllCurrent,
                       AllJustImported1})
        connect(a, &QAction::triggered, this, [this, a] {
            Trapped("TFrameSelectAnimals.ShowAnimalsClick()", [this, a] {
                if (OnShowAnimalsItem) {
                    OnShowAnimalsItem(a);
                } else {
                    ShowAnimalsFor(a, false);
                    UpdateSelectedMobs(nullptr, false);
                }
            });
        });
    // itemClicked comes from the user's mouse only, so ticks set by code, for a whole list
    // perhaps, do not start a recount of the mobs for each row.
    connect(lstAnimals, &QListWidget::itemClicked, this,
            [this] { Trapped("TFrameSelectAnimals.lstAnimalsSelect()", [this] { lstAnimalsSelect(); }); });
    connect(sbStop, &QToolButton::clicked, this, [this] { sbStopClick(); });
}

TFrameSelectAnimals::~TFrameSelectAnimals() = default;

// Gives the words that SexText is compared with. For sexAll the result is empty and equals none of
// them, so callers that mean "any sex" test FSexType first.
QString TFrameSelectAnimals::FrameSexLong() const
{
    switch (FSexType) {
    case sexMales:
        return QStringLiteral("Male");
    case sexFemales:
        return QStringLiteral("Female");
    case sexNeuters:
        return QStringLiteral("Neuter");
    case sexUnknown:
        return QStringLiteral("Unknown");
    default:
        return QString();
    }
}

QString TFrameSelectAnimals::FrameSexChar() const
{
    return AnimalCodes::SexTypeToCode(FSexType);
}

// The record stays owned by FRecords: the pointer ends with ClearList or with DeleteEntry on its
// row. A row out of range gives null.
TAnimalObj *TFrameSelectAnimals::Record(int Row) const
{
    return Row >= 0 && Row < Count() ? FRecords[size_t(Row)].get() : nullptr;
}

bool TFrameSelectAnimals::IsTicked(int Row) const
{
    const QListWidgetItem *item = lstAnimals->item(Row);
    return item && item->isSelected();
}

void TFrameSelectAnimals::SetTicked(int Row, bool Ticked)
{
    if (QListWidgetItem *item = lstAnimals->item(Row))
        item->setSelected(Ticked);
}

// Both halves are emptied together; a list left longer than FRecords would show rows without a
// record.
void TFrameSelectAnimals::ClearList()
{
    lstAnimals->clear();
    FRecords.clear();
}

// takeItem gives the item up to the caller, hence the delete. Later rows move up by one, so a loop
// that deletes must look at the same index again. The row must exist.
void TFrameSelectAnimals::DeleteEntry(int Row)
{
    delete lstAnimals->takeItem(Row);
    FRecords.erase(FRecords.begin() + Row);
}

// Takes ownership of the animal. The display name is read before the move, which leaves Animal
// empty.
void TFrameSelectAnimals::AddEntry(std::unique_ptr<TAnimalObj> Animal)
{
    new QListWidgetItem(Animal->GetDisplayName(), lstAnimals);
    FRecords.push_back(std::move(Animal));
}

// Turns the records' Selected flags into ticks from the row From onwards. With rows 0, 1, 2 and 5
// selected, the ranges are 0-2 and 5-5, applied in one call. Ticks already there stay, since
// Select only adds.
void TFrameSelectAnimals::TickSelectedEntries(int From)
{
    // One selection of consecutive runs: ticking entries one by one costs the selection model a pass each.
    QItemSelection ticks;
    QAbstractItemModel *model = lstAnimals->model();
    for (int i = From; i < Count();) {
        if (!FRecords[size_t(i)]->Selected) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < Count() && FRecords[size_t(last + 1)]->Selected)
            ++last;
        ticks.append(QItemSelectionRange(model->index(i, 0), model->index(last, 0)));
        i = last + 1;
    }
    if (!ticks.isEmpty())
        lstAnimals->selectionModel()->select(ticks, QItemSelectionModel::Select);
}

// Replaces the whole list and takes over the animals, ticking those that come with Selected set.
// The guard turns painting on again even when an entry throws.
void TFrameSelectAnimals::ListAnimals(std::vector<std::unique_ptr<TAnimalObj>> Animals)
{
    lstAnimals->setUpdatesEnabled(false);
    const auto end = qScopeGuard([this] { lstAnimals->setUpdatesEnabled(true); });
    ClearList();
    for (std::unique_ptr<TAnimalObj> &a : Animals)
        AddEntry(std::move(a));
    TickSelectedEntries(0);
}

// True for operation 1161, and for 1162 in a frame whose FrameSAID is not 999. The menu then
// offers the unassigned tags in place of the assigned and current animals and the sex items.
bool TFrameSelectAnimals::AllowsNewAnimals() const
{
    const int op = Operation();
    return op == 1161 || (op == 1162 && FrameSAID != 999);
}

void TFrameSelectAnimals::UpdateShowMenuItems()
{
    const int op = Operation();
    const bool newAnimals = AllowsNewAnimals();
    AnimalsUnassigned->setVisible(!IsMovingOperation(op));
    AnimalsAssigned->setVisible(!newAnimals);
    AllCurrent->setVisible(!newAnimals);
    // A sex item shows only in a frame that takes that sex or takes all; a frame for females thus
    // offers neither males nor neuters.
    AllMales->setVisible(!newAnimals && (FSexType == sexAll || FSexType == sexMales));
    AllFemales->setVisible(!newAnimals && (FSexType == sexAll || FSexType == sexFemales));
    AllNeuter->setVisible(!newAnimals && (FSexType == sexAll || FSexType == sexNeuters));
    UnassignedEarTagsVisualIDs->setVisible(newAnimals);
    OriginalAnimalList->setVisible(Wizard().IsEdit);
}

void TFrameSelectAnimals::btnSelectAnimalsClick()
{
    UpdateShowMenuItems();
    Global::PopupMenuBelowControl(popmShowAnimals, btnSelectAnimals);
}

void TFrameSelectAnimals::btnToolsClick()
{
    SelectOriginalAnimals1->setVisible(Wizard().IsEdit);
    Global::PopupMenuBelowControl(popmTools, btnTools);
}

// Changes the ticks only. The records' Selected flags, the job's list and the mob counts follow
// when UpdateSelectedMobs next runs.
void TFrameSelectAnimals::InvertSelection1Click(QAction *Sender)
{
    if (!Sender)
        return;
    Global::BeginBusyCursor();
    lstAnimals->setUpdatesEnabled(false);
    const auto end = qScopeGuard([this] {
        lstAnimals->setUpdatesEnabled(true);
        Global::EndBusyCursor();
    });
    const int tag = Sender->data().toInt();
    TStringList &originals = LSJobAnimals::SharedJobLists().OriginalJobAnimalList();
    for (int i = 0; i < Count(); ++i) {
        switch (tag) {
        case 0:
            SetTicked(i, true);
            break;
        case 1:
            SetTicked(i, false);
            break;
        case 3:
            // The original animals are known by the text of their animal ID; IndexOf gives -1 for
            // an animal that was not in the job, which unticks it.
            SetTicked(i, originals.IndexOf(Record(i)->GetAnimalIDText()) >= 0);
            break;
        default:
            SetTicked(i, !IsTicked(i));
        }
    }
}

void TFrameSelectAnimals::lstAnimalsSelect()
{
    UpdateSelectedMobs(nullptr, true);
}

void TFrameSelectAnimals::FromCSVFileClick()
{
    ShowAnimalsFor(FromCSVFile, false);
}

void TFrameSelectAnimals::UnassignedEarTagsVisualIDsClick()
{
    ShowAnimalsFor(UnassignedEarTagsVisualIDs, false);
}

// The order matters: the job's animals are loaded first, the tag filter is made from them, and
// only then is the list shown, as ShowAnimalsFor takes the filter as ready for this item. The
// filter gets clones, so the job's own records are not shared with it.
void TFrameSelectAnimals::OriginalAnimalListClick()
{
    LSJobAnimals::LoadJobAnimalsForEdit(Wizard().JobNo);
    // The user's tag filter holds the job's animals, by animal ID.
    const TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    TagFile::TTagItems tags;
    for (int i = 0; i < job.Count(); ++i)
        tags.Add(job.ObjectAs<TAnimalObj>(i)->GetAnimalIDText(), job.ObjectAs<TAnimalObj>(i)->Clone());
    TagFile::FilterByTagList(tags, TagFile::kkAnimalID);
    ShowAnimalsFor(OriginalAnimalList, false);
}

// Empties this frame's list only; the shared job list keeps its animals, unlike with
// ClearAnimalLists.
void TFrameSelectAnimals::Clear1Click()
{
    ClearList();
    for (QAction *a : popmShowAnimals->actions())
        a->setChecked(false);
}

// Reached during a load because LoadList processes events after each row. The flag ends its loop
// at the next row, and LoadList resets it when it starts again.
void TFrameSelectAnimals::sbStopClick()
{
    QCoreApplication::processEvents();
    SetStopAnimalLoad(true);
    QCoreApplication::processEvents();
}

// Keeps Stop at the right edge and gives the bar the room between. With a panel 400 wide and Stop
// 50 wide, Stop goes to 345 and the bar, starting at 205, gets 135. On a panel of 240 the sum
// would be -25, so the width is held at 0.
void TFrameSelectAnimals::Panel2Resize()
{
    sbStop->move(Panel2->width() - sbStop->width() - 5, sbStop->y());
    pg->setGeometry(pg->x(), pg->y(), qMax(0, sbStop->x() - 5 - pg->x()), pg->height());
}

// The event is passed on after the layout, so the panel still handles its own resize.
bool TFrameSelectAnimals::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Panel2 && Event->type() == QEvent::Resize)
        Panel2Resize();
    return QWidget::eventFilter(Watched, Event);
}

// Describes the wanted animals in a request, has the selection table built from it and loads the
// list. CSVMode stands for the CSV item whatever Item was given; a null Item leaves the request's
// SenderTag at its default.
void TFrameSelectAnimals::ShowAnimalsFor(QAction *Item, bool CSVMode)
{
    if (CSVMode)
        Item = FromCSVFile;
    const LSJobServices::TLSWizardData &wizard = Wizard();
    const int op = wizard.OperationID;
    // Filled through r.TagFileRows while the table is built and read by LoadList afterwards, so it
    // has to live across both calls.
    TagFile::TTagItems rows;
    TSelectionRequest r;
    if (Item)
        r.SenderTag = Item->data().toInt();
    // For these sources the filter exists before the request is made; for the other items, a plain
    // FromCSVFile click included, it does not.
    r.FilterReady = CSVMode || Item == UnassignedEarTagsVisualIDs || Item == OriginalAnimalList;
    // Operations 1161 and 1165 ask for unassigned animals alone, the others for assigned and
    // unassigned ones. Operation 1157 adds those off the farm.
    r.ShowFlags = IsMobListOperation(op) ? sfAssigned | sfUnassigned : (op == 1161 || op == 1165 ? sfUnassigned : 0);
    if (op == 1157)
        r.ShowFlags |= sfOffFarm;
    r.Date = wizard.GetJobDate();
    r.Sequence = wizard.Sequence();
    // A new job asks with 0; only a job being edited passes its own number.
    r.JobNo = wizard.IsEdit ? wizard.JobNo : 0;
    r.IntoTable = true;
    // Holds for 1161 and 1165 whatever the item, and for the other operations only when the
    // unassigned tags were chosen.
    r.AddUnassignedTags = !(IsMobListOperation(op) && Item != UnassignedEarTagsVisualIDs);
    r.ExplicitColumns = true;
    r.TagFileOptions = op == 1160 || op == 1161 ? 3 : 0;
    r.TagFileRows = &rows;
    // Without a table the old list, the show mode and the check mark all stay as they were.
    if (!BuildAnimalSelectionTable(r))
        return;
    FrameShowMode = Item ? GetShowType(Item->data().toInt()) : saNone;
    if (Item)
        Item->setChecked(true);
    LoadList(Item, CSVMode, rows);
}

// Builds the statement that LoadList reads: the conditions for the operation, the job and the sex
// are joined into one filter over the selection table.
QString TFrameSelectAnimals::FrameQuery(QAction *Item) const
{
    const LSJobServices::TLSWizardData &wizard = Wizard();
    const int op = wizard.OperationID;
    // Where this condition holds, the row takes its mob, paddock, category and tally from the From
    // side, otherwise from the To side. An animal with FromMobID 7 and ToMobID 0 is listed in mob
    // 7. While a 1153 job is edited, rows of that operation also show where the animals came from.
    const QString c = op == 1153 && wizard.IsEdit
                          ? QStringLiteral("(a.OperationID = 1153) OR (a.ToMobID = 0) OR (a.ToPdkID = 0)")
                          : QStringLiteral("(a.ToMobID = 0) OR (a.ToPdkID = 0)");
    QString f;
    // An animal whose row comes from one of these activities, or from operation 1154 with adjust
    // type 2, 4 or 6, is not offered for moving.
    if (IsMovingOperation(op)) {
        QStringList l;
        for (int kind : {25, 28, 32, 36, 37, 38})
            l << QString::number(dbRecs::GetActivityIDForRecsID(kind));
        f = QStringLiteral("(a.OperationID NOT IN (") + l.join(u',') + QStringLiteral(")) AND ") +
            QStringLiteral("((a.OperationID <> ") + QStringLiteral("1154") +
            QStringLiteral(") OR (a.AdjustType NOT IN (2,4,6))) ");
    } else if ((op == 1161 || op == 1162) && FrameSAID != 999) {
        f = QStringLiteral("((a.ToMobID = -99) AND (a.ToPdkID = -99)) OR (a.AnimalID = -1)");
    }
    // The job's own animals must appear even when the operation's filter would exclude them, so
    // the job number is joined to it with OR. The outer brackets keep that OR together when the
    // sex condition is added with AND.
    if (wizard.IsEdit && Item && Item == OriginalAnimalList) {
        const QString j = QStringLiteral("(a.JobNo = ") + QString::number(wizard.JobNo) + u')';
        f = f.isEmpty() ? j : QStringLiteral(" (") + j + QStringLiteral(" OR ") + u'(' + f + QStringLiteral("))");
    } else if (!f.isEmpty()) {
        f = u'(' + f + u')';
    }
    // Both sexes are read here whatever the frame's sex. PassesListing later hides the other sex
    // from this list, but LoadList has by then put it into the shared job list.
    if (op == 1157) {
        if (!f.isEmpty())
            f += QStringLiteral(" AND ");
        f += QStringLiteral("((a.Sex = ") + dbUtil::Quote(QStringLiteral("M")) + QStringLiteral(") OR ") +
             QStringLiteral("(a.Sex = ") + dbUtil::Quote(QStringLiteral("F")) + QStringLiteral("))");
    } else if (FSexType != sexAll) {
        if (!f.isEmpty())
            f += QStringLiteral(" AND ");
        // Rows with AnimalID -1 pass whatever their sex. Operation 1161 also lets through animals
        // whose sex is null or "U", as it is not known yet.
        f += QStringLiteral("((a.Sex = ") + dbUtil::Quote(FrameSexChar()) + QStringLiteral(") OR (a.AnimalID = -1)");
        if (op == 1161)
            f += QStringLiteral(" OR (a.Sex IS NULL) OR (a.Sex = ") + dbUtil::Quote(QStringLiteral("U")) + u')';
        f += u')';
    }
    const QString w = f.isEmpty() ? QString() : QStringLiteral(" WHERE ") + f;
    const auto pick = [&c](const char *From, const char *To, const char *As) -> QString {
        return QStringLiteral("IIF(") + c + u',' + QLatin1String(From) + u',' + QLatin1String(To) +
               QStringLiteral(") AS ") + QLatin1String(As);
    };
    // The stocked paddocks are joined twice, once for each side of the move. LEFT JOIN keeps an
    // animal without a match; its MobTally is then null, and LoadList works the tally out itself.
    return QStringLiteral("SELECT DISTINCT a.AnimalID, a.VisualID, a.ElectronicID, a.OtherID, a.NLISID, a.Sex, "
                          "a.SireAID, a.SireVID, a.DamAID, a.DamVID, a.OperationID, a.SAID, a.JobNo, a.Gestation, "
                          "a.OffFarm, ") +
           pick("a.FromMobID", "a.ToMobID", "MobID") + QStringLiteral(", ") +
           pick("FromSP.[Group]", "ToSP.[Group]", "[Group]") + QStringLiteral(", ") +
           pick("a.FromCatID", "a.ToCatID", "[CatID]") + QStringLiteral(", ") +
           pick("a.FromSubCatID", "a.ToSubCatID", "[SubCatID]") + QStringLiteral(", ") +
           pick("FromSP.Tally", "ToSP.Tally", "MobTally") + QStringLiteral(", ") +
           pick("a.FromPdkID", "a.ToPdkID", "PdkID") + QStringLiteral(", ") +
           pick("a.FromMobCode", "a.ToMobCode", "MobCode") + QStringLiteral(", ") +
           pick("a.FromPdk", "a.ToPdk", "Pdk") + QStringLiteral(" , Price, [Weight], SA_AnimalJobCount.JobCount FROM (((") +
           ShowAnimalsTableName() +
           QStringLiteral(" AS a LEFT JOIN ls_UniqueStkdPdks AS FromSP ON a.FromMobID = FromSP.MobID AND a.FromPdkID = "
                          "FromSP.PdkID AND a.JobNo = FromSP.JobNo) LEFT JOIN ls_UniqueStkdPdks AS ToSP ON a.ToMobID = "
                          "ToSP.MobID AND a.ToPdkID = ToSP.PdkID AND a.JobNo = ToSP.JobNo) LEFT JOIN SA_AnimalJobCount "
                          "ON a.AnimalID = SA_AnimalJobCount.AnimalID) ") +
           w + QStringLiteral(" ORDER BY a.VisualID");
}

// Readies the shared list for a load. Operations 1157, 1161 and 1162 keep what other lines have
// selected and lose this line's own, the unselected and the unclaimed entries; the other
// operations start empty.
void TFrameSelectAnimals::PrepareJobAnimalList()
{
    LSJobAnimals::TJobAnimalLists &lists = LSJobAnimals::SharedJobLists();
    TStringList &job = lists.JobAnimalList();
    const int op = Operation();
    if (op == 1157 || op == 1161 || op == 1162) {
        // Keys are rewritten in place below, which would upset a sorted list. It is sorted again
        // afterwards so that LoadList can use Find.
        job.SetSorted(false);
        // Runs backwards so that a deletion does not shift the entries still to be looked at.
        for (int i = job.Count() - 1; i >= 0; --i) {
            const TAnimalObj *r = job.ObjectAs<TAnimalObj>(i);
            bool remove = r->SAID == FrameSAID || !r->Selected || r->SAID == -1;
            // A mating keeps what the other sex's frame claimed.
            if (remove && op == 1157 && FSexType != sexAll && r->SexText != FrameSexLong())
                remove = false;
            if (remove)
                job.Delete(i);
            else
                job.SetStrings(i, r->VisualID);
        }
        job.SetSorted(true);
    } else {
        job.Clear();
        job.SetSorted(true);
    }
    lists.SetKeyedByVisualID(true);
}

// Decides only what this frame shows. An animal turned down here is still in the shared job list.
bool TFrameSelectAnimals::PassesListing(const TAnimalObj &Animal) const
{
    const int op = Operation();
    if (op == 1157)
        return Animal.SexText == FrameSexLong();
    // A purchase line and a births offspring line list what is free and what is their own, never another line's.
    if (op != 1161 && !(op == 1162 && FrameSAID != 999))
        return true;
    // An animal of a known other sex is listed only as an unselected new tag. In a frame for
    // males, a female with AnimalID 12 is left out, while an unselected one with AnimalID -1 is
    // shown.
    if (FSexType != sexAll && Animal.SexText != FrameSexLong() && HasKnownSex(Animal))
        return !Animal.Selected && Animal.AnimalID < 0;
    // No line has claimed the animal, so it is free for this one.
    if (Animal.SAID <= 0)
        return true;
    // Claimed by a line: mob, paddock and SAID must all be this frame's for the animal to count as
    // its own.
    if (Animal.MobID == FrameMobID && Animal.PdkID == FramePdkID && Animal.SAID == FrameSAID)
        return true;
    return !Animal.Selected && Animal.AnimalID < 0;
}

// Reads the table row by row into records, adds tag-file values, matches each record with the
// shared job list and shows those that pass.
void TFrameSelectAnimals::LoadList(QAction *Item, bool CSVMode, TagFile::TTagItems &Rows)
{
    // The tag-file rows by the tag as read, in lower case.
    QHash<QString, const TAnimalObj *> byTag;
    // The hash points into Rows, which must not change during the load. When a tag occurs twice,
    // the later row wins.
    for (int i = 0; i < Rows.Count(); ++i)
        byTag.insert(Rows.Strings(i).toLower(), Rows.Objects(i));
    SetStopAnimalLoad(false);
    lstAnimals->setUpdatesEnabled(false);
    // Runs on every way out, also after Stop or an exception, so the rows loaded so far still get
    // their ticks and the list paints again.
    const auto end = qScopeGuard([this] {
        TickSelectedEntries(0);
        sbStop->hide();
        pg->hide();
        lstAnimals->setUpdatesEnabled(true);
    });
    // Must come before the loop, which looks animals up by Visual ID in the list this call sorts
    // and keys.
    PrepareJobAnimalList();
    ClearList();
    sbStop->show();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(FrameQuery(Item), {});
    pg->setRange(0, q->RecordCount());
    pg->setValue(0);
    pg->show();
    const LSJobServices::TLSWizardData &wizard = Wizard();
    // Tallies already worked out, by mob and paddock. A hundred animals of one mob in one paddock
    // cost one GetMobTallyBefore call and not a hundred.
    QHash<QPair<int, int>, int> tallies;
    TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    const TStringList &originals = LSJobAnimals::SharedJobLists().OriginalJobAnimalList();
    const auto text = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    const auto number = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsInteger(); };
    for (q->First(); !q->Eof() && !StopAnimalLoad(); q->Next()) {
        auto rec = std::make_unique<TAnimalObj>();
        rec->AnimalID = number("AnimalID");
        rec->VisualID = text("VisualID");
        rec->ElectronicID = text("ElectronicID");
        rec->OtherID = text("OtherID");
        rec->NLISID = text("NLISID");
        rec->SetSexText(text("Sex"));
        rec->SireAID = number("SireAID");
        rec->SireVID = text("SireVID");
        rec->DamAID = number("DamAID");
        rec->DamVID = text("DamVID");
        rec->SAID = number("SAID");
        rec->MobID = number("MobID");
        rec->Group = text("Group");
        rec->CatID = number("CatID");
        rec->SubCatID = text("SubCatID");
        rec->PdkID = number("PdkID");
        rec->MobCode = text("MobCode");
        rec->Pdk = text("Pdk");
        rec->OffFarm = q->FieldByName(QStringLiteral("OffFarm"))->AsBoolean();
        rec->JobNo = number("JobNo");
        rec->Price = q->FieldByName(QStringLiteral("Price"))->AsFloat();
        rec->Weight = q->FieldByName(QStringLiteral("Weight"))->AsFloat();
        rec->Gestation = number("Gestation");
        rec->JobCount = number("JobCount");
        if (q->FieldByName(QStringLiteral("MobTally"))->IsNull()) {
            const QPair<int, int> key{rec->MobID, rec->PdkID};
            auto at = tallies.find(key);
            if (at == tallies.end())
                at = tallies.insert(key, LSStockingQueries::GetMobTallyBefore(wizard.Sequence(), rec->PdkID, rec->MobID,
                                                                              wizard.GetJobDate()));
            rec->Tally = *at;
        } else {
            rec->Tally = number("MobTally");
        }
        // The job's own animals come ticked; the others listed beside them (animals without jobs) do not.
        rec->Selected = CSVMode || (Item && Item == OriginalAnimalList &&
                                    originals.IndexOf(QString::number(rec->AnimalID)) >= 0);
        // The Visual ID is tried first, then the electronic ID. An empty electronic ID is not
        // looked up, as it could match a row with an empty tag.
        const TAnimalObj *hit = byTag.value(rec->VisualID.toLower());
        if (!hit && !rec->ElectronicID.isEmpty())
            hit = byTag.value(rec->ElectronicID.toLower());
        if (hit) {
            // The flags tell which values the tag row brought: bit 1 the weight, bit 2 the price.
            // With 2 only the price is replaced and the weight from the table stays; with 3 both
            // are replaced.
            rec->EntryFlags = hit->EntryFlags;
            if (hit->EntryFlags & 1)
                rec->Weight = hit->Weight;
            if (hit->EntryFlags & 2)
                rec->Price = hit->Price;
        }
        // An animal the job already holds replaces the record just read, with its earlier
        // selection, weight and price. Either way the frame and the job list have separate
        // objects, so a change to one must be copied to the other, as UpdateSelectedMobs does for
        // Selected.
        int at = -1;
        if (job.Find(rec->VisualID, at))
            rec = job.ObjectAs<TAnimalObj>(at)->Clone();
        else
            job.AddObject(rec->VisualID, rec->Clone().release());
        if (PassesListing(*rec))
            AddEntry(std::move(rec));
        pg->setValue(pg->value() + 1);
        // Lets the bar repaint and a click on Stop arrive while the loop is running.
        QCoreApplication::processEvents();
    }
}

// Clears the counts before UpdateSelectedMobs counts again. The first record's flags stand for the
// whole list: total weight and total cost are cleared only when the tag rows brought weights or
// prices. An empty list gives flags 0 and keeps both totals.
void TFrameSelectAnimals::ResetMobCounts(TKeyedList<TMobObj> &Mobs)
{
    const int flags = Count() > 0 ? Record(0)->EntryFlags : 0;
    for (int i = 0; i < Mobs.Count(); ++i) {
        TMobObj *m = Mobs.Objects(i);
        m->IARTally = 0;
        if (flags & 1)
            m->TotalWeight = 0;
        if (flags & 2)
            m->TotalCost = 0;
        if (m->MobID == -999 || (m->MobID == -99 && m->PdkID == -99))
            m->Tally = 0;
    }
}

// Carries the ticks into the job: ticked animals are selected in the shared list and counted by
// mob, unsuitable ones are removed with a message, and mobs left without animals are deleted.
// Messages may be null, and the texts are then dropped.
void TFrameSelectAnimals::UpdateSelectedMobs(QStringList *Messages, bool Reset)
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    QStringList own;
    QStringList &messages = Messages ? *Messages : own;
    LSJobServices::TLSWizardData &wizard = Wizard();
    const int op = wizard.OperationID;
    const bool sireFrame = op == 1157 && FSexType == sexMales;
    // In operation 1157 the frame for males resets the sire mobs only and leaves the other frame's
    // counts alone. The frame for females resets its own mobs, and the sire mobs as well when
    // Reset is set.
    if (op == 1157 && (FSexType == sexMales || Reset))
        ResetMobCounts(wizard.SireMobs);
    TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    job.SetSorted(true);
    if ((FSexType == sexFemales || Reset) && !sireFrame && (op != 1162 || FrameSAID == 999))
        ResetMobCounts(wizard.Mobs);
    // The job's records by Visual ID, found once per pass; records added below join it.
    QHash<QString, TAnimalObj *> shared;
    {
        // The index holds positions in the job list. They are turned into pointers at once,
        // because the additions further down can move entries in the sorted list.
        const std::unique_ptr<TStringList> index = LSJobAnimals::BuildJobAnimalVIDIndex();
        for (int i = 0; i < index->Count(); ++i)
            shared.insert(index->Strings(i),
                          job.ObjectAs<TAnimalObj>(int(reinterpret_cast<qintptr>(index->Objects(i)))));
    }
    const bool cattleStation = op == 1160 && LSSettings::IsCattleStation();
    // No step in the loop head: after DeleteEntry the next animal stands at the same i, and
    // stepping on would skip it.
    for (int i = 0; i < Count();) {
        TAnimalObj *r = Record(i);
        r->Selected = IsTicked(i);
        if (!r->Selected) {
            if (TAnimalObj *s = shared.value(r->VisualID))
                s->Selected = false;
            ++i;
            continue;
        }
        // A dropped animal takes no part in the job, though the job's list may hold it already.
        const auto drop = [&](const QString &Message) {
            messages << Message;
            if (TAnimalObj *s = shared.value(r->VisualID))
                s->Selected = false;
            DeleteEntry(i);
        };
        if (IsMovingOperation(op) &&
            (r->MobID <= -99 || r->PdkID == -99 || r->MobID == 0 || r->PdkID == 0)) {
            // The message is put together before drop deletes the entry. After that r points to
            // nothing, so the pass must go straight on.
            drop(QStringLiteral("Animal \"%1\" is not assigned to a mob/padock on %2")
                     .arg(r->VisualID, SysUtils::DateTimeToStr(wizard.GetJobDate())));
            continue;
        }
        if (op == 1157 && r->SexText != QStringLiteral("Female") && r->SexText != QStringLiteral("Male")) {
            drop(QStringLiteral("Animal \"%1\" is not male or female").arg(r->VisualID));
            continue;
        }
        TAnimalObj *s = shared.value(r->VisualID);
        if (s) {
            s->Selected = true;
        } else {
            // The job list gets a copy because the frame keeps its own record. The hash learns of
            // it too, so a second row with the same Visual ID finds it and adds no other.
            std::unique_ptr<TAnimalObj> copy = r->Clone();
            copy->Selected = true;
            s = copy.get();
            job.AddObject(r->GetAnimalIDText(), copy.release());
            shared.insert(s->VisualID, s);
        }
        // In the frame for females a female is claimed under SAID 999. Any other animal that still
        // has SAID -1 belongs to no line and is deselected in the job list, though its tick stays.
        if (op == 1162) {
            if (FSexType == sexFemales && s->SexText == QStringLiteral("Female"))
                s->SAID = 999;
            else if (s->SAID == -1)
                s->Selected = false;
        }
        if (op == 1160) {
            // At a cattle station the last character of the mob code is the sale group, so "A12B"
            // gives "B". An empty code or another kind of station gives "-1".
            s->SaleGroup = cattleStation && !s->MobCode.isEmpty() ? s->MobCode.right(1) : QStringLiteral("-1");
            s->SalesClassID = -1;
        }
        TKeyedList<TMobObj> &target = op == 1157 && s->SexText == QStringLiteral("Male") ? wizard.SireMobs : wizard.Mobs;
        // IARTally counts the ticked animals of each mob, and the clean-up at the end relies on
        // it. Operations 1161 and 1165 do not count, nor does 1162 in a frame with a SAID other
        // than 999.
        if (IsMobListOperation(op) && (op != 1162 || FrameSAID == 999))
            ++LSJobAnimals::AddAnimalToMobList(*s, target)->IARTally;
        // Taken off this list only after it was selected and counted, so an existing animal of the
        // other sex stays in the job though this frame no longer shows it.
        if (r->AnimalID >= 0 && FSexType != sexAll && r->SexText != FrameSexLong() && HasKnownSex(*r)) {
            DeleteEntry(i);
            continue;
        }
        ++i;
    }
    // A mob that got no animal in this count leaves the wizard. This works only because the reset
    // set IARTally to 0 beforehand.
    for (TKeyedList<TMobObj> *mobs : {&wizard.Mobs, &wizard.SireMobs})
        for (int i = mobs->Count() - 1; i >= 0; --i)
            if (mobs->Objects(i)->IARTally == 0)
                mobs->Delete(i);
}

// Counts by the ticks on screen, so the number is right even before UpdateSelectedMobs has copied
// them to the records.
int TFrameSelectAnimals::CountSelectedFemales() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsTicked(i) && Record(i)->SexText == QStringLiteral("Female"))
            ++n;
    return n;
}

// Brings the ticks back from the records' Selected flags, but only when nothing is ticked: a
// single tick counts as the user's present choice and is left alone.
void TFrameSelectAnimals::RestoreSelection()
{
    for (int i = 0; i < Count(); ++i)
        if (IsTicked(i))
            return;
    for (int i = 0; i < Count(); ++i)
        if (Record(i)->Selected)
            SetTicked(i, true);
}

// Empties the shared job lists as well, so every frame that works on them loses its animals, not
// just this one.
void TFrameSelectAnimals::ClearAnimalLists()
{
    ClearList();
    LSJobAnimals::TJobAnimalLists &lists = LSJobAnimals::SharedJobLists();
    lists.JobAnimalList().Clear();
    lists.OriginalJobAnimalList().Clear();
}
