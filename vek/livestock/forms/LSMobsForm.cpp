/*
 * Shows the mobs in a category tree beside a panel with the selected mob's details, and lets the
 * user add, change, delete and annotate them. FItems holds the listed rows and each tree item
 * stores its index there, so RefreshMobTree replaces both together. Edits in the panel are
 * compared with the FDetail values and written by PostDetails, which runs before the selection
 * moves or another dialog opens on the mob. Costly follow-up work is only noted in RebuildFrom and
 * Changed, and FormClose does it once when the window closes.
 */
#include "vek/livestock/forms/LSMobsForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSMobFilter.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LSAddMobForm.h"
#include "vek/livestock/forms/LSCategoriesForm.h"
#include "vek/livestock/forms/LSDiaryForm.h"
#include "vek/livestock/forms/LSMobNotesForm.h"

#include "lib/ovcont/RightEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace LSMobConfig;

namespace {

// Returned by reference so that ShowMobsConfiguration and the destructor can set it. It is null
// while no form is open.
TMobsFrm *&Instance()
{
    static TMobsFrm *form = nullptr;
    return form;
}

const QString kConfigCaption = QStringLiteral("Livestock Configuration");

void Guarded(const QString &Routine, const std::function<void()> &Step)
{
    LSDialogs::Guarded(Routine, Step);
}

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption, const QString &Hint = QString())
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setToolTip(Hint);
    return b;
}

