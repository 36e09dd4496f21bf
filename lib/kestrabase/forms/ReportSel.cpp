/*
 * Builds the reports menu and runs the options dialog behind its items. A chosen item hands its
 * caption and kind to DoReportOptionsSelection, which makes the dialog, lets Setup fill the lists
 * under a wait cursor and then shows it modally. The list widgets hold the user's choice: the
 * Generate button passes them as they stand to the report, so it can be run again after a change
 * of selection. Labels, lists and button rows share one index from 0 to 2.
 */
#include "lib/kestrabase/forms/ReportSel.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseReports.h"
#include "lib/kestrabase/forms/Kestrabase_Report.h"
#include "lib/kestrabase/forms/dbKestrabase.h"
#include "lib/ovglob/AppHooks.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace KestrabaseReports;

namespace {

// The pointer clears itself when the dialog on DoReportOptionsSelection's stack is destroyed, so
// it needs no reset there.
QPointer<TfmReportSel> &Open()
{
    static QPointer<TfmReportSel> dialog;
    return dialog;
}

} // namespace

TfmReportSel::TfmReportSel(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("fmReportSel"));
    setWindowTitle(QStringLiteral("Report Options"));
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setFrameShape(QFrame::Panel);
    pnlTitle->setMinimumHeight(30);
    QFont bold = pnlTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    pnlTitle->setFont(bold);
    layout->addWidget(pnlTitle);

    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);
    const char *captions[] = {"Select All", "Select None", "Invert"};
    for (int l = 0; l < 3; ++l) {
        auto *column = new QVBoxLayout;
        Labels[size_t(l)] = new QLabel(this);
        Lists[size_t(l)] = new QListWidget(this);
        Lists[size_t(l)]->setObjectName(QStringLiteral("lbList%1").arg(l + 1));
        Lists[size_t(l)]->setSelectionMode(QAbstractItemView::MultiSelection);
        Lists[size_t(l)]->setMinimumSize(200, 120);
        Labels[size_t(l)]->setBuddy(Lists[size_t(l)]);
        column->addWidget(Labels[size_t(l)]);
        column->addWidget(Lists[size_t(l)], 1);
        auto *row = new QHBoxLayout;
        for (int b = 0; b < 3; ++b) {
            auto *button = new QPushButton(QString::fromLatin1(captions[b]), this);
            // One number carries list and action: Select None under the third list is 2 * 3 + 1 =
            // 7, which SelectionClick splits into list 7 / 3 = 2 and action 7 % 3 = 1.
            const int tag = l * 3 + b;
            button->setObjectName(QStringLiteral("btnSel%1").arg(tag));
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, tag] { SelectionClick(tag); });
            row->addWidget(button);
            Buttons[size_t(l)][size_t(b)] = button;
        }
        column->addLayout(row);
        // The first two lists side by side, the third below the first with the information beside it.
        grid->addLayout(column, l == 2 ? 1 : 0, l == 1 ? 1 : 0);
    }
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setPlainText(QStringLiteral("Select the items you want included in the report from each of the lists.\n\n"
                                         "A list with no item selected includes all of its items in the report."));
    grid->addWidget(memInfo, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnGenerate = new QPushButton(QStringLiteral("Generate &Report"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnGenerate->setAutoDefault(false);
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnGenerate, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded(
            [this] { KestrabaseReportForm::DoKestrabaseReport(FName, FKind, Lists[0], Lists[1], Lists[2]); });
    });
}

void TfmReportSel::Setup(const QString &Name, int Kind)
{
    FName = KestrabaseReports::ReportName(Name);
    FKind = Kind;
    pnlTitle->setText(QStringLiteral("\"%1\" Report").arg(FName));
    const std::optional<TReportKind> kind = KestrabaseReports::ReportKind(Kind);
    // An unknown kind shows three lists but fills none of them, so on a new dialog UpdateGenerate
    // leaves the button disabled.
    const size_t shown = kind ? kind->Lists.size() : 3;
    for (size_t l = 0; l < 3; ++l) {
        const bool visible = l < shown;
        Labels[l]->setVisible(visible);
        Lists[l]->setVisible(visible);
        for (QPushButton *b : Buttons[l])
            b->setVisible(visible);
        if (kind && visible) {
            // The ampersand makes the word's first letter a shortcut that moves the focus to the
            // list, the label's buddy.
            Labels[l]->setText(QStringLiteral("&") + kind->Lists[l].Word + QStringLiteral(" :"));
            dbKestrabase::Fill(kind->Lists[l].Fill, Lists[l]);
        }
    }
    // The hint text shares the lower grid row with the third list and goes when that list is
    // hidden.
    memInfo->setVisible(shown == 3);
    adjustSize();
    UpdateGenerate();
}

int TfmReportSel::VisibleLists() const
{
    int count = 0;
    for (const QListWidget *list : Lists)
        count += list->isVisibleTo(this) ? 1 : 0;
    return count;
}

// isVisibleTo answers for the time the dialog will be shown; plain isVisible would still be false
// for the lists, because Setup calls this before exec.
void TfmReportSel::UpdateGenerate()
{
    bool ready = true;
    for (const QListWidget *list : Lists)
        if (list->isVisibleTo(this) && list->count() == 0)
            ready = false;
    btnGenerate->setEnabled(ready);
}

void TfmReportSel::SelectionClick(int Tag)
{
    if (Tag < 0 || Tag > 8)
        return;
    QListWidget *list = Lists[size_t(Tag / 3)];
    const int action = Tag % 3;
    // Selecting items leaves the current item where it is.
    const QSignalBlocker blocker(list);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setSelected(action == 0 ? true : action == 1 ? false : !item->isSelected());
    }
    // The list's signals were held back during the loop, so a repaint is asked for once at the
    // end.
    list->viewport()->update();
}

namespace KestrabaseReportSel {

TfmReportSel *OpenDialog()
{
    return Open().data();
}

// The wait cursor covers the making and filling of the dialog. It is popped before exec, and the
// guard pops it instead when Setup throws.
void DoReportOptionsSelection(const QString &Caption, int Kind)
{
    KestrabaseGlobal::PushCursorWait();
    bool busy = true;
    const auto dropCursor = qScopeGuard([&busy] {
        if (busy)
            KestrabaseGlobal::PopCursorWait();
    });
    TfmReportSel dialog(QApplication::activeWindow());
    Open() = &dialog;
    dialog.Setup(Caption, Kind);
    KestrabaseGlobal::PopCursorWait();
    busy = false;
    dialog.exec();
}

QMenu *BuildReportsMenu(QWidget *Parent)
{
    auto *menu = new QMenu(Parent);
    menu->setObjectName(QStringLiteral("mnuReports"));
    for (int kind = 0; kind < kReportKinds; ++kind) {
        // Dereferenced without a test, so ReportKind has to know each number below kReportKinds.
        const std::optional<TReportKind> k = ReportKind(kind);
        QAction *item = menu->addAction(k->Caption);
        item->setData(kind);
        item->setObjectName(QStringLiteral("Report%1").arg(kind));
        // The menu is the receiver and also owns the item, so the captured pointer lives as long
        // as the connection can fire.
        QObject::connect(item, &QAction::triggered, menu, [item] {
            AppHooks::Guarded([item] { DoReportOptionsSelection(item->text(), item->data().toInt()); });
        });
    }
    return menu;
}

} // namespace KestrabaseReportSel
