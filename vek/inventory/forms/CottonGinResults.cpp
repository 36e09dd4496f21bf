/*
 * Runs two windows: the gin results of cotton modules with their bales, and the averages dialog
 * that spreads prices over modules. Choosing a paddock, season and crop in the outline loads its
 * modules, and showing a module loads its bales into FBales, with FDirty and the grid rows kept in
 * the same order. Edits change FBales first and reach the database when PostRow saves the row;
 * CalcModuleTotals then works out the module from the stored bales and the boxes and writes it.
 * FBusy mutes the grid's signals while code fills it, and FFilling does the same for the outline.
 * Anything that leaves a module must call SaveModule before FModuleIndex or FModules changes.
 */
#include "vek/inventory/forms/CottonGinResults.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/inventory/forms/CottonGinningImport.h"
#include "vek/inventory/forms/InventoryForms.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace CottonGinning;

namespace {

// The activity and record kind handed to UpdateCostsAndDiaryForRecord once a module has been
// written.
constexpr int kHarvestActivity = 14, kHarvRecsID = 7;

// Shows two decimals only. The bale grid is merely a view, so FBales keeps the full figure, but
// the averages dialog reads its boxes back, and there 1.234 becomes 1.23.
QString Money(double V)
{
    return SysUtils::FloatToStrF(V, ffCurrency, 15, 2);
}

// Rounds half away from zero, so 226.5 shows as 227; the figure behind it is not changed.
QString Whole(double V)
{
    return QString::number(std::llround(V));
}

// A box's number; blank or not a number is 0 (a "$" and thousands separators are allowed).
double BoxValue(const QLineEdit *Box)
{
    QString t = Box->text().trimmed();
    // "$1,234.50" is read as 1234.5.
    t.remove(u'$').remove(u',');
    double v = 0;
    return SysUtils::TryStrToFloat(t, v) ? v : 0;
}

QLineEdit *Box(const char *Name, QWidget *Parent)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setAlignment(Qt::AlignRight);
    return e;
}

QPushButton *Button(const QString &Caption, const char *Name, QWidget *Parent)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

QLabel *Value(const char *Name, QWidget *Parent)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

// The signal handlers hand their work over as a step with a routine name, because an exception
// must not pass into Qt's event loop.
void Trap(const QString &Routine, const std::function<void()> &Step)
{
    InventoryForms::Guarded(Routine, Step);
}

} // namespace

// ---- Module averages

