#include "vek/lswizard/AgistmentSelector.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/LSPageControls.h"
#include "vek/lswizard/LSWizard.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

QString Res(const char *Text)
{
    return QCoreApplication::translate("LSWizard", Text);
}

QLabel *Heading(const QString &Text, QWidget *Parent)
{
    auto *l = new QLabel(Text, Parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TfmAgistmentSelector::TfmAgistmentSelector(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fmAgistmentSelector"));
    const LSPageControls::TPageFrame frame = LSPageControls::MakePageFrame(this, QStringLiteral("Activity Selection"));
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    QVBoxLayout *main = frame.Layout;
    main->setContentsMargins(10, 10, 10, 10);

    paData = new QWidget(ovWizardPanel1);
    auto *grid = new QGridLayout(paData);
    const QString farmer = Res("Farmer");
    int row = 0;
    const auto choice = [&](QRadioButton *&Button, const char *Name, const char *Caption, int Operation,
                            const char *Explanation, const char *Note) {
        Button = new QRadioButton(QLatin1String(Caption), paData);
        Button->setObjectName(QLatin1String(Name));
        Button->setProperty("Tag", Operation);
        auto *text = new QLabel(Res(Explanation).arg(farmer), paData);
        text->setWordWrap(true);
        auto *note = new QLabel(Res(Note), paData);
        note->setWordWrap(true);
        grid->addWidget(Button, row++, 0, 1, 2);
        grid->addWidget(text, row++, 1);
        grid->addWidget(note, row++, 1);
        FButtons << Button;
    };
    const auto divider = [&] {
        auto *line = new QFrame(paData);
        line->setFrameShape(QFrame::HLine);
        grid->addWidget(line, row++, 0, 1, 2);
    };
    const char *expense = "(Generally you would be incurring an expense for this agistment type)";
    const char *income = "(Generally you would be receiving an income for this agistment type)";
    grid->addWidget(Heading(QStringLiteral("Your Stock "), paData), row++, 0, 1, 2);
    choice(rbAgistmentAway, "rbAgistmentAway", "Agistment Away", 1172,
           "Select this option if you are sending animals to another %1's property", expense);
    choice(rbAgistmentReturn, "rbAgistmentReturn", "Agistment Return", 1173,
           "Select this option if you are bringing animals back from another %1's property", expense);
    divider();
    grid->addWidget(Heading(QStringLiteral("Other Party's Stock "), paData), row++, 0, 1, 2);
    choice(rbAgistmentIn, "rbAgistmentIn", "Agistment In", 1156,
           "Select this option if you are receiving animals on to your property that belong to another %1", income);
    choice(rbAgistmentOut, "rbAgistmentOut", "Agistment Out", 1168,
           "Select this option if another %1's animals are leaving your property", income);
    divider();
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    main->addWidget(paData, 1);

    // Agistment between business units of one organisation: kept on the form, never shown.
    paInternal = new QWidget(ovWizardPanel1);
    auto *internal = new QVBoxLayout(paInternal);
    internal->addWidget(Heading(QStringLiteral("Agistment Between Business Units"), paInternal));
    for (const char *t : {"You are returning livestock to the sending Business Unit",
                          "You are sending livestock to another Buisness Unit", "These options are used when",
                          "livestock is agisted between properties", "within the one organisation"})
        internal->addWidget(new QLabel(QLatin1String(t), paInternal));
    rbInternalAgistmentSending = new QRadioButton(QStringLiteral("Internal Agistment (Sending Away)"), paInternal);
    rbInternalAgistmentSending->setProperty("Tag", 1172);
    rbInternalAgistmentRecieving =
        new QRadioButton(QStringLiteral("Internal Agistment (Return to Sender)"), paInternal);
    rbInternalAgistmentRecieving->setProperty("Tag", 1168);
    internal->addWidget(rbInternalAgistmentSending);
    internal->addWidget(rbInternalAgistmentRecieving);
    FButtons << rbInternalAgistmentSending << rbInternalAgistmentRecieving;
    paInternal->hide();
    main->addWidget(paInternal);

    for (QRadioButton *b : FButtons) {
        // The two panels act as one group: the page unchecks the others itself.
        b->setAutoExclusive(false);
        connect(b, &QRadioButton::clicked, this,
                [this, b] { AppHooks::Guarded([this, b] { AgistmentTypeClick(b); }); });
    }

    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = UpdateNextButton(); };
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &CanFinish) { CanFinish = false; };
}

void TfmAgistmentSelector::PanelEntry()
{
    const TLSWizardData &w = LSWizardData();
    // No direction chosen in this pass yet.
    if (w.OperationID == 1183)
        for (QRadioButton *b : FButtons)
            b->setChecked(false);
    // A direction is offered while its switch is on and its pages are there.
    const bool away = LSSettings::UseLSAgistAway(), in = LSSettings::UseLSAgistIn();
    for (QRadioButton *b : {rbAgistmentAway, rbAgistmentReturn, rbAgistmentIn, rbAgistmentOut}) {
        const int op = b->property("Tag").toInt();
        const bool on = (op == 1172 || op == 1173) ? away : in;
        b->setEnabled(on && LSWizard::AreOperationPagesRegistered(op));
    }
    UpdateNextButton();
}

bool TfmAgistmentSelector::UpdateNextButton()
{
    bool chosen = false;
    for (QRadioButton *b : FButtons)
        chosen = chosen || b->isChecked();
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Next->setEnabled(chosen);
    return chosen;
}

void TfmAgistmentSelector::AgistmentTypeClick(QRadioButton *Button)
{
    for (QRadioButton *b : FButtons)
        b->setChecked(b == Button);
    TLSWizardData &w = LSWizardData();
    const int op = Button->property("Tag").toInt();
    w.OperationID = op;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Operation FROM Operations WHERE OperationID = :o"), {{QStringLiteral("o"), op}});
    w.OperationName = q->IsEmpty() ? QString() : q->Field(0)->AsString();
    w.IsInternalAgistment = false;
    if (op == 1168)
        w.IsInternalAgistment = rbInternalAgistmentRecieving->isChecked();
    else if (op == 1172)
        w.IsInternalAgistment = rbInternalAgistmentSending->isChecked();
    if (TWizardForm *wf = ovWizard::WizardForm) {
        // This page stays first, passed over by Back; the direction's pages follow it.
        wf->RemoveActivitiesFrom(0);
        for (auto &a : wf->Activities)
            if (a->ActivityID == 131)
                a->Skip = true;
        for (int page : LSPageSupport::GetLSPagePlan(op, LSPageSupport::CurrentPlanModes()))
            wf->AddActivity(page, false);
    }
    UpdateNextButton();
}
