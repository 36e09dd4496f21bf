/*
 * Provides three small modal dialogs: a general check list with All and None buttons, a version of
 * it for unsaved pasture budgets, and a colour grid. The save dialog inherits its layout from the
 * check list and changes only texts, sorting and the note box. ShowUnsavedPlans and
 * ShowColourSelector build a form on the stack, run it and hand the result back through their
 * reference argument; the return value tells whether the user confirmed.
 */
#include "vek/pasture/forms/PBDialogs.h"

#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/CheckLst.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// ---- TCheckListBoxForm

TCheckListBoxForm::TCheckListBoxForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("CheckListBoxForm"));
    auto *main = new QVBoxLayout;
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAutoFillBackground(true);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(13);
    lblTitle->setFont(font);
    lblTitle->setStyleSheet(QStringLiteral("QLabel { background: rgb(128, 128, 64); color: white; padding: 4px; }"));
    main->addWidget(lblTitle);
    lstBox = new TCheckListBox(this);
    lstBox->setObjectName(QStringLiteral("lstBox"));
    main->addWidget(lstBox, 1);
    edtInfo = new QTextEdit(this);
    edtInfo->setObjectName(QStringLiteral("edtInfo"));
    edtInfo->setReadOnly(true);
    // Disabled by default; a derived form with notes to read enables it again, as
    // TfmPastureBudgetSave does.
    edtInfo->setEnabled(false);
    edtInfo->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(255, 255, 225); }"));
    edtInfo->setMaximumHeight(60);
    main->addWidget(edtInfo);
    auto *buttons = new QHBoxLayout;
    btnAll = new QPushButton(QStringLiteral("&All"), this);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnNone = new QPushButton(QStringLiteral("&None"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    buttons->addWidget(btnAll);
    buttons->addWidget(btnNone);
    buttons->addStretch(1);
    main->addLayout(buttons);
    // The dialog base places its button bar along the bottom edge; the content keeps clear of it.
    main->setContentsMargins(6, 6, 6, 40);
    setLayout(main);
    btHelp()->hide();
    connect(btnAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { SetAll(false); });
    resize(360, 360);
}

void TCheckListBoxForm::SetAll(bool Checked)
{
    for (int i = 0; i < lstBox->count(); ++i)
        lstBox->SetChecked(i, Checked);
}

// ---- TfmPastureBudgetSave

TfmPastureBudgetSave::TfmPastureBudgetSave(QWidget *Parent) : TCheckListBoxForm(Parent)
{
    setObjectName(QStringLiteral("fmPastureBudgetSave"));
    setWindowTitle(QStringLiteral("Pasture Budgets"));
    lblTitle->setText(QStringLiteral("Unsaved Pasture Budgets!"));
    // With sorting on, rows stand in order of name, not of insertion, so a plan must be identified
    // by the ID in its item.
    lstBox->setSortingEnabled(true);
    edtInfo->setEnabled(true);
    edtInfo->setFocusPolicy(Qt::NoFocus);
    // The base caps the box at 60 pixels; the new limits give the longer notes between 100 and
    // 110.
    edtInfo->setMaximumHeight(110);
    edtInfo->setMinimumHeight(100);
    edtInfo->setHtml(QStringLiteral(
        "<p style=\"margin:0\"><span style=\"color:#ff0000\">Notes:</span></p>"
        "<p style=\"margin:0\"><span style=\"color:#000080\">You have not saved your changes to some pasture "
        "budgets...</span></p>"
        "<p style=\"margin:0 0 0 16px; text-indent:-12px\">1. Tick the pasture budgets you want to <b>save</b></p>"
        "<p style=\"margin:0 0 0 16px; text-indent:-12px\">2. Remove ticks where you want to <b>undo</b> changes to a "
        "pasture budget</p>"));
}

namespace PB_SaveList {

// List is both input and output and comes back with the ticked plans only, in the order shown: of
// three plans with one unticked, two return. True with an empty list means that no plan is to be
// saved; a cancel also leaves the list empty, so the caller must test the return value first.
bool ShowUnsavedPlans(QList<std::pair<QString, int>> &List)
{
    TfmPastureBudgetSave form(QApplication::activeWindow());
    for (const auto &[name, id] : List) {
        auto *item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        form.lstBox->addItem(item);
    }
    List.clear();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    for (int i = 0; i < form.lstBox->count(); ++i) {
        const QListWidgetItem *item = form.lstBox->item(i);
        if (item->checkState() == Qt::Checked)
            List << std::pair(item->text(), item->data(Qt::UserRole).toInt());
    }
    return true;
}

} // namespace PB_SaveList

// ---- TColorPickForm

TColor TColorPickForm::CellColour(int Column, int Row)
{
    const auto &palette = GlobalTools::ovPalette();
    // Cells run through the palette row by row. The column is checked by itself, because Column
    // equal to Columns in row 0 would otherwise give the first entry of row 1. Cells past the end
    // of the palette are white.
    const int entry = Row * Columns + Column;
    if (Column < 0 || Column >= Columns || Row < 0 || entry >= static_cast<int>(palette.size()))
        return clWhite;
    return ovColors::ColorToRGB(palette[static_cast<size_t>(entry)]) & 0x00FFFFFF;
}

TColorPickForm::TColorPickForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("ColorPickForm"));
    setWindowTitle(QStringLiteral("Colour Selector"));
    auto *main = new QVBoxLayout(this);
    grdColors = new QTableWidget(Rows, Columns, this);
    grdColors->setObjectName(QStringLiteral("grdColors"));
    grdColors->horizontalHeader()->hide();
    grdColors->verticalHeader()->hide();
    // The headers are hidden but still govern cell sizes; a larger default minimum would keep the
    // cells from shrinking to 15 pixels.
    grdColors->horizontalHeader()->setMinimumSectionSize(15);
    grdColors->verticalHeader()->setMinimumSectionSize(15);
    grdColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdColors->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < Columns; ++c)
        grdColors->setColumnWidth(c, 15);
    for (int r = 0; r < Rows; ++r) {
        grdColors->setRowHeight(r, 15);
        for (int c = 0; c < Columns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setBackground(ovColors::ToQColor(CellColour(c, r)));
            grdColors->setItem(r, c, item);
        }
    }
    // Exactly the cells plus the frame on both sides, since no scroll bar could reach a cell that
    // does not fit.
    grdColors->setFixedSize(Columns * 15 + 2 * grdColors->frameWidth(), Rows * 15 + 2 * grdColors->frameWidth());
    main->addWidget(grdColors);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdColors, &QTableWidget::cellClicked, this, [this](int Row, int Column) {
        // Computed from the position, not from the cell's background, so the caller gets the
        // palette value without a detour through QColor. It must be set before accept, as
        // ShowColourSelector reads it once the dialog ends.
        Chosen = CellColour(Column, Row);
        accept();
    });
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

namespace ColorPick {

// Color is written only after a cell was clicked and keeps its value on Cancel.
bool ShowColourSelector(TColor &Color)
{
    TColorPickForm form(QApplication::activeWindow());
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    Color = form.Chosen;
    return true;
}

} // namespace ColorPick