TfmHarvRecsAverages::TfmHarvRecsAverages(int HarvRecsKey, QWidget *Parent) : T_KeyForm(Parent), FKey(HarvRecsKey)
{
    setObjectName(QStringLiteral("fmHarvRecsAverages"));
    setWindowTitle(QStringLiteral("Module Averages"));
    auto *group = new QGroupBox(QStringLiteral("Average $ / Kg"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Minus Discounts"), group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Plus Premiums"), group), 0, 2);
    // The captions follow the category numbers, from grade 0 to other 6. The boxes, the discount
    // and premium arrays and CategoryName share this index, so the order cannot be changed here
    // alone.
    static const char *const captions[CategoryCount] = {"&Grade", "&Colour", "&Leaf", "&Staple",
                                                        "&Micron", "S&trength", "&Other"};
    for (int i = 0; i < CategoryCount; ++i) {
        auto *label = new QLabel(QLatin1String(captions[i]), group);
        edDiscounts[i] = Box("", group);
        edDiscounts[i]->setObjectName(QStringLiteral("ed%1Discounts").arg(CategoryName(i)));
        edPremiums[i] = Box("", group);
        edPremiums[i]->setObjectName(QStringLiteral("ed%1Premiums").arg(CategoryName(i)));
        label->setBuddy(edDiscounts[i]);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(edDiscounts[i], i + 1, 1);
        grid->addWidget(edPremiums[i], i + 1, 2);
    }
    edBasePrice = Box("edBasePrice", this);
    auto *baseLabel = new QLabel(QStringLiteral("&Base Price"), this);
    baseLabel->setBuddy(edBasePrice);
    lbNetPrice = Value("lbNetPrice", this);
    cbApplyAll = new QCheckBox(QStringLiteral("&Apply to all modules for this season/paddock"), this);
    cbApplyAll->setObjectName(QStringLiteral("cbApplyAll"));
    btOK = Button(QStringLiteral("&OK"), "btOK", this);
    btCancel = Button(QStringLiteral("&Cancel"), "btCancel", this);
    auto *prices = new QGridLayout;
    prices->addWidget(baseLabel, 0, 0);
    prices->addWidget(edBasePrice, 0, 1);
    prices->addWidget(new QLabel(QStringLiteral("Net Price"), this), 1, 0);
    prices->addWidget(lbNetPrice, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addLayout(prices);
    outer->addWidget(cbApplyAll);
    outer->addLayout(buttons);

    // The boxes are filled before their signals are connected; otherwise each setText would work
    // out a net price from a half-filled dialog.
    const TAverages a = LoadAverages(FKey);
    edBasePrice->setText(Money(a.BasePrice));
    for (int i = 0; i < CategoryCount; ++i) {
        edDiscounts[i]->setText(Money(a.Discounts[i]));
        edPremiums[i]->setText(Money(a.Premiums[i]));
    }
    // This search finds the base price as well as the discount and premium boxes, so a line edit
    // added to the dialog later would also trigger the net price.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, [this] { ShowNetPrice(); });
    ShowNetPrice();
    connect(btOK, &QPushButton::clicked, this,
            [this] { Trap(QStringLiteral("TfmHarvRecsAverages.btOKClick()"), [this] { OKClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Both the net price on show and the figures saved by OKClick come from here, so the two agree. A
// blank box counts as 0.
TAverages TfmHarvRecsAverages::Averages() const
{
    TAverages a;
    a.BasePrice = BoxValue(edBasePrice);
    for (int i = 0; i < CategoryCount; ++i) {
        a.Discounts[i] = BoxValue(edDiscounts[i]);
        a.Premiums[i] = BoxValue(edPremiums[i]);
    }
    return a;
}

void TfmHarvRecsAverages::ShowNetPrice()
{
    const double net = Averages().NetPrice();
    lbNetPrice->setText(Money(net));
    lbNetPrice->setStyleSheet(net < 0 ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

// Asks first, then writes the averages to the modules that AveragesModules picks for this key and
// the tick box. Any answer but Yes leaves the dialog open with nothing written.
void TfmHarvRecsAverages::OKClick()
{
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirm"),
                                            QStringLiteral("\nDo you wish to apply these Averages to the selected "
                                                           "module(s)?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // The dialog is disabled while it saves, so a second click on OK cannot start another save.
    setEnabled(false);
    try {
        Global::BeginBusyCursor();
        SaveAverages(AveragesModules(FKey, cbApplyAll->isChecked()), Averages());
        Global::EndBusyCursor();
    } catch (...) {
        // The failure path has to undo both the busy cursor and the disabled state itself. The
        // dialog then stays open with the entries as typed, so the user can try again or cancel.
        Global::EndBusyCursor();
        setEnabled(true);
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmHarvRecsAverages.SaveAverages()"));
        return;
    }
    setEnabled(true);
    accept();
}

// ---- The gin results window

TCottonTestfrm::TCottonTestfrm(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("CottonTestfrm"));
    setWindowTitle(QStringLiteral("Cotton Gin Results"));
    SetHelpContext(9508);
    mol = new TMultiOutline(this);
    mol->setObjectName(QStringLiteral("mol"));
    mol->setMinimumWidth(220);
    cbSortBy = new QComboBox(this);
    cbSortBy->setObjectName(QStringLiteral("cbSortBy"));
    cbSortBy->addItems({QStringLiteral("By Season"), QStringLiteral("By Farm")});
    auto *sortLabel = new QLabel(QStringLiteral("Sort By"), this);
    sortLabel->setBuddy(cbSortBy);

    lblTitle = new QLabel(QStringLiteral("Cotton Ginning Results"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);

    auto *module = new QGroupBox(this);
    module->setObjectName(QStringLiteral("pnlModule"));
    btnModFirst = Button(QStringLiteral("|<"), "btnModFirst", module);
    btnModPrior = Button(QStringLiteral("<"), "btnModPrior", module);
    btnModNext = Button(QStringLiteral(">"), "btnModNext", module);
    btnModLast = Button(QStringLiteral(">|"), "btnModLast", module);
    lbReceipt = Value("lbReceipt", module);
    lbGin = Value("lbGin", module);
    edSeedKg = Box("edSeedKg", module);
    edSeedPrice = Box("edSeedPrice", module);
    edMoteKg = Box("edMoteKg", module);
    edMotePrice = Box("edMotePrice", module);
    edTrashKg = Box("edTrashKg", module);
    edTrashPrice = Box("edTrashPrice", module);
    edGinningCost = Box("edGinningCost", module);
    lbTotLint = Value("lbTotLint", module);
    lbTotModule = Value("lbTotModule", module);
    lbTotBales = Value("lbTotBales", module);
    lbTurnOut = Value("lbTurnOut", module);
    lbDiscounts = Value("lbDiscounts", module);
    lbPremiums = Value("lbPremiums", module);
    lbLintPrice = Value("lbLintPrice", module);
    lbNetValue = Value("lbNetValue", module);
    lbNetValueKg = Value("lbNetValueKg", module);
    // The three buttons sit beside the discounts, the premiums and the net lint price, but all
    // open the same averages dialog.
    for (int i = 0; i < 3; ++i)
        btnAverages[i] = Button(QStringLiteral("..."), QStringLiteral("btnAverages%1").arg(i + 1).toLatin1().constData(),
                                module);
    auto *nav = new QHBoxLayout;
    for (QPushButton *b : {btnModFirst, btnModPrior, btnModNext, btnModLast}) {
        b->setMaximumWidth(32);
        nav->addWidget(b);
    }
    nav->addSpacing(12);
    nav->addWidget(new QLabel(QStringLiteral("Module Number :"), module));
    nav->addWidget(lbReceipt);
    nav->addWidget(new QLabel(QStringLiteral("Gin :"), module));
    nav->addWidget(lbGin);
    nav->addStretch();
    auto *grid = new QGridLayout;
    // Puts a caption in column Col and its widget in the next one. The buddy makes the caption's &
    // letter move the focus to the box.
    auto boxRow = [&](int Row, int Col, const QString &Caption, QWidget *W) {
        auto *l = new QLabel(Caption, module);
        l->setBuddy(W);
        grid->addWidget(l, Row, Col);
        grid->addWidget(W, Row, Col + 1);
    };
    boxRow(0, 0, QStringLiteral("&Seed Kg :"), edSeedKg);
    boxRow(1, 0, QStringLiteral("S&eed Price / Kg :"), edSeedPrice);
    boxRow(2, 0, QStringLiteral("&Mote Kg :"), edMoteKg);
    boxRow(3, 0, QStringLiteral("M&ote Price / Kg :"), edMotePrice);
    boxRow(4, 0, QStringLiteral("Tr&ash Kg :"), edTrashKg);
    boxRow(5, 0, QStringLiteral("Trash Pr&ice / Kg :"), edTrashPrice);
    boxRow(6, 0, QStringLiteral("&Ginning Cost/Bale :"), edGinningCost);
    boxRow(0, 2, QStringLiteral("Total Lint Kg :"), lbTotLint);
    boxRow(1, 2, QStringLiteral("Total Module Weight :"), lbTotModule);
    grid->addWidget(new QLabel(QStringLiteral("Kg"), module), 1, 4);
    boxRow(2, 2, QStringLiteral("Total Bales :"), lbTotBales);
    boxRow(3, 2, QStringLiteral("Turn Out % :"), lbTurnOut);
    boxRow(4, 2, QStringLiteral("Avg. Lint Discounts / Kg :"), lbDiscounts);
    grid->addWidget(btnAverages[0], 4, 4);
    boxRow(5, 2, QStringLiteral("Avg. Lint Premiums / Kg :"), lbPremiums);
    grid->addWidget(btnAverages[1], 5, 4);
    boxRow(6, 2, QStringLiteral("Avg. Net Lint Price / Kg :"), lbLintPrice);
    grid->addWidget(btnAverages[2], 6, 4);
    boxRow(7, 2, QStringLiteral("Net Value (incl. Module costs and income) :"), lbNetValue);
    boxRow(8, 2, QStringLiteral("Net Value / Kg :"), lbNetValueKg);
    grid->addWidget(new QLabel(QStringLiteral("* All averages are weighted."), module), 8, 0, 1, 2);
    for (QPushButton *b : btnAverages)
        b->setMaximumWidth(28);
    auto *mv = new QVBoxLayout(module);
    mv->addLayout(nav);
    mv->addLayout(grid);

    grdBales = new QTableWidget(0, bcCount, this);
    grdBales->setObjectName(QStringLiteral("grdBales"));
    const QString perMass = Global::GetPerMassUnitFormat().replace(QStringLiteral("%s"), SysUtils::FormatSettings().CurrencyString);
    // The headings must follow the bc column numbers. Ten fixed columns come first, then a
    // discount column per category, a premium column per category and the net income last: with
    // seven categories that is 10 to 16, 17 to 23 and 24. A "~" marks a line break.
    QStringList heads{QStringLiteral("Bale~Number"), QStringLiteral("Lint~Kg"),      QStringLiteral("Grade~Code"),
                      QStringLiteral("Colour~Code"), QStringLiteral("Leaf~Code"),    QStringLiteral("Staple~Code"),
                      QStringLiteral("Micron~Range"), QStringLiteral("Strength~Code"),
                      QStringLiteral("Base~Price~(%1)").arg(perMass), QStringLiteral("Gross~Income")};
    for (int i = 0; i < CategoryCount; ++i)
        heads.append(QStringLiteral("%1~Discounts~($/Kg) ").arg(CategoryName(i)));
    for (int i = 0; i < CategoryCount; ++i)
        heads.append(i == 0 || i == 4 || i == 6 ? QStringLiteral("%1~Premiums~(%2) ").arg(CategoryName(i), perMass)
                                                : QStringLiteral("%1~Premiums~($/Kg) ").arg(CategoryName(i)));
    heads.append(QStringLiteral("Net~Income"));
    for (QString &h : heads)
        h.replace(u'~', u'\n');
    grdBales->setHorizontalHeaderLabels(heads);
    grdBales->verticalHeader()->hide();
    btnAddBale = Button(QStringLiteral("+"), "btnAddBale", this);
    btnDeleteBale = Button(QStringLiteral("-"), "btnDeleteBale", this);

    btnClose = Button(QStringLiteral("&Close"), "btnClose", this);
    btnBrowse = Button(QStringLiteral("&Browse"), "btnBrowse", this);
    btnReports = Button(QStringLiteral("&Reports"), "btnReports", this);
    btnImport = Button(QStringLiteral("Import..."), "btnImport", this);
    HelpButton = Button(QStringLiteral("&Help"), "HelpButton", this);
    auto *browseMenu = new QMenu(btnBrowse);
    QAction *browseModules = browseMenu->addAction(QStringLiteral("&Cotton Ginning Modules Summary"));
    browseModules->setObjectName(QStringLiteral("mniBrowseModules"));
    QAction *browseResults = browseMenu->addAction(QStringLiteral("Cotton Ginning Modules with Grade &Details"));
    browseResults->setObjectName(QStringLiteral("mniBrowseResults"));
    btnBrowse->setMenu(browseMenu);
    auto *importMenu = new QMenu(btnImport);
    QAction *importGinning = importMenu->addAction(QStringLiteral("Cotton Ginning Results..."));
    importGinning->setObjectName(QStringLiteral("mniImportGinning"));
    QAction *importModules = importMenu->addAction(QStringLiteral("Cotton Modules and Ginning Results..."));
    importModules->setObjectName(QStringLiteral("mniImportModules"));
    btnImport->setMenu(importMenu);
    btnImport->setEnabled(!Version::Flags().UseCropOnly);

    auto *left = new QVBoxLayout;
    auto *sort = new QHBoxLayout;
    sort->addWidget(sortLabel);
    sort->addWidget(cbSortBy, 1);
    left->addLayout(sort);
    left->addWidget(mol, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(lblTitle);
    right->addWidget(module);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *baleButtons = new QHBoxLayout;
    baleButtons->addWidget(btnAddBale);
    baleButtons->addWidget(btnDeleteBale);
    baleButtons->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnBrowse, btnReports, btnImport})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(HelpButton);
    buttons->addWidget(btnClose);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(grdBales, 1);
    outer->addLayout(baleButtons);
    outer->addLayout(buttons);
    resize(1000, 700);

    {
        // The micron ranges are read once and feed the combo box of each bale row, so they must be
        // in place before the first FillBaleRow; the first Reload comes only with showEvent.
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("Select * from CottonMicronaire order by Rangelow"));
        for (; !q->Eof(); q->Next())
            FRanges.append({q->FieldByName(QStringLiteral("MicronID"))->AsInteger(),
                            q->FieldByName(QStringLiteral("Micronaire"))->AsString()});
    }

    // Refilling the outline moves its selection too. Those moves are ignored, and Reload calls
    // ChooseArea itself when it is done.
    mol->OnSelect = [this] {
        if (!FFilling)
            Trap(QStringLiteral("ModulesRecord - Area Info"), [this] { ChooseArea(); });
    };
    connect(cbSortBy, &QComboBox::activated, this, [this] { Trap(QStringLiteral("Do Cotton Tests"), [this] { Reload(); }); });
    const std::pair<QPushButton *, int> moves[] = {{btnModFirst, -2}, {btnModPrior, -1}, {btnModNext, 1}, {btnModLast, 2}};
    for (const auto &[b, step] : moves)
        connect(b, &QPushButton::clicked, this, [this, step = step] {
            Trap(QStringLiteral("Do Cotton Tests"), [this, step] {
                // Steps of -2 and 2 stand for first and last, -1 and 1 for the neighbours. With
                // five modules and index 2 on show, "<" goes to 1 and ">|" to 4. A target out of
                // range or already on show does nothing, not even a save.
                const int to = step == -2 ? 0 : step == 2 ? ModuleCount() - 1 : FModuleIndex + step;
                if (to < 0 || to >= ModuleCount() || to == FModuleIndex)
                    return;
                SaveModule();
                ShowModuleAt(to);
            });
        });
    // The trigger tells ModuleFigures which box was changed, and CalcModuleTotals uses it to
    // decide whether the trash box is worked out again.
    const std::pair<QLineEdit *, TTrigger> boxes[] = {
        {edSeedKg, trSeedKg},   {edSeedPrice, trSeedPrice},   {edMoteKg, trMoteKg},       {edMotePrice, trMotePrice},
        {edTrashKg, trTrashKg}, {edTrashPrice, trTrashPrice}, {edGinningCost, trGinning}};
    for (const auto &[box, trigger] : boxes)
        connect(box, &QLineEdit::editingFinished, this, [this, box = box, trigger = trigger] {
            Trap(QStringLiteral("Do Cotton Tests"), [this, box, trigger] { BoxLeft(box, trigger); });
        });
    for (QPushButton *b : btnAverages)
        connect(b, &QPushButton::clicked, this, [this] { Trap(QStringLiteral("Do Cotton Tests"), [this] { Averages(); }); });
    // The signal fires for text set by code as well as by the user. Without the FBusy test,
    // FillBaleRow would be taken for an edit and call itself again through BaleCellChanged.
    connect(grdBales, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
        if (!FBusy)
            Trap(QStringLiteral("Do Cotton Tests"), [this, Row, Column] { BaleCellChanged(Row, Column); });
    });
    connect(grdBales, &QTableWidget::currentCellChanged, this, [this](int Row, int Column, int PrevRow, int) {
        if (FBusy)
            return;
        // Leaving a row is what saves it; moving within the row does not. The jump away from the
        // net income column raises this signal again, but then PrevRow equals Row and nothing more
        // is posted.
        Trap(QStringLiteral("Do Cotton Tests"), [this, Row, Column, PrevRow] {
            if (PrevRow >= 0 && PrevRow != Row)
                PostRow(PrevRow);
            // The net income is worked out, never entered.
            if (Column == bcNet && Row >= 0 && Row < grdBales->rowCount())
                grdBales->setCurrentCell(Row, bcNet - 1);
        });
    });
    connect(btnAddBale, &QPushButton::clicked, this, [this] { Trap(QStringLiteral("Do Cotton Tests"), [this] { AddBale(); }); });
    connect(btnDeleteBale, &QPushButton::clicked, this,
            [this] { Trap(QStringLiteral("Do Cotton Tests"), [this] { DeleteBale(); }); });
    // The module is saved first because the browse reads the database, not the grid. The query is
    // owned here and has to live until BrowseDataset returns.
    auto browse = [this](const QString &Query, const QString &Title) {
        Trap(QStringLiteral("Do Cotton Tests"), [this, Query, Title] {
            SaveModule();
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT * FROM (%1) AS b").arg(BrowseQueries::BrowseSQL(Query)), dbUtil::ooReRaise);
            BrowseView::BrowseDataset(Title, q.get(), {49});
        });
    };
    connect(browseModules, &QAction::triggered, this, [browse] {
        browse(QStringLiteral("CottonModules"), QStringLiteral("Cotton Ginning Modules Summary"));
    });
    connect(browseResults, &QAction::triggered, this, [browse] {
        browse(QStringLiteral("CottonGinningResults"), QStringLiteral("Cotton Ginning Modules with Grade Details"));
    });
    connect(btnReports, &QPushButton::clicked, this, [this] {
        Trap(QStringLiteral("Do Cotton Tests"), [this] {
            SaveModule();
            ScafoldCommands::OpenScreenFor(QStringLiteral("Cotton Reports"), QStringLiteral("ShowCottonReports"), {},
                                           QStringLiteral("Do Cotton Tests"));
        });
    });
    connect(importGinning, &QAction::triggered, this, [this] {
        Trap(QStringLiteral("Do Cotton Tests"), [this] {
            SaveModule();
            CottonGinningForms::ShowImportCottonGinningCSV();
            Reload();
        });
    });
    connect(importModules, &QAction::triggered, this, [this] {
        Trap(QStringLiteral("Do Cotton Tests"), [this] {
            SaveModule();
            ScafoldCommands::OpenScreenFor(QStringLiteral("Import Dataset"), QStringLiteral("ShowImportDataset"), {3},
                                           QStringLiteral("Do Cotton Tests"));
            Reload();
        });
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { AppHooks::Hooks().ShowHelp(this, HelpContext()); }); });
    // A user who may only read the cropping records sees the modules and bales but changes nothing.
    if (TVekPermission *rights = UserCaps::Permissions())
        FReadOnly = rights->Cropping && rights->Cropping->IsReadOnly();
    // FReadOnly must be settled before EnableModule first runs, since that method combines it with
    // whether a module is on show.
    if (FReadOnly) {
        Global::MakeFormReadOnly(this);
        grdBales->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (QWidget *w : std::initializer_list<QWidget *>{btnAddBale, btnDeleteBale, btnImport, btnAverages[0],
                                                           btnAverages[1], btnAverages[2]})
            w->hide();
    }
    EnableModule(false);
}

// The outline items only point to their TAreaInfo objects, which Qt does not delete with the
// widget. They are freed here, while mol still exists; the child widgets go after this body has
// run.
TCottonTestfrm::~TCottonTestfrm()
{
    dBLists::FreeAreaInfoObjects(mol);
}

// Only the first showing loads the outline. Later show events, such as after the window was
// hidden, keep the selection and the module as they are.
void TCottonTestfrm::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    if (FShown)
        return;
    FShown = true;
    Trap(QStringLiteral("Do Cotton Tests"), [this] { Reload(); });
}

void TCottonTestfrm::closeEvent(QCloseEvent *Event)
{
    Trap(QStringLiteral("Do Cotton Tests"), [this] { SaveModule(); });
    T_KeyForm::closeEvent(Event);
}

// Saves the module on show, refills the outline in the chosen order and returns to the same
// paddock, season and crop where they are still listed. The choice is kept as text, since the area
// objects it is read from are freed before the refill.
void TCottonTestfrm::Reload()
{
    QString chosen;
    if (const int sel = mol->SelectedItem(); sel > 0 && mol->Items(sel)->Level() == 2)
        if (auto *area = static_cast<TAreaInfo *>(mol->Items(sel)->Data))
            chosen = QStringLiteral("%1|%2|%3").arg(area->PdkID).arg(area->Year, area->CropCode);
    SaveModule();
    FFilling = true;
    dBLists::FreeAreaInfoObjects(mol);
    dBLists::FillMOLCottonRecs(mol, cbSortBy->currentIndex() == 0 ? 1 : 0, true);
    mol->FullCollapse();
    int pick = -1;
    // Outline items are numbered from 1. Only level 2 items are read as carrying a TAreaInfo, so
    // the level is tested before Data is cast.
    for (int i = 1; i <= mol->ItemCount() && !chosen.isEmpty(); ++i)
        if (auto *area = mol->Items(i)->Level() == 2 ? static_cast<TAreaInfo *>(mol->Items(i)->Data) : nullptr;
            area && QStringLiteral("%1|%2|%3").arg(area->PdkID).arg(area->Year, area->CropCode) == chosen)
            pick = i;
    // With no earlier choice to return to, the second item is taken, or the first when it is the
    // only one. An empty outline leaves pick at -1, and ChooseArea then clears the window.
    if (pick < 0 && mol->ItemCount() > 1)
        pick = 2;
    else if (pick < 0 && mol->ItemCount() == 1)
        pick = 1;
    if (pick > 0) {
        if (mol->Items(pick)->Parent())
            mol->Items(pick)->Parent()->Expand();
        mol->Items(pick)->Expand();
        mol->SetSelectedItem(pick);
    }
    FFilling = false;
    // The old module was saved at the top. Dropping it here makes the SaveModule inside ChooseArea
    // return at once, instead of writing it a second time.
    FModules.clear();
    FModuleIndex = -1;
    ChooseArea();
}

// The grid and the move buttons depend on On alone, so a user with read-only rights can still look
// through modules and bales. Whatever changes data also needs FReadOnly to be false.
void TCottonTestfrm::EnableModule(bool On)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnModFirst, btnModPrior, btnModNext, btnModLast, grdBales})
        w->setEnabled(On);
    for (QWidget *w : std::initializer_list<QWidget *>{edSeedKg, edSeedPrice, edMoteKg, edMotePrice, edTrashKg,
                                                       edTrashPrice, edGinningCost, btnAddBale, btnDeleteBale,
                                                       btnAverages[0], btnAverages[1], btnAverages[2]})
        w->setEnabled(On && !FReadOnly);
}

