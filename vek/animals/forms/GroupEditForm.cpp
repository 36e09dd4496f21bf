#include "vek/animals/forms/GroupEditForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Country.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using namespace GroupEdit;

namespace {

const QString kCaption = QStringLiteral("Group Edit Details");

QString FarmWord()
{
    const QString w = Global::FarmPaddockTerms().Farm;
    return w.isEmpty() ? QStringLiteral("Farm") : w;
}

// "text=ID" entries of a statement's first two columns, in its order.
QStringList NamedIDs(const QString &SQL, int NameColumn)
{
    QStringList out;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {});
    for (q->First(); !q->Eof(); q->Next())
        out << q->Field(NameColumn)->AsString() + u'=' + q->Field(1 - NameColumn)->AsString();
    return out;
}

QString NameOf(const QStringList &Entries, int ID)
{
    for (const QString &e : Entries)
        if (e.section(u'=', -1).toInt() == ID)
            return e.section(u'=', 0, -2);
    return QString();
}

int IDOf(const QStringList &Entries, const QString &Name)
{
    for (const QString &e : Entries)
        if (e.section(u'=', 0, -2) == Name)
            return e.section(u'=', -1).toInt();
    return -1;
}

QString ThirdCaption(TDetailKind Kind)
{
    return Kind == dkFlagged ? QStringLiteral("Comment") : Kind == dkFate ? QStringLiteral("Date") : QString();
}

// The string grid telling of each typed value cell.
class TGroupEditGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    std::function<void(int Col, int Row, const QString &Text)> OnEdited;

protected:
    void SetEditText(int Col, int Row, const QString &Text) override
    {
        TStringGrid::SetEditText(Col, Row, Text);
        if (OnEdited)
            OnEdited(Col, Row, Text);
    }
};

} // namespace