QLabel *Value(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    // Codes and names are user data; as plain text, a name such as "<b>" is shown and not taken
    // for markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// Builds the widgets, connects them, then fills the tree. The connections come before the fill, so
// selecting the first mob at the end loads its details through outMobsSelect.
TMobsFrm::TMobsFrm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MobsFrm"));
    setWindowTitle(QStringLiteral("Livestock Mobs and Categories Configuration..."));
    // Used for the buttons that do not depend on a mob. The controls that do are set again for
    // each selection in outMobsSelect.
    const bool write = LSSettings::LSLivestockWrite();

    outMobs = new QTreeWidget(this);
    outMobs->setObjectName(QStringLiteral("outMobs"));
    outMobs->setHeaderHidden(true);
    outMobs->setFont(QFont(QStringLiteral("Monospace")));

    auto *detail = new QWidget(this);
    auto *grid = new QGridLayout(detail);
    lbMobCode = Value(detail, "lbMobCode");
    QFont bold = lbMobCode->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbMobCode->setFont(bold);
    lbCategory = Value(detail, "lbCategory");
    lbSubCat = Value(detail, "lbSubCat");
    stSex = Value(detail, "stSex");
    stYearBorn = Value(detail, "stYearBorn");
    cbLastUpdate = Value(detail, "cbLastUpdate");
    lbStartNumber = Value(detail, "lbStartNumber");
    eCommonName = new QLineEdit(detail);
    eCommonName->setObjectName(QStringLiteral("eCommonName"));
    eCommonName->setMaxLength(20);
    eCommonName->setToolTip(QStringLiteral("Double click on the list to edit mob details"));
    cbIsMobCurrent = new QCheckBox(QStringLiteral("Mob is c&urrently visible in Data Entry Pick Lists"), detail);
    cbIsMobCurrent->setObjectName(QStringLiteral("cbIsMobCurrent"));
    cbMobonAgistment = new QCheckBox(QStringLiteral("Mob is on agistment"), detail);
    cbMobonAgistment->setObjectName(QStringLiteral("cbMobonAgistment"));
    // Display only: the box is filled from the mob's record, and PostDetails does not read it.
    cbMobonAgistment->setEnabled(false);
    int row = 0;
    grid->addWidget(lbMobCode, row++, 0, 1, 2);
    // Puts a label and its widget on the current row and then moves to the next. The buddy makes
    // the label's shortcut, as in "Co&mmon Name", jump to the edit field.
    auto caption = [&](const QString &Text, QWidget *W) {
        auto *l = new QLabel(Text, detail);
        l->setBuddy(W);
        grid->addWidget(l, row, 0);
        grid->addWidget(W, row++, 1);
    };
    caption(QStringLiteral("Category"), lbCategory);
    caption(QStringLiteral("Sub-category"), lbSubCat);
    caption(QStringLiteral("Sex"), stSex);
    caption(LSSettings::IsPemberloClient() ? QStringLiteral("Season Born") : QStringLiteral("Year Born"), stYearBorn);
    caption(QStringLiteral("Co&mmon Name"), eCommonName);
    caption(QStringLiteral("Original Creation Date"), cbLastUpdate);
    caption(QStringLiteral("Start Number"), lbStartNumber);
    grid->addWidget(cbIsMobCurrent, row++, 0, 1, 2);
    grid->addWidget(cbMobonAgistment, row++, 0, 1, 2);
    auto *nav = new QHBoxLayout;
    btPost = Button(detail, "btPost", QStringLiteral("Save"), QStringLiteral("Save"));
    btCancelEdit = Button(detail, "btCancelEdit", QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    nav->addWidget(btPost);
    nav->addWidget(btCancelEdit);
    nav->addStretch();
    grid->addLayout(nav, row++, 0, 1, 2);
    // The heading takes row 0, the seven captions rows 1 to 7, the two boxes 8 and 9, and the
    // buttons 10. Row is then 11, an empty row that takes the spare height, so the two notices in
    // rows 12 and 13 sit at the bottom.
    grid->setRowStretch(row, 1);
    stOnlyView = new QLabel(QStringLiteral(" View Mode Only "), detail);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    stOnlyView->setVisible(!write);
    grid->addWidget(stOnlyView, ++row, 0, 1, 2);
    laRebuilding = new QLabel(QStringLiteral("Rebuilding Stock Numbers"), detail);
    laRebuilding->setObjectName(QStringLiteral("laRebuilding"));
    laRebuilding->hide();
    grid->addWidget(laRebuilding, ++row, 0, 1, 2);

    btnAdd = Button(this, "btnAdd", QStringLiteral("&Add..."), QStringLiteral("Add a new Mob..."));
    Browse_Btn = Button(this, "Browse_Btn", QStringLiteral("&Browse"));
    btnMobNotes = Button(this, "btnMobNotes", QStringLiteral("&Notes"), QStringLiteral("Mob Notes..."));
    Tools = Button(this, "Tools", QStringLiteral("&Tools"), QStringLiteral("Tools Menu"));
    AllOpenBtn = Button(this, "AllOpenBtn", QStringLiteral("All &Open"));
    AllCloseBtn = Button(this, "AllCloseBtn", QStringLiteral("All Clo&se"));
    CloseBtn = Button(this, "CloseBtn", QStringLiteral("&Close"));
    HelpBtn = Button(this, "HelpBtn", QStringLiteral("&Help"));
    ToolsMenu = new QMenu(this);
    Delete1 = ToolsMenu->addAction(QStringLiteral("&Delete A Mob"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    RenameAMob1 = ToolsMenu->addAction(QStringLiteral("&Change Mob Details"));
    RenameAMob1->setObjectName(QStringLiteral("RenameAMob1"));
    ToolsMenu->addSeparator();
    MobSubcategoryconfiguration1 = ToolsMenu->addAction(QStringLiteral("&Livestock Categories Maintenance"));
    MobSubcategoryconfiguration1->setObjectName(QStringLiteral("MobSubcategoryconfiguration1"));

    auto *main = new QHBoxLayout;
    main->addWidget(outMobs, 3);
    main->addWidget(detail, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, Browse_Btn, btnMobNotes, Tools, AllOpenBtn, AllCloseBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addLayout(buttons);

    btnAdd->setEnabled(write);
    cbIsMobCurrent->setEnabled(write);
    btPost->setEnabled(write);
    btCancelEdit->setEnabled(write);
    Browse_Btn->setEnabled(write);
    ClearDetails();

    connect(outMobs, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.outMobsSelect()"), [this] { outMobsSelect(); }); });
    // A double click is not held back by the disabled menu action, so RenameAMob1Click checks the
    // write permission and the row itself.
    connect(outMobs, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.RenameAMob1Click()"), [this] { RenameAMob1Click(); }); });
    connect(btnAdd, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.btnAddClick()"), [this] { btnAddClick(); }); });
    connect(RenameAMob1, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.RenameAMob1Click()"), [this] { RenameAMob1Click(); }); });
    connect(Delete1, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.Delete1Click()"), [this] { Delete1Click(); }); });
    connect(MobSubcategoryconfiguration1, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("TMobsFrm.MobSubcategoryconfiguration1Click()"),
                [this] { MobSubcategoryconfiguration1Click(); });
    });
    connect(Tools, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.ToolsClick()"), [this] { ToolsClick(); }); });
    connect(btnMobNotes, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.btnMobNotesClick()"), [this] { btnMobNotesClick(); }); });
    connect(Browse_Btn, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TMobsFrm.Browse_BtnClick()"), [this] { Browse_BtnClick(); }); });
    connect(AllOpenBtn, &QPushButton::clicked, outMobs, &QTreeWidget::expandAll);
    connect(AllCloseBtn, &QPushButton::clicked, outMobs, &QTreeWidget::collapseAll);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, 15450); });
    connect(btPost, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("ovPanel1 Exit - posting changes to Mob"), [this] { PostDetails(); }); });
    connect(btCancelEdit, &QPushButton::clicked, this, [this] { CancelDetails(); });

    RefreshMobTree(-1);
    if (outMobs->topLevelItemCount() > 0) {
        // The first mob, or the first category when it has none.
        QTreeWidgetItem *first = outMobs->topLevelItem(0);
        outMobs->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
    }
    resize(820, 520);
}

TMobsFrm::~TMobsFrm()
{
    // Clears the pointer also when an exception leaves ShowMobsConfiguration early. The test keeps
    // a form that is not the registered one from clearing it.
    if (Instance() == this)
        Instance() = nullptr;
}

// Returns a pointer into FItems, or null when nothing is current or the index is out of range. A
// category row gives an entry too, so callers must also check the item's parent or the MobID.
// PostDetails changes FItems in place and leaves the pointer valid; RefreshMobTree replaces the
// list, so anything needed afterwards must be copied first.
const TMobListObj *TMobsFrm::SelectedEntry() const
{
    const QTreeWidgetItem *item = outMobs->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < int(FItems.size()) ? &FItems[size_t(i)].Entry : nullptr;
}

// Reloads the list and selects the given mob, or the first row when MobID is not positive or the
// mob is not listed.
void TMobsFrm::RefreshMobTree(int MobID)
{
    // Clearing and refilling would otherwise fire outMobsSelect while item indexes and FItems do
    // not match. The direct call at the end stands in for the blocked signals.
    const QSignalBlocker block(outMobs);
    outMobs->clear();
    FItems = LSPickLists::FillMobsByCategoryOutline();
    QTreeWidgetItem *parent = nullptr;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const LSPickLists::TMobListItem &it = FItems[i];
        // A Level 0 row opens a category and the rows after it become its children. A row that
        // comes before any category is placed at the top level.
        auto *item = it.Level == 0 || !parent ? new QTreeWidgetItem(outMobs) : new QTreeWidgetItem(parent);
        if (it.Level == 0)
            parent = item;
        item->setText(0, LSDialogs::ShownCode(it.Text));
        item->setData(0, Qt::UserRole, int(i));
    }
    outMobs->expandAll();
    // On an empty list topLevelItem(0) is null, which leaves no current item; outMobsSelect then
    // just clears the panel.
    if (MobID <= 0 || !SelectMob(MobID))
        outMobs->setCurrentItem(outMobs->topLevelItem(0));
    Global::ResetBusyCursor();
    outMobsSelect();
}

// Looks only at the children of the categories. Returns false, with the selection untouched, when
// the mob is not listed.
bool TMobsFrm::SelectMob(int MobID)
{
    for (int c = 0; c < outMobs->topLevelItemCount(); ++c)
        for (int m = 0; m < outMobs->topLevelItem(c)->childCount(); ++m) {
            QTreeWidgetItem *item = outMobs->topLevelItem(c)->child(m);
            if (FItems[size_t(item->data(0, Qt::UserRole).toInt())].Entry.MobID == MobID) {
                outMobs->setCurrentItem(item);
                outMobs->scrollToItem(item);
                return true;
            }
        }
    return false;
}

void TMobsFrm::ClearDetails()
{
    for (QLabel *l : {lbMobCode, lbCategory, lbSubCat, stSex, stYearBorn, cbLastUpdate, lbStartNumber})
        l->clear();
    eCommonName->clear();
    cbIsMobCurrent->setChecked(false);
    cbMobonAgistment->setChecked(false);
    eCommonName->setEnabled(false);
    cbIsMobCurrent->setEnabled(false);
    // Marks the panel as belonging to no mob, so that PostDetails does not take the blanked fields
    // for an edit. For the same reason edits must be posted before this is called.
    FDetailMobID = -1;
}

// Moves the panel from one mob to the next: saves the old one, locks and blanks everything, then
// fills and unlocks it only if the new row is a mob whose record is found. For a category, or a
// mob no longer on file, only the row's text followed by "..." is shown.
void TMobsFrm::outMobsSelect()
{
    // Leaving a mob keeps what was typed for it.
    PostDetails();
    btnMobNotes->setEnabled(false);
    Delete1->setEnabled(false);
    RenameAMob1->setEnabled(false);
    ClearDetails();
    QTreeWidgetItem *item = outMobs->currentItem();
    if (!item)
        return;
    const TMobListObj *entry = SelectedEntry();
    QString code;
    if (!item->parent()) {
        code = item->text(0) + QStringLiteral("...");
    } else if (entry && entry->CatID != 0) {
        // The record is read afresh, so the panel shows the stored values and not those from when
        // the tree was filled.
        const TMobRow row = entry->MobID > 0 ? ReadMob(entry->MobID) : TMobRow();
        code = entry->MobCode;
        if (row.Found) {
            const bool write = LSSettings::LSLivestockWrite();
            eCommonName->setEnabled(write && !LSSettings::IsQuvoClient());
            cbIsMobCurrent->setEnabled(write);
            Delete1->setEnabled(write);
            RenameAMob1->setEnabled(write);
            // Not tied to the write permission: without it, btnMobNotesClick opens the notes
            // read-only.
            btnMobNotes->setEnabled(true);
            // These three are the baseline PostDetails compares with. They come from the record,
            // so a mob that was only looked at is not written.
            FDetailMobID = row.MobID;
            FDetailNickname = row.Nickname;
            FDetailCurrent = row.Current;
            eCommonName->setText(row.Nickname);
            cbIsMobCurrent->setChecked(row.Current);
            cbMobonAgistment->setChecked(row.OnAgistment);
            cbLastUpdate->setText(row.LstUpdate > 0 ? SysUtils::DateToStr(row.LstUpdate) : QString());
            lbStartNumber->setText(QString::number(row.NumStart));
            lbCategory->setText(entry->Category + QStringLiteral(" [") + QString::number(entry->CatID) +
                                QLatin1Char(']'));
            lbSubCat->setText(entry->SubCategory + QStringLiteral(" [") + entry->SubCatID + QLatin1Char(']'));
            stSex->setText(SexCodeToName(row.Sex));
            // The stored code MX, in either case, is shown as "Mixed"; other values appear as
            // stored.
            stYearBorn->setText(row.YearBorn.compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("Mixed")
                                    : row.YearBorn);
        } else {
            code = item->text(0) + QStringLiteral("...");
        }
    } else {
        code = item->text(0) + QStringLiteral("...");
    }
    // Plain text: an ampersand shows as typed.
    lbMobCode->setText(LSDialogs::ShownCode(code));
}

// Writes the common name and the visibility box if either differs from the baseline. It does
// nothing when no mob is loaded, without write permission or when nothing changed, so callers can
// run it freely before they move on.
void TMobsFrm::PostDetails()
{
    if (FDetailMobID <= 0 || !LSSettings::LSLivestockWrite())
        return;
    const QString nick = eCommonName->text();
    const bool current = cbIsMobCurrent->isChecked();
    if (nick == FDetailNickname && current == FDetailCurrent)
        return;
    UpdateMobDetails(FDetailMobID, nick, current);
    // The baseline moves only after the write has succeeded. If UpdateMobDetails throws, the edit
    // still counts as unsaved and the next call tries again.
    FDetailNickname = nick;
    FDetailCurrent = current;
    // The tree shows the new name once the selection has moved on.
    const int mob = FDetailMobID;
    // The row is changed in place instead of reloading the tree, which would move the selection
    // and invalidate entry pointers held by callers. Code "A1" with the name "Wethers" and the box
    // unticked becomes "A1 : Wethers <Non-Current>".
    for (LSPickLists::TMobListItem &it : FItems)
        if (it.Level == 1 && it.Entry.MobID == mob) {
            it.Entry.NickName = nick;
            it.Text = it.Entry.MobCode + QStringLiteral(" : ") + nick +
                      (current ? QString() : QStringLiteral(" <Non-Current>"));
        }
    for (int c = 0; c < outMobs->topLevelItemCount(); ++c)
        for (int m = 0; m < outMobs->topLevelItem(c)->childCount(); ++m) {
            QTreeWidgetItem *item = outMobs->topLevelItem(c)->child(m);
            const LSPickLists::TMobListItem &it = FItems[size_t(item->data(0, Qt::UserRole).toInt())];
            if (it.Entry.MobID == mob)
                item->setText(0, LSDialogs::ShownCode(it.Text));
        }
}

// Goes back to the values last read or saved, without touching the database. After Save these are
// the new values, so Cancel cannot undo a save.
void TMobsFrm::CancelDetails()
{
    eCommonName->setText(FDetailNickname);
    cbIsMobCurrent->setChecked(FDetailCurrent);
}

void TMobsFrm::btnAddClick()
{
    // Saves the panel first, because the refresh after adding selects another mob.
    PostDetails();
    TAddFrm form(false, this);
    form.dtDate->setDate(SysUtils::TodayDate());
    form.paMapSymbol->SetSymbol(ConfigFiler::GetConfigString(5, QStringLiteral("LSMapSymbol"), QStringLiteral("5")), 0);
    if (KeyForms::ShowModal(&form) != 1)
        return;
    const TMobDetails mob = form.Details();
    const int mobID = AddMob(mob);
    // The time of day is dropped so that RebuildFrom is a whole day. It keeps the earliest day
    // seen, with 0 for none: adding mobs created on day 45010 and then on day 45002 leaves 45002,
    // and one rebuild on closing covers both.
    const TDateTime created = SysUtils::DateOf(mob.Created);
    if (RebuildFrom == 0 || RebuildFrom > created)
        RebuildFrom = created;
    Changed = true;
    RefreshMobTree(mobID);
}

// Opens the add dialog in its change mode, filled from the stored record, and passes the result to
// ChangeMob under the mob's previous code. Each way out after the record has been read reloads the
// tree, on Cancel and on failure too.
void TMobsFrm::RenameAMob1Click()
{
    if (!LSSettings::LSLivestockWrite())
        return;
    QTreeWidgetItem *item = outMobs->currentItem();
    const TMobListObj *entry = SelectedEntry();
    if (!item || !item->parent() || !entry || entry->CatID == 0)
        return;
    // Must come before the record is read, or the dialog would open with the old common name and
    // its OK would overwrite the one just typed.
    PostDetails();
    const TMobRow row = ReadMobByCode(entry->MobCode);
    // The list can be older than the data. If the mob is gone, the tree is reloaded and no dialog
    // is opened.
    if (!row.Found || entry->MobCode.isEmpty()) {
        RefreshMobTree(entry->MobID);
        return;
    }
    TAddFrm form(true, this);
    // A mob without its own symbol starts with the configured one, as a new mob does, but keeps
    // its own colour.
    form.paMapSymbol->SetSymbol(
        row.MapSymbol.isEmpty() ? ConfigFiler::GetConfigString(5, QStringLiteral("LSMapSymbol"), QStringLiteral("5"))
                                : row.MapSymbol,
        row.MapColor);
    form.PreviousCode = entry->MobCode;
    form.SelectCategory(LSLookups::GetCategoryName(row.CatID), row.SubCatID);
    form.cbSex->setCurrentIndex(form.cbSex->findText(SexCodeToName(row.Sex)));
    const int year = form.cbYearBorn->findText(row.YearBorn);
    // An empty year, MX or a year not in the list selects the first entry; otherwise the year's
    // own position is used.
    form.cbYearBorn->setCurrentIndex(row.YearBorn.isEmpty() || row.YearBorn == QLatin1String("MX") || year < 0 ? 0
                                                                                                               : year);
    form.eTag->setText(row.Tag);
    form.eCommonName->setText(row.Nickname);
    form.seStartNumber->setValue(row.NumStart);
    if (!LSSettings::IsQuvoClient()) {
        form.seStartNumber->setEnabled(false);
        form.AlterNumbers->show();
    }
    form.dtDate->setDate(SysUtils::DateTimeToQDate(row.LstUpdate));
    // Copied now because RefreshMobTree replaces the list that entry points into.
    const int mobID = row.MobID;
    const QString previousCode = entry->MobCode;
    if (KeyForms::ShowModal(&form) != 1) {
        RefreshMobTree(mobID);
        return;
    }
    form.cbCategoryChange();
    Global::BeginBusyCursor();
    try {
        ChangeMob(previousCode, form.Details(), RebuildFrom);
    } catch (...) {
        // Ends the busy cursor and shows the stored state again, then passes the error on to the
        // guard around the click.
        Global::EndBusyCursor();
        RefreshMobTree(mobID);
        throw;
    }
    Global::EndBusyCursor();
    Changed = true;
    RefreshMobTree(mobID);
}

// Asks twice: first whether to delete at all, then, once DeleteMob has counted the records,
// whether to go on with that number. A mob that is the destination of a split is not deleted.
void TMobsFrm::Delete1Click()
{
    QTreeWidgetItem *item = outMobs->currentItem();
    const TMobListObj *entry = SelectedEntry();
    if (!item || !item->parent() || !entry || entry->MobID <= 0)
        return;
    // From here PostDetails writes nothing until a mob is loaded again, so the refresh after the
    // delete cannot write panel values back to the removed mob.
    FDetailMobID = -1;
    QString text = QStringLiteral("\nAre you sure you wish to delete mob ...\n\n") + entry->MobCode +
                   QStringLiteral(" : ") + entry->NickName +
                   QStringLiteral("\n\nPlease note: If you select \"Yes\" then all records for this mob will be "
                                  "permanently removed.");
    if (LSSettings::UseLivestockAndSA())
        text += QStringLiteral("\n\nAll identified animals in this mob will be unassociated from this mob.");
    text += QStringLiteral("\n\nDo you wish to continue?");
    if (VekMessage::AskYesNoCancelNoDefault(kConfigCaption, QStringLiteral("Confirmation"), text,
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Tested before the work starts, so the user gets the reason without a record count. DeleteMob
    // can still answer Refused, which shows the same text.
    if (IsSplitDestination(entry->MobID)) {
        LSDialogs::Note(kConfigCaption, SplitDestinationText());
        return;
    }
    const int mobID = entry->MobID;
    const QString caption = windowTitle();
    TDeleteResult result = TDeleteResult::Cancelled;
    Global::BeginBusyCursor();
    try {
        // DeleteMob calls this with the number of records, and true lets it proceed. The busy
        // cursor is reset first so that the question appears with a normal pointer.
        result = DeleteMob(mobID, [&caption](int Rows) {
            Global::ResetBusyCursor();
            return VekMessage::AskYesNoCancel(caption, QStringLiteral("Confirmation"),
                                              QStringLiteral("The number of records that will be removed from %1 is %2")
                                                      .arg(QStringLiteral("\n") + QCoreApplication::applicationName(),
                                                           QStringLiteral("\n\n") + QString::number(Rows)) +
                                                  QStringLiteral("\n\nDo you wish to proceed?"),
                                              VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
        });
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Livestock Mobs List Delete"));
        RefreshMobTree(mobID);
        return;
    }
    Global::ResetBusyCursor();
    if (result == TDeleteResult::Refused)
        LSDialogs::Note(kConfigCaption, SplitDestinationText());
    // A deleted mob cannot be selected again, so the tree returns to its first row. After a
    // refusal or a cancel the mob is selected again, which also reloads its details.
    if (result == TDeleteResult::Deleted) {
        Changed = true;
        RefreshMobTree(-1);
    } else {
        RefreshMobTree(mobID);
    }
}

void TMobsFrm::ToolsClick()
{
    // A category is enough here, since its maintenance is in the same menu. The two mob actions
    // are already disabled by outMobsSelect when no mob is selected.
    if (!VekMessage::RequireSelection(
            outMobs->currentItem(), QStringLiteral("Livestock Mob Configuration"),
            QStringLiteral("Please select a %1 before proceeding.").arg(QStringLiteral("Mob"))))
        return;
    Global::PopupMenuBelowControl(ToolsMenu, Tools);
}

void TMobsFrm::MobSubcategoryconfiguration1Click()
{
    PostDetails();
    const TMobListObj *entry = SelectedEntry();
    // Number and name are taken before the dialog runs. The tree is reloaded only if it reports a
    // change, and returns to the same mob if it is still listed.
    const int mobID = entry ? entry->MobID : -1;
    const QString category = entry && entry->CatID != 0 ? entry->Category : QString();
    if (LSCategoriesForm::ShowCategoriesMaintenance(category)) {
        Changed = true;
        RefreshMobTree(mobID);
    }
}

void TMobsFrm::btnMobNotesClick()
{
    const TMobListObj *entry = SelectedEntry();
    // Unlike the Tools menu, this needs a mob: a category row without a positive MobID gets the
    // message.
    if (!VekMessage::RequireSelection(
            outMobs->currentItem() && entry && entry->MobID > 0, QStringLiteral("Livestock Mob Configuration"),
            QStringLiteral("Please select a %1 before proceeding.").arg(QStringLiteral("Mob"))))
        return;
    PostDetails();
    LSMobNotesForm::EditNotesOfMob(entry->MobID, !LSSettings::LSLivestockWrite());
}

void TMobsFrm::Browse_BtnClick()
{
    LSDialogs::BrowseLSQuery(QStringLiteral("MobsList"), QStringLiteral("Livestock Mobs List"));
}

// Does the work put off while the window was open. Stock numbers are rebuilt only if RebuildFrom
// was set, from that day on, and the diary only if Changed was set; the list mark and the form
// refresh happen on every close.
void TMobsFrm::FormClose()
{
    if (FClosed)
        return;
    // Set before the work, so a second call does nothing even if a step below throws. Second calls
    // are normal: closing a visible dialog runs closeEvent, whose base version calls reject, and
    // ShowMobsConfiguration calls once more.
    FClosed = true;
    // Saves the last edit, since no selection change follows that would do it.
    PostDetails();
    if (RebuildFrom > 0) {
        laRebuilding->show();
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, RebuildFrom, true, false, false);
        laRebuilding->hide();
    }
    ListRefresh::MarkListChanged(39);
    Global::RefreshActiveForm(false);
    if (Changed) {
        LADiary::RebuildLADiary(0, false, false, false);
        // The diary form may not exist or may be hidden; only a visible one is redrawn, at today's
        // date.
        if (TLS_DiaryForm *diary = LSDiaryForm::Form(); diary && diary->isVisible())
            diary->ShowDate(true, SysUtils::Date());
    }
}

void TMobsFrm::closeEvent(QCloseEvent *Event)
{
    Guarded(QStringLiteral("Livestock Mobs Setup and Configuration Form Destroy"), [this] { FormClose(); });
    QDialog::closeEvent(Event);
}

// Esc comes here without a closeEvent, so the closing work has to be started from this method as
// well.
void TMobsFrm::reject()
{
    Guarded(QStringLiteral("Livestock Mobs Setup and Configuration Form Destroy"), [this] { FormClose(); });
    QDialog::reject();
}

namespace LSMobsForm {

void ShowMobsConfiguration()
{
    TMobsFrm form;
    // Registered before the modal loop so that Form() finds the window while it is open. It lives
    // on the stack, so the pointer must be cleared before this function returns.
    Instance() = &form;
    KeyForms::ShowModal(&form);
    // A run that did not close through the window (a test's runner) still rebuilds what it changed.
    Guarded(QStringLiteral("Livestock Mobs Setup and Configuration Form Destroy"), [&form] { form.FormClose(); });
    Instance() = nullptr;
}

TMobsFrm *Form()
{
    return Instance();
}

} // namespace LSMobsForm
