/*
 * Builds the dialog bases and runs them on a dataset: bind, start the edit, show modally, then
 * post or cancel by the modal result. Showing a dialog installs the key filters first and then
 * picks the focus; a resize lays the button bar out again. ShowForm and EditRecord both go through
 * KeyForms::ShowModal, so one shared runner can stand in for the modal loop. ShowForm sends
 * database and standard exceptions to the error trap, while EditRecord lets them through.
 */
#include "vek/base/widgets/KeyForms.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace {

KeyForms::TModalRunner &Runner()
{
    // Built on the first call, so it can be set from another file's static initialiser; it starts
    // empty.
    static KeyForms::TModalRunner runner;
    return runner;
}

bool IsEditing(const TDataSet *DataSet)
{
    const TDataSetState s = DataSet->State();
    return s == dsEdit || s == dsInsert || s == dsSetKey;
}

QPushButton *BarButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them.
    b->setAutoDefault(false);
    b->resize(83, 24);
    return b;
}

} // namespace

namespace KeyForms {

void SetModalRunner(TModalRunner R)
{
    Runner() = std::move(R);
}

int ShowModal(QDialog *Form)
{
    if (Runner())
        return Runner()(Form);
    return Form->exec();
}

} // namespace KeyForms

T_KeyForm::T_KeyForm(QWidget *Parent) : QDialog(Parent)
{
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(435, 296);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
}

bool T_KeyForm::FormKeyPress(QKeyEvent *)
{
    return false;
}

void T_KeyForm::showEvent(QShowEvent *Event)
{
    // Key preview: the form sees the keys of every control, also of those descendants added after construction.
    if (!FFilterInstalled) {
        // One pass at the first show: a control created later gets no filter, and its keys miss
        // FormKeyPress.
        FFilterInstalled = true;
        for (QWidget *w : findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    QDialog::showEvent(Event);
}

bool T_KeyForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // A press that a control ignores travels up to its parent, and a filtered parent such as a
    // panel brings it here again, so an override of FormKeyPress may see one press twice.
    if (Event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent *>(Event)))
        return true;
    return QDialog::eventFilter(Watched, Event);
}

T_KeyDlgForm::T_KeyDlgForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FButtons = new TovPanel(this);
    FButtons->setObjectName(QStringLiteral("paKeyButtons"));
    FButtons->SetBevelOuter(bvNone);
    FOK = BarButton(FButtons, "btOK", QStringLiteral("&OK"));
    FCancel = BarButton(FButtons, "btCancel", QStringLiteral("&Cancel"));
    FHelp = BarButton(FButtons, "btHelp", QStringLiteral("&Help"));
    // Escape or the title bar's close gives 0, not 2, so callers test for 1 rather than for
    // Cancel.
    connect(FOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(FHelp, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, HelpContext()); });
    setTabOrder(FOK, FCancel);
    resize(283, 153);
}

void T_KeyDlgForm::FormResize()
{
    FButtons->setGeometry(0, height() - 34, width(), 34);
    // The platform measured from the outer width (client + two frames) less one frame: the Help button ends a
    // few pixels inside the right edge, whatever the width.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int outer = width() + 2 * frame;
    // With width 283 and a frame of 2, outer is 287 and Help starts at 194 and ends at 277, 6
    // inside the edge; Cancel then starts at 104 and OK at 14.
    const int helpLeft = outer - frame - 91;
    FHelp->setGeometry(helpLeft, 6, 83, 24);
    FCancel->setGeometry(helpLeft - 90, 6, 83, 24);
    FOK->setGeometry(helpLeft - 180, 6, 83, 24);
}

void T_KeyDlgForm::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    QWidget *now = focusWidget();
    // A field that already has the focus, say by a descendant's setFocus, keeps it; no focus or a
    // bar button starts the search.
    if (now && now != FOK && now != FCancel && now != FHelp)
        return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Buttons outside the bar are passed over too, check boxes and radio buttons included; a
        // dialog with nothing else leaves the focus as it was.
        if (!isAncestorOf(w) || FButtons->isAncestorOf(w) || qobject_cast<QAbstractButton *>(w) ||
            !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this))
            continue;
        w->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
}

void T_KeyDlgForm::resizeEvent(QResizeEvent *Event)
{
    T_KeyForm::resizeEvent(Event);
    FormResize();
}

T_KeyDlgDBForm::T_KeyDlgDBForm(QWidget *Parent) : T_KeyDlgForm(Parent), FDataSource(std::make_unique<TDataSource>())
{
    resize(323, 178);
}

T_KeyDlgDBForm::~T_KeyDlgDBForm() = default;

T_KeyDlgDBTranForm::T_KeyDlgDBTranForm(QWidget *Parent)
    : T_KeyDlgForm(Parent), FDataSource(std::make_unique<TDataSource>()), FwwDataSource(std::make_unique<TDataSource>())
{
    FDataSource->SetName(QStringLiteral("DataSource"));
    FwwDataSource->SetName(QStringLiteral("wwDataSource"));
    resize(323, 178);
}

T_KeyDlgDBTranForm::~T_KeyDlgDBTranForm() = default;

bool T_KeyDlgDBTranForm::ShowForm(T_KeyDlgDBTranForm *Form, TDataSet *DataSet, int Mode)
{
    const QString routine = Form->objectName() + QStringLiteral(".ShowForm()");
    try {
        if (dynamic_cast<TovTable *>(DataSet) || dynamic_cast<TovQuery *>(DataSet))
            Form->wwDataSource()->SetDataSet(DataSet);
        else
            Form->DataSource()->SetDataSet(DataSet);
        if (Mode == 0)
            DataSet->Append();
        else if (Mode == 1)
            DataSet->Edit();
        if (KeyForms::ShowModal(Form) == 1) {
            // The state is asked again because other modes start no edit and the form may have
            // posted by itself. A Post that fails lands in the handlers below, so OK can still end
            // in False.
            if (IsEditing(DataSet))
                DataSet->Post();
            return true;
        }
        if (IsEditing(DataSet))
            DataSet->Cancel();
        return false;
    } catch (const EAbort &) {
        // Stands before the wider handlers, so an abort reaches the caller without passing the
        // error trap.
        throw;
    } catch (const EDatabaseError &) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, routine);
    } catch (const std::exception &) {
        Errors::ShowErrorTrap(std::current_exception(), routine);
    }
    return false;
}

T_KeyDlgDBwwForm::T_KeyDlgDBwwForm(QWidget *Parent) : T_KeyDlgForm(Parent), FDataSource(std::make_unique<TDataSource>())
{
    resize(323, 178);
}

T_KeyDlgDBwwForm::~T_KeyDlgDBwwForm() = default;

bool T_KeyDlgDBwwForm::EditRecord(T_KeyDlgDBwwForm *Form, TDataSet *Query, bool Append)
{
    Form->DataSource()->SetDataSet(Query);
    if (Append) {
        Query->Append();
        // Set after Append, so the date goes into the new record, and before the form shows, so
        // the user sees it.
        if (TField *f = Query->FindField(QStringLiteral("TheDate")))
            f->SetAsDateTime(SysUtils::Date());
    } else {
        Query->Edit();
    }
    if (KeyForms::ShowModal(Form) != 1) {
        Query->Cancel();
        return false;
    }
    if (Query->State() == dsEdit || Query->State() == dsInsert)
        Query->Post();
    return true;
}
