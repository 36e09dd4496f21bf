#include "vek/animals/forms/SearchAnimalForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/ListControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kDateText = QStringLiteral("dd/MM/yyyy");

QString Key(int Tag)
{
    return QStringLiteral("SA_SearchParent%1").arg(Tag);
}

// A list restored by text selects the item of exactly that text, else its first item (First) or none.
void RestoreComboText(QComboBox *Combo, const QString &Text, bool First)
{
    const int index = Text.isEmpty() ? -1 : Combo->findText(Text);
    Combo->setCurrentIndex(index >= 0 ? index : (First && Combo->count() > 0 ? 0 : -1));
}

QDate RestoredDate(const QString &Text)
{
    const QDate d = QDate::fromString(Text, kDateText);
    return d.isValid() ? d : QDate::currentDate();
}

int ComboID(const QComboBox *Combo)
{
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
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    const auto criterion = [&](int Tag, const char *Caption, std::initializer_list<QWidget *> Controls) {
        auto *box = new QCheckBox(QLatin1String(Caption), this);
        box->setObjectName(QStringLiteral("chkParent%1").arg(Tag));
        box->setProperty("Tag", Tag);
        grid->addWidget(box, row, 0);
        int col = 1;
        for (QWidget *c : Controls) {
            c->setProperty("Tag", Tag);
            c->setEnabled(false);
            grid->addWidget(c, row, col++, 1, Controls.size() == 1 ? 2 : 1);
        }
        Ticks << box;
        connect(box, &QCheckBox::clicked, this, [this, box] { TickClick(box); });
        ++row;
    };
    const auto named = [](auto *Widget, const char *Name) {
        Widget->setObjectName(QLatin1String(Name));
        return Widget;
    };
    const auto date = [&](const char *Name) {
        auto *d = named(new QDateEdit(QDate::currentDate(), this), Name);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    const auto age = [&](const char *Name) {
        auto *a = named(new QDoubleSpinBox(this), Name);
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
    connect(edtAgeFromParent, &QDoubleSpinBox::valueChanged, this,
            [this](double From) { edtAgeToParent->setMinimum(From); });

    btnSearch = named(new QPushButton(QStringLiteral("S&earch"), this), "btnSearch");
    grid->addWidget(btnSearch, row++, 2);
    lblFound = named(new QLabel(QStringLiteral("Found: 0"), this), "lblFound");
    layout->addWidget(lblFound);
    lbxFound = named(new QListWidget(this), "lbxFound");
    layout->addWidget(lbxFound, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSelect = named(new QPushButton(QStringLiteral("&Select"), this), "btnSelect");
    btnCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(578, 560);

    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    connect(btnSearch, &QPushButton::clicked, this, guarded("TfmSearchAnimal.btnSearchClick()", [this] { btnSearchClick(); }));
    connect(btnSelect, &QPushButton::clicked, this, guarded("TfmSearchAnimal.btnSelectClick()", [this] { btnSelectClick(); }));
    connect(lbxFound, &QListWidget::itemDoubleClicked, this,
            guarded("TfmSearchAnimal.btnSelectClick()", [this] { btnSelectClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

QCheckBox *TfmSearchAnimal::Tick(int Tag) const
{
    for (QCheckBox *b : Ticks)
        if (b->property("Tag").toInt() == Tag)
            return b;
    return nullptr;
}

void TfmSearchAnimal::TickClick(QCheckBox *Box)
{
    const int tag = Box->property("Tag").toInt();
    for (QWidget *w : findChildren<QWidget *>())
        if (w != Box && !qobject_cast<QCheckBox *>(w) && w->property("Tag").toInt() == tag)
            w->setEnabled(Box->isChecked());
}

void TfmSearchAnimal::Prepare(const QString &SexCode, int PreselectedID, int BreedID)
{
    FSexCode = SexCode;
    FPreselected = PreselectedID;
    setWindowTitle(QStringLiteral("Search for Parent"));
    pnlTitle->setText(SexCode.toLower() == QLatin1String("m") ? QStringLiteral("Search for Sire")
                                                              : QStringLiteral("Search for Dam"));
    RegisterFormUtils::FillMobCombo(cbxMobParent, SexCode.toUpper());
    RegisterFormUtils::FillPaddockCombo(cbxPdkParent);
    QStringList statuses;
    AnimalCodes::FillStatusList(statuses);
    cbxStatusParent->addItems(statuses);
    for (QComboBox *c : {cbxMobParent, cbxPdkParent, cbxStatusParent})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    RegisterFormUtils::FillBreedCombo(cbxBreedParent, 0);
    cbxBreedParent->setCurrentIndex(-1);
    if (BreedID == -1)
        RestoreCriteria();
    else {
        for (int i = 0; i < cbxBreedParent->count(); ++i)
            if (Global::SlotID(Global::ItemObject(cbxBreedParent, i)) == BreedID)
                cbxBreedParent->setCurrentIndex(i);
        Tick(13)->setChecked(true);
        TickClick(Tick(13));
    }
    btnSearchClick();
}

void TfmSearchAnimal::SaveCriteria() const
{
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
    const int location = values[9][0].toInt(&number);
    cbxLocationParent->setCurrentIndex(number && location >= 0 && location <= 2 ? location : 2);
    if (!values[13][0].isEmpty())
        RestoreComboText(cbxBreedParent, values[13][0], false);
}

AnimalSearch::TParentCriteria TfmSearchAnimal::Criteria() const
{
    AnimalSearch::TParentCriteria c;
    c.SexCode = FSexCode;
    c.UseMob = Tick(1)->isChecked();
    c.MobID = ComboID(cbxMobParent);
    c.UsePdk = Tick(2)->isChecked();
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
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    lbxFound->clear();
    FHits.clear();
    FHits = AnimalSearch::LoadParentHits(Criteria());
    for (const auto &hit : FHits) {
        auto *item = new QListWidgetItem(hit->GetDisplayName(), lbxFound);
        if (hit->AnimalID == FPreselected)
            item->setSelected(true);
    }
    lblFound->setText(QStringLiteral("Found: ") + QLocale(QLocale::English).toString(qlonglong(FHits.size())));
    btnSelect->setEnabled(!FHits.empty());
}

const TAnimalObj *TfmSearchAnimal::Picked() const
{
    const int row = lbxFound->currentRow();
    if (row < 0 || row >= int(FHits.size()) || lbxFound->selectedItems().isEmpty())
        return nullptr;
    return FHits[size_t(row)].get();
}

void TfmSearchAnimal::btnSelectClick()
{
    if (!Picked()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("You must select one animal from the list"), VekMessage::mkError,
                                   VekMessage::taCenter);
        return;
    }
    done(1);
}

namespace SearchAnimalForm {

bool SearchForParent(const QString &SexCode, int &AnimalID, QString &VisualID, int BreedID)
{
    TfmSearchAnimal form;
    form.Prepare(SexCode, AnimalID >= 0 ? AnimalID : -1, BreedID);
    const bool picked = KeyForms::ShowModal(&form) == 1 && form.Picked();
    // The criteria are kept whatever the outcome.
    form.SaveCriteria();
    if (!picked)
        return false;
    AnimalID = form.Picked()->AnimalID;
    VisualID = form.Picked()->VisualID;
    return true;
}

} // namespace SearchAnimalForm