// Loads the modules of the selected outline item and shows the first. An item that is not at level
// 2 has no modules, which empties the window like an area without any.
void TCottonTestfrm::ChooseArea()
{
    // This has to come first: FModules and FModuleIndex still describe the module being left, and
    // the next lines replace them.
    SaveModule();
    const int sel = mol->SelectedItem();
    TAreaInfo *area = sel > 0 && mol->Items(sel)->Level() == 2 ? static_cast<TAreaInfo *>(mol->Items(sel)->Data) : nullptr;
    FModules = area ? LoadModules(area->PdkID, area->Year, area->CropCode) : QList<TModule>();
    lblTitle->setText(area ? mol->Items(sel)->Text : QStringLiteral("Cotton Ginning Results"));
    FModuleIndex = -1;
    if (FModules.isEmpty()) {
        // Emptying the grid moves its current cell, and that signal must not reach PostRow while
        // FBales is already empty.
        FBusy = true;
        FBales.clear();
        FDirty.clear();
        grdBales->setRowCount(0);
        for (QLineEdit *e : {edSeedKg, edSeedPrice, edMoteKg, edMotePrice, edTrashKg, edTrashPrice, edGinningCost})
            e->clear();
        for (QLabel *l : {lbReceipt, lbGin, lbTotLint, lbTotModule, lbTotBales, lbTurnOut, lbDiscounts, lbPremiums,
                          lbLintPrice, lbNetValue, lbNetValueKg})
            l->clear();
        FBusy = false;
        EnableModule(false);
        return;
    }
    EnableModule(true);
    ShowModuleAt(0);
}

