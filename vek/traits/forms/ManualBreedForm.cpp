#include "vek/traits/forms/ManualBreedForm.h"

#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The share column's editor takes floating-point numbers only.
class TPercentageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(Parent);
        auto *validator = new QDoubleValidator(edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        return edit;
    }
};

} // namespace

TfmManualBreedComposition::TfmManualBreedComposition(const QString &VisualID, QWidget *Parent) : QDialog(Parent)
{
    setObjectName(S("fmManualBreedComposition"));
    setWindowTitle(S("Manual Breed Composition"));
    const auto q = dbUtil::OpenBoundQuery(S("SELECT BreedID, Breed FROM QV_Breeds ORDER BY Breed"), {});
    for (; !q->Eof(); q->Next())
        BreedList.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});

    pnlTitle = new QLabel(S("VID: ") + VisualID, this);
    pnlTitle->setObjectName(S("pnlTitle"));
    pnlTitle->setFrameShape(QFrame::Panel);
    grdBreeds = new QTableWidget(0, 2, this);
    grdBreeds->setObjectName(S("grdBreeds"));
    grdBreeds->setHorizontalHeaderLabels({S("Breed"), S("%")});
    grdBreeds->setColumnWidth(0, 125);
    grdBreeds->setColumnWidth(1, 80);
    grdBreeds->verticalHeader()->hide();
    grdBreeds->setItemDelegateForColumn(1, new TPercentageDelegate(grdBreeds));
    grdBreeds->installEventFilter(this);
    lblRemainder = new QLabel(this);
    lblRemainder->setObjectName(S("lblRemainder"));
    chkApplyToAll = new QCheckBox(S("Apply To All"), this);
    chkApplyToAll->setObjectName(S("chkApplyToAll"));
    btnOK = new QPushButton(S("&OK"), this);
    btnOK->setObjectName(S("btnOK"));
    btnCancel = new QPushButton(S("&Cancel"), this);
    btnCancel->setObjectName(S("btnCancel"));
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkApplyToAll);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addWidget(grdBreeds, 1);
    layout->addWidget(lblRemainder);
    layout->addLayout(buttons);
    resize(260, 260);

    AddRow();
    UpdateRemainder();
    connect(grdBreeds, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (Item->column() != 1)
            return;
        bool ok = false;
        const double value = Item->text().toDouble(&ok);
        if (!Item->text().isEmpty() && (!ok || value <= 0)) {
            const QSignalBlocker block(grdBreeds);
            Item->setText(QString());
        }
        UpdateRemainder();
    });
    connect(chkApplyToAll, &QCheckBox::toggled, this, [this](bool Checked) {
        if (!Checked)
            return;
        const int answer = VekMessage::AskYesNoCancelNoDefault(
            windowTitle(), S("Apply breed composition to all"),
            S("Checking this option will apply this breed composition to all animals being imported. Do you want to "
              "apply to all?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer != VekMessage::mrYes) {
            const QSignalBlocker block(chkApplyToAll);
            chkApplyToAll->setChecked(false);
        }
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (CanAccept())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &TfmManualBreedComposition::reject);
}

void TfmManualBreedComposition::AddRow()
{
    const int row = grdBreeds->rowCount();
    const QSignalBlocker block(grdBreeds);
    grdBreeds->insertRow(row);
    auto *combo = new QComboBox;
    combo->addItem(QString());
    for (const auto &[id, name] : BreedList)
        combo->addItem(name, id);
    grdBreeds->setCellWidget(row, 0, combo);
    grdBreeds->setItem(row, 1, new QTableWidgetItem);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateRemainder(); });
}

void TfmManualBreedComposition::SetBreed(int Row, const QString &Name)
{
    if (auto *combo = qobject_cast<QComboBox *>(grdBreeds->cellWidget(Row, 0)))
        combo->setCurrentIndex(std::max(0, combo->findText(Name, Qt::MatchExactly)));
}

void TfmManualBreedComposition::SetPercentage(int Row, const QString &Text)
{
    if (QTableWidgetItem *item = grdBreeds->item(Row, 1))
        item->setText(Text);
}

