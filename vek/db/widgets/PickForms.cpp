#include "vek/db/widgets/PickForms.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/dbUtil.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption, int W, int H)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoDefault(false);
    b->resize(W, H);
    return b;
}

Global::TVekAlias SnapshotAlias(int Kind)
{
    return Kind == 0 ? Global::TVekAlias::VEK : Global::TVekAlias::VEKWork;
}

} // namespace

// ---- T_PickForm

T_PickForm::T_PickForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("_PickForm"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    FContent = new TovPanel(this);
    FContent->setObjectName(QStringLiteral("ov"));
    FContent->SetTag(6);
    FContent->move(10, 10);
    FButtons = new TovPanel(this);
    FButtons->setObjectName(QStringLiteral("paButtons"));
    FButtons->SetTag(8);
    FButtons->SetBevelOuter(bvNone);
    FOK = Button(FButtons, "btOK", QStringLiteral("&OK"), 83, 24);
    FOK->setDefault(true);
    FCancel = Button(FButtons, "btCancel", QStringLiteral("&Cancel"), 83, 24);
    FHelp = Button(FButtons, "btHelp", QStringLiteral("&Help"), 83, 24);
    connect(FOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(318, 273);
}

void T_PickForm::FormResize()
{
    FButtons->setGeometry(0, height() - 34, width(), 34);
    // The platform's widths were outer widths: the frame is added back so the margins come out as designed.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    FContent->resize(width() + 2 * frame - 35, FButtons->y() - 25 + 2 * frame);
    FHelp->setGeometry(FContent->x(), 5, 83, 24);
    FOK->setGeometry(FContent->x() + FContent->width() - 83, 5, 83, 24);
    FCancel->setGeometry(FOK->x() - 90, 5, 83, 24);
}

void T_PickForm::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    FormResize();
}

// ---- TPickNavigator

TPickNavigator::TPickNavigator(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("DBNavigator1"));
    const char *names[] = {"Insert", "Delete", "Post", "Cancel", "Edit"};
    const QString hints[] = {QStringLiteral("Insert record"), QStringLiteral("Delete record"),
                             QStringLiteral("Post edit"), QStringLiteral("Cancel edit"), QStringLiteral("Edit record")};
    const QString faces[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("\u2713"),
                             QStringLiteral("\u2717"), QStringLiteral("\u25B2")};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setText(faces[i]);
        b->setToolTip(hints[i]);
        b->setGeometry(i * 25, 0, 25, 25);
        connect(b, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
        FButtons << b;
    }
    SetEditVisible(false);
}

QToolButton *TPickNavigator::Button(TNavigateBtn Which) const
{
    return FButtons.at(int(Which));
}

void TPickNavigator::SetEditVisible(bool Visible)
{
    FButtons.at(nbEdit)->setVisible(Visible);
    resize((Visible ? 5 : 4) * 25, 25);
}

void TPickNavigator::BtnClick(TNavigateBtn Which)
{
    TDataSet *data = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!data || !data->Active())
        return;
    try {
        if (BeforeAction)
            BeforeAction(Which);
        switch (Which) {
        case nbInsert:
            data->Insert();
            break;
        case nbDelete:
            if (!data->IsEmpty())
                data->Delete();
            break;
        case nbPost:
            if (data->State() == dsEdit || data->State() == dsInsert)
                data->Post();
            break;
        case nbCancel:
            data->Cancel();
            break;
        case nbEdit:
            data->Edit();
            break;
        }
    } catch (const EAbort &) {
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
    }
}

// ---- T_PickRecsForm