TfmGroupEdit::TfmGroupEdit(const TAnimalList *Selected, bool FellBack, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmGroupEdit"));
    setWindowTitle(kCaption);
    if (Selected)
        for (int i = 0; i < Selected->Count(); ++i)
            FSelectedVIDs << Selected->Items(i)->VisualID;
    FSelectedVIDs.sort();
    FSelectedOffered = !FSelectedVIDs.isEmpty() && !FellBack;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    cbxDetails = new QComboBox(this);
    cbxDetails->setObjectName(QStringLiteral("cbxDetails"));
    cbxDetails->setMaxVisibleItems(50);
    top->addWidget(new QLabel(QStringLiteral("Detail"), this), 0, 0);
    top->addWidget(cbxDetails, 0, 1);
    lblValue = new QLabel(QStringLiteral("Value"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    top->addWidget(lblValue, 1, 0);
    auto *values = new QHBoxLayout;
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    cbxDate = new QDateEdit(this);
    cbxDate->setObjectName(QStringLiteral("cbxDate"));
    cbxDate->setCalendarPopup(true);
    edtParent = new QLineEdit(this);
    edtParent->setObjectName(QStringLiteral("edtParent"));
    edtParent->setReadOnly(true);
    btnParent = new QToolButton(this);
    btnParent->setObjectName(QStringLiteral("btnParent"));
    btnParent->setText(QStringLiteral("..."));
    cbxList = new QComboBox(this);
    cbxList->setObjectName(QStringLiteral("cbxList"));
    chkChecked = new QCheckBox(this);
    chkChecked->setObjectName(QStringLiteral("chkChecked"));
    cbxDate2 = new QDateEdit(this);
    cbxDate2->setObjectName(QStringLiteral("cbxDate2"));
    cbxDate2->setCalendarPopup(true);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxList, chkChecked, edtText, cbxDate, edtParent, btnParent,
                                                       cbxDate2})
        values->addWidget(w);
    values->addStretch(1);
    top->addLayout(values, 1, 1);
    lblThird = new QLabel(this);
    lblThird->setObjectName(QStringLiteral("lblThird"));
    top->addWidget(lblThird, 2, 0);
    layout->addLayout(top);

    auto *actions = new QHBoxLayout;
    const auto button = [this](QHBoxLayout *Row, const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        Row->addWidget(b);
        return b;
    };
    btnApplyVal = button(actions, "btnApplyVal", QStringLiteral("Update &Grid"));
    btnClearVal = button(actions, "btnClearVal", QStringLiteral("C&lear Grid Values"));
    btnSelectAll = button(actions, "btnSelectAll", QStringLiteral("&Select All"));
    btnUnSelectAll = button(actions, "btnUnSelectAll", QStringLiteral("&Un-Select All"));
    btnInvert = button(actions, "btnInvert", QStringLiteral("&Invert Selection"));
    actions->addStretch(1);
    layout->addLayout(actions);
    auto *source = new QGroupBox(QStringLiteral("Show Unassigned Animals From"), this);
    auto *sourceRow = new QHBoxLayout(source);
    rbSelected = new QRadioButton(QStringLiteral("IAR Main Selected"), source);
    rbSelected->setObjectName(QStringLiteral("rbSelected"));
    rbAll = new QRadioButton(QStringLiteral("IAR Main All"), source);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAll->setChecked(true);
    rbSelected->setEnabled(FSelectedOffered);
    sourceRow->addWidget(rbSelected);
    sourceRow->addWidget(rbAll);
    layout->addWidget(source);

    auto *grid = new TGroupEditGrid(this);
    grid->OnEdited = [this](int Col, int Row, const QString &Text) {
        if (Col == 1 && Row > 0)
            RegisterFormUtils::Guarded("TfmGroupEdit.grdEdited()", [&] { EditCell(Row - 1, Text, true); });
    };
    grd = grid;
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetFixedCols(1);
    grd->SetFixedRows(1);
    grd->SetColCount(2);
    grd->SetRowCount(1);
    grd->SetColWidths(0, 125);
    grd->SetColWidths(1, 100);
    grd->SetOptions(TGridOptions(grd->Options() | goEditing));
    layout->addWidget(grd, 1);
    auto *status = new QHBoxLayout;
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblSelected = new QLabel(this);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    status->addWidget(lblCount);
    status->addWidget(lblSelected);
    status->addStretch(1);
    layout->addLayout(status);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = button(bottom, "btnClose", QStringLiteral("&Close"));
    btnHelp = button(bottom, "btnHelp", QStringLiteral("&Help"));
    btnOK = button(bottom, "btnOK", QStringLiteral("&Save Changes"));
    btnOK->setEnabled(false);
    layout->addLayout(bottom);
    resize(560, 520);

    // The lists, once.
    FFates = NamedIDs(QStringLiteral("SELECT Name, FateID FROM LS_Fates WHERE (InPickList <> 0 AND (InPickList IS NOT "
                                     "NULL)) ORDER BY NAME"),
                      0);
    FBreeds = NamedIDs(QStringLiteral("SELECT BreedID, Breed FROM QV_Breeds ORDER BY Breed"), 1);
    TCountry *country = Country::CountryObject();
    FDetails = BuildDetailList(LoadColumnRecords(), country && country->IsCountry(1));
    FLoading = true;
    for (const TDetail &d : FDetails)
        cbxDetails->addItem(d.Caption, d.Name);
    FLoading = false;

    grd->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState) {
        const int r = Row - 1;
        const bool selected = Row > 0 && r < RowCount() && FRows[size_t(r)].Selected;
        const bool readOnly = Row > 0 && Col > 0 && r < RowCount() && FRows[size_t(r)].ReadOnly;
        P.fillRect(Rect, Row == 0   ? palette().button()
                         : selected ? palette().highlight()
                         : Col == 0 ? palette().button()
                         : readOnly ? QBrush(Qt::yellow)
                                    : palette().base());
        P.setPen(selected && Row > 0 ? palette().highlightedText().color() : palette().text().color());
        P.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, grd->Cells(Col, Row));
    };
    grd->OnClick = [this] {
        RegisterFormUtils::Guarded("TfmGroupEdit.grdClick()", [this] {
            if (grd->Col() == 0 && grd->Row() > 0)
                ClickRow(grd->Row() - 1, QApplication::keyboardModifiers());
        });
    };
    connect(cbxDetails, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            RegisterFormUtils::Guarded("TfmGroupEdit.cbxDetailsChange()", [this] { cbxDetailsChange(); });
    });
    for (QRadioButton *r : {rbSelected, rbAll})
        connect(r, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                RegisterFormUtils::Guarded("TfmGroupEdit.LoadGrid()", [this] { LoadGrid(); });
        });
    connect(btnParent, &QToolButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmGroupEdit.btnParentClick()", [this] {
            int id = -1;
            QString vid;
            if (SearchAnimalForm::SearchForParent(Detail() == QStringLiteral("SIREVID") ? QStringLiteral("M")
                                                                                         : QStringLiteral("F"),
                                                  id, vid, -1))
                SetParent(id, vid);
        });
    });
    connect(btnApplyVal, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmGroupEdit.btnApplyValClick()", [this] { btnApplyValClick(); }); });
    connect(btnClearVal, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmGroupEdit.btnClearValClick()", [this] { btnClearValClick(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectRows(1); });
    connect(btnUnSelectAll, &QPushButton::clicked, this, [this] { SelectRows(0); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { SelectRows(2); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        try {
            btnOKClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmGroupEdit.btnOKClick()"));
        }
    });
    connect(btnClose, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmGroupEdit.btnCancelClick()", [this] { btnCancelClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(chkChecked, &QCheckBox::toggled, this, [this](bool On) {
        if (DetailKind(Detail()) == dkFlagged)
            edtText->setEnabled(On);
    });
    if (cbxDetails->count() > 0)
        cbxDetailsChange();
}

TfmGroupEdit::~TfmGroupEdit() = default;

QString TfmGroupEdit::Detail() const
{
    return FDetail;
}

bool TfmGroupEdit::AskToSave()
{
    if (!btnOK->isEnabled())
        return true;
    const int answer = VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Problem"),
                                                  QStringLiteral("Save Current Changes?"), 0, 0);
    if (answer == 6)
        btnOKClick();
    return true;
}

