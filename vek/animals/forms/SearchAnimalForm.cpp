/*
 * Runs one dialog with two pages: a search for a sire or dam that lists hits and yields one
 * animal, and a filter page whose criteria become an SQL statement. On both pages a criterion is a
 * tick box and its controls, joined by the dynamic property "Tag", and the same number names its
 * saved setting. SearchForParent calls Prepare, which sets the criteria and searches at once;
 * SearchForAnimal calls PrepareFilter and, unless told to skip the dialog, ShowFilterFace. Both
 * save the criteria afterwards. FHits owns the animals behind the rows of lbxFound, row for row.
 */
#include "vek/animals/forms/SearchAnimalForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSSetupLists.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/ListControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Dates are saved and read back in this one pattern; a text saved in another would fail to parse
// and its date would be lost. MM is the month, as mm would mean minutes to Qt.
const QString kDateText = QStringLiteral("dd/MM/yyyy");

QString Key(int Tag)
{
    // Tag 13 gives "SA_SearchParent13". FilterKey uses another prefix because both pages count
    // their tags from 1.
    return QStringLiteral("SA_SearchParent%1").arg(Tag);
}

// A list restored by text selects the item of exactly that text, else its first item (First) or none.
void RestoreComboText(QComboBox *Combo, const QString &Text, bool First)
{
    // An empty text skips the lookup, so it cannot land on an item with an empty text, such as the
    // blank first season. With First set, a combo without items still gets -1.
    const int index = Text.isEmpty() ? -1 : Combo->findText(Text);
    Combo->setCurrentIndex(index >= 0 ? index : (First && Combo->count() > 0 ? 0 : -1));
}

QDate RestoredDate(const QString &Text)
{
    // A missing or unreadable date becomes today.
    const QDate d = QDate::fromString(Text, kDateText);
    return d.isValid() ? d : SysUtils::TodayDate();
}

int ComboID(const QComboBox *Combo)
{
    // -1 stands for no choice; otherwise the ID attached to the item when the list was filled is
    // unpacked from its object slot.
    return Combo->currentIndex() < 0 ? -1 : Global::SlotID(Global::ItemObject(Combo, Combo->currentIndex()));
}

} // namespace

