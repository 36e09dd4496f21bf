/*
 * Builds the widgets that list screens and dialogs share, leaving their behaviour to callbacks
 * from the caller. The list builder connects those callbacks exactly as given, so an exception is
 * trapped only where the caller has wrapped its work in Guarded first. Widgets are created with
 * the form as parent, which owns and deletes them; the returned pointers are only for access.
 */
#include "vek/machinery/forms/ListScreenParts.h"

#include "vek/base/Errors.h"

#include "lib/ovglob/AppHooks.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace MachineryScreens {

TListScreenParts BuildListScreen(QDialog *Form, QVBoxLayout *Outer, const char *GridName, int HelpContext,
                                 const std::function<void(QPushButton *)> &Click, const std::function<void()> &Changed)
{
    TListScreenParts p;
    p.Grid = new QTableWidget(Form);
    p.Grid->setObjectName(QLatin1String(GridName));
    p.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    p.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.Grid->verticalHeader()->hide();
    Outer->addWidget(p.Grid, 1);
    auto *buttons = new QHBoxLayout;
    p.Add = new QPushButton(QStringLiteral("&Add..."), Form);
    p.Edit = new QPushButton(QStringLiteral("&Edit..."), Form);
    p.Delete = new QPushButton(QStringLiteral("&Delete..."), Form);
    p.Close = new QPushButton(QStringLiteral("&Close"), Form);
    p.Help = new QPushButton(QStringLiteral("&Help"), Form);
    const char *names[] = {"btnAdd", "btnEdit", "btnDelete", "btnClose", "btnHelp"};
    int i = 0;
    // The names are matched by position, so this list and the array must keep the same order.
    for (QPushButton *b : {p.Add, p.Edit, p.Delete, p.Close, p.Help}) {
        b->setObjectName(QLatin1String(names[i++]));
        buttons->addWidget(b);
    }
    Outer->addLayout(buttons);
    // Click is copied into each lambda because the reference parameter may be gone once this
    // function returns. The button is passed along so that one handler can serve all three.
    for (QPushButton *b : {p.Add, p.Edit, p.Delete})
        QObject::connect(b, &QPushButton::clicked, Form, [Click, b] { Click(b); });
    QObject::connect(p.Close, &QPushButton::clicked, Form, &QDialog::accept);
    QObject::connect(p.Help, &QPushButton::clicked, Form,
                     [Form, HelpContext] { AppHooks::Hooks().ShowHelp(Form, HelpContext); });
    QObject::connect(p.Grid, &QTableWidget::itemSelectionChanged, Form, Changed);
    // A double click calls the handler without going through the button, so the enabled state has
    // to be tested here.
    QObject::connect(p.Grid, &QTableWidget::cellDoubleClicked, Form, [Click, edit = p.Edit] {
        if (edit->isEnabled())
            Click(edit);
    });
    return p;
}

// Both slots are virtual, so a form that overrides accept() can check its input before closing.
void AddOKCancel(QDialog *Form, QVBoxLayout *Outer, QPushButton *&OK, QPushButton *&Cancel)
{
    auto *buttons = new QHBoxLayout;
    OK = new QPushButton(QStringLiteral("&OK"), Form);
    OK->setObjectName(QStringLiteral("btOK"));
    Cancel = new QPushButton(QStringLiteral("&Cancel"), Form);
    Cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    Outer->addLayout(buttons);
    QObject::connect(OK, &QPushButton::clicked, Form, &QDialog::accept);
    QObject::connect(Cancel, &QPushButton::clicked, Form, &QDialog::reject);
}

// Only the pointer Routine is kept, so the text must outlive the returned function, as a string
// literal does.
std::function<void()> Guarded(const char *Routine, std::function<void()> Work)
{
    return [Routine, Work = std::move(Work)] {
        try {
            Work();
        } catch (...) {
            // Stops the exception here, since Qt does not support throwing out of a slot. An empty
            // Work also ends here, as std::bad_function_call.
            Errors::ShowErrorTrap(std::current_exception(), QString::fromLatin1(Routine));
        }
    };
}

} // namespace MachineryScreens
