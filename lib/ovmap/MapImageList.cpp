/*
 * Lists stored images from the Images table and hands back the ones the user selected. RefreshList
 * queries by the radio buttons and year and puts each ImageID in its list item; Selected reads the
 * items back, so no separate list of IDs is kept. ShowMapImageListDlg sets the selection mode
 * before the dialog runs, and Selected relies on that mode too.
 */
#include "lib/ovmap/MapImageList.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmapbase/MapStore.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Defaults are set before the signals are connected, so the list is filled once, by the call at
// the end, and not for each default.
TMapImageListForm::TMapImageListForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapImageListForm"));
    setWindowTitle(QStringLiteral("Image List"));
    rbAll = new QRadioButton(QStringLiteral("All"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAll->setChecked(true);
    rbPrecision = new QRadioButton(QStringLiteral("Precision Only:"), this);
    rbPrecision->setObjectName(QStringLiteral("rbPrecision"));
    edYear = new QSpinBox(this);
    edYear->setObjectName(QStringLiteral("edYear"));
    edYear->setRange(1900, 9999);
    edYear->setValue(SysUtils::TodayDate().year());
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lbImages = new QListWidget(this);
    lbImages->setObjectName(QStringLiteral("lbImages"));
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QHBoxLayout;
    panel->addWidget(rbAll);
    panel->addWidget(rbPrecision);
    panel->addWidget(new QLabel(QStringLiteral("Year:"), this));
    panel->addWidget(edYear);
    panel->addStretch();
    panel->addWidget(btnOK);
    panel->addWidget(btnCancel);
    layout->addLayout(panel);
    layout->addWidget(lbImages, 1);
    const auto refresh = [this] { AppHooks::Guarded([this] { RefreshList(); }); };
    // The two radio buttons exclude each other, so rbAll toggles on a switch in either direction
    // and one connection is enough. Connecting both would run the query twice.
    connect(rbAll, &QRadioButton::toggled, this, refresh);
    connect(edYear, &QSpinBox::valueChanged, this, refresh);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    RefreshList();
}

// Refilling drops the current selection. The year counts only under Precision: with 2020 set, that
// choice lists the generated images of 2020, while All lists those not generated, whatever their
// year.
void TMapImageListForm::RefreshList()
{
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    // Booleans are stored as -1 and 0: SQLite takes -1 as true.
    if (rbPrecision->isChecked()) {
        q.SetSQL(QStringLiteral("SELECT * FROM Images WHERE Generated AND Year=:Year ORDER BY Description"));
        q.ParamByName(QStringLiteral("Year")).SetValue(edYear->text());
    } else {
        q.SetSQL(QStringLiteral("SELECT * FROM Images WHERE Not Generated ORDER BY Description"));
    }
    // The query is opened before the list is cleared, so if opening fails the earlier entries
    // stay.
    q.Open();
    lbImages->clear();
    for (; !q.Eof(); q.Next()) {
        auto *item = new QListWidgetItem(q.FieldByName(QStringLiteral("Description"))->AsString(), lbImages);
        item->setData(MapStoreFill::ObjectRole, q.FieldByName(QStringLiteral("ImageID"))->AsInteger());
    }
    q.Close();
}

// Results come in list order, not in the order of clicking, and the list is empty when nothing is
// selected.
QList<TImageListItem> TMapImageListForm::Selected() const
{
    QList<TImageListItem> list;
    for (int i = 0; i < lbImages->count(); ++i)
        if (const QListWidgetItem *item = lbImages->item(i); item->isSelected()) {
            list.append({item->text(), item->data(MapStoreFill::ObjectRole).toInt()});
            // A single-choice list gives one, however its items were selected.
            if (lbImages->selectionMode() != QAbstractItemView::ExtendedSelection)
                break;
        }
    return list;
}

namespace MapImageList {

bool ShowMapImageListDlg(TImageListMode, bool MultiSelect, QList<TImageListItem> &List)
{
    TMapImageListForm form;
    form.lbImages->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    if (form.exec() != QDialog::Accepted)
        return false;
    // OK is accepted without a selection, so callers can get true together with an empty List.
    List = form.Selected();
    return true;
}

} // namespace MapImageList