TfmSearchAnimal::TfmSearchAnimal(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmSearchAnimal"));
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(pnlTitle);
    layout->addWidget(pnlTitle);
    pcSearch = new QStackedWidget(this);
    pcSearch->setObjectName(QStringLiteral("pcSearch"));
    layout->addWidget(pcSearch, 1);
    pgSearchForParent = new QWidget(pcSearch);
    pgSearchForParent->setObjectName(QStringLiteral("SearchForParent"));
    pcSearch->addWidget(pgSearchForParent);
    auto *parentLayout = new QVBoxLayout(pgSearchForParent);
    parentLayout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    // The grid joins the page's layout before any control goes in, so that adding a control moves
    // it from the dialog to the page. TickClick searches the page's children and would miss it
    // otherwise.
    parentLayout->addLayout(grid);
    int row = 0;
    // Adds one row: the tick box, then its controls, a lone control spanning both columns. The
    // grid and the row counter are captured by reference, which holds because the lambda lives no
    // longer than this constructor. The tags passed below must agree with those in SaveCriteria,
    // RestoreCriteria and Criteria.
    const auto criterion = [&](int Tag, const char *Caption, std::initializer_list<QWidget *> Controls) {
        auto *box = new QCheckBox(QLatin1String(Caption), this);
        box->setObjectName(QStringLiteral("chkParent%1").arg(Tag));
        box->setProperty("Tag", Tag);
        grid->addWidget(box, row, 0);
        int col = 1;
        for (QWidget *c : Controls) {
            c->setProperty("Tag", Tag);
            // Matches the unticked box; TickClick enables the controls later.
            c->setEnabled(false);
            grid->addWidget(c, row, col++, 1, Controls.size() == 1 ? 2 : 1);
        }
        Ticks << box;
        // clicked comes from a press of the box, not from setChecked, so code that sets a tick
        // must call TickClick itself.
        connect(box, &QCheckBox::clicked, this, [this, box] { TickClick(box); });
        ++row;
    };
    const auto named = [](auto *Widget, const char *Name) {
        Widget->setObjectName(QLatin1String(Name));
        return Widget;
    };
    const auto date = [&](const char *Name) {
        auto *d = named(new QDateEdit(SysUtils::TodayDate(), this), Name);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    const auto age = [&](const char *Name) {
        auto *a = named(new QDoubleSpinBox(this), Name);
        // One decimal, the same precision in which the ages are saved.
        a->setDecimals(1);
        a->setRange(0, 99);
        return a;
    };
    cbxMobParent = named(new QComboBox(this), "cbxMobParent");
    cbxPdkParent = named(new QComboBox(this), "cbxPdkParent");
    cbxBirthDateParentFrom = date("cbxBirthDateParentFrom");
    cbxBirthDateParentTo = date("cbxBirthDateParentTo");
    edtAgeFromParent = age("edtAgeFromParent");
    edtAgeToParent = age("edtAgeToParent");
    edtNicknameParent = named(new QLineEdit(this), "edtNicknameParent");
    edtNicknameParent->setMaxLength(25);
    edtTattooParent = named(new QLineEdit(this), "edtTattooParent");
    edtTattooParent->setMaxLength(20);
    cbxStatusParent = named(new QComboBox(this), "cbxStatusParent");
    edtVisualIDParent = named(new QLineEdit(this), "edtVisualIDParent");
    edtVisualIDParent->setMaxLength(25);
    cbxLocationParent = named(new QComboBox(this), "cbxLocationParent");
    cbxLocationParent->addItems({QStringLiteral("On Farm"), QStringLiteral("Off Farm"), QStringLiteral("All Locations")});
    // Index 2, "All Locations", is also the fallback in RestoreCriteria. The index is what gets
    // saved, so changing the order of the texts would change the meaning of saved settings.
    cbxLocationParent->setCurrentIndex(2);
    cbxBreedParent = named(new QComboBox(this), "cbxBreedParent");
    criterion(1, "&Mob Code", {cbxMobParent});
    criterion(2, "&Paddock", {cbxPdkParent});
    criterion(3, "&Birth Date", {cbxBirthDateParentFrom, cbxBirthDateParentTo});
    criterion(4, "A&ge", {edtAgeFromParent, edtAgeToParent});
    criterion(5, "&Nickname", {edtNicknameParent});
    criterion(6, "Tatt&oo", {edtTattooParent});
    criterion(7, "St&atus", {cbxStatusParent});
    criterion(8, "&Visual ID", {edtVisualIDParent});
    criterion(9, "Location", {cbxLocationParent});
    criterion(13, "Primary Breed", {cbxBreedParent});
    // A "to" bound never lies before its "from" bound.
    connect(cbxBirthDateParentFrom, &QDateEdit::dateChanged, this, [this](const QDate &From) {
        cbxBirthDateParentTo->setMinimumDate(From);
    });
    // With "to" at 1.0, setting "from" to 3.0 lifts "to" to 3.0; lowering "from" later leaves "to"
    // where it is.
    connect(edtAgeFromParent, &QDoubleSpinBox::valueChanged, this,
            [this](double From) { edtAgeToParent->setMinimum(From); });

    btnSearch = named(new QPushButton(QStringLiteral("S&earch"), this), "btnSearch");
    grid->addWidget(btnSearch, row++, 2);
    lblFound = named(new QLabel(QStringLiteral("Found: 0"), this), "lblFound");
    auto *foundRow = new QHBoxLayout;
    foundRow->addWidget(lblFound, 1);
    btnToolsLeft = named(new QPushButton(QStringLiteral("Too&ls"), this), "btnToolsLeft");
    foundRow->addWidget(btnToolsLeft);
    parentLayout->addLayout(foundRow);
    pmTools = new QMenu(this);
    // Each entry carries its option number, 1 to 5, for AnimalDisplayOption and
    // SetAnimalDisplayOption. Prepare hides the last entry, so "Show Sex" has to stay at the end.
    int option = 1;
    for (const char *caption : {"Show Nickname", "Show Other ID", "Show Tattoo", "Show Electronic ID", "Show Sex"}) {
        QAction *a = pmTools->addAction(QLatin1String(caption));
        a->setObjectName(QStringLiteral("miDisplayID%1").arg(option));
        a->setCheckable(true);
        a->setData(option++);
        DisplayIDs << a;
    }
    lbxFound = named(new QListWidget(this), "lbxFound");
    parentLayout->addWidget(lbxFound, 1);
    // TickClick asks pgSearchForAnimal whether a box lies on it, so the second page has to exist
    // before a tick is handled in either mode.
    BuildFilterPage();
    auto *buttons = new QHBoxLayout;
    btnTraitSelect = named(new QPushButton(QStringLiteral("Select &Traits"), this), "btnTraitSelect");
    btnTraitSelect->setVisible(false);
    buttons->addWidget(btnTraitSelect);
    buttons->addStretch(1);
    btnSelect = named(new QPushButton(QStringLiteral("&Select"), this), "btnSelect");
    btnCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(578, 560);

    // Joins a slot's work with its name for the error trap. The name is kept as a bare pointer, so
    // it must outlive the connection, as a string literal does.
    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    connect(btnSearch, &QPushButton::clicked, this, guarded("TfmSearchAnimal.btnSearchClick()", [this] { btnSearchClick(); }));
    connect(btnSelect, &QPushButton::clicked, this, guarded("TfmSearchAnimal.btnSelectClick()", [this] { btnSelectClick(); }));
    connect(lbxFound, &QListWidget::itemDoubleClicked, this,
            guarded("TfmSearchAnimal.btnSelectClick()", [this] { btnSelectClick(); }));
    connect(btnToolsLeft, &QPushButton::clicked, this,
            [this] { pmTools->popup(btnToolsLeft->mapToGlobal(QPoint(0, btnToolsLeft->height()))); });
    // triggered, unlike toggled, stays silent when Prepare sets the checks, so opening the dialog
    // does not write the options back.
    for (QAction *a : DisplayIDs)
        connect(a, &QAction::triggered, this,
                [this, a] { RegisterFormUtils::Guarded("TfmSearchAnimal.DisplayIDsClick()", [&] { DisplayIDsClick(a); }); });
    connect(btnTraitSelect, &QPushButton::clicked, this,
            guarded("TfmSearchAnimal.btnTraitSelectClick()", [this] { btnTraitSelectClick(); }));
    // The callers compare with 1, so 2 ends as a cancel.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Finds a tick of the parent page by its tag. Callers use the answer without a null check, so they
// must pass a tag made in the constructor: 1 to 9 or 13. FilterTick does the same for the filter
// page.
QCheckBox *TfmSearchAnimal::Tick(int Tag) const
{
    for (QCheckBox *b : Ticks)
        if (b->property("Tag").toInt() == Tag)
            return b;
    return nullptr;
}

// Brings the controls of one criterion in line with its box. It runs on a user's click and is also
// called by code that has just set a tick.
void TfmSearchAnimal::TickClick(QCheckBox *Box)
{
    // The two pages number their criteria apart: a tick reaches the controls of its own page.
    const int tag = Box->property("Tag").toInt();
    QWidget *page = pgSearchForAnimal->isAncestorOf(Box) ? pgSearchForAnimal : pgSearchForParent;
    // A ticked box that is itself disabled counts as off, which is how the trade's dates drop out
    // while their tick is kept.
    const bool on = Box->isChecked() && Box->isEnabled();
    // Widgets without the property read as tag 0, which no criterion uses. Check boxes are passed
    // over, so this loop does not disable a tick.
    for (QWidget *w : page->findChildren<QWidget *>())
        if (w != Box && !qobject_cast<QCheckBox *>(w) && w->property("Tag").toInt() == tag)
            w->setEnabled(on);
    // The trade's dates belong to the trade: its tick enables the date row, its own tick included.
    if (page == pgSearchForAnimal && tag == 30) {
        QCheckBox *dates = FilterTick(31);
        // The state of the date tick is set before the nested call, which reads it: with 30
        // unticked and 31 ticked, 31 is disabled first and the call then turns its date fields
        // off. Tag 31 fails the test above, so the nesting ends there.
        dates->setEnabled(Box->isChecked());
        TickClick(dates);
    }
}

// Sets the dialog up as a parent search. It needs a fresh form, since the statuses are appended to
// their combo. The sex and the preselected animal are stored before the search at the end, which
// reads them.
void TfmSearchAnimal::Prepare(const QString &SexCode, int PreselectedID, int BreedID)
{
    FMode = smParent;
    ShowPage(pgSearchForParent);
    for (QAction *a : DisplayIDs)
        a->setChecked(AnimalCodes::AnimalDisplayOption(a->data().toInt()));
    DisplayIDs.last()->setVisible(false);
    FSexCode = SexCode;
    FPreselected = PreselectedID;
    setWindowTitle(QStringLiteral("Search for Parent"));
    // Letter case does not matter, and a code other than "m" gives the dam's title.
    pnlTitle->setText(SexCode.toLower() == QLatin1String("m") ? QStringLiteral("Search for Sire")
                                                              : QStringLiteral("Search for Dam"));
    RegisterFormUtils::FillMobCombo(cbxMobParent, SexCode.toUpper());
    RegisterFormUtils::FillPaddockCombo(cbxPdkParent);
    QStringList statuses;
    AnimalCodes::FillStatusList(statuses);
    cbxStatusParent->addItems(statuses);
    // These three open on their first item, while the breed opens on none.
    for (QComboBox *c : {cbxMobParent, cbxPdkParent, cbxStatusParent})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    RegisterFormUtils::FillBreedCombo(cbxBreedParent, 0);
    cbxBreedParent->setCurrentIndex(-1);
    // -1 means that no breed was asked for, and the last used criteria come back. With a breed
    // given they are not loaded, and the breed is the one ticked criterion.
    if (BreedID == -1)
        RestoreCriteria();
    else {
        for (int i = 0; i < cbxBreedParent->count(); ++i)
            if (Global::SlotID(Global::ItemObject(cbxBreedParent, i)) == BreedID)
                cbxBreedParent->setCurrentIndex(i);
        Tick(13)->setChecked(true);
        TickClick(Tick(13));
    }
    // Runs last, as the criteria must be in place; the hits are thus listed when the dialog opens.
    btnSearchClick();
}

void TfmSearchAnimal::SaveCriteria() const
{
    // One setting per tag holds the tick and up to two texts. The values are saved for an unticked
    // box too, so they come back in the next dialog.
    const auto save = [this](int Tag, const QString &V2, const QString &V3 = QString()) {
        ConfigFiler::SetConfigBooleanMultiple(2, Key(Tag), Tick(Tag)->isChecked(), V2, V3, QString(), QString());
    };
    const auto age = [](double Value) { return QString::number(Value, 'f', 1); };
    save(1, cbxMobParent->currentText());
    save(2, cbxPdkParent->currentText());
    save(3, cbxBirthDateParentFrom->date().toString(kDateText), cbxBirthDateParentTo->date().toString(kDateText));
    save(4, age(edtAgeFromParent->value()), age(edtAgeToParent->value()));
    save(5, edtNicknameParent->text());
    save(6, edtTattooParent->text());
    save(7, cbxStatusParent->currentText());
    save(8, edtVisualIDParent->text());
    save(9, QString::number(cbxLocationParent->currentIndex()));
    save(13, cbxBreedParent->currentText());
}

void TfmSearchAnimal::RestoreCriteria()
{
    // Indexed straight by tag, so 14 rows cover the highest tag, 13, and a higher one needs a
    // larger array. The first two values of a row are what SaveCriteria passed as V2 and V3.
    QString values[14][4];
    for (QCheckBox *box : Ticks) {
        const int tag = box->property("Tag").toInt();
        QString *v = values[tag];
        box->setChecked(ConfigFiler::GetConfigBooleanMultiple(2, Key(tag), false, v[0], v[1], v[2], v[3]));
        TickClick(box);
    }
    RestoreComboText(cbxMobParent, values[1][0], true);
    RestoreComboText(cbxPdkParent, values[2][0], true);
    cbxBirthDateParentFrom->setDate(RestoredDate(values[3][0]));
    cbxBirthDateParentTo->setDate(RestoredDate(values[3][1]));
    edtAgeFromParent->setValue(values[4][0].toDouble());
    edtAgeToParent->setValue(values[4][1].toDouble());
    edtNicknameParent->setText(values[5][0]);
    edtTattooParent->setText(values[6][0]);
    RestoreComboText(cbxStatusParent, values[7][0], true);
    edtVisualIDParent->setText(values[8][0]);
    bool number = false;
    // toInt answers 0 on failure, which would mean "On Farm". The flag sends such a text, like an
    // index outside 0 to 2, to "All Locations".
    const int location = values[9][0].toInt(&number);
    cbxLocationParent->setCurrentIndex(number && location >= 0 && location <= 2 ? location : 2);
    // Without a saved breed the box keeps the empty choice that Prepare gave it.
    if (!values[13][0].isEmpty())
        RestoreComboText(cbxBreedParent, values[13][0], false);
}

// The values are copied whether or not their ticks are set; the Use flags carry the ticks to the
// search.
AnimalSearch::TParentCriteria TfmSearchAnimal::Criteria() const
{
    AnimalSearch::TParentCriteria c;
    c.SexCode = FSexCode;
    c.UseMob = Tick(1)->isChecked();
    c.MobID = ComboID(cbxMobParent);
    c.UsePdk = Tick(2)->isChecked();
    // A yards entry is sent as -1, the same ID as for no paddock chosen. The text tested is the
    // "farm : paddock" built by FillPaddockCombo.
    c.PdkID = cbxPdkParent->currentText().contains(QLatin1String("*Yards*")) ? -1 : ComboID(cbxPdkParent);
    c.UseBirthDate = Tick(3)->isChecked();
    c.BirthFrom = SysUtils::QDateToDateTime(cbxBirthDateParentFrom->date());
    c.BirthTo = SysUtils::QDateToDateTime(cbxBirthDateParentTo->date());
    c.UseAge = Tick(4)->isChecked();
    c.AgeFrom = edtAgeFromParent->value();
    c.AgeTo = edtAgeToParent->value();
    c.UseNickname = Tick(5)->isChecked();
    c.Nickname = edtNicknameParent->text();
    c.UseTattoo = Tick(6)->isChecked();
    c.Tattoo = edtTattooParent->text();
    c.UseStatus = Tick(7)->isChecked();
    c.StatusIndex = cbxStatusParent->currentIndex();
    c.UseVisualID = Tick(8)->isChecked();
    c.VisualID = edtVisualIDParent->text();
    c.UseLocation = Tick(9)->isChecked();
    c.Location = cbxLocationParent->currentIndex();
    c.UseBreed = Tick(13)->isChecked();
    c.BreedID = ComboID(cbxBreedParent);
    return c;
}

void TfmSearchAnimal::btnSearchClick()
{
    Global::BeginBusyCursor();
    // Ends the busy cursor when the search throws, too.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // The rows go before the hits they stand for. With the box empty, Picked() finds nothing in
    // ShowHits, so a new search selects the preselected animal again rather than the last pick.
    lbxFound->clear();
    FHits.clear();
    FHits = AnimalSearch::LoadParentHits(Criteria());
    ShowHits();
    // English grouping whatever the locale: 1234 hits show as "Found: 1,234".
    lblFound->setText(QStringLiteral("Found: ") + QLocale(QLocale::English).toString(qlonglong(FHits.size())));
    btnSelect->setEnabled(!FHits.empty());
}

void TfmSearchAnimal::ShowHits()
{
    // The animal picked so far stays picked when the names change.
    const int current = Picked() ? Picked()->AnimalID : FPreselected;
    // The current ID is taken before this line because clearing the box makes Picked() answer
    // null.
    lbxFound->clear();
    // Rows are added in the order of FHits with none left out, as Picked() turns a row number
    // straight into an index. Sorting the box would pair rows with the wrong animals.
    for (const auto &hit : FHits) {
        auto *item = new QListWidgetItem(hit->GetDisplayName(), lbxFound);
        if (hit->AnimalID == current) {
            // Picked() asks for both a selection and a current row, so both are set.
            item->setSelected(true);
            lbxFound->setCurrentItem(item);
        }
    }
}

void TfmSearchAnimal::DisplayIDsClick(QAction *Item)
{
    // The option is stored before the rows are rebuilt, since each row asks its hit for the
    // display name again. The hits themselves are not reloaded.
    AnimalCodes::SetAnimalDisplayOption(Item->data().toInt(), Item->isChecked());
    ShowHits();
}

// The animal belongs to FHits, so the pointer ends with the next search or with the form. The
// answer is null unless a row is current and something is selected.
const TAnimalObj *TfmSearchAnimal::Picked() const
{
    const int row = lbxFound->currentRow();
    if (row < 0 || row >= int(FHits.size()) || lbxFound->selectedItems().isEmpty())
        return nullptr;
    return FHits[size_t(row)].get();
}

void TfmSearchAnimal::btnSelectClick()
{
    // The filter has no hit list to check, so OK closes at once. A double click on a trade party
    // ends up here too.
    if (FMode == smFilter) {
        done(1);
        return;
    }
    // The dialog stays open after the message, so the user can pick a row and try again.
    if (!Picked()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("You must select one animal from the list"), VekMessage::mkError,
                                   VekMessage::taCenter);
        return;
    }
    done(1);
}

// ---- Filter mode

namespace {

QString FilterKey(int Tag)
{
    return QStringLiteral("SA_SearchAnimal%1").arg(Tag);
}

// A setting beside the tagged ones: it holds the IDs of the chosen trade parties, cut into four
// texts.
const QString kPartiesKey = QStringLiteral("lbxBoughtSoldTransferredSelectedItems");

// A row shown by the register's column setting, with the setting's caption unless it is one of the forms listed.
struct TShownRow {
    int Tag;
    // Completes the key of the setting: "MobCode" is read from "LT_MobCode".
    const char *Column;
    // Compared with the setting's caption without regard to letter case.
    std::initializer_list<const char *> Forms;
    // Replaces a caption that matches one of the forms; null leaves the text built with the row.
    const char *Fixed;
};

// Rows not named here, such as age (4) or sex (8), are shown whatever the settings. Each tag
// listed must have a row in BuildFilterPage, as ShowFilterRows uses FRows without a check.
const TShownRow kShownRows[] = {
    {1, "MobCode", {"mobcode", "mob code"}, "Mob Code"},
    {2, "Pdk", {"pdk", "paddock code"}, "Paddock Code"},
    {3, "BirthDate", {"birthdate", "birth date"}, "Birth Date"},
    {5, "NickName", {"nickname", "nick name"}, "Nickname"},
    {7, "Status", {"status"}, "Status"},
    {26, "Tattoo", {"tattoo"}, "Tattoo"},
    {27, "Flagged", {"flagged"}, "Flagged"},
    {16, "FateName", {}, nullptr},
    {17, "FateDate", {}, nullptr},
    {19, "IntroductionCode", {"introductioncode", "introduction code"}, "Introduction Code"},
    {20, "IntroductionDate", {"introductiondate", "introduction date"}, "Introduction Date"},
    {21, "BirthRank", {"birthrank", "birth rank"}, "Birth Rank"},
    {22, "WeanRank", {"weanrank", "wean rank"}, "Wean Rank"},
    {23, "RearType", {"reartype", "rear type"}, "Rear Type"},
    {24, "BLUP", {}, nullptr},
    {28, "BornBy", {"bornby", "born by"}, "Born by"},
    {29, "CurrentPerformanceGroup", {"currentperformancegroup", "performance group no"}, "Performance Group No"},
};

// The two columns of the filter page, top to bottom.
const int kFirstColumn[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 25, 26};
// Together the two lists must name each tag of BuildFilterPage's rows once: a row left out would
// have no place in the layout, and a tag without a row would put a null widget into it.
const int kSecondColumn[] = {27, 16, 17, 19, 20, 21, 22, 23, 24, 28, 29, 30, 31};

} // namespace

// Builds the page in three passes: the controls, then one row widget per tag, then the rows into
// their columns. Hiding a row widget hides its tick and controls together, which ShowFilterRows
// relies on.
void TfmSearchAnimal::BuildFilterPage()
{
    pgSearchForAnimal = new QWidget(pcSearch);
    pgSearchForAnimal->setObjectName(QStringLiteral("SearchForAnimal"));
    pcSearch->addWidget(pgSearchForAnimal);
    auto *pageLayout = new QVBoxLayout(pgSearchForAnimal);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QStringLiteral("Search By"), pgSearchForAnimal);
    group->setObjectName(QStringLiteral("gbSearchBy"));
    pageLayout->addWidget(group);
    pageLayout->addStretch(1);
    auto *columns = new QHBoxLayout(group);
    QVBoxLayout *column[2] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout *c : column) {
        c->setSpacing(1);
        c->setContentsMargins(0, 1, 0, 0);
        columns->addLayout(c, 1);
    }

    const auto named = [](auto *Widget, const char *Name) {
        Widget->setObjectName(QLatin1String(Name));
        return Widget;
    };
    const auto date = [&](const char *Name) {
        auto *d = named(new QDateEdit(SysUtils::TodayDate(), this), Name);
        d->setDisplayFormat(kDateText);
        d->setCalendarPopup(true);
        return d;
    };
    const auto number = [&](const char *Name) {
        auto *n = named(new QSpinBox(this), Name);
        n->setRange(0, 999999);
        return n;
    };
    const auto combo = [&](const char *Name, const QStringList &Items = {}) {
        auto *c = named(new QComboBox(this), Name);
        c->addItems(Items);
        return c;
    };
    // Makes a read-only field with a "..." button. Nothing can be typed into it, so the text
    // cannot drift from the ID or the mob rows it stands for.
    const auto dotted = [&](QLineEdit **Edit, QPushButton **Button, const char *EditName, const char *ButtonName) {
        auto *box = new QWidget(this);
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        *Edit = named(new QLineEdit(box), EditName);
        (*Edit)->setReadOnly(true);
        *Button = named(new QPushButton(QStringLiteral("..."), box), ButtonName);
        (*Button)->setFixedWidth(24);
        l->addWidget(*Edit, 1);
        l->addWidget(*Button);
        return box;
    };
    const QStringList yesNo = {QStringLiteral("Yes"), QStringLiteral("No")};

    QWidget *mobs = dotted(&edtMobCodes, &btnMobCodes, "edtMobCodes", "btnMobCodes");
    cbxPdkAnimal = combo("cbxPdkAnimal");
    cbxBirthDateAnimalFrom = date("cbxBirthDateAnimalFrom");
    cbxBirthDateAnimalTo = date("cbxBirthDateAnimalTo");
    edtAgeFromAnimal = named(new QDoubleSpinBox(this), "edtAgeFromAnimal");
    edtAgeToAnimal = named(new QDoubleSpinBox(this), "edtAgeToAnimal");
    for (QDoubleSpinBox *a : {edtAgeFromAnimal, edtAgeToAnimal}) {
        a->setDecimals(1);
        a->setRange(0, 99);
    }
    edtNicknameAnimal = named(new QLineEdit(this), "edtNicknameAnimal");
    edtNicknameAnimal->setMaxLength(25);
    cbxBreedAnimal = combo("cbxBreedAnimal");
    cbxStatusAnimal = combo("cbxStatusAnimal");
    cbxSexAnimal = combo("cbxSexAnimal");
    QWidget *sire = dotted(&edtSireAnimal, &btnSireAnimal, "edtSireAnimal", "btnSireAnimal");
    QWidget *dam = dotted(&edtDamAnimal, &btnDamAnimal, "edtDamAnimal", "btnDamAnimal");
    edtVisualIDAnimal = named(new QLineEdit(this), "edtVisualIDAnimal");
    edtVisualIDAnimal->setMaxLength(25);
    // The index is saved, and restoring accepts 0 to 3, so a further entry needs that bound
    // changed too.
    cbxLocationAnimal = combo("cbxLocationAnimal", {QStringLiteral("On Farm"), QStringLiteral("Off Farm"),
                                                    QStringLiteral("All Locations"), QStringLiteral("Away on Agistment")});
    cbxFatesAnimal = combo("cbxFatesAnimal");
    cbxFateDateAnimalFrom = date("cbxFateDateAnimalFrom");
    cbxFateDateAnimalTo = date("cbxFateDateAnimalTo");
    cbxMatingSeasonAnimal = combo("cbxMatingSeasonAnimal");
    cbxIntroductionCodesAnimal = combo("cbxIntroductionCodesAnimal");
    cbxIntroductionDateAnimal = date("cbxIntroductionDateAnimal");
    edtBirthRankAnimal = number("edtBirthRankAnimal");
    edtWeanRankAnimal = number("edtWeanRankAnimal");
    cbxRearTypeAnimal = combo("cbxRearTypeAnimal");
    cbxBLUPAnimal = combo("cbxBLUPAnimal", yesNo);
    edtSetAnimal = number("edtSetAnimal");
    edtTattooAnimal = named(new QLineEdit(this), "edtTattooAnimal");
    edtTattooAnimal->setMaxLength(20);
    cbxFlaggedAnimal = combo("cbxFlaggedAnimal", yesNo);
    cbxBirthType = combo("cbxBirthType");
    edtPerformanceGroupAnimal = number("edtPerformanceGroupAnimal");
    cbxdPerformanceGroupDate = date("cbxdPerformanceGroupDate");
    // The position in TradeKinds is the kind number handed to LoadTradeParties.
    cbxBoughtSoldTransferred = combo("cbxBoughtSoldTransferred", AnimalSearch::TradeKinds());
    // The change signal is connected further down, so clearing the choice here loads no parties.
    cbxBoughtSoldTransferred->setCurrentIndex(-1);
    lbxBoughtSoldTransferred = named(new QListWidget(this), "lbxBoughtSoldTransferred");
    lbxBoughtSoldTransferred->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxBoughtSoldTransferred->setMaximumHeight(90);
    cbxBoughtSoldTransferredFrom = date("cbxBoughtSoldTransferredFrom");
    cbxBoughtSoldTransferredTo = date("cbxBoughtSoldTransferredTo");

    // The tags link each row to its saved setting, its column list and its field in
    // FilterCriteria. They need not be consecutive, as 13 to 15 are skipped, but must stay below
    // the 32 entries of the array in RestoreFilterCriteria.
    const struct {
        int Tag;
        const char *Caption;
        std::initializer_list<QWidget *> Controls;
    } rows[] = {
        {1, "&Mob Code", {mobs}},
        {2, "&Paddock", {cbxPdkAnimal}},
        {3, "&Birth Date", {cbxBirthDateAnimalFrom, cbxBirthDateAnimalTo}},
        {4, "A&ge", {edtAgeFromAnimal, edtAgeToAnimal}},
        {5, "&Nickname", {edtNicknameAnimal}},
        {6, "Primary Breed", {cbxBreedAnimal}},
        {7, "St&atus", {cbxStatusAnimal}},
        {8, "Se&x", {cbxSexAnimal}},
        {9, "Si&re", {sire}},
        {10, "&Dam", {dam}},
        {11, "&Visual ID", {edtVisualIDAnimal}},
        {12, "Location", {cbxLocationAnimal}},
        {16, "Disposal / &Fate Code", {cbxFatesAnimal}},
        {17, "Disposal / Fate &Date", {cbxFateDateAnimalFrom, cbxFateDateAnimalTo}},
        {18, "Reproductive Season", {cbxMatingSeasonAnimal}},
        {19, "Introduction &Code", {cbxIntroductionCodesAnimal}},
        {20, "Introduction Date", {cbxIntroductionDateAnimal}},
        {21, "Birth Rank", {edtBirthRankAnimal}},
        {22, "Weaning Rank", {edtWeanRankAnimal}},
        {23, "Rear Type", {cbxRearTypeAnimal}},
        {24, "Include in BLUP analysis", {cbxBLUPAnimal}},
        {25, "Set", {edtSetAnimal}},
        {26, "Tatt&oo", {edtTattooAnimal}},
        {27, "Flagged", {cbxFlaggedAnimal}},
        {28, "Born by", {cbxBirthType}},
        {29, "Performance Group No", {edtPerformanceGroupAnimal, new QLabel(QStringLiteral("as at"), this),
                                      cbxdPerformanceGroupDate}},
        {30, "Bought, Sold Transferred", {cbxBoughtSoldTransferred, lbxBoughtSoldTransferred}},
        {31, "Bought, Sold Transferred Date", {cbxBoughtSoldTransferredFrom, cbxBoughtSoldTransferredTo}},
    };
    for (const auto &r : rows) {
        auto *row = new QWidget(group);
        row->setObjectName(QStringLiteral("rowAnimal%1").arg(r.Tag));
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(2, 0, 2, 0);
        auto *box = new QCheckBox(QLatin1String(r.Caption), row);
        box->setObjectName(QStringLiteral("chkAnimal%1").arg(r.Tag));
        box->setProperty("Tag", r.Tag);
        box->setFixedWidth(175);
        // The trade row is several lines high, so its tick is kept level with the first control.
        l->addWidget(box, 0, r.Tag == 30 ? Qt::AlignTop : Qt::Alignment());
        const bool list = r.Tag == 30;
        // The trade's combo goes above its party list; the other rows run from left to right.
        auto *controls = list ? static_cast<QBoxLayout *>(new QVBoxLayout) : static_cast<QBoxLayout *>(new QHBoxLayout);
        controls->setContentsMargins(0, 0, 0, 0);
        l->addLayout(controls, 1);
        for (QWidget *c : r.Controls) {
            // Moves the control from the dialog to the row and so under the page, where TickClick
            // looks for it.
            c->setParent(row);
            c->setProperty("Tag", r.Tag);
            // The field and button inside a compound control get the tag too, so TickClick
            // switches them along with their container.
            for (QWidget *inner : c->findChildren<QWidget *>())
                inner->setProperty("Tag", r.Tag);
            c->setEnabled(false);
            // A label such as "as at" keeps its own width, and the fields share the rest.
            controls->addWidget(c, qobject_cast<QLabel *>(c) ? 0 : 1);
        }
        FilterTicks << box;
        FRows[r.Tag] = row;
        connect(box, &QCheckBox::clicked, this, [this, box] { TickClick(box); });
    }
    // The trade's dates cannot be ticked until the trade is; TickClick lifts this.
    FilterTick(31)->setEnabled(false);
    // The order on screen is that of the lists, not of the tags: 18, 25 and 26 follow 12 in the
    // first column.
    for (int tag : kFirstColumn)
        column[0]->addWidget(FRows[tag]);
    for (int tag : kSecondColumn)
        column[1]->addWidget(FRows[tag]);
    // Takes up the free height at the bottom, so the rows close up when some are hidden.
    for (QVBoxLayout *c : column)
        c->addStretch(1);

    // A "to" bound never lies before its "from" bound.
    const auto bound = [this](QDateEdit *From, QDateEdit *To) {
        // setMinimumDate also moves a date that lies before it: "to" at 5 March jumps to 10 March
        // when "from" becomes 10 March of the same year.
        connect(From, &QDateEdit::dateChanged, this, [To](const QDate &D) { To->setMinimumDate(D); });
    };
    bound(cbxBirthDateAnimalFrom, cbxBirthDateAnimalTo);
    bound(cbxFateDateAnimalFrom, cbxFateDateAnimalTo);
    bound(cbxBoughtSoldTransferredFrom, cbxBoughtSoldTransferredTo);
    connect(edtAgeFromAnimal, &QDoubleSpinBox::valueChanged, this,
            [this](double From) { edtAgeToAnimal->setMinimum(From); });

    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    connect(btnMobCodes, &QPushButton::clicked, this,
            guarded("TfmSearchAnimal.edtMobCodesCustomDlg()", [this] { edtMobCodesCustomDlg(); }));
    connect(btnSireAnimal, &QPushButton::clicked, this,
            guarded("TfmSearchAnimal.edtSireAnimalCustomDlg()", [this] { edtSireAnimalCustomDlg(); }));
    connect(btnDamAnimal, &QPushButton::clicked, this,
            guarded("TfmSearchAnimal.edtDamAnimalCustomDlg()", [this] { edtDamAnimalCustomDlg(); }));
    // Fires for a change made by code as well, so restoring the trade kind loads its parties
    // through here.
    connect(cbxBoughtSoldTransferred, &QComboBox::currentIndexChanged, this,
            guarded("TfmSearchAnimal.cbxBoughtSoldTransferredChange()", [this] { cbxBoughtSoldTransferredChange(); }));
    connect(lbxBoughtSoldTransferred, &QListWidget::itemDoubleClicked, this,
            guarded("TfmSearchAnimal.btnSelectClick()", [this] { btnSelectClick(); }));
}

