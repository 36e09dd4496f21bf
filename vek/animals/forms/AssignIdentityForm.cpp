#include "vek/animals/forms/AssignIdentityForm.h"

#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Assign Tagged Animals To Mobs");
const QStringList kTitles{QStringLiteral("Farm"),
                          QStringLiteral("Paddock"),
                          QStringLiteral("Mob Code"),
                          QStringLiteral("Description"),
                          QStringLiteral("Number of~Identified Animals"),
                          QStringLiteral("Number of~Unidentified Animals")};

void Trapped(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

QList<TGridObj *> Rows()
{
    QList<TGridObj *> rows;
    if (TStringList *list = LSJobAnimals::SharedJobLists().MobPdkList())
        for (int i = 0; i < list->Count(); ++i)
            if (auto *r = list->ObjectAs<TGridObj>(i))
                rows << r;
    return rows;
}

// The chosen mob IDs as a list for IN (...): whole numbers only.
QString IDList(const QStringList &IDs)
{
    QStringList out;
    for (const QString &id : IDs) {
        bool ok = false;
        const int v = id.toInt(&ok);
        if (ok)
            out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

} // namespace

TfmAssignIdentity::TfmAssignIdentity(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("fmAssignIdentity"));
    setWindowTitle(kCaption);
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(kCaption, this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    QFont big = pnlTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    pnlTitle->setFont(big);
    layout->addWidget(pnlTitle);
    lblTop = new QLabel(QStringLiteral("Select the Mob and Paddock combinations that you wish to Assign or Unassign the "
                                       "identity of it's animals."),
                        this);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setWordWrap(true);
    layout->addWidget(lblTop);

    auto *filter = new QGroupBox(QStringLiteral(" Filter "), this);
    auto *fl = new QHBoxLayout(filter);
    auto *lblMobs = new QLabel(QStringLiteral("&Mob Code(s)"), filter);
    edtMobCodes = new QLineEdit(filter);
    edtMobCodes->setObjectName(QStringLiteral("edtMobCodes"));
    edtMobCodes->setReadOnly(true);
    edtMobCodes->setText(AssignIdentityForm::MobCountText(0));
    lblMobs->setBuddy(edtMobCodes);
    btnMobCodes = new QToolButton(filter);
    btnMobCodes->setObjectName(QStringLiteral("btnMobCodes"));
    btnMobCodes->setText(QStringLiteral("..."));
    chkHideAllAssigned = new QCheckBox(QStringLiteral("Hide fully assigned mobs"), filter);
    chkHideAllAssigned->setObjectName(QStringLiteral("chkHideAllAssigned"));
    fl->addWidget(lblMobs);
    fl->addWidget(edtMobCodes, 1);
    fl->addWidget(btnMobCodes);
    fl->addSpacing(20);
    fl->addWidget(chkHideAllAssigned);
    layout->addWidget(filter);

    grd = new TStringGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetFixedCols(0);
    grd->SetFixedRows(1);
    grd->SetColCount(int(kTitles.size()));
    grd->SetRowCount(2);
    grd->SetOptions(goVertLine | goHorzLine);
    grd->SetRowHeights(0, 2 * fontMetrics().height() + 6);
    for (int c = 0; c < kTitles.size(); ++c) {
        grd->SetCells(c, 0, kTitles[c]);
        grd->SetColWidths(c, c < 4 ? 120 : 100);
    }
    grd->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State) {
        DrawCell(Col, Row, P, Rect, State);
    };
    grd->viewport()->installEventFilter(this);
    layout->addWidget(grd, 1);

    auto *buttons = new QHBoxLayout;
    btnAssign = new QPushButton(QStringLiteral("&Assign Identities..."), this);
    btnAssign->setObjectName(QStringLiteral("btnAssign"));
    btnUnassign = new QPushButton(QStringLiteral("&Unassign Identities..."), this);
    btnUnassign->setObjectName(QStringLiteral("btnUnassign"));
    btnTools = new QPushButton(QStringLiteral("&Tools"), this);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    popmTools = new QMenu(this);
    const struct {
        const char *Name, *Caption;
        int Tag;
    } tools[] = {{"SelectAll1", "Select All", 1}, {"UnSelectAll1", "Un-Select All", 2}, {"InvertSelection1", "Invert Selection", 3}};
    for (const auto &t : tools) {
        QAction *a = popmTools->addAction(QLatin1String(t.Caption));
        a->setObjectName(QLatin1String(t.Name));
        connect(a, &QAction::triggered, this,
                [this, tag = t.Tag] { Trapped(QStringLiteral("TfmAssignIdentity.SelectAll1Click"), [&] { SelectAll(tag); }); });
    }
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnAssign);
    buttons->addWidget(btnUnassign);
    buttons->addWidget(btnTools);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    btnAssign->setEnabled(false);
    btnUnassign->setEnabled(false);
    btnTools->setEnabled(false);

    connect(btnMobCodes, &QToolButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.edtMobCodesCustomDlg"), [&] { edtMobCodesCustomDlg(); }); });
    connect(chkHideAllAssigned, &QCheckBox::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.chkHideAllAssignedClick"), [&] { FillGrid(true); }); });
    connect(btnTools, &QPushButton::clicked, this,
            [this] { popmTools->popup(btnTools->mapToGlobal(QPoint(0, btnTools->height()))); });
    connect(btnAssign, &QPushButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.btnAssignClick"), [&] { btnAssignClick(); }); });
    connect(btnUnassign, &QPushButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.btnUnassignClick"), [&] { btnUnassignClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    LSJobAnimals::SharedJobLists().InitMobPdkList();
}

TfmAssignIdentity::~TfmAssignIdentity()
{
    // The grid's rows belong to the shared list, which goes with them.
    for (int r = 0; r < grd->RowCount(); ++r)
        grd->SetObjects(0, r, nullptr);
    LSJobAnimals::SharedJobLists().InitMobPdkList();
}

void TfmAssignIdentity::FillGrid(bool LayoutOnly)
{
    dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Entry"));
    const auto clearRows = [this] {
        for (int r = grd->FixedRows(); r < grd->RowCount(); ++r)
            grd->ClearRow(r);
        grd->SetRowCount(grd->FixedRows() + 1);
    };
    if (MobIDs.isEmpty()) {
        clearRows();
        LSJobAnimals::SharedJobLists().InitMobPdkList();
        btnTools->setEnabled(false);
        return;
    }
    Global::BeginBusyCursor();
    const auto endBusy = qScopeGuard([] { Global::EndBusyCursor(); });
    clearRows();
    if (!LayoutOnly) {
        LSJobAnimals::SharedJobLists().InitMobPdkList();
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() GetMaxDate() Entry"));
        TDateTime asOf = SysUtils::Date();
        {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT Max(TheDate) FROM SA_StkdPdks"));
            if (!q->Eof() && !q->Field(0)->IsNull())
                asOf = q->Field(0)->AsFloat();
        }
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() GetMaxDate() Exit"));
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Start Populating Grid"));
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Farm, MobID, MobCode, PdkID, Pdk, [Group], Tally FROM ls_stockedPaddocks WHERE "
                           "([Current] <> 0) AND (MobID IN (%1)) ORDER BY Farm, Pdk, MobCode")
                .arg(IDList(MobIDs)));
        for (q->First(); !q->Eof(); q->Next()) {
            const int mobID = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
            const int pdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            const int tally = q->FieldByName(QStringLiteral("Tally"))->AsInteger();
            const int identified = MobPdkAnimals::CountAnimalsInMobPdk(mobID, pdkID, 99999999, asOf, false, false,
                                                                       -99, -99);
            LSJobAnimals::AddToMobPdkList(q->FieldByName(QStringLiteral("MobCode"))->AsString(),
                                          q->FieldByName(QStringLiteral("Pdk"))->AsString(), QString(), QString(),
                                          mobID, pdkID, 0, nullptr, tally, tally - identified, 0, 0, 0, 0);
            TGridObj &row = *Rows().last();
            row.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
            row.Group = q->FieldByName(QStringLiteral("Group"))->AsString();
            row.IdentifiedCount = identified;
            row.RowState = 0;
        }
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Finished Populating Grid"));
    }
    dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Set Grid Layout"));
    QList<TGridObj *> shown;
    for (TGridObj *r : Rows())
        if (!chkHideAllAssigned->isChecked() || r->UnidentifiedCount != 0)
            shown << r;
    grd->SetRowCount(grd->FixedRows() + std::max<int>(1, int(shown.size())));
    for (int i = 0; i < shown.size(); ++i) {
        const TGridObj &r = *shown[i];
        const QStringList cells{r.Farm, r.Pdk, r.MobCode, r.Group, QString::number(r.IdentifiedCount),
                                QString::number(r.UnidentifiedCount)};
        for (int c = 0; c < cells.size(); ++c)
            grd->SetCells(c, i + 1, cells[c]);
        grd->SetObjects(0, i + 1, shown[i]);
    }
    btnTools->setEnabled(!Rows().isEmpty());
    UpdateButtons();
    grd->InvalidateGrid();
}

void TfmAssignIdentity::edtMobCodesCustomDlg()
{
    // The mob-code picker rewrites the user's mob filter rows, which are the chosen mobs afterwards.
    ScafoldCommands::OpenScreenFor(QStringLiteral("Select Mob Codes"), ScafoldCommands::Screen<"SelectMobCodesFilter">(),
                                   {MobIDs}, QStringLiteral("TfmAssignIdentity.edtMobCodesCustomDlg"));
    MobIDs = AnimalSearch::MobFilterIDs();
    edtMobCodes->setText(AssignIdentityForm::MobCountText(int(MobIDs.size())));
    btnAssign->setEnabled(false);
    btnUnassign->setEnabled(false);
    FillGrid(false);
    grd->setFocus();
}

void TfmAssignIdentity::SelectAll(int Tag)
{
    if (MobIDs.isEmpty())
        return;
    for (TGridObj *r : Rows())
        r->RowState = Tag == 1 ? 1 : Tag == 2 ? 0 : (r->RowState != 0 ? 0 : 1);
    grd->InvalidateGrid();
    UpdateButtons();
}

void TfmAssignIdentity::ToggleRow(int Row)
{
    if (Row < grd->FixedRows() || Row >= grd->RowCount())
        return;
    auto *r = static_cast<TGridObj *>(grd->Objects(0, Row));
    if (!r)
        return;
    r->RowState = r->RowState != 0 ? 0 : 1;
    grd->InvalidateGrid();
    UpdateButtons();
}

void TfmAssignIdentity::UpdateButtons()
{
    int identified = 0, unidentified = 0;
    for (int row = grd->FixedRows(); row < grd->RowCount(); ++row)
        if (auto *r = static_cast<TGridObj *>(grd->Objects(0, row)); r && r->RowState != 0) {
            identified += r->IdentifiedCount;
            unidentified += r->UnidentifiedCount;
        }
    btnAssign->setEnabled(unidentified > 0);
    btnUnassign->setEnabled(identified > 0);
}

void TfmAssignIdentity::btnAssignClick()
{
    AssignUnassign(true);
}

void TfmAssignIdentity::btnUnassignClick()
{
    AssignUnassign(false);
}

void TfmAssignIdentity::AssignUnassign(bool Assign)
{
    if (!ScafoldCommands::OpenScreenFor(QStringLiteral("Assign/Unassign Identity of Animals"),
                                        ScafoldCommands::Screen<"ShowAssignIdentities">(), {Assign},
                                        QStringLiteral("TfmAssignIdentity.AssignUnassign"))
             .toBool())
        return;
    for (int row = grd->FixedRows(); row < grd->RowCount(); ++row)
        if (auto *r = static_cast<TGridObj *>(grd->Objects(0, row))) {
            grd->SetCells(4, row, QString::number(r->IdentifiedCount));
            grd->SetCells(5, row, QString::number(r->UnidentifiedCount));
        }
    UpdateButtons();
}

void TfmAssignIdentity::DrawCell(int Col, int Row, QPainter &P, const QRect &Rect, int)
{
    P.save();
    const QString text = grd->Cells(Col, Row);
    if (Row < grd->FixedRows()) {
        P.fillRect(Rect, palette().color(QPalette::Button));
        P.setPen(Qt::black);
        P.drawText(Rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap,
                   QString(text).replace(QLatin1Char('~'), QLatin1Char('\n')));
    } else {
        const auto *r = static_cast<TGridObj *>(grd->Objects(0, Row));
        const bool marked = r && r->RowState != 0;
        P.fillRect(Rect, marked ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        P.setPen(marked ? Qt::white : Qt::black);
        P.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    P.setPen(Qt::gray);
    P.drawLine(Rect.bottomLeft(), Rect.bottomRight());
    P.drawLine(Rect.topRight(), Rect.bottomRight());
    P.restore();
}

bool TfmAssignIdentity::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grd->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const auto *e = static_cast<QMouseEvent *>(Event);
        int col = 0, row = 0;
        if (e->button() == Qt::LeftButton && grd->MouseToCell(e->position().toPoint(), col, row))
            Trapped(QStringLiteral("TfmAssignIdentity.grdMouseDown"), [&] { ToggleRow(row); });
    }
    return QDialog::eventFilter(Watched, Event);
}

namespace AssignIdentityForm {

QString MobCountText(int Count)
{
    if (Count == 0)
        return QStringLiteral("None Selected");
    if (Count == 1)
        return QStringLiteral("1 Mob Selected");
    return QString::number(Count) + QStringLiteral(" Mobs Selected");
}

void AssignIdentity()
{
    dbUtil::DebugLogLine(QStringLiteral("AssignIdentity() Entry"));
    {
        TfmAssignIdentity form(QApplication::activeWindow());
        KeyForms::ShowModal(&form);
    }
    AnimalRegister::RefreshAnimalRegister();
    dbUtil::DebugLogLine(QStringLiteral("AssignIdentity() Exit"));
}

} // namespace AssignIdentityForm
