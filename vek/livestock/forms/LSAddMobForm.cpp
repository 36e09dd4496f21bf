/*
 * Lets the user enter a mob and composes its code while the fields change. The inputs that can
 * affect the code all report to cbCategoryChange, which refreshes the ids, tidies the tag and
 * rebuilds MobCode. OK runs that method once more, checks the fields and the code, and closes with
 * result 1; in view mode it closes with 2 and checks nothing. The caller reads the entry through
 * Details, which relies on the fields cbCategoryChange has set. Signals are blocked wherever the
 * code itself fills or selects in a list, so that method runs at chosen moments.
 */
#include "vek/livestock/forms/LSAddMobForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LSCategoryForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace LSMobConfig;

namespace {

const QString kCaption = QStringLiteral("Add/Edit Livestock Mobs");

// Blanks typed into the tag are discarded.
class TTagFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Returning true ends the event here, so the edit does not receive the space key. Blanks
        // that arrive at either end in another way are trimmed in cbCategoryChange.
        if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space)
            return true;
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

TAddFrm::TAddFrm(bool ChangeMode, QWidget *Parent)
    : TLSDialog(QStringLiteral("Add..."), QStringLiteral("Add a new mob"), 15452, Parent), ChangeMode(ChangeMode)
{
    setObjectName(QStringLiteral("AddFrm"));
    const bool quvo = LSSettings::IsQuvoClient();
    cbCategory = new QComboBox(this);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbSubCats = new QComboBox(this);
    cbSubCats->setObjectName(QStringLiteral("cbSubCats"));
    cbSex = new QComboBox(this);
    cbSex->setObjectName(QStringLiteral("cbSex"));
    cbSex->addItems(
        {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Mixed"), QStringLiteral("Neuters")});
    // Nothing is selected at first, so the current text is empty and Ok_BtnClick can insist on a
    // deliberate choice. The year list below works the same way.
    cbSex->setCurrentIndex(-1);
    cbYearBorn = new QComboBox(this);
    cbYearBorn->setObjectName(QStringLiteral("cbYearBorn"));
    cbYearBorn->addItem(QStringLiteral("Mixed"));
    // Next year is offered too, newest first. With today in 2024 the list runs from 2025 down to
    // 1971, which is 55 years after the "Mixed" entry.
    for (int y = SysUtils::TodayDate().year() + 1; y >= 1971; --y)
        cbYearBorn->addItem(QString::number(y));
    cbYearBorn->setCurrentIndex(-1);
    seStartNumber = new QSpinBox(this);
    seStartNumber->setObjectName(QStringLiteral("seStartNumber"));
    // Zero can be entered, but Ok_BtnClick and Details both raise it to 1. The upper limit still
    // fits a 32-bit int.
    seStartNumber->setRange(0, 1000000000);
    seStartNumber->setValue(1);
    dtDate = new QDateEdit(SysUtils::TodayDate(), this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setCalendarPopup(true);
    eTag = LSDialogs::TextEdit(this, "eTag", 3, false);
    // The filter is a child of the edit it watches, so it is deleted together with it.
    eTag->installEventFilter(new TTagFilter(eTag));
    eCommonName = LSDialogs::TextEdit(this, "eCommonName", 20, true);
    stMobCode = new QLabel(this);
    stMobCode->setObjectName(QStringLiteral("stMobCode"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setBold(true);
    stMobCode->setFont(mono);
    stMobCode->setText(QStringLiteral(" -  -   -  "));
    paMapSymbol = new TMapSymbolPanel(this);
    btPickSymbol = new QPushButton(QStringLiteral("Symbol/Colour..."), this);
    btPickSymbol->setObjectName(QStringLiteral("btPickSymbol"));
    const QString herd = quvo ? QStringLiteral("Herd") : QStringLiteral("Category");
    const QString stockClass = quvo ? QStringLiteral("Stock Class") : QStringLiteral("Subcategory");
    btnNewCat =
        new QPushButton(quvo ? QStringLiteral("New %1...").arg(herd) : QStringLiteral("Ne&w Category..."), this);
    btnNewCat->setObjectName(QStringLiteral("btnNewCat"));
    btnNewSubCat = new QPushButton(
        quvo ? QStringLiteral("New %1...").arg(stockClass) : QStringLiteral("New &Subcategory..."), this);
    btnNewSubCat->setObjectName(QStringLiteral("btnNewSubCat"));
    TVekPermission *p = UserCaps::Permissions();
    // The permissions pointer may be null; then only an administrator gets the two "New" buttons.
    const bool configRights = TGlobalPermission::IsAdmin() || (p && p->GlobalRoles->ConfigAdmin->Write());
    btnNewCat->setVisible(configRights);
    btnNewSubCat->setVisible(configRights);

    AddRow(quvo ? QStringLiteral("Herd") : QStringLiteral("C&ategory "), cbCategory, btnNewCat);
    AddRow(quvo ? QStringLiteral("Stock Class") : QStringLiteral("Sub-cate&gory "), cbSubCats, btnNewSubCat);
    AddRow(QStringLiteral("Se&x "), cbSex);
    AddRow(LSSettings::IsPemberloClient() ? QStringLiteral("Season &Born") : QStringLiteral("&Year Born "), cbYearBorn);
    AddRow(QStringLiteral("&Tag "), eTag);
    AddRow(QStringLiteral("Common &Name "), eCommonName);
    AddRow(QStringLiteral("Start Num&ber "), seStartNumber);
    AddRow(QStringLiteral("Creation &Date "), dtDate);
    AddRow(QStringLiteral("Mob Code "), stMobCode);
    auto *symbolRow = new QWidget(this);
    auto *symbolLayout = new QHBoxLayout(symbolRow);
    symbolLayout->setContentsMargins(0, 0, 0, 0);
    symbolLayout->addWidget(paMapSymbol);
    symbolLayout->addWidget(btPickSymbol);
    symbolLayout->addStretch();
    AddRow(QStringLiteral("Map Symbol"), symbolRow);
    AlterNumbers = new QLabel(QStringLiteral("Use \"Alter Numbers\" to change a mobs Tally"), this);
    AlterNumbers->setObjectName(QStringLiteral("AlterNumbers"));
    AlterNumbers->hide();
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), this);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    // Inserting at count - 1 puts the label before the last item of the layout. With 5 items the
    // first label goes to index 4 and the next to index 5, so the last item stays last and the
    // labels keep their order.
    Body->insertWidget(Body->count() - 1, AlterNumbers);
    Body->insertWidget(Body->count() - 1, stOnlyView);
    InputPanel = this;

    // Starts with the symbol saved by the last accepted dialog, or "5" if none is stored.
    // Ok_BtnClick writes the same key.
    paMapSymbol->SetSymbol(ConfigFiler::GetConfigString(3, QStringLiteral("LSMapSymbol"), QStringLiteral("5")), 0);
    // The lists are filled before the signals are connected below, so building the dialog composes
    // no code; the label keeps its blank pattern until the first change.
    FillCategories();

    // One handler serves all these inputs because the code depends on several of them together.
    // The common name is not connected, as it plays no part in the code.
    auto change = [this] {
        LSDialogs::Guarded(QStringLiteral("TAddFrm.cbCategoryChange()"), [this] { cbCategoryChange(); });
    };
    for (QComboBox *c : {cbCategory, cbSubCats, cbSex, cbYearBorn})
        connect(c, &QComboBox::currentIndexChanged, this, change);
    connect(eTag, &QLineEdit::textChanged, this, change);
    connect(seStartNumber, &QSpinBox::valueChanged, this, change);
    connect(dtDate, &QDateEdit::dateChanged, this, change);
    connect(btnNewCat, &QPushButton::clicked, this,
            [this] { LSDialogs::Guarded(QStringLiteral("TAddFrm.btnNewCatClick()"), [this] { btnNewCatClick(); }); });
    connect(btnNewSubCat, &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TAddFrm.btnNewSubCatClick()"), [this] { btnNewSubCatClick(); });
    });
    connect(btPickSymbol, &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TAddFrm.btPickSymbolClick()"), [this] { btPickSymbolClick(); });
    });
    // Drops whatever the base dialog has connected from OK to this object, so that Ok_BtnClick
    // alone decides whether the dialog closes. It has to come before the connect below, or it
    // would remove that one as well.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { LSDialogs::Guarded(QStringLiteral("TAddFrm.Ok_BtnClick()"), [this] { Ok_BtnClick(); }); });
    if (ChangeMode) {
        setWindowTitle(QStringLiteral("Change..."));
        PanelTitle->setText(QStringLiteral("Change a Mob"));
    }
    resize(470, 440);
}

// Reloads the categories and selects the first. LastCategory is set along with it, so the next
// cbCategoryChange sees no change of category and leaves the sub-category list just filled as it
// is.
void TAddFrm::FillCategories()
{
    const QSignalBlocker block(cbCategory);
    cbCategory->clear();
    for (const LSLookups::TLookupItem &c : LSLookups::CategoryListItems(true, -1, false, false, false, false, false))
        cbCategory->addItem(c.Text, c.ID);
    if (cbCategory->count() > 0) {
        cbCategory->setCurrentIndex(0);
        CatID = cbCategory->currentData().toInt();
        LastCategory = cbCategory->currentText();
        FillSubCategories();
    }
}

// Looks the sub-categories up by the category's displayed text and keeps each code as item data.
// No entry is selected afterwards; the caller selects one or leaves the choice to the user.
void TAddFrm::FillSubCategories()
{
    const QSignalBlocker block(cbSubCats);
    cbSubCats->clear();
    for (const LSLookups::TLookupItem &s : LSLookups::SubCategoryComboItems(cbCategory->currentText()))
        cbSubCats->addItem(s.Text, s.ID);
    cbSubCats->setCurrentIndex(-1);
}

// Works in two passes, because the sub-category list must belong to the new category before a code
// can be found in it. Both searches ignore case. A name or code that is not found gives index -1,
// which clears the selection, and OK then refuses the entry.
void TAddFrm::SelectCategory(const QString &Category, const QString &SubCatCode)
{
    {
        const QSignalBlocker block(cbCategory);
        cbCategory->setCurrentIndex(cbCategory->findText(Category, Qt::MatchFixedString));
    }
    cbCategoryChange();
    {
        const QSignalBlocker block(cbSubCats);
        cbSubCats->setCurrentIndex(cbSubCats->findData(SubCatCode, Qt::UserRole, Qt::MatchFixedString));
    }
    cbCategoryChange();
}

void TAddFrm::cbCategoryChange()
{
    // Stops a nested run if a widget changed below reports back while the method is still working.
    if (FInChange)
        return;
    FInChange = true;
    CatID = cbCategory->currentIndex() >= 0 ? cbCategory->currentData().toInt() : 0;
    // The sub-categories are refilled only when the category text differs from the last one.
    // Refilling on each keystroke in the tag would throw away the sub-category already chosen.
    if (cbCategory->currentText() != LastCategory) {
        FillSubCategories();
        LastCategory = cbCategory->currentText();
    }
    SubCatID = cbSubCats->currentIndex() >= 0 ? cbSubCats->currentData().toString() : QString();
    SubCategory = cbSubCats->currentText();
    {
        const QSignalBlocker block(eTag);
        // setText moves the cursor to the end, so its position is saved and put back, capped at
        // the new length. Typing b into "AC" gives "AbC" with the cursor at 2, and it stays at 2
        // in "ABC"; for " AB" with the cursor at 3 it becomes 2.
        const int pos = eTag->cursorPosition();
        eTag->setText(eTag->text().trimmed().toUpper());
        eTag->setCursorPosition(std::min(pos, int(eTag->text().size())));
    }
    // Composed after the ids are refreshed and the tag is tidied, since it reads both.
    TMobCodeParts parts;
    parts.SexCode = SexNameToCode(cbSex->currentText());
    parts.Year = cbYearBorn->currentText();
    parts.Tag = eTag->text();
    parts.CatID = CatID;
    parts.SubCatID = SubCatID;
    MobCode = ComposeMobCode(parts);
    stMobCode->setText(LSDialogs::ShownCode(MobCode));
    // Deer have no neutered males on a seasonal client.
    if (LSSettings::IsPemberloClient()) {
        const bool deer = cbCategory->currentText().contains(QLatin1String("DEER"), Qt::CaseInsensitive);
        // findText gives -1 once the entry is gone, so repeated runs neither remove it twice nor
        // add it twice.
        const int neuters = cbSex->findText(QStringLiteral("Neuters"));
        const QSignalBlocker block(cbSex);
        if (deer && neuters >= 0)
            cbSex->removeItem(neuters);
        else if (!deer && neuters < 0)
            cbSex->addItem(QStringLiteral("Neuters"));
    }
    FInChange = false;
}

void TAddFrm::btnNewCatClick()
{
    QString name;
    int id = 0;
    if (LSCategoryForms::ShowNewCategoryDialog(name, id, 0)) {
        FillCategories();
        {
            const QSignalBlocker block(cbCategory);
            cbCategory->setCurrentIndex(cbCategory->findData(id));
        }
        CatID = id;
        // FillCategories has just remembered the first category. Clearing the name makes
        // cbCategoryChange see a different one and load the sub-categories of the new category.
        LastCategory.clear();
        cbCategoryChange();
    }
    cbSubCats->setFocus();
}

void TAddFrm::btnNewSubCatClick()
{
    // A sub-category needs a category to belong to, so without a selection nothing happens.
    if (cbCategory->currentIndex() < 0)
        return;
    QString code;
    if (LSCategoryForms::AddNewSubCategory(cbCategory->currentText(), CatID, code)) {
        // The category stays the same, so cbCategoryChange below does not refill the list again
        // and the new code remains selected.
        FillSubCategories();
        {
            const QSignalBlocker block(cbSubCats);
            cbSubCats->setCurrentIndex(cbSubCats->findData(code));
        }
        cbCategoryChange();
    }
    cbSex->setFocus();
}

void TAddFrm::btPickSymbolClick()
{
    paMapSymbol->Pick();
}

// Checks in the order sex and year, start number, category, then the code. A failed check shows a
// message and returns with the dialog still open and the input kept.
void TAddFrm::Ok_BtnClick()
{
    // isHidden reports the label's own state, which showEvent changes in view mode. Result 2 lets
    // the caller tell this from an accepted entry.
    if (!stOnlyView->isHidden()) {
        done(2);
        return;
    }
    if (cbSex->currentText().isEmpty() || cbYearBorn->currentText().isEmpty()) {
        QString text = QStringLiteral("Please fill in the Sex and Year Born fields before continuing.");
        if (LSSettings::IsPemberloClient())
            text.replace(QStringLiteral("Year"), QStringLiteral("Season"), Qt::CaseInsensitive);
        LSDialogs::Note(kCaption, text);
        if (cbSex->currentText().isEmpty())
            cbSex->setFocus();
        else
            cbYearBorn->setFocus();
        return;
    }
    if (seStartNumber->value() <= 0)
        seStartNumber->setValue(1);
    // Brings MobCode and the ids in line with the fields as they stand now, in case no change has
    // been reported since they were set.
    cbCategoryChange();
    if (CatID == 0 || SubCatID.isEmpty()) {
        LSDialogs::Note(kCaption, QStringLiteral("Please select a Category and SubCategory before continuing."));
        if (CatID == 0)
            cbCategory->setFocus();
        else
            cbSubCats->setFocus();
        return;
    }
    const QString code = MobCode.trimmed();
    // When a mob is being changed the check also receives PreviousCode. This class does not set
    // it, so whoever opens the dialog has to.
    const TMobCodeCheck check = CheckMobCode(code, ChangeMode ? PreviousCode : QString(), LSSettings::IsQuvoClient());
    if (check != TMobCodeCheck::Ok) {
        VekMessage::ShowMessageBox(kCaption, MobCodeCheckHeading(check), MobCodeCheckText(check),
                                   check == TMobCodeCheck::Exists ? VekMessage::mkNote : VekMessage::mkWarning,
                                   VekMessage::taCenter);
        return;
    }
    // Reached only after the checks have passed, so a cancelled or refused entry does not alter
    // the stored symbol.
    ConfigFiler::SetConfigString(3, QStringLiteral("LSMapSymbol"), paMapSymbol->Symbol());
    done(1);
}

// Mixes live widget values with MobCode, CatID and SubCatID, which are as fresh as the last
// cbCategoryChange. Call it after the dialog has closed with 1, when both agree.
TMobDetails TAddFrm::Details() const
{
    TMobDetails m;
    m.MobCode = MobCode.trimmed();
    m.SexCode = SexNameToCode(cbSex->currentText());
    m.Year = cbYearBorn->currentText();
    m.CatID = CatID;
    m.SubCatID = SubCatID;
    m.Tag = eTag->text().trimmed();
    m.Nickname = eCommonName->text();
    m.NumStart = std::max(1, seStartNumber->value());
    m.Created = SysUtils::QDateToDateTime(dtDate->date());
    m.MapSymbol = paMapSymbol->Symbol();
    m.MapColor = paMapSymbol->Colour();
    return m;
}

void TAddFrm::showEvent(QShowEvent *Event)
{
    TLSDialog::showEvent(Event);
    const bool quvo = LSSettings::IsQuvoClient();
    if (ChangeMode) {
        // The opener can fill the fields between construction and showing; composing here makes
        // the label match them.
        cbCategoryChange();
        if (quvo) {
            // Showing this label does more than inform: Ok_BtnClick tests it and then closes
            // without checking or saving.
            stOnlyView->show();
            for (QWidget *w :
                 std::initializer_list<QWidget *>{cbCategory, cbSubCats, cbSex, cbYearBorn, eTag, eCommonName,
                                                  seStartNumber, dtDate, btPickSymbol, btnNewCat, btnNewSubCat})
                w->setEnabled(false);
        }
    } else if (quvo) {
        // When adding for this client a definite year is required. On a second show the entry is
        // already gone, findText gives -1 and nothing is removed.
        const int mixed = cbYearBorn->findText(QStringLiteral("Mixed"));
        if (mixed >= 0)
            cbYearBorn->removeItem(mixed);
    }
}