void TfmSearchAnimal::ShowPage(QWidget *Page)
{
    // The page not shown takes no room: the dialog is sized by its own page.
    for (QWidget *p : {pgSearchForAnimal, pgSearchForParent})
        p->setSizePolicy(p == Page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         p == Page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pcSearch->setCurrentWidget(Page);
}

QCheckBox *TfmSearchAnimal::FilterTick(int Tag) const
{
    for (QCheckBox *b : FilterTicks)
        if (b->property("Tag").toInt() == Tag)
            return b;
    return nullptr;
}

QWidget *TfmSearchAnimal::FilterRow(int Tag) const
{
    // find, unlike the index operator, adds no empty entry for an unknown tag.
    const auto it = FRows.find(Tag);
    return it == FRows.end() ? nullptr : it->second;
}

// Needs a fresh form, since the lists are appended to. They must be filled before
// RestoreFilterCriteria runs, because saved choices are looked up in them by text. A run without
// the dialog needs no further preparation.
void TfmSearchAnimal::PrepareFilter()
{
    FMode = smFilter;
    ShowPage(pgSearchForAnimal);
    btnSearch->setVisible(false);
    btnTraitSelect->setVisible(true);
    RegisterFormUtils::FillPaddockCombo(cbxPdkAnimal);
    QStringList texts;
    AnimalCodes::FillStatusList(texts);
    cbxStatusAnimal->addItems(texts);
    texts.clear();
    AnimalCodes::FillSexList(texts);
    cbxSexAnimal->addItems(texts);
    texts.clear();
    AnimalCodes::FillIntroductionCodeList(texts);
    // Sorting does no harm here, because the code is saved and passed on as text, unlike the
    // status, which goes to the filter as an index.
    texts.sort();
    cbxIntroductionCodesAnimal->addItems(texts);
    texts.clear();
    AnimalCodes::FillRearTypeList(texts);
    cbxRearTypeAnimal->addItems(texts);
    texts.clear();
    AnimalCodes::FillBirthTypeList(texts);
    cbxBirthType->addItems(texts);
    RegisterFormUtils::FillBreedCombo(cbxBreedAnimal, 0);
    // The item shows "disposal type : fate" and carries the FateID that ComboID later returns.
    dBLists::FillObjectFromSQL(
        cbxFatesAnimal,
        QStringLiteral("select d.displayvalue & ' : ' & f.Name AS DisposalFate, f.FateID from ls_fates AS f INNER JOIN "
                       "ov_type AS d ON d.TypeID = f.disposaltype where d.Name = 'LS_DisposalType' ORDER BY "
                       "d.displayvalue, f.Name"),
        QStringLiteral("DisposalFate"), QStringLiteral("FateID"), false, 0);
    // The blank first item means no season, which is why FilterCriteria sends an ID just for an
    // index above 0.
    cbxMatingSeasonAnimal->addItem(QString());
    for (const LSSetupLists::TSeasonChoice &season : LSSetupLists::MatingSeasonChoices(true, 0, -1, false)) {
        cbxMatingSeasonAnimal->addItem(season.Text);
        // Attached to the item added a line before, hence count - 1.
        Global::SetItemObject(cbxMatingSeasonAnimal, cbxMatingSeasonAnimal->count() - 1, Global::IDSlot(season.MatingID));
    }
    // Paddock, status and sex start on their first item, the lists below with nothing chosen;
    // restoring follows the same split by its First argument.
    for (QComboBox *c : {cbxPdkAnimal, cbxStatusAnimal, cbxSexAnimal})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (QComboBox *c : {cbxBreedAnimal, cbxFatesAnimal, cbxMatingSeasonAnimal, cbxIntroductionCodesAnimal,
                         cbxRearTypeAnimal, cbxBirthType})
        c->setCurrentIndex(-1);
    RestoreFilterCriteria();
}

void TfmSearchAnimal::ShowFilterFace()
{
    // Changes appearance alone: the ticks and values that FilterCriteria reads do not depend on
    // it, so a run without the dialog can leave it out.
    setWindowTitle(QStringLiteral("Filter By"));
    pnlTitle->setText(QStringLiteral("Filter Animals By..."));
    lblFound->setVisible(false);
    lbxFound->setVisible(false);
    btnToolsLeft->setVisible(false);
    ShowFilterRows();
    btnSelect->setText(QStringLiteral("&OK"));
    btnSelect->setEnabled(true);
}

void TfmSearchAnimal::ShowFilterRows()
{
    for (const TShownRow &r : kShownRows) {
        QString visible, v3, v4, v5;
        // One setting gives both answers: the caption is returned, and the first extra value says
        // whether the row is shown.
        const QString caption = ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(r.Column),
                                                                     QLatin1String(r.Column), visible, v3, v4, v5);
        // The match is exact, so an empty value or "true" in small letters hides the row.
        const bool shown = visible == QLatin1String("True");
        FRows[r.Tag]->setVisible(shown);
        if (!shown || !r.Fixed)
            continue;
        bool fixed = false;
        // For example "nick name" is shown as "Nickname", while a caption such as "Pet name"
        // matches no form and is shown as it stands.
        for (const char *form : r.Forms)
            fixed = fixed || caption.compare(QLatin1String(form), Qt::CaseInsensitive) == 0;
        FilterTick(r.Tag)->setText(fixed ? QLatin1String(r.Fixed) : caption);
    }
    // isVisibleTo answers for the row as if the dialog were already on screen; isVisible would be
    // false for the rows until it opens, and the height would come out as 0.
    const auto bottom = [this](int Tag) {
        QWidget *row = FRows.at(Tag);
        return row->isVisibleTo(this) ? row->sizeHint().height() : 0;
    };
    int first = 0, second = 0;
    for (int tag : kFirstColumn)
        first += bottom(tag);
    for (int tag : kSecondColumn)
        second += bottom(tag);
    // The taller column decides: heights of 300 and 420 give 420 + 150 = 570.
    resize(634, std::max(first, second) + 150);
}

