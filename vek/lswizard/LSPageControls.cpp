#include "vek/lswizard/LSPageControls.h"

#include "lib/ovcont/ovWizard.h"
#include "vek/livestock/LSJobServices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace LSPageControls {

void FillCombo(QComboBox *Combo, const LSLookups::TLookupItems &Items)
{
    Combo->clear();
    for (const LSLookups::TLookupItem &i : Items)
        Combo->addItem(i.Text, i.ID);
}

void SelectID(QComboBox *Combo, int ID)
{
    const int index = Combo->findData(ID);
    Combo->setCurrentIndex(index >= 0 ? index : (Combo->count() > 0 ? 0 : -1));
}

QStringList ItemTexts(const QComboBox *Combo)
{
    QStringList out;
    for (int i = 0; i < Combo->count(); ++i)
        out << Combo->itemText(i);
    return out;
}

LSEditRecs::TLSEditResult SetupOutlineEdit(int RecsID, const QComboBox *Farm, const QComboBox *Category)
{
    LSEditRecs::TLSEditRequest request;
    request.RecsID = RecsID;
    request.ListKind = LSEditRecs::elOutline;
    request.HasFarmCombo = request.HasCategoryCombo = true;
    request.FarmItems = ItemTexts(Farm);
    request.CategoryItems = ItemTexts(Category);
    return LSEditRecs::SetupLSEdit(request);
}

void SetWizardCaption()
{
    if (!ovWizard::WizardForm)
        return;
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    ovWizard::WizardForm->setWindowTitle(
        QStringLiteral("%1 for %2")
            .arg(w.OperationName, SysUtils::FormatDateTime(QStringLiteral("dddd, d mmmm yyyy"), w.GetJobDate())));
}

TPageFrame MakePageFrame(QWidget *Form, const QString &Title)
{
    TPageFrame f;
    auto *outer = new QVBoxLayout(Form);
    outer->setContentsMargins(0, 0, 0, 0);
    f.Panel = new TovWizardPanel(Form);
    f.Panel->setObjectName(QStringLiteral("ovWizardPanel1"));
    outer->addWidget(f.Panel);
    f.Layout = new QVBoxLayout(f.Panel);
    auto *titleRow = new QHBoxLayout;
    f.Title = new QLabel(Title, f.Panel);
    QFont font = f.Title->font();
    font.setBold(true);
    font.setPointSize(12);
    f.Title->setFont(font);
    f.OnlyView = new QLabel(QStringLiteral("View Mode Only"), f.Panel);
    f.OnlyView->setStyleSheet(QStringLiteral("background: white; color: navy"));
    f.OnlyView->hide();
    titleRow->addWidget(f.Title, 1);
    titleRow->addWidget(f.OnlyView);
    f.Layout->addLayout(titleRow);
    return f;
}

} // namespace LSPageControls