void TfmGroupEdit::cbxDetailsChange()
{
    // Pending changes are those of the detail the grid shows.
    AskToSave();
    FDetail = cbxDetails->currentData().toString();
    btnOK->setEnabled(false);
    edtText->clear();
    cbxDate->setDate(QDate::currentDate());
    cbxDate2->setDate(QDate::currentDate());
    edtParent->clear();
    FParentAID = -1;
    FParentVID.clear();
    ShowControls();
    LoadGrid();
}

void TfmGroupEdit::ShowControls()
{
    const QString name = Detail();
    const TDetailKind kind = DetailKind(name);
    const bool text = kind == dkText || kind == dkWholeNumber || kind == dkSILNumber || kind == dkRank ||
                      kind == dkProbability || kind == dkNone || kind == dkFlagged;
    edtText->setVisible(text);
    const int limit = ValueLimit(name, VIDFormat::Format().TagDigits);
    edtText->setMaxLength(limit > 0 ? limit : 32767);
    cbxDate->setVisible(kind == dkDate);
    edtParent->setVisible(kind == dkParent);
    btnParent->setVisible(kind == dkParent);
    chkChecked->setVisible(kind == dkBLUP || kind == dkFlagged);
    cbxDate2->setVisible(kind == dkFate);
    QStringList items;
    switch (kind) {
    case dkOffFarm:
        items = OffFarmItems(FarmWord());
        break;
    case dkSex:
        AnimalCodes::FillSexList(items);
        break;
    case dkIntroductionCode:
        AnimalCodes::FillIntroductionCodeList(items);
        break;
    case dkRearType:
        AnimalCodes::FillRearTypeList(items);
        break;
    case dkBornBy:
        AnimalCodes::FillBirthTypeList(items);
        break;
    case dkBreed:
        for (const QString &b : FBreeds)
            items << b.section(u'=', 0, -2);
        break;
    case dkFate:
        for (const QString &f : FFates)
            items << f.section(u'=', 0, -2);
        break;
    default:
        break;
    }
    cbxList->clear();
    cbxList->addItems(items);
    cbxList->setVisible(!items.isEmpty());
    if (!items.isEmpty())
        cbxList->setCurrentIndex(0);
    edtText->setEnabled(kind != dkFlagged || chkChecked->isChecked());
    lblValue->setText(QStringLiteral("Value"));
    lblThird->setText(ThirdCaption(kind));
    btnClearVal->setEnabled(kind != dkOffFarm && kind != dkSex);
}