void TfmSearchAnimal::RefreshMobField()
{
    // A mob criterion without mobs is switched off, tick and controls both. With mobs the tick is
    // left as it is and just the text is renewed.
    if (AnimalSearch::MobFilterCount() == 0) {
        edtMobCodes->setText(QStringLiteral("0 Mobs..."));
        FilterTick(1)->setChecked(false);
        TickClick(FilterTick(1));
        return;
    }
    edtMobCodes->setText(AnimalSearch::MobFilterText());
}

void TfmSearchAnimal::edtMobCodesCustomDlg()
{
    // The mob-code picker refills the user's mob filter rows.
    ScafoldCommands::OpenScreenFor(QStringLiteral("Select Mob Codes"), ScafoldCommands::Screen<"SelectMobCodesFilter">(),
                                   {AnimalSearch::MobFilterIDs()}, QStringLiteral("TfmSearchAnimal.edtMobCodesCustomDlg"));
    // The picks are read from the stored filter rows, not from an answer of the screen, so the
    // field is refreshed even if nothing was changed.
    RefreshMobField();
}

// Opens a second, separate dialog in parent mode with the present sire or dam as its preselected
// animal. It works on a copy of the ID and writes the ID and the text back together after a pick,
// so a cancel changes neither.
void TfmSearchAnimal::PickParent(bool Sire)
{
    int id = Sire ? FSireID : FDamID;
    QString visualID;
    if (!SearchAnimalForm::SearchForParent(Sire ? QStringLiteral("M") : QStringLiteral("F"), id, visualID, -1))
        return;
    (Sire ? FSireID : FDamID) = id;
    (Sire ? edtSireAnimal : edtDamAnimal)->setText(visualID);
}

