/*
 * Asks for a column, a percentage and a direction, and hands them back through the caller's
 * variables. AskPercentFilter fills the form from the query's fields and the previous choice, and
 * reads it back only when the dialog closes with OK. The OK button goes through Accepted first, so
 * an unusable choice keeps the dialog open.
 */
#include "vek/traits/forms/BrowseByPercent.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/VekMessage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

} // namespace

TfmTraitBrowseByPcnt::TfmTraitBrowseByPcnt(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(S("fmTraitBrowseByPcnt"));
    setWindowTitle(S("Trait Browser"));
    auto *heading = new QLabel(S("Filter by Percentage"), this);
    heading->setObjectName(S("lblHeading"));
    heading->setStyleSheet(S("font-weight: bold;"));
    auto *fields = new QGroupBox(S(" 1) Select Filter &Field: "), this);
    lbxFields = new QListWidget(fields);
    lbxFields->setObjectName(S("lbxFields"));
    (new QVBoxLayout(fields))->addWidget(lbxFields);
    auto *percent = new QGroupBox(S(" 2) Select Percentage: "), this);
    sePercent = new QSpinBox(percent);
    sePercent->setObjectName(S("sePercent"));
    // The range is one wider at each end than what Accepted allows, so 0 and 101 can be entered
    // and are answered with a message instead of being clamped silently.
    sePercent->setRange(0, 101);
    sePercent->setValue(1);
    rbHighest = new QRadioButton(S("&Highest"), percent);
    rbHighest->setObjectName(S("rbHighest"));
    rbHighest->setChecked(true);
    rbLowest = new QRadioButton(S("&Lowest"), percent);
    rbLowest->setObjectName(S("rbLowest"));
    auto *p = new QHBoxLayout(percent);
    p->addWidget(sePercent);
    p->addWidget(new QLabel(S("%"), percent));
    p->addWidget(rbHighest);
    p->addWidget(rbLowest);
    p->addStretch();
    btnOK = new QPushButton(S("&OK"), this);
    btnOK->setObjectName(S("btnOK"));
    btnCancel = new QPushButton(S("&Cancel"), this);
    btnCancel->setObjectName(S("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fields, 1);
    layout->addWidget(percent);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Accepted())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(360, 380);
}

// Reports one problem at a time, the field before the percentage. A list can have a current item
// that is not selected, so both are tested; a percentage of 1 or 100 passes, 0 and 101 do not.
bool TfmTraitBrowseByPcnt::Accepted()
{
    QString problem;
    if (!lbxFields->currentItem() || !lbxFields->currentItem()->isSelected())
        problem = S("Please select a field to apply the filter to");
    else if (sePercent->value() <= 0 || sePercent->value() > 100)
        problem = S("Please enter a percentage value between 1 and 100");
    if (problem.isEmpty())
        return true;
    VekMessage::ShowMessageBox(windowTitle(), S("Problem"), problem, VekMessage::mkError, VekMessage::taCenter);
    return false;
}

namespace BrowseByPercent {

// The three references are both input and output. On Cancel they keep their values, so the
// caller's previous filter stands.
bool AskPercentFilter(TDataSet *BrowserQuery, bool &Lowest, int &Percent, QString &FieldName)
{
    TfmTraitBrowseByPcnt form;
    for (TField *f : BrowserQuery->Fields()) {
        // A tilde in a display label is shown as a space, so "Birth~Weight" is listed as "Birth
        // Weight". The real field name travels in the item's user data, because the caption can no
        // longer be used to find the field.
        auto *item = new QListWidgetItem(f->DisplayLabel().replace(QLatin1Char('~'), QLatin1Char(' ')), form.lbxFields);
        item->setData(Qt::UserRole, f->FieldName());
        // Preselects the previous column. When no field has that name nothing is selected here,
        // and OK asks for a field until one is picked.
        if (f->FieldName() == FieldName) {
            form.lbxFields->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    // The spin box clamps what it is given, so an earlier percentage of 250 would appear as 101
    // and be refused on OK.
    form.sePercent->setValue(Percent);
    (Lowest ? form.rbLowest : form.rbHighest)->setChecked(true);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The current item can be used without a null test because Accepted has already required one.
    FieldName = form.lbxFields->currentItem()->data(Qt::UserRole).toString();
    Percent = form.sePercent->value();
    Lowest = form.rbLowest->isChecked();
    return true;
}

} // namespace BrowseByPercent