QString TfmGroupEdit::DisplayValue(TAnimalObj &Animal, TDataSet &Row)
{
    const QString name = Detail();
    switch (DetailKind(name)) {
    case dkParent:
        return Row.FieldByName(name == QStringLiteral("SIREVID") ? QStringLiteral("SireVID") : QStringLiteral("DamVID"))
            ->AsString();
    case dkOffFarm:
        return (Animal.OffFarm ? QStringLiteral("Off ") : QStringLiteral("On ")) + FarmWord();
    case dkBornBy:
        return AnimalCodes::BirthTypeCodeToText(Animal.BornBy);
    case dkBreed: {
        const QString breed = NameOf(FBreeds, Animal.BreedID);
        TField *f = Row.FindField(QStringLiteral("BreedName"));
        return breed.isEmpty() && f ? f->AsString() : breed;
    }
    case dkBLUP:
        return Animal.BLUP ? QStringLiteral("True") : QString();
    case dkFlagged:
        return Animal.Flagged ? QStringLiteral("True") : QString();
    case dkFate: {
        TField *f = Row.FindField(QStringLiteral("FateName"));
        return f ? f->AsString() : QString();
    }
    default:
        break;
    }
    TField *f = Row.FindField(DetailColumn(name).remove(u'[').remove(u']'));
    if (!f)
        f = Row.FindField(name);
    if (!f || f->IsNull())
        return QString();
    switch (f->DataType()) {
    case ftDate:
    case ftDateTime:
        return f->AsDateTime() > 0 ? SysUtils::DateToStr(f->AsDateTime()) : QString();
    case ftBoolean:
        return f->AsBoolean() ? QStringLiteral("True") : QString();
    case ftInteger:
    case ftSmallint:
    case ftAutoInc:
        return f->AsInteger() > 0 ? f->AsString() : QString();
    case ftFloat:
        return f->AsFloat() > -1 ? f->AsString() : QString();
    default:
        return f->AsString();
    }
}

void TfmGroupEdit::LoadGrid()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([this] {
        ShowCounts();
        grd->InvalidateGrid();
        Global::EndBusyCursor();
    });
    const TDetailKind kind = DetailKind(Detail());
    const bool third = kind == dkFlagged || kind == dkFate;
    grd->SetColCount(third ? 3 : 2);
    if (third)
        grd->SetColWidths(2, 100);
    grd->SetCells(0, 0, QStringLiteral("Visual ID"));
    grd->SetCells(1, 0, cbxDetails->currentText());
    if (third)
        grd->SetCells(2, 0, ThirdCaption(kind));
    FRows.clear();
    FAnchor = -1;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM ") + AnimalRegister::IARMainTableName() + QStringLiteral(" ORDER BY VisualID"), {});
    const bool onlySelected = rbSelected->isEnabled() && rbSelected->isChecked();
    QStringList values, thirds;
    for (q->First(); !q->Eof(); q->Next()) {
        auto animal = std::make_unique<TAnimalObj>();
        animal->LoadFromDataset(q.get());
        if (onlySelected && !FSelectedVIDs.contains(animal->VisualID))
            continue;
        values << DisplayValue(*animal, *q);
        thirds << (kind == dkFlagged  ? animal->FlaggedComment
                   : kind == dkFate   ? (animal->FateDate > 0 ? SysUtils::DateToStr(animal->FateDate) : QString())
                                      : QString());
        TRow row;
        row.ReadOnly = kind == dkFate && animal->FateID > 0 && AnimalJobs::FateInPickList(animal->FateID);
        row.Animal = std::move(animal);
        FRows.push_back(std::move(row));
    }
    grd->SetRowCount(int(FRows.size()) + 1);
    for (int r = 0; r < RowCount(); ++r) {
        grd->SetCells(0, r + 1, FRows[size_t(r)].Animal->VisualID);
        grd->SetCells(1, r + 1, values[r]);
        if (third)
            grd->SetCells(2, r + 1, thirds[r]);
    }
}