void TfmSearchAnimal::edtSireAnimalCustomDlg()
{
    PickParent(true);
}

void TfmSearchAnimal::edtDamAnimalCustomDlg()
{
    PickParent(false);
}

void TfmSearchAnimal::btnTraitSelectClick()
{
    ScafoldCommands::OpenScreenFor(QStringLiteral("Traits, Tasks and Weights Setup"),
                                   ScafoldCommands::Screen<"ShowSATraitsSetup">(), {5},
                                   QStringLiteral("TfmSearchAnimal.btnTraitSelectClick"));
    // The column settings are read again, so a change made to them in the setup shows at once.
    if (FMode == smFilter)
        ShowFilterRows();
}

void TfmSearchAnimal::cbxBoughtSoldTransferredChange()
{
    const int kind = cbxBoughtSoldTransferred->currentIndex();
    // Loading the same kind again would lose the chosen parties. The test also makes the direct
    // call in RestoreFilterCriteria do nothing when the combo's signal has already loaded the
    // list.
    if (kind == FLastTradeKind)
        return;
    FLastTradeKind = kind;
    lbxBoughtSoldTransferred->clear();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    for (const AnimalSearch::TTradeParty &p : AnimalSearch::LoadTradeParties(kind, LSSettings::IsCattleStation())) {
        auto *item = new QListWidgetItem(p.Name);
        // The ID is the link back to the party: filtering, saving and restoring read it from here
        // and do not use the name.
        item->setData(Qt::UserRole, p.ID);
        lbxBoughtSoldTransferred->addItem(item);
    }
}