// Index must be a valid place in FModules, and the caller must have saved the module shown before,
// because FBales and FDirty are replaced without a look at unsaved rows.
void TCottonTestfrm::ShowModuleAt(int Index)
{
    FModuleIndex = Index;
    const TModule &m = FModules[Index];
    FBusy = true;
    lbReceipt->setText(m.Receipt);
    lbGin->setText(QLatin1Char(' ') + m.Gin);
    FBales = LoadBales(m.HarvRecsKey);
    FDirty = QList<bool>(FBales.size(), false);
    grdBales->setRowCount(int(FBales.size()));
    for (int r = 0; r < FBales.size(); ++r)
        FillBaleRow(r);
    FBusy = false;
    // Loads the boxes from the module's entry and works out the totals. Unless the user is
    // read-only this also writes the module, so merely showing one updates its stored figures.
    CalcModuleTotals(trNone, true);
}

// Writes one bale from FBales into its grid row, creating the cells and the micron box on first
// use and reusing them later. The row must already exist in the grid.
void TCottonTestfrm::FillBaleRow(int Row)
{
    // The earlier state is put back at the end rather than false, because callers such as
    // ShowModuleAt and AddBale are themselves inside a busy stretch that has to go on.
    const bool was = FBusy;
    FBusy = true;
    const TBale &b = FBales[Row];
    auto set = [&](int Col, const QString &Text, bool Editable = true) {
        QTableWidgetItem *item = grdBales->item(Row, Col);
        if (!item) {
            item = new QTableWidgetItem;
            grdBales->setItem(Row, Col, item);
        }
        item->setText(Text);
        if (!Editable) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setBackground(palette().window());
        }
    };
    set(bcBale, b.BaleNumbers);
    set(bcLint, Whole(b.Money.LintKg));
    // The five typed codes in the order of TBale::Codes. Micron is missing as it is chosen from a
    // combo box, so strength is code 4 although it is category 5; CodeCategory translates between
    // the two.
    const int codeCols[5] = {bcGrade, bcColour, bcLeaf, bcStaple, bcStrength};
    for (int c = 0; c < 5; ++c)
        set(codeCols[c], b.Codes[c]);
    set(bcPrice, Money(b.Money.PricePerKg));
    set(bcGross, Money(b.Money.GrossIncome));
    for (int i = 0; i < CategoryCount; ++i) {
        set(bcDiscounts + i, Money(b.Money.Discounts[i]));
        set(bcPremiums + i, Money(b.Money.Premiums[i]));
    }
    set(bcNet, Money(b.NetIncome), false);
    auto *micron = qobject_cast<QComboBox *>(grdBales->cellWidget(Row, bcMicron));
    if (!micron) {
        micron = new QComboBox(grdBales);
        // The blank first entry carries 0, the value for no range chosen.
        micron->addItem(QString(), 0);
        for (const auto &[id, name] : FRanges)
            micron->addItem(name, id);
        micron->setMaxVisibleItems(std::max(1, int(FRanges.size()) + 1));
        grdBales->setCellWidget(Row, bcMicron, micron);
        // The handler looks up its row by finding its own box in the grid. A row number captured
        // here would go wrong as soon as a bale above were removed.
        connect(micron, &QComboBox::activated, this, [this, micron] {
            for (int r = 0; r < grdBales->rowCount(); ++r)
                if (grdBales->cellWidget(r, bcMicron) == micron && !FBusy)
                    Trap(QStringLiteral("Do Cotton Tests"), [this, r] { MicronChanged(r); });
        });
    }
    // findData answers -1 for an ID that is not in the list; the blank entry is shown then.
    micron->setCurrentIndex(std::max(0, micron->findData(b.MicronID)));
    FBusy = was;
}