void TfmGroupEdit::ShowCounts()
{
    int selected = 0;
    for (const TRow &r : FRows)
        selected += r.Selected ? 1 : 0;
    lblCount->setText(QStringLiteral(" Number of Animals: %1").arg(RowCount()));
    lblSelected->setText(QStringLiteral(" Number Selected: %1").arg(selected));
}

void TfmGroupEdit::ClickRow(int Row, Qt::KeyboardModifiers Modifiers)
{
    if (Row < 0 || Row >= RowCount())
        return;
    if ((Modifiers & Qt::ShiftModifier) && FAnchor >= 0) {
        if (!(Modifiers & Qt::ControlModifier))
            for (TRow &r : FRows)
                r.Selected = false;
        for (int i = std::min(FAnchor, Row); i <= std::max(FAnchor, Row); ++i)
            FRows[size_t(i)].Selected = true;
    } else if (Modifiers & Qt::ControlModifier) {
        FRows[size_t(Row)].Selected = !FRows[size_t(Row)].Selected;
        FAnchor = Row;
    } else {
        const bool was = FRows[size_t(Row)].Selected;
        for (TRow &r : FRows)
            r.Selected = false;
        FRows[size_t(Row)].Selected = !was;
        FAnchor = Row;
    }
    ShowCounts();
    grd->InvalidateGrid();
}

void TfmGroupEdit::SelectRows(int How)
{
    for (TRow &r : FRows)
        r.Selected = How == 1 ? true : How == 0 ? false : !r.Selected;
    ShowCounts();
    grd->InvalidateGrid();
}

void TfmGroupEdit::SetParent(int AnimalID, const QString &VisualID)
{
    FParentAID = AnimalID;
    FParentVID = VisualID;
    edtParent->setText(VisualID);
}

void TfmGroupEdit::ApplyToRow(int Row, QStringList &RankLines, int &RefusedParents)
{
    TRow &row = FRows[size_t(Row)];
    TAnimalObj &a = *row.Animal;
    const int cell = Row + 1;
    const QString name = Detail();
    const QString listText = cbxList->currentText();
    switch (DetailKind(name)) {
    case dkText:
    case dkWholeNumber:
    case dkSILNumber:
    case dkProbability:
        if (name == QStringLiteral("NICKNAME") || name == QStringLiteral("TATTOO") || name == QStringLiteral("OTHERID"))
            if (edtText->text().isEmpty())
                return;
        grd->SetCells(1, cell, edtText->text());
        break;
    case dkRank: {
        bool ok = false;
        const int value = edtText->text().toInt(&ok);
        if (!ok)
            return;
        const bool birth = name == QStringLiteral("BIRTHRANK");
        const QString line = RankConflict(a.VisualID, birth, value, a.BirthRank, a.WeanRank);
        if (!line.isEmpty()) {
            RankLines << line;
            return;
        }
        (birth ? a.BirthRank : a.WeanRank) = value;
        grd->SetCells(1, cell, QString::number(value));
        break;
    }
    case dkDate: {
        const TDateTime d = SysUtils::QDateToDateTime(cbxDate->date());
        grd->SetCells(1, cell, d > 0 ? SysUtils::DateToStr(d) : QString());
        break;
    }
    case dkParent: {
        if (FParentAID < 0)
            return;
        int code = 0;
        if (!AnimalLifeCycle::CheckParent(a.AnimalID, FParentAID, code, 0)) {
            ++RefusedParents;
            return;
        }
        (name == QStringLiteral("SIREVID") ? a.SireAID : a.DamAID) = FParentAID;
        grd->SetCells(1, cell, FParentVID);
        break;
    }
    case dkSex:
        a.SetSexText(listText);
        grd->SetCells(1, cell, AnimalCodes::SexTextToCode(listText));
        break;
    case dkBornBy:
        a.BornBy = AnimalCodes::BirthTypeTextToCode(listText);
        grd->SetCells(1, cell, listText);
        break;
    case dkRearType:
        grd->SetCells(1, cell, AnimalCodes::RearTypeTextToCode(listText));
        break;
    case dkBreed:
        a.BreedID = IDOf(FBreeds, listText);
        grd->SetCells(1, cell, listText);
        break;
    case dkOffFarm:
    case dkIntroductionCode:
        grd->SetCells(1, cell, listText);
        break;
    case dkBLUP:
        grd->SetCells(1, cell, chkChecked->isChecked() ? QStringLiteral("True") : QString());
        break;
    case dkFlagged:
        grd->SetCells(1, cell, chkChecked->isChecked() ? QStringLiteral("True") : QString());
        grd->SetCells(2, cell, chkChecked->isChecked() ? edtText->text() : QString());
        break;
    case dkFate:
        a.FateID = IDOf(FFates, listText);
        grd->SetCells(1, cell, listText);
        grd->SetCells(2, cell, SysUtils::DateToStr(SysUtils::QDateToDateTime(cbxDate2->date())));
        break;
    case dkNone:
        grd->SetCells(1, cell, edtText->text());
        break;
    }
    row.Changed = true;
}