AnimalSearch::TFilterCriteria TfmSearchAnimal::FilterCriteria() const
{
    AnimalSearch::TFilterCriteria c;
    // Ticked trade dates count as off while the trade itself is unticked, because their box is
    // then disabled.
    for (QCheckBox *b : FilterTicks)
        c.Tick(b->property("Tag").toInt(), b->isChecked() && b->isEnabled());
    // Kept apart from PdkID, where -1 can mean either no choice or the yards.
    c.PdkChosen = cbxPdkAnimal->currentIndex() >= 0;
    const QString pdk = cbxPdkAnimal->currentText();
    // For the last form the farm part must end in an asterisk: "*Home* : *Yards*" is sent as -1,
    // "Home : *Yards*" with its own ID.
    c.PdkID = pdk == QLatin1String("Yards") || pdk == QLatin1String("*Common* : *Yards*") ||
                      pdk.contains(QLatin1String("* : *Yards*"))
                  ? -1
                  : ComboID(cbxPdkAnimal);
    c.BirthFrom = SysUtils::QDateToDateTime(cbxBirthDateAnimalFrom->date());
    c.BirthTo = SysUtils::QDateToDateTime(cbxBirthDateAnimalTo->date());
    c.AgeFrom = edtAgeFromAnimal->value();
    c.AgeTo = edtAgeToAnimal->value();
    c.Nickname = edtNicknameAnimal->text();
    c.BreedID = ComboID(cbxBreedAnimal);
    // Passed as a position, so the order given by FillStatusList matters.
    c.StatusIndex = cbxStatusAnimal->currentIndex();
    c.SexCode = cbxSexAnimal->currentText();
    c.SireID = FSireID;
    c.DamID = FDamID;
    c.VisualID = edtVisualIDAnimal->text();
    c.Location = cbxLocationAnimal->currentIndex();
    c.FateID = ComboID(cbxFatesAnimal);
    c.FateFrom = SysUtils::QDateToDateTime(cbxFateDateAnimalFrom->date());
    c.FateTo = SysUtils::QDateToDateTime(cbxFateDateAnimalTo->date());
    c.MatingID = cbxMatingSeasonAnimal->currentIndex() > 0 ? ComboID(cbxMatingSeasonAnimal) : -1;
    c.IntroductionCode = cbxIntroductionCodesAnimal->currentText();
    c.IntroductionDate = SysUtils::QDateToDateTime(cbxIntroductionDateAnimal->date());
    c.BirthRank = edtBirthRankAnimal->value();
    c.WeanRank = edtWeanRankAnimal->value();
    c.RearType = cbxRearTypeAnimal->currentText();
    // No choice reads as false, the same as "No".
    c.BLUP = cbxBLUPAnimal->currentText() == QLatin1String("Yes");
    c.Set = edtSetAnimal->value();
    c.Tattoo = edtTattooAnimal->text();
    c.Flagged = cbxFlaggedAnimal->currentText() == QLatin1String("Yes");
    c.BornBy = cbxBirthType->currentText();
    c.PerformanceGroup = edtPerformanceGroupAnimal->value();
    c.PerformanceDate = SysUtils::QDateToDateTime(cbxdPerformanceGroupDate->date());
    c.TradeKind = cbxBoughtSoldTransferred->currentIndex();
    // The first entry stands for every party of the list.
    const bool all = lbxBoughtSoldTransferred->count() > 0 && lbxBoughtSoldTransferred->item(0)->isSelected();
    // Starts at 1 so that the entry for all is not sent itself: with rows All, A and B and the
    // first one selected, the IDs of A and B go out.
    for (int i = 1; i < lbxBoughtSoldTransferred->count(); ++i)
        if (all || lbxBoughtSoldTransferred->item(i)->isSelected())
            c.PartyIDs << lbxBoughtSoldTransferred->item(i)->data(Qt::UserRole).toString();
    c.TradeFrom = SysUtils::QDateToDateTime(cbxBoughtSoldTransferredFrom->date());
    c.TradeTo = SysUtils::QDateToDateTime(cbxBoughtSoldTransferredTo->date());
    c.CattleStation = LSSettings::IsCattleStation();
    return c;
}