// Takes one edited cell into FBales, works out what depends on it and shows the row again. Nothing
// is saved yet: the row is only marked, and PostRow writes it later.
void TCottonTestfrm::BaleCellChanged(int Row, int Column)
{
    if (Row < 0 || Row >= FBales.size())
        return;
    TBale &b = FBales[Row];
    const QTableWidgetItem *item = grdBales->item(Row, Column);
    const QString text = item ? item->text().trimmed() : QString();
    // Text that is not a number counts as 0, as in the boxes.
    auto number = [&] {
        QString t = text;
        t.remove(u'$').remove(u',');
        double v = 0;
        return SysUtils::TryStrToFloat(t, v) ? v : 0.0;
    };
    const int codeCols[5] = {bcGrade, bcColour, bcLeaf, bcStaple, bcStrength};
    if (Column == bcBale)
        b.BaleNumbers = text.left(10);
    else if (Column == bcLint || Column == bcPrice) {
        (Column == bcLint ? b.Money.LintKg : b.Money.PricePerKg) = number();
        // Lint, price and gross income are kept in step. A lint of 225 kg at 2.00 gives 450.00;
        // typing 495.00 as the gross income then turns the price into 2.20.
        b.Money.GrossIncome = b.Money.LintKg * b.Money.PricePerKg;
    } else if (Column == bcGross) {
        b.Money.GrossIncome = number();
        // Without lint no price can be derived, so it becomes 0 instead of a division by zero.
        b.Money.PricePerKg = b.Money.LintKg != 0 ? b.Money.GrossIncome / b.Money.LintKg : 0;
    } else if (Column >= bcDiscounts && Column < bcPremiums)
        b.Money.Discounts[Column - bcDiscounts] = number();
    else if (Column >= bcPremiums && Column < bcNet)
        b.Money.Premiums[Column - bcPremiums] = number();
    else
        for (int c = 0; c < 5; ++c)
            if (Column == codeCols[c]) {
                b.Codes[c] = text.left(10);
                // The same code as the last bale saved brings its discount and premium with it.
                if (FLastBale && !text.isEmpty() && FLastBale->Codes[c].compare(text, Qt::CaseInsensitive) == 0) {
                    // Only this code's category is copied, over whatever the row held. FLastBale
                    // is set by PostRow and is not reset when another module is shown, so it can
                    // come from an earlier module.
                    const int cat = CodeCategory(c);
                    b.Money.Discounts[cat] = FLastBale->Money.Discounts[cat];
                    b.Money.Premiums[cat] = FLastBale->Money.Premiums[cat];
                }
            }
    b.NetIncome = NetIncome(b.Money);
    FDirty[Row] = true;
    // Showing the whole row again puts the entry into its usual format, so "2.5" typed as a price
    // appears as money, and brings the derived cells up to date.
    FillBaleRow(Row);
}