T_PickRecsForm::T_PickRecsForm(QWidget *Parent)
    : QDialog(Parent), FTable(std::make_unique<TovTable>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("_PickRecsForm"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FTable->SetDatabaseName(dbUtil::CurrentWorkAlias);
    FTable->SetFilterByID(true);
    FSource->SetName(QStringLiteral("dsPickRecs"));
    FSource->SetDataSet(FTable.get());

    FPanel2 = new TovPanel(this);
    FPanel2->setObjectName(QStringLiteral("Panel2"));
    FPanel2->SetTag(6);
    FPanel2->setGeometry(10, 10, 490, 260);
    FPanel3 = new TovPanel(FPanel2);
    FPanel3->setObjectName(QStringLiteral("Panel3"));
    FPanel3->SetTag(1);
    FPanel3->setGeometry(0, 0, 490, 30);
    FTip = new QLabel(QStringLiteral("Tip: Press F10 to save and exit"), FPanel2);
    FTip->setObjectName(QStringLiteral("Label1"));
    FTip->setGeometry(10, 234, 200, 16);
    auto *pnlGrid = new QFrame(FPanel2);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    pnlGrid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlGrid->setGeometry(10, 40, 470, 188);
    FGrid = new TDBGrid(pnlGrid);
    FGrid->setObjectName(QStringLiteral("TheGrid"));
    FGrid->setGeometry(2, 2, 466, 184);
    FGrid->SetOptions(dgEditing | dgTitles | dgColLines | dgRowLines | dgEnterToTab | dgAllowInsert | dgAllowDelete);
    FGrid->SetDataSource(FSource.get());
    FGrid->setWordWrap(true);
    FNavigator = new TPickNavigator(FPanel2);
    FNavigator->SetDataSource(FSource.get());
    FNavigator->move(370, 230);
    FNavigator->BeforeAction = [this](TPickNavigator::TNavigateBtn b) { DBNavigator1BeforeAction(b); };

    FOK = Button(this, "OK", QStringLiteral("&OK"), 75, 25);
    FOK->move(512, 10);
    FCancel = Button(this, "btCancel", QStringLiteral("&Cancel"), 75, 25);
    FCancel->move(512, 42);
    FHelp = Button(this, "Help", QStringLiteral("&Help"), 75, 25);
    FHelp->move(512, 74);
    connect(FOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(FHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(FHelpContext); });

    FStyler = new TovGlobalForm(this);
    FStyler->SetFormOptions(FormOption(foUseGradientCaption) | FormOption(foEnterToTab) | FormOption(foUseShadows) |
                            FormOption(foUseFormStyle) | FormOption(foSaveOnLastControl) | FormOption(foF10isOk) |
                            FormOption(foUseDialogStyle) | FormOption(foUseStringGridStyle) |
                            FormOption(foUseDBGridStyle) | FormOption(foUseOutlineStyle));
    FGrid->installEventFilter(this);
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this] { TheGridColEnter(); });
    resize(594, 281);
}

T_PickRecsForm::~T_PickRecsForm()
{
    // The grid and navigator go first: they hold the data source.
    delete FPanel2;
}

void T_PickRecsForm::SetDBAlias(int Kind)
{
    FTable->Close();
    if (Kind != 0 && Kind != 3)
        throw EDatabaseError(QStringLiteral("T_PickRecsForm.SetDBAlias() - Unsupported Alias"));
    FAliasKind = Kind;
    FTable->SetDatabaseName(Kind == 0 ? dbUtil::CurrentDataAlias : dbUtil::CurrentWorkAlias);
}

void T_PickRecsForm::SetPickFilter(const QString &FilterText)
{
    FTable->Close();
    FTable->SetFilter(FilterText);
    FTable->SetFiltered(true);
    dbUtil::SafeOpenDataset(FTable.get());
}

void T_PickRecsForm::TakeSnapShot(const QString &TableName, const QString &WhereClause, int)
{
    FSnapShot = QVariant();
    if (FAliasKind != 0 && FAliasKind != 3)
        throw EDatabaseError(QStringLiteral("Unsupported alias in TakeSnapShot"));
    dbUtil::TakeDatasetSnapshot(FSnapShot, SnapshotAlias(FAliasKind), TableName, WhereClause);
}

void T_PickRecsForm::RestoreSnapShot(const QString &TableName, const QString &WhereClause, int)
{
    // The picker's own table may hold a half-typed row; it must not be posted over the restored rows.
    if (FTable->Active())
        FTable->Cancel();
    dbUtil::RestoreDatasetSnapshot(FSnapShot, SnapshotAlias(FAliasKind), TableName, WhereClause);
    if (FTable->Active())
        FTable->Refresh();
}

void T_PickRecsForm::DBNavigator1BeforeAction(TPickNavigator::TNavigateBtn Button)
{
    if (Button != TPickNavigator::nbInsert)
        return;
    // New rows go at the end of the grid, not at the cursor.
    FTable->Append();
    throw EAbort();
}

void T_PickRecsForm::TheGridColEnter()
{
    Global::SelectNextEditableGridField(FGrid, nullptr, FBackwards, false);
}

bool T_PickRecsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(Event);
        FBackwards = k->key() == Qt::Key_Backtab ||
                     (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier)) || k->key() == Qt::Key_Left;
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier) && FTable->Active() &&
            FTable->IsEmpty())
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void T_PickRecsForm::done(int Result)
{
    if (Result == 1)
        Global::PostIfEditing(FTable.get());
    else
        Global::CancelIfEditing(FTable.get());
    QDialog::done(Result);
}