void TfmSearchAnimal::SaveFilterCriteria() const
{
    // Saves the tick as set even where the box is disabled, so the date tick of the trade outlasts
    // a time with the trade off.
    const auto save = [this](int Tag, const QString &V2 = QString(), const QString &V3 = QString()) {
        ConfigFiler::SetConfigBooleanMultiple(2, FilterKey(Tag), FilterTick(Tag)->isChecked(), V2, V3, QString(),
                                              QString());
    };
    const auto day = [](const QDateEdit *D) { return D->date().toString(kDateText); };
    const auto age = [](double Value) { return QString::number(Value, 'f', 1); };
    // The mobs picked are kept in the stored filter rows, so the tick is enough here.
    save(1);
    save(2, cbxPdkAnimal->currentText());
    save(3, day(cbxBirthDateAnimalFrom), day(cbxBirthDateAnimalTo));
    save(4, age(edtAgeFromAnimal->value()), age(edtAgeToAnimal->value()));
    save(5, edtNicknameAnimal->text());
    save(6, cbxBreedAnimal->currentText());
    save(7, cbxStatusAnimal->currentText());
    save(8, cbxSexAnimal->currentText());
    // The ID goes along with the text, as the filter works by the ID and the field shows the text.
    save(9, edtSireAnimal->text(), QString::number(FSireID));
    save(10, edtDamAnimal->text(), QString::number(FDamID));
    save(11, edtVisualIDAnimal->text());
    save(12, QString::number(cbxLocationAnimal->currentIndex()));
    save(16, cbxFatesAnimal->currentText());
    save(17, day(cbxFateDateAnimalFrom), day(cbxFateDateAnimalTo));
    // The reproductive season is kept like the others (its tick and the season's text).
    save(18, cbxMatingSeasonAnimal->currentText());
    save(19, cbxIntroductionCodesAnimal->currentText());
    save(20, day(cbxIntroductionDateAnimal));
    save(21, QString::number(edtBirthRankAnimal->value()));
    save(22, QString::number(edtWeanRankAnimal->value()));
    save(23, cbxRearTypeAnimal->currentText());
    save(24, cbxBLUPAnimal->currentText());
    save(25, QString::number(edtSetAnimal->value()));
    save(26, edtTattooAnimal->text());
    save(27, cbxFlaggedAnimal->currentText());
    save(28, cbxBirthType->currentText());
    save(29, QString::number(edtPerformanceGroupAnimal->value()), day(cbxdPerformanceGroupDate));
    save(30, cbxBoughtSoldTransferred->currentText());
    QStringList ids;
    for (int i = 0; i < lbxBoughtSoldTransferred->count(); ++i)
        if (lbxBoughtSoldTransferred->item(i)->isSelected())
            ids << lbxBoughtSoldTransferred->item(i)->data(Qt::UserRole).toString();
    if (!ids.isEmpty()) {
        // At most 320 characters are kept, in four texts of 80: a list of 100 characters is stored
        // as 80 + 20 and two empty texts.
        const QString text = ids.join(QLatin1Char(',')).left(320);
        ConfigFiler::SetConfigBooleanMultiple(2, kPartiesKey, FilterTick(30)->isChecked(), text.mid(0, 80),
                                              text.mid(80, 80), text.mid(160, 80), text.mid(240, 80));
    }
    save(31, day(cbxBoughtSoldTransferredFrom), day(cbxBoughtSoldTransferredTo));
}

