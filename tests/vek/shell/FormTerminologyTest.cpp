// The terminology walk over whole forms: captions, hints, grid headings, list-view columns, data-grid labels and
// menu captions get the user's words; memos, the user's own data controls and excluded forms are left alone.
#include "lib/ovdata/ovData.h"
#include "platform/charts/ChartView.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/widgets/FavouriteReplay.h"
#include "vek/db/Terminology.h"
#include "vek/shell/FormTerminology.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace FormTerminology;

namespace {

// Builds forms in code, runs ApplyFormTerminology over them and compares the texts with the user's
// words, here Property and Block for Farm and Paddock. A replaced text is expected to end in this
// marker, so its presence tells a translated text from one left alone. The terms and the replay
// state of favourites are global, so the fixture sets the terms before each test and restores both
// afterwards.
const QString M = QString(Global::TerminologyMarker);

// Q_OBJECT gives each of these forms its own class name in Qt's meta-object system. Without it all
// three would report QDialog, and a rule that goes by class name could not tell them apart. It is
// also why the .moc file is included at the end.
class TTestTermForm : public QDialog {
    Q_OBJECT
};
// A class whose name is part of an excluded name ("TfrmLogData").
class TfrmLog : public QDialog {
    Q_OBJECT
};
// Part of the main window's class name: its caption stays as the main window sets it.
class TScafold : public QDialog {
    Q_OBJECT
};

class FormTerms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The order is farm, paddock, farms, paddocks: both singulars first, then both plurals.
        Global::SetFarmPaddockTerms({QStringLiteral("Property"), QStringLiteral("Block"),
                                     QStringLiteral("Properties"), QStringLiteral("Blocks")});
        Global::RememberTermsAsPrevious();
    }
    void TearDown() override
    {
        // The favourites test leaves handlers here that refer to its own local variables, so they
        // must be dropped before anything else activates a form.
        FavouriteReplay::State() = FavouriteReplay::TState();
        Global::SetFarmPaddockTerms(
            {QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
        Global::RememberTermsAsPrevious();
        TVekDataFixture::TearDown();
    }
};

// Works for widgets whose constructor takes a text and then a parent, which also owns the result.
// The object name matters, because the walk skips controls named like the user's data.
template <typename T>
T *Make(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *w = new T(Text, Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

} // namespace

TEST_F(FormTerms, EveryCaptionOfTheFormGetsTheUsersWords)
{
    TTestTermForm form;
    form.setWindowTitle(QStringLiteral("Paddock Details"));
    auto *label = Make<QLabel>(&form, "lblPdk", QStringLiteral("Paddock"));
    auto *button = Make<QPushButton>(&form, "btFarm", QStringLiteral("&Edit Farm"));
    button->setToolTip(QStringLiteral("Edit the Paddock"));
    // Named like the user's own data: skipped, but its children are translated.
    auto *info = Make<QGroupBox>(&form, "Pdk", QStringLiteral("Paddock"));
    auto *inner = Make<QLabel>(info, "lblInner", QStringLiteral("Farm"));
    auto *memo = new QPlainTextEdit(QStringLiteral("Paddock notes"), &form);
    // With one fixed row and one fixed column, 5 of the 9 cells are headings. Every cell holds the
    // same word, so only its position can decide whether it is translated.
    auto *grid = new TStringGrid(&form);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            grid->SetCells(c, r, QStringLiteral("Paddock"));
    auto *list = new QTreeWidget(&form);
    list->setHeaderLabels({QStringLiteral("Farm"), QStringLiteral("Area")});
    // The query is no child of the form. The walk can reach its field labels only through the data
    // grid and its source.
    TovQuery farms;
    farms.SetDatabaseName(QStringLiteral("VekLocal"));
    farms.SetSQL(QStringLiteral("SELECT FarmID, Farm FROM Farms"));
    farms.Open();
    TDataSource source(&farms);
    auto *dbGrid = new TDBGrid(&form);
    dbGrid->SetDataSource(&source);
    auto *paddocks = new QAction(QStringLiteral("&Paddocks"), &form);
    auto *save = new QAction(QStringLiteral("Save && Close Farm"), &form);
    auto *editItem = new QAction(QStringLiteral("&Edit"), &form);
    // A separator has no caption, so the walk also meets an action with nothing to translate.
    auto *separator = new QAction(&form);
    separator->setSeparator(true);
    auto *chart = new TChartView(&form);
    chart->Chart().Title = {QStringLiteral("Paddock yields"), QString()};
    chart->Chart().LeftAxis().Title = QStringLiteral("Farm");
    chart->Chart().BottomAxis().Title = QStringLiteral("Season");

    // The second run starts from texts that already carry the marker and must leave them exactly
    // as they are, without a second marker or another replacement.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The walk is given just a label, yet the window title and every sibling are expected to
        // change, so it has to start from the form that holds the control.
        ApplyFormTerminology(label);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Block Details") + M);
        EXPECT_EQ(label->text(), QStringLiteral("Block") + M);
        // A button keeps its accelerator when its caption changes, unlike the menu captions
        // further down: "&Paddocks" becomes "Blocks".
        EXPECT_EQ(button->text(), QStringLiteral("&Edit Property") + M);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Edit the Block") + M);
        EXPECT_EQ(info->title(), QStringLiteral("Paddock"));
        EXPECT_EQ(inner->text(), QStringLiteral("Property") + M);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Paddock notes"));
        // The fixed row and column, nothing else.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(grid->Cells(c, r), (c == 0 || r == 0) ? QStringLiteral("Block") + M
                                                                 : QStringLiteral("Paddock"))
                    << c << "," << r;
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Property") + M);
        EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Area"));
        EXPECT_EQ(farms.FieldByName(QStringLiteral("Farm"))->DisplayLabel(), QStringLiteral("Property") + M);
        // Menu captions: "&&" kept, a changed caption loses its accelerator, an unchanged one keeps it.
        EXPECT_EQ(paddocks->text(), QStringLiteral("Blocks") + M);
        EXPECT_EQ(save->text(), QStringLiteral("Save && Close Property") + M);
        EXPECT_EQ(editItem->text(), QStringLiteral("&Edit"));
        // A chart's title lines and axis titles.
        EXPECT_EQ(chart->Chart().Title, QStringList({QStringLiteral("Block yields") + M, QString()}));
        EXPECT_EQ(chart->Chart().LeftAxis().Title, QStringLiteral("Property") + M);
        EXPECT_EQ(chart->Chart().BottomAxis().Title, QStringLiteral("Season"));
    }
}

