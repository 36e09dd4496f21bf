#include "vek/traits/forms/LocalTraitsForm.h"

#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
void Fill(QListWidget *List, const QList<TraitDefs::TChoice> &Choices)
{
    for (const TraitDefs::TChoice &c : Choices) {
        auto *item = new QListWidgetItem(c.Name, List);
        item->setData(Qt::UserRole, c.ID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.Chosen ? Qt::Checked : Qt::Unchecked);
    }
}
} // namespace

TfmLocalTraits::TfmLocalTraits(const QStringList &Excluded, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmLocalTraits"));
    setWindowTitle(QStringLiteral("Traits & Weights Used At ") +
                   MultiClient::GetClientNameForID(TraitsSession::ClientID()));
    // The caption shows one ampersand (a label is plain text).
    pnlTitle = new QLabel(QStringLiteral("Select Traits & Weights"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    lstTraits = new QListWidget;
    lstTraits->setObjectName(QStringLiteral("lstTraits"));
    lstWeights = new QListWidget;
    lstWeights->setObjectName(QStringLiteral("lstWeights"));
    pgcPages->addTab(lstTraits, QStringLiteral("Traits"));
    pgcPages->addTab(lstWeights, QStringLiteral("Weights"));
    Fill(lstTraits, TraitDefs::ClientTraitChoices(TraitsSession::ClientID(), TraitsSession::Services(), Excluded));
    Fill(lstWeights, TraitDefs::ClientWeightChoices(TraitsSession::ClientID(), TraitsSession::Services()));
    const auto button = [this](const char *Caption, const char *Name) {
        auto *b = new QPushButton(QLatin1String(Caption), this);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    btnSelectAll = button("&Select All", "btnSelectAll");
    btnUnselectAll = button("&Un-Select All", "btnUnselectAll");
    btnInvert = button("&Invert Selection", "btnInvert");
    btnOK = button("&OK", "btnOK");
    btnCancel = button("&Cancel", "btnCancel");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addWidget(pgcPages, 1);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : {btnSelectAll, btnUnselectAll, btnInvert})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    resize(460, 420);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAll(1); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { SetAll(0); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { SetAll(2); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TfmLocalTraits::SetAll(int How)
{
    auto *list = pgcPages->currentIndex() == 0 ? lstTraits : lstWeights;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const bool on = How == 2 ? item->checkState() != Qt::Checked : How == 1;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

QList<int> TfmLocalTraits::Chosen() const
{
    QList<int> out;
    for (QListWidget *list : {lstTraits, lstWeights})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->data(Qt::UserRole).toInt();
    return out;
}

namespace LocalTraitsForm {

bool SelectClientTraits(const QStringList &Excluded)
{
    TfmLocalTraits form(Excluded);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    TraitsSession::TBusy busy;
    try {
        TraitDefs::SaveClientTraits(TraitsSession::ClientID(), form.Chosen());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save"));
    }
    return true;
}

} // namespace LocalTraitsForm