void TfmGroupEdit::btnApplyValClick()
{
    QStringList rankLines;
    int refused = 0;
    for (int r = 0; r < RowCount(); ++r)
        if (FRows[size_t(r)].Selected && !FRows[size_t(r)].ReadOnly)
            ApplyToRow(r, rankLines, refused);
    btnOK->setEnabled(true);
    grd->InvalidateGrid();
    if (!rankLines.isEmpty()) {
        TStringList lines({QStringLiteral("The following animals could not be updated"), QString(),
                           QStringLiteral("Visual ID: Error Message"), QString()});
        for (const QString &l : rankLines)
            lines.Add(l);
        NotesEditor::ShowNotesEditor(lines, 51, nullptr, QStringLiteral("AnimalDetailsGroupEdit.log"));
    }
    if (refused > 0)
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Error"),
                                   QStringLiteral("The parent selected was not valid to one or more of the selected "
                                                  "animal(s)."),
                                   1, 0);
}

void TfmGroupEdit::btnClearValClick()
{
    const TDetailKind kind = DetailKind(Detail());
    for (int r = 0; r < RowCount(); ++r) {
        TRow &row = FRows[size_t(r)];
        if (!row.Selected || row.ReadOnly)
            continue;
        row.Changed = true;
        if (kind == dkParent)
            (Detail() == QStringLiteral("SIREVID") ? row.Animal->SireAID : row.Animal->DamAID) = -1;
        if (kind == dkFate)
            row.Animal->FateID = -1;
        grd->SetCells(1, r + 1, QString());
        if (grd->ColCount() > 2)
            grd->SetCells(2, r + 1, QString());
    }
    btnOK->setEnabled(true);
    grd->InvalidateGrid();
}

void TfmGroupEdit::EditCell(int Row, const QString &Text, bool Typed)
{
    if (Row < 0 || Row >= RowCount() || FRows[size_t(Row)].ReadOnly)
        return;
    TRow &row = FRows[size_t(Row)];
    const QString name = Detail();
    if (DetailKind(name) == dkRank) {
        bool ok = false;
        const int value = Text.toInt(&ok);
        const bool birth = name == QStringLiteral("BIRTHRANK");
        const QString line = ok ? RankConflict(row.Animal->VisualID, birth, value, row.Animal->BirthRank,
                                               row.Animal->WeanRank)
                                : QString();
        if (!line.isEmpty()) {
            VekMessage::ShowMessageBox(kCaption, birth ? QStringLiteral("Invalid Birth Rank")
                                                       : QStringLiteral("Invalid Wean Rank"),
                                       line.section(QStringLiteral(": "), 1), 1, 0);
            const int previous = birth ? row.Animal->BirthRank : row.Animal->WeanRank;
            grd->SetCells(1, Row + 1, previous > 0 ? QString::number(previous) : QString());
            return;
        }
        (birth ? row.Animal->BirthRank : row.Animal->WeanRank) = ok ? value : -1;
    }
    if (!Typed)
        grd->SetCells(1, Row + 1, Text);
    row.Changed = true;
    btnOK->setEnabled(true);
}