// The counterpart of BaleCellChanged for the micron box. Index 4 is the micron category; choosing
// the same range as the last saved bale copies that bale's discount and premium, while the blank
// entry copies nothing.
void TCottonTestfrm::MicronChanged(int Row)
{
    auto *micron = qobject_cast<QComboBox *>(grdBales->cellWidget(Row, bcMicron));
    TBale &b = FBales[Row];
    b.MicronID = micron->currentData().toInt();
    if (FLastBale && b.MicronID > 0 && FLastBale->MicronID == b.MicronID) {
        b.Money.Discounts[4] = FLastBale->Money.Discounts[4];
        b.Money.Premiums[4] = FLastBale->Money.Premiums[4];
    }
    FDirty[Row] = true;
}

// Saves a bale if it was changed. It can be called freely for any row: one out of range, unchanged
// or on a read-only form is left alone. Callers must expect the row to be gone afterwards, since a
// new bale without lint is removed.
void TCottonTestfrm::PostRow(int Row)
{
    if (FModuleIndex < 0 || FReadOnly || Row < 0 || Row >= FBales.size() || !FDirty[Row])
        return;
    TBale &b = FBales[Row];
    // The mark is cleared before the work below, so that a further call for this row does not post
    // it again.
    FDirty[Row] = false;
    if (!(b.Money.LintKg > 0)) {
        // A bale without lint is dropped silently: a new one goes, a stored one keeps what it had.
        FBusy = true;
        // An AutoRecID of 0 means that the bale was never stored, so only the three lists need to
        // lose it. A stored bale is read again from the database, which throws the edits away. The
        // totals stay valid in both cases, as no stored bale has changed.
        if (b.AutoRecID == 0) {
            FBales.removeAt(Row);
            FDirty.removeAt(Row);
            grdBales->removeRow(Row);
        } else {
            for (const TBale &stored : LoadBales(FModules[FModuleIndex].HarvRecsKey))
                if (stored.AutoRecID == b.AutoRecID)
                    b = stored;
            FillBaleRow(Row);
        }
        FBusy = false;
        return;
    }
    PostBale(FModules[FModuleIndex].HarvRecsKey, b);
    FLastBale = b;
    FillBaleRow(Row);
    // The totals are summed from the stored bales, so this must follow PostBale.
    CalcModuleTotals(trNone, false);
}