void TfmSearchAnimal::RestoreFilterCriteria()
{
    // Rows 0 to 31, indexed by tag. The first two values of a row are the V2 and V3 of
    // SaveFilterCriteria.
    QString v[32][4];
    // The ticks are set here, but the controls follow them in the last loop, once the mob count
    // and the trade's tick are settled.
    for (QCheckBox *box : FilterTicks) {
        const int tag = box->property("Tag").toInt();
        box->setChecked(ConfigFiler::GetConfigBooleanMultiple(2, FilterKey(tag), false, v[tag][0], v[tag][1],
                                                              v[tag][2], v[tag][3]));
    }
    // Leaves the control's present date alone when the text is no date, where RestoredDate would
    // give today.
    const auto kept = [](QDateEdit *D, const QString &Text) {
        const QDate d = QDate::fromString(Text, kDateText);
        if (d.isValid())
            D->setDate(d);
    };
    RestoreComboText(cbxPdkAnimal, v[2][0], true);
    cbxBirthDateAnimalFrom->setDate(RestoredDate(v[3][0]));
    cbxBirthDateAnimalTo->setDate(RestoredDate(v[3][1]));
    edtAgeFromAnimal->setValue(v[4][0].toDouble());
    edtAgeToAnimal->setValue(v[4][1].toDouble());
    edtNicknameAnimal->setText(v[5][0]);
    if (!v[6][0].isEmpty())
        RestoreComboText(cbxBreedAnimal, v[6][0], false);
    RestoreComboText(cbxStatusAnimal, v[7][0], true);
    RestoreComboText(cbxSexAnimal, v[8][0], true);
    edtSireAnimal->setText(v[9][0]);
    FSireID = v[9][1].toInt();
    edtDamAnimal->setText(v[10][0]);
    FDamID = v[10][1].toInt();
    edtVisualIDAnimal->setText(v[11][0]);
    bool number = false;
    const int location = v[12][0].toInt(&number);
    // Anything but a number from 0 to 3 becomes "All Locations".
    cbxLocationAnimal->setCurrentIndex(number && location >= 0 && location <= 3 ? location : 2);
    RestoreComboText(cbxFatesAnimal, v[16][0], false);
    kept(cbxFateDateAnimalFrom, v[17][0]);
    kept(cbxFateDateAnimalTo, v[17][1]);
    RestoreComboText(cbxMatingSeasonAnimal, v[18][0], false);
    RestoreComboText(cbxIntroductionCodesAnimal, v[19][0], false);
    cbxIntroductionDateAnimal->setDate(RestoredDate(v[20][0]));
    edtBirthRankAnimal->setValue(v[21][0].toInt());
    edtWeanRankAnimal->setValue(v[22][0].toInt());
    RestoreComboText(cbxRearTypeAnimal, v[23][0], false);
    RestoreComboText(cbxBLUPAnimal, v[24][0], false);
    edtSetAnimal->setValue(v[25][0].toInt());
    edtTattooAnimal->setText(v[26][0]);
    // "No" in any letter case selects index 1; an empty or unknown text selects "Yes".
    cbxFlaggedAnimal->setCurrentIndex(v[27][0].compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    RestoreComboText(cbxBirthType, v[28][0], false);
    edtPerformanceGroupAnimal->setValue(v[29][0].toInt());
    cbxdPerformanceGroupDate->setDate(RestoredDate(v[29][1]));
    if (!v[30][0].isEmpty()) {
        RestoreComboText(cbxBoughtSoldTransferred, v[30][0], false);
        // The party list has to be loaded before the saved IDs can be matched against it below.
        cbxBoughtSoldTransferredChange();
    }
    QString parts[4];
    ConfigFiler::GetConfigBooleanMultiple(2, kPartiesKey, false, parts[0], parts[1], parts[2], parts[3]);
    // Joined before splitting, because an ID may straddle two of the 80-character texts: one
    // ending in 12 and the next beginning with 34 hold the single ID 1234.
    const QStringList ids = QString(parts[0] + parts[1] + parts[2] + parts[3]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!ids.isEmpty() && lbxBoughtSoldTransferred->count() > 0) {
        int selected = 0;
        for (int i = 0; i < lbxBoughtSoldTransferred->count(); ++i) {
            QListWidgetItem *item = lbxBoughtSoldTransferred->item(i);
            // Matched by ID, so a saved party that is no longer in the list is passed over.
            item->setSelected(ids.contains(item->data(Qt::UserRole).toString()));
            selected += item->isSelected() ? 1 : 0;
        }
        // Every party chosen one by one is the entry for all of them.
        const int others = lbxBoughtSoldTransferred->count() - 1;
        // With four rows, the three single parties selected and the first row not, others and
        // selected are both 3, and the first row alone ends up selected. A list without single
        // parties is left as it is.
        if (others > 0 && selected == others && !lbxBoughtSoldTransferred->item(0)->isSelected()) {
            lbxBoughtSoldTransferred->clearSelection();
            lbxBoughtSoldTransferred->item(0)->setSelected(true);
        }
    }
    kept(cbxBoughtSoldTransferredFrom, v[31][0]);
    kept(cbxBoughtSoldTransferredTo, v[31][1]);
    // The mob criterion counts only with mobs picked; then the trade's dates follow the trade's tick.
    RefreshMobField();
    // TickClick judges a box by its enabled state too, so tag 31 is settled before the loop.
    FilterTick(31)->setEnabled(FilterTick(30)->isChecked());
    for (QCheckBox *box : FilterTicks)
        TickClick(box);
}

namespace SearchAnimalForm {

bool SearchForParent(const QString &SexCode, int &AnimalID, QString &VisualID, int BreedID)
{
    TfmSearchAnimal form;
    // A negative ID becomes -1, which stands for no animal to preselect.
    form.Prepare(SexCode, AnimalID >= 0 ? AnimalID : -1, BreedID);
    // Result 1 alone is not enough: without a picked row the answer is false and the caller's ID
    // and text stay as they were.
    const bool picked = KeyForms::ShowModal(&form) == 1 && form.Picked();
    // The criteria are kept whatever the outcome.
    form.SaveCriteria();
    if (!picked)
        return false;
    // Copied out now, as the hits go with the form at the return.
    AnimalID = form.Picked()->AnimalID;
    VisualID = form.Picked()->VisualID;
    return true;
}

bool SearchForAnimal(QString &SQL, QString &Description, bool NoDialog, QString &TransferredOut,
                     QString &TransferredIn, const QString &Join, const QString &Initial)
{
    // Emptied first, so a cancel leaves the caller with four empty texts.
    SQL.clear();
    Description.clear();
    TransferredOut.clear();
    TransferredIn.clear();
    TfmSearchAnimal form;
    // The criteria are kept whatever the outcome, a cancel and a failure included.
    const auto save = qScopeGuard([&form] {
        // The guard runs in a destructor, where an escaping exception would end the program. It is
        // declared after the form and so runs while the form still exists.
        try {
            form.SaveFilterCriteria();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmSearchAnimal.SaveCriteria"));
        }
    });
    form.PrepareFilter();
    // Without the dialog the statement is built from the criteria that PrepareFilter restored.
    if (!NoDialog) {
        form.ShowFilterFace();
        if (KeyForms::ShowModal(&form) != 1)
            return false;
    }
    const AnimalSearch::TFilterResult result = AnimalSearch::FilterStatement(form.FilterCriteria(), Join, Initial);
    SQL = result.SQL;
    Description = result.Description;
    TransferredOut = result.TransferredOut;
    TransferredIn = result.TransferredIn;
    return true;
}

} // namespace SearchAnimalForm
