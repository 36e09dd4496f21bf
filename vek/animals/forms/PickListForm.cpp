/*
 * Runs one fixed-size form in two modal guises, a pick list (lbItems) and a check list (clbItems),
 * which lie on the same spot so that one of them shows at a time. The entry functions build the
 * form, set its captions through Prepare, fill the visible list, run it modally and read the
 * answer back from the list's items; result 1 means OK. The form owns the caller's tag list while
 * the pick dialog runs, so ExtraClick can replace it and FillItems can rebuild the rows from it.
 */
#include "vek/animals/forms/PickListForm.h"

#include "vek/animals/forms/RegisterFormUtils.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/forms/VIDListForm.h"
#include "vek/base/Errors.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

TfmPickList::TfmPickList(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmPickList"));
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setGeometry(0, 0, 300, 32);
    RegisterFormUtils::MakeTitle(pnlTitle);
    pnlTitle->setContentsMargins(8, 0, 0, 0);
    lblInstruction = new QLabel(this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setWordWrap(true);
    lblInstruction->setGeometry(8, 36, 284, 26);
    lbItems = new QListWidget(this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setGeometry(8, 64, 284, 241);
    clbItems = new QListWidget(this);
    clbItems->setObjectName(QStringLiteral("clbItems"));
    clbItems->setGeometry(8, 64, 284, 241);
    clbItems->hide();
    btnExtra = new QPushButton(this);
    btnExtra->setObjectName(QStringLiteral("btnExtra"));
    btnExtra->setGeometry(8, 312, 110, 26);
    btnExtra->hide();
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(134, 312, 75, 26);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(217, 312, 75, 26);
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);
    pnlCount = new QLabel(sbStatus);
    pnlCount->setFixedWidth(120);
    pnlSelected = new QLabel(sbStatus);
    pnlSelected->setFixedWidth(50);
    sbStatus->addWidget(pnlCount);
    sbStatus->addWidget(pnlSelected);
    sbStatus->setGeometry(0, 346, 300, 22);
    setFixedSize(300, 368);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnExtra, &QPushButton::clicked, this, [this] {
        // An exception must not pass through Qt's signal delivery, so it ends in the error trap
        // here.
        try {
            ExtraClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPickList.btnExtraClick()"));
        }
    });
    connect(lbItems, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // A double click means OK in single selection alone: in multiple selection each click toggles
    // a row, and closing there would cut the choice short. The mode is read at the click because
    // ShowPickList sets it after construction.
    connect(lbItems, &QListWidget::itemDoubleClicked, this, [this] {
        if (lbItems->selectionMode() == QAbstractItemView::SingleSelection)
            done(1);
    });
}

void TfmPickList::Prepare(const QString &FormCaption, const QString &Title, const QString &Instruction,
                          bool ShowStatusBar, const QString &OKCaption, QListWidget *Shown)
{
    setWindowTitle(FormCaption);
    pnlTitle->setText(Title);
    btnOK->setText(OKCaption);
    if (!ShowStatusBar) {
        sbStatus->hide();
        // The form gives up the bar's height: 368 - 22 = 346 with the constructor's geometry.
        setFixedSize(width(), height() - sbStatus->height());
    }
    if (Instruction.isEmpty()) {
        lblInstruction->hide();
        // The list grows into the instruction's place and keeps its bottom edge: 40 + 265 = 305,
        // the same as 64 + 241.
        Shown->setGeometry(Shown->x(), 40, Shown->width(), 265);
    } else {
        lblInstruction->setText(Instruction);
    }
}

void TfmPickList::FillItems()
{
    lbItems->clear();
    for (int i = 0; List && i < List->Count(); ++i) {
        const TVIDListObj &e = *List->Objects(i);
        if (Kind == 1 || Kind == 2) {
            const QString text = Kind == 1 ? e.VisualID : e.NLISID;
            // Assigned tags and tags without an ID of this kind are skipped, so a row number in
            // the box is not an index into List.
            if (!e.Assigned && !text.isEmpty())
                lbItems->addItem(text);
        } else {
            lbItems->addItem(List->Strings(i));
        }
    }
    // No row starts out chosen, so OK without a click reaches ShowPickList as an empty selection.
    lbItems->clearSelection();
    lbItems->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    if (Kind == 1 || Kind == 2)
        pnlCount->setText(QStringLiteral("Number: %1").arg(lbItems->count()));
}

void TfmPickList::SelectionChanged()
{
    if (lbItems->selectionMode() == QAbstractItemView::MultiSelection)
        pnlSelected->setText(QStringLiteral("Selected: %1").arg(lbItems->selectedItems().size()));
}

void TfmPickList::ExtraClick()
{
    VIDListForm::ShowTagList();
    // The new list replaces and frees the old one, so pointers into the earlier entries end here.
    // Refilling also drops the selection.
    List = TagList::LoadTagList();
    FillItems();
}

namespace PickListForm {

bool ShowPickList(const QString &FormCaption, const QString &Title, const QString &Instruction, int Kind,
                  bool ShowStatusBar, bool MultiSelect, QStringList &Chosen, std::unique_ptr<TTagList> &Source,
                  const QString &OKCaption)
{
    TfmPickList form;
    form.List = std::move(Source);
    form.Kind = Kind;
    form.Prepare(FormCaption, Title, Instruction, ShowStatusBar, OKCaption, form.lbItems);
    form.lbItems->setSelectionMode(MultiSelect ? QAbstractItemView::MultiSelection
                                               : QAbstractItemView::SingleSelection);
    if (Kind == 1) {
        form.btnExtra->setText(QStringLiteral("Visual ID List..."));
        form.btnExtra->show();
    }
    form.FillItems();
    const int result = KeyForms::ShowModal(&form);
    // Handed back before the result is looked at, since a reload may have happened even when the
    // dialog is cancelled. Source is null while the dialog runs.
    Source = std::move(form.List);
    if (result != 1)
        return false;
    const QList<QListWidgetItem *> selected = form.lbItems->selectedItems();
    // OK with nothing picked is a valid empty answer in multiple selection and a refusal in single
    // selection.
    if (selected.isEmpty())
        return MultiSelect;
    // Walking the rows from the top gives the texts in list order whatever the click order: rows 3
    // and then 1 clicked come out as 1, 3. Chosen is added to, not cleared.
    for (int row = 0; row < form.lbItems->count(); ++row)
        if (form.lbItems->item(row)->isSelected()) {
            Chosen << form.lbItems->item(row)->text();
            if (!MultiSelect)
                break;
        }
    return true;
}

bool ShowCheckList(const QString &FormCaption, const QString &Title, const QString &Instruction, int Kind,
                   bool ShowStatusBar, TStringList &List, const QString &OKCaption)
{
    TfmPickList form;
    form.Kind = Kind;
    form.lbItems->hide();
    form.clbItems->show();
    form.Prepare(FormCaption, Title, Instruction, ShowStatusBar, OKCaption, form.clbItems);
    // Row i stands for string i, and the ticks are read back by the same index, so the box must
    // stay unsorted.
    for (int i = 0; i < List.Count(); ++i) {
        auto *item = new QListWidgetItem(List[i], form.clbItems);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(List.Objects(i) ? Qt::Checked : Qt::Unchecked);
    }
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    for (int i = 0; i < List.Count(); ++i)
        List.SetObjects(
            i, reinterpret_cast<void *>(quintptr(form.clbItems->item(i)->checkState() == Qt::Checked ? 1 : 0)));
    return true;
}

} // namespace PickListForm