// Posts the row being left, then appends an empty bale that takes over the "other" discount and
// premium, the last category, from the last bale saved.
void TCottonTestfrm::AddBale()
{
    if (FModuleIndex < 0 || FReadOnly)
        return;
    PostRow(grdBales->currentRow());
    TBale b;
    if (FLastBale) {
        b.Money.Discounts[CategoryCount - 1] = FLastBale->Money.Discounts[CategoryCount - 1];
        b.Money.Premiums[CategoryCount - 1] = FLastBale->Money.Premiums[CategoryCount - 1];
    }
    FBales.append(b);
    // The new row starts as changed, so leaving it without any entry still brings it to PostRow,
    // which removes it for want of lint.
    FDirty.append(true);
    FBusy = true;
    grdBales->setRowCount(int(FBales.size()));
    FillBaleRow(int(FBales.size()) - 1);
    grdBales->setCurrentCell(int(FBales.size()) - 1, bcBale);
    FBusy = false;
}

// Removes the current bale from the database, if it was ever stored, and then from the window. The
// totals are worked out last, when the stored bales no longer include it.
void TCottonTestfrm::DeleteBale()
{
    const int row = grdBales->currentRow();
    if (FModuleIndex < 0 || FReadOnly || FBales.isEmpty() || row < 0 || row >= FBales.size())
        return;
    // The namespace is needed because the member function of the same name hides the one that
    // deletes the record.
    if (FBales[row].AutoRecID > 0)
        CottonGinning::DeleteBale(FBales[row].AutoRecID);
    // Removing a grid row can move the current cell. With the signals live, that could post a row
    // number that no longer matches FBales.
    FBusy = true;
    FBales.removeAt(row);
    FDirty.removeAt(row);
    grdBales->removeRow(row);
    FBusy = false;
    CalcModuleTotals(trNone, false);
}

bool TCottonTestfrm::FormKeyPress(QKeyEvent *Event)
{
    // While a cell is being edited the focus is in its editor and not in the grid, so Ctrl+Del
    // then stays an editing key and deletes no bale.
    if (Event->key() == Qt::Key_Delete && (Event->modifiers() & Qt::ControlModifier) && grdBales->hasFocus()) {
        Trap(QStringLiteral("Do Cotton Tests"), [this] { DeleteBale(); });
        return true;
    }
    return T_KeyForm::FormKeyPress(Event);
}

TModuleEntry TCottonTestfrm::EntryFromBoxes() const
{
    // Starting from the stored entry keeps the fields that have no box, such as TotUnits, from
    // being written back as 0. FModuleIndex must be valid here.
    TModuleEntry e = FModules[FModuleIndex].Entry;
    e.SeedKg = BoxValue(edSeedKg);
    e.SeedPricePerKg = BoxValue(edSeedPrice);
    e.MoteKg = BoxValue(edMoteKg);
    e.MotePricePerKg = BoxValue(edMotePrice);
    e.TrashKg = BoxValue(edTrashKg);
    e.TrashPricePerKg = BoxValue(edTrashPrice);
    e.GinningCostPerBale = BoxValue(edGinningCost);
    return e;
}

// A box reports that editing has finished whenever it is left, changed or not. Comparing with the
// text noted by ShowFigures avoids writing the module just because the user tabbed through.
void TCottonTestfrm::BoxLeft(QLineEdit *Box, TTrigger Trigger)
{
    if (FBusy || FModuleIndex < 0 || FBoxTexts.value(Box) == Box->text())
        return;
    CalcModuleTotals(Trigger, false);
}

