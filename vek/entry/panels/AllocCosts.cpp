/*
 * Lets the user spread 100 percent of a cost over five consecutive seasons, starting with the one
 * passed in. ShowCostAllocation fills a TAllocCostsForm, runs it modally and copies the shares
 * back only after OK. In between, the text of the edits is the only store of the shares: Share
 * reads it as a number, CascadeCosts rewrites it when an edit is left, and OKClick cascades once
 * more before it tests the sum.
 */
#include "vek/entry/panels/AllocCosts.h"

#include "vek/base/VekMessage.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

TAllocCostsForm::TAllocCostsForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setWindowTitle(QStringLiteral("Costs..."));
    resize(300, 280);
    auto *title = new QLabel(QStringLiteral("Allocate Costs"), this);
    title->setObjectName(QStringLiteral("paTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *prompt = new QLabel(QStringLiteral("Enter the % amount to allocate to each year:"), this);
    auto *grid = new QGridLayout;
    // One required and two optional digits.
    auto *validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    for (int i = 0; i < 5; ++i) {
        Year[i] = new QLabel(this);
        Year[i]->setObjectName(QStringLiteral("Year%1").arg(i));
        Costs[i] = new QLineEdit(this);
        Costs[i]->setObjectName(QStringLiteral("Costs%1").arg(i));
        Costs[i]->setValidator(validator);
        Costs[i]->setMaximumWidth(50);
        connect(Costs[i], &QLineEdit::editingFinished, this, [this] { CascadeCosts(); });
        grid->addWidget(Year[i], i, 0);
        grid->addWidget(Costs[i], i, 1);
    }
    Costs[0]->setText(QStringLiteral("100"));
    Total = new QLabel(QStringLiteral("100%"), this);
    Total->setObjectName(QStringLiteral("Total"));
    Total->setFrameShape(QFrame::Panel);
    grid->addWidget(new QLabel(QStringLiteral("Total  Costs Allocated"), this), 5, 0);
    grid->addWidget(Total, 5, 1);

    auto *layout = new QVBoxLayout;
    layout->addWidget(title);
    layout->addWidget(prompt);
    layout->addLayout(grid);
    layout->addStretch();
    layout->setContentsMargins(10, 10, 10, 50);
    setLayout(layout);

    btOK()->setText(QStringLiteral("OK"));
    btCancel()->setText(QStringLiteral("Cancel"));
    btHelp()->hide();
    // Goes before the connect below: it drops the clicked connections that have this form as
    // receiver, and would take the new one with them.
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
}

double TAllocCostsForm::Share(int Index) const
{
    return Costs[Index]->text().trimmed().toDouble();
}

// The loop stops at the first empty season, so shares after it stay as typed. With 40, 0, 0, 0, 0
// the second season gets 60; changing that to 20 leaves 40 for the third. With 70 and 60 the
// remainder falls to -30, the last three seasons become 0 and the total shows 130% in red.
void TAllocCostsForm::CascadeCosts()
{
    double remainder = 100 - Share(0);
    for (int i = 1; i < 5; ++i) {
        if (remainder > 0) {
            if (Share(i) == 0) {
                Costs[i]->setText(QString::number(remainder));
                break;
            }
            remainder -= Share(i);
        } else {
            Costs[i]->setText(QStringLiteral("0"));
        }
    }
    double sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += Share(i);
    Total->setText(QString::number(sum) + QLatin1Char('%'));
    QPalette palette = Total->palette();
    palette.setColor(QPalette::WindowText, sum != 100 ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    Total->setPalette(palette);
}

void TAllocCostsForm::OKClick()
{
    // Each share is taken as its edit is left.
    for (QLineEdit *edit : Costs) {
        // Moving the focus makes the edit that loses it raise editingFinished. The last edit keeps
        // the focus, hence the direct CascadeCosts after the loop.
        edit->setFocus();
        if (!edit->hasAcceptableInput())
            edit->setText(QStringLiteral("0"));
    }
    CascadeCosts();
    double sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += Share(i);
    if (sum == 100) {
        done(1);
        return;
    }
    VekMessage::ShowMessageBox(QStringLiteral("Costs..."), QStringLiteral("Please Note"),
                               QStringLiteral("Allocation of costs does not add up to 100%?"), VekMessage::mkNote,
                               VekMessage::taCenter);
}

bool TAllocCostsForm::FormKeyPress(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Up) {
        focusNextPrevChild(false);
        return true;
    }
    if (Event->key() == Qt::Key_Down) {
        focusNextPrevChild(true);
        return true;
    }
    return T_KeyDlgForm::FormKeyPress(Event);
}

namespace AllocCosts {

bool ShowCostAllocation(int Season, std::array<double, 5> &Percentages)
{
    auto form = std::make_unique<TAllocCostsForm>();
    for (int i = 0; i < 5; ++i) {
        form->Year[i]->setText(QString::number(Season + i));
        // setText raises no editingFinished, so the shares appear as passed, without a cascade.
        form->Costs[i]->setText(QString::number(Percentages[i]));
    }
    if (KeyForms::ShowModal(form.get()) != 1)
        return false;
    for (int i = 0; i < 5; ++i)
        Percentages[i] = form->Share(i);
    return true;
}

} // namespace AllocCosts