QString TfmManualBreedComposition::Breed(int Row) const
{
    const auto *combo = qobject_cast<QComboBox *>(grdBreeds->cellWidget(Row, 0));
    return combo ? combo->currentText() : QString();
}

QString TfmManualBreedComposition::Percentage(int Row) const
{
    const QTableWidgetItem *item = grdBreeds->item(Row, 1);
    return item ? item->text() : QString();
}

bool TfmManualBreedComposition::Filled(int Row) const
{
    return !Breed(Row).isEmpty() && !Percentage(Row).isEmpty();
}

double TfmManualBreedComposition::Remainder() const
{
    double sum = 0;
    for (int row = 0; row < grdBreeds->rowCount(); ++row)
        if (Filled(row))
            sum += Percentage(row).toDouble(); // 0 when not a number
    return 100 - sum;
}

bool TfmManualBreedComposition::Complete() const
{
    const double remainder = Remainder();
    // Shares typed with decimals leave rounding dust in the sum.
    return remainder >= -1 - 1e-9 && remainder <= 1 + 1e-9;
}

void TfmManualBreedComposition::UpdateRemainder()
{
    lblRemainder->setText(S("Remainder: ") + QString::number(Remainder(), 'f', 3));
}

void TfmManualBreedComposition::MoveOn()
{
    int last = grdBreeds->rowCount() - 1;
    if (grdBreeds->currentRow() == last && Filled(last)) {
        AddRow();
        ++last;
    }
    grdBreeds->setCurrentCell(last, Breed(last).isEmpty() ? 0 : 1);
    UpdateRemainder();
}

void TfmManualBreedComposition::MoveBack()
{
    if (grdBreeds->currentColumn() == 1)
        grdBreeds->setCurrentCell(grdBreeds->currentRow(), 0);
    UpdateRemainder();
}

bool TfmManualBreedComposition::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdBreeds && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Right) {
            MoveOn();
            return true;
        }
        if (key == Qt::Key_Left && grdBreeds->currentColumn() == 1) {
            MoveBack();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

bool TfmManualBreedComposition::CanAccept()
{
    if (!Complete()) {
        VekMessage::ShowMessageBox(
            windowTitle(), S("Invalid Breed Composition"),
            S("Breed Compostion must add up to 100. Please complete breed composition before clicking OK"),
            VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    QStringList seen;
    for (int row = 0; row < grdBreeds->rowCount(); ++row) {
        if (!Filled(row))
            continue;
        if (seen.contains(Breed(row))) {
            VekMessage::ShowMessageBox(
                windowTitle(), S("Duplicate Breed selected"),
                S("Breed [%1] has been used more than once. Please change the selection").arg(Breed(row)),
                VekMessage::mkNote, VekMessage::taCenter);
            return false;
        }
        seen << Breed(row);
    }
    return true;
}

bool TfmManualBreedComposition::CanCancel()
{
    return VekMessage::AskYesNoCancelNoDefault(
               windowTitle(), S("Invalid Breed Composition"),
               S("No Breed Composition data will be saved for this animal if you cancel. Are you sure you want to "
                 "Cancel?"),
               VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
}

void TfmManualBreedComposition::reject()
{
    if (CanCancel())
        QDialog::reject();
}

QList<std::pair<int, QString>> TfmManualBreedComposition::Answer() const
{
    QList<std::pair<int, QString>> breeds;
    for (int row = 0; row < grdBreeds->rowCount(); ++row) {
        if (!Filled(row))
            continue;
        for (const auto &[id, name] : BreedList)
            if (name == Breed(row)) {
                breeds.append({id, Percentage(row)});
                break;
            }
    }
    return breeds;
}

namespace ManualBreedForm {

bool AskManualBreedComposition(int, const QString &VisualID, bool &ApplyToAll, QList<std::pair<int, QString>> &Breeds)
{
    Breeds.clear();
    ApplyToAll = false;
    TfmManualBreedComposition form(VisualID);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    ApplyToAll = form.chkApplyToAll->isChecked();
    Breeds = form.Answer();
    return true;
}

} // namespace ManualBreedForm