// Works out the figures of the module on show from the boxes and its stored bales, writes them,
// brings costs and diary into line and shows the result. LoadBoxes first fills the boxes from the
// module's entry; without it the boxes are taken as they stand. Bales not yet posted are not
// counted.
void TCottonTestfrm::CalcModuleTotals(TTrigger Trigger, bool LoadBoxes)
{
    FFigures = {};
    if (FModuleIndex < 0) {
        ShowFigures();
        return;
    }
    TModule &m = FModules[FModuleIndex];
    const bool was = FBusy;
    FBusy = true;
    if (LoadBoxes) {
        const std::pair<QLineEdit *, double> boxes[] = {
            {edSeedKg, m.Entry.SeedKg},         {edSeedPrice, m.Entry.SeedPricePerKg},
            {edMoteKg, m.Entry.MoteKg},         {edMotePrice, m.Entry.MotePricePerKg},
            {edTrashKg, m.Entry.TrashKg},       {edTrashPrice, m.Entry.TrashPricePerKg},
            {edGinningCost, m.Entry.GinningCostPerBale}};
        for (const auto &[box, v] : boxes)
            box->setText(SysUtils::FloatToStr(v));
    }
    TModuleEntry entry = EntryFromBoxes();
    FFigures = ModuleFigures(entry, BaleSums(m.HarvRecsKey), Trigger, true);
    // The trash weight follows from the others when the seed or mote weight changes, or on a
    // general recalculation. After a change to the trash box itself or to a price, the typed
    // weight is left alone.
    if (Trigger == trNone || Trigger == trSeedKg || Trigger == trMoteKg) {
        entry.TrashKg = FFigures.TrashKg;
        edTrashKg->setText(SysUtils::FloatToStr(entry.TrashKg));
    }
    // Read-only users see the figures worked out afresh, but neither the module nor its costs are
    // written.
    if (FReadOnly) {
        ShowFigures();
        FBusy = was;
        return;
    }
    try {
        // The module is written before the costs and diary are updated, so that the update finds
        // the new figures in the database.
        WriteModule(m.HarvRecsKey, entry, FFigures);
        dbRecs::TRecsIDSet kinds;
        kinds.set(kHarvRecsID);
        PadWizGlobals::UpdateCostsAndDiaryForRecord(kHarvestActivity, m.PdkID, m.Year, true, kinds, 0, m.CropCode,
                                                    m.TheDate);
    } catch (...) {
        // On failure m.Entry keeps its old values. The noted box texts are not renewed either, so
        // leaving the changed box again makes another attempt.
        FBusy = was;
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CalcModuleTotals() - UpdateModules()"));
        return;
    }
    m.Entry = entry;
    m.Entry.TotCottonUnits = std::round(FFigures.LintKg);
    // The lint price is an average over the weight: a net lint income of 540 for 225 kg gives 2.40
    // per kg. Without lint it is 0.
    m.Entry.UnitPriceLint = FFigures.LintKg != 0 ? FFigures.NetLintIncome / FFigures.LintKg : 0;
    ShowFigures();
    FBusy = was;
}

// Shows FFigures beside the boxes, or blanks the labels when no module is on show. It also notes
// the box texts that BoxLeft compares with, so it has to run after the boxes have been set.
void TCottonTestfrm::ShowFigures()
{
    FBoxTexts.clear();
    for (QLineEdit *e : {edSeedKg, edSeedPrice, edMoteKg, edMotePrice, edTrashKg, edTrashPrice, edGinningCost})
        FBoxTexts[e] = e->text();
    if (FModuleIndex < 0) {
        for (QLabel *l : {lbTotLint, lbTotModule, lbTotBales, lbTurnOut, lbDiscounts, lbPremiums, lbLintPrice,
                          lbNetValue, lbNetValueKg})
            l->clear();
        return;
    }
    const TModule &m = FModules[FModuleIndex];
    lbTotLint->setText(Whole(FFigures.LintKg) + QLatin1Char(' '));
    lbTotModule->setText(Whole(m.Entry.TotUnits) + QLatin1Char(' '));
    lbTotBales->setText(QString::number(FFigures.BaleCount) + QLatin1Char(' '));
    lbTurnOut->setText(QString::asprintf("%.2f ", FFigures.TurnOut));
    lbDiscounts->setText(Money(FFigures.AvgDiscounts) + QLatin1Char(' '));
    lbPremiums->setText(Money(FFigures.AvgPremiums) + QLatin1Char(' '));
    lbLintPrice->setText(Money(m.Entry.UnitPriceLint) + QLatin1Char(' '));
    // The value per kg is spread over the whole module weight and not only the lint: 10,000 kg at
    // 0.45 shows 4,500.00.
    lbNetValue->setText(Money(m.Entry.TotUnits * FFigures.NetValuePerKg));
    lbNetValueKg->setText(Money(FFigures.NetValuePerKg));
}

// Brings pending edits of the module on show into the database; without a module it does nothing,
// so callers need not test for one.
void TCottonTestfrm::SaveModule()
{
    if (FModuleIndex < 0 || FModuleIndex >= FModules.size())
        return;
    PostRow(grdBales->currentRow());
    for (int r = 0; r < FBales.size(); ++r)
        PostRow(r);
    // PostRow works out the totals only for a row it really saved. This call covers the case with
    // no changed bale, and reads the boxes again so that a price typed in a box not yet left is
    // taken in.
    CalcModuleTotals(trNone, false);
}

void TCottonTestfrm::Averages()
{
    if (FModuleIndex < 0 || FReadOnly)
        return;
    // The dialog works on stored modules and bales, so pending edits must be written before it
    // opens.
    SaveModule();
    // A copy and not a reference, because FModules is replaced below while its fields are still
    // needed.
    const TModule m = FModules[FModuleIndex];
    const int at = FModuleIndex;
    if (CottonGinningForms::ShowModuleAverages(m.HarvRecsKey, m.Year.toInt(), m.PdkID)) {
        // Accepted averages may have changed other modules of the area too, so the whole list is
        // read again and not just this module. The place in the list is kept, or the last one
        // taken if the list became shorter.
        FModules = LoadModules(m.PdkID, m.Year, m.CropCode);
        ShowModuleAt(std::min(at, ModuleCount() - 1));
    }
}

namespace CottonGinningForms {

void ShowCottonGinResults()
{
    try {
        TCottonTestfrm form;
        KeyForms::ShowModal(&form);
        // The Close button ends the dialog through accept() and not through close(), so the module
        // is saved here as well as in closeEvent.
        form.SaveModule();
        // The window may have given modules a gin: the harvest destinations list is read again.
        ListRefresh::MarkListChanged(7);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Do Cotton Tests"));
    }
}

// True means that the averages were saved, since the dialog calls accept() only after SaveAverages
// has succeeded; the caller then reloads its modules.
bool ShowModuleAverages(int HarvRecsKey, int, int)
{
    TfmHarvRecsAverages dialog(HarvRecsKey);
    return KeyForms::ShowModal(&dialog) == QDialog::Accepted;
}

} // namespace CottonGinningForms