void TfmGroupEdit::btnOKClick()
{
    const auto end = qScopeGuard([this] { btnOK->setEnabled(false); });
    const QString name = Detail();
    const TDetailKind kind = DetailKind(name);
    std::vector<LSJobAnimals::TGroupEditRow> rows;
    for (int r = 0; r < RowCount(); ++r) {
        const TRow &row = FRows[size_t(r)];
        if (!row.Changed)
            continue;
        const QString cell = grd->Cells(1, r + 1);
        LSJobAnimals::TGroupEditRow out;
        out.AnimalID = row.Animal->AnimalID;
        const QString column = DetailColumn(name);
        QVariant value;
        switch (kind) {
        case dkDate: {
            const TDateTime d = cell.trimmed().isEmpty() ? 0 : SysUtils::StrToDateDef(cell.trimmed(), 0);
            out.Columns.append({column, d > 0 ? QVariant(d) : QVariant()});
            break;
        }
        case dkParent:
            out.Columns.append({column, name == QStringLiteral("SIREVID") ? row.Animal->SireAID : row.Animal->DamAID});
            break;
        case dkOffFarm:
            out.Columns.append({column, cell == QStringLiteral("Off ") + FarmWord()});
            break;
        case dkSex:
            out.Columns.append({column, cell.size() == 1 ? cell : AnimalCodes::SexTextToCode(cell)});
            break;
        case dkIntroductionCode:
        case dkRearType:
            out.Columns.append({column, cell});
            break;
        case dkBornBy:
            out.Columns.append({column, AnimalCodes::BirthTypeTextToCode(cell)});
            break;
        case dkBreed:
            // A name the breed list does not hold leaves the stored breed.
            if (cell.isEmpty())
                out.Columns.append({column, QVariant()});
            else if (IDOf(FBreeds, cell) >= 0)
                out.Columns.append({column, IDOf(FBreeds, cell)});
            break;
        case dkBLUP:
            out.Columns.append({column, !cell.isEmpty()});
            break;
        case dkFlagged:
            out.Columns.append({column, !cell.isEmpty()});
            out.Columns.append({QStringLiteral("FlaggedComment"), grd->Cells(2, r + 1)});
            break;
        case dkFate:
            out.FateChange = true;
            out.NewFateID = cell.isEmpty() ? -1 : row.Animal->FateID;
            out.FateDateText = grd->Cells(2, r + 1);
            break;
        case dkNone:
            continue;
        default:
            if (ColumnValue(name, cell, value))
                out.Columns.append({column, value});
        }
        rows.push_back(std::move(out));
    }
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TDateTime earliest = 999999;
    const int written = LSJobAnimals::SaveGroupEditRows(rows, earliest);
    FEarliestMove = std::min(FEarliestMove, earliest);
    FSaved = FSaved || written > 0;
}

void TfmGroupEdit::btnCancelClick()
{
    AskToSave();
    done(FSaved ? 1 : 2);
}

void TfmGroupEdit::btnHelpClick()
{
    ScafoldCommands::OpenScreenFor(
        kCaption, ScafoldCommands::Screen<"ShowTip">(),
        {QStringLiteral("Group Edit Help"), QStringLiteral("Group Edit Help"),
         QStringLiteral("Choose the detail to change. Type a value into a cell to change one animal, or select "
                        "animals by clicking their Visual IDs (hold Ctrl to add one, Shift to add a run) and use "
                        "\"Update Grid\" or \"Clear Grid Values\" for all of them. Some register columns cannot be "
                        "edited here, and the fate of a dead animal cannot be changed here. \"Save Changes\" writes "
                        "the changed rows.")},
        QStringLiteral("TfmGroupEdit.btnHelpClick()"));
}