TEST_F(FormTerms, ExcludedFormsAndTheMainWindowsCaption)
{
    TfrmLog excluded;
    excluded.setWindowTitle(QStringLiteral("Paddock Log"));
    auto *label = Make<QLabel>(&excluded, "l", QStringLiteral("Paddock"));
    ApplyFormTerminology(&excluded);
    EXPECT_EQ(excluded.windowTitle(), QStringLiteral("Paddock Log"));
    // The exclusion covers the whole form, its children as well as its caption.
    EXPECT_EQ(label->text(), QStringLiteral("Paddock"));

    TScafold main;
    main.setWindowTitle(QStringLiteral("Paddock Records"));
    auto *mainLabel = Make<QLabel>(&main, "l", QStringLiteral("Paddock"));
    ApplyFormTerminology(&main);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Paddock Records"));
    // For the main window only the caption is spared; a label inside it is translated like on
    // other forms.
    EXPECT_EQ(mainLabel->text(), QStringLiteral("Block") + M);
}

TEST_F(FormTerms, AReplayedFavouriteSeesEveryFormThatIsStyled)
{
    TTestTermForm form;
    QWidget favourites;
    QStringList calls;
    using namespace FavouriteReplay;
    // The form has a handler of its own before the styling, so the test can see that it is kept
    // and not lost.
    SetOnActivate(&form, [&](QWidget *) { calls << QStringLiteral("own"); });
    State().FavouriteRunning = true;
    State().FavouritesWindow = &favourites;
    State().FavouritesActivateHandler = [&](QWidget *) { calls << QStringLiteral("favourites"); };
    // While a favourite runs, styling a form also swaps its activate handler: the favourites
    // handler takes its place and the form's own moves to SavedActivateHandler.
    ApplyFormTerminology(&form);
    ASSERT_TRUE(bool(OnActivate(&form)));
    OnActivate(&form)(&form);
    ASSERT_TRUE(bool(State().SavedActivateHandler));
    State().SavedActivateHandler(&form);
    // Calling the installed handler and then the saved one gives "favourites" and then "own",
    // which shows which handler ended up in which place.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("favourites"), QStringLiteral("own")}));
}

#include "FormTerminologyTest.moc"
