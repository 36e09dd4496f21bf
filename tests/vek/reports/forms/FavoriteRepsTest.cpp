// The favourite reports window over two users' rows sharing client datasets: the main window's favourites in
// their groups and items, the budget ones apart (greyed without the budget view), the button rules, a rename
// through the tree touching only the user's row, Delete; running a favourite sends its command number and the
// form it opens gets the stored report picked, its own activation handler put back also when that handler throws.
#include "vek/reports/forms/FavoriteReps.h"

#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Errors.h"
#include "vek/base/MenuCommandNumbers.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/FavouriteReplay.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString CB = QStringLiteral("VEKCBLocal");

class FavoriteRepsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Global::SharedData = true;
        Global::SetWindowsUserNameOverride(QStringLiteral("alice"));
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine;
            return 0;
        });
        for (const char *row : {"('RepFav12', 'alice', 'Paddock Reports', 'Gross Margins', 'Wheat', '12', '2')",
                                "('RepFav12', 'bob', 'Paddock Reports', 'Gross Margins', 'Wheat', '12', '0')",
                                "('RepFav13', NULL, 'Paddock Reports', '', 'Rotations', '13', '-1')",
                                "('RepFavB40', 'alice', 'Budget Reports', '', 'Margins', '40', '0')"})
            Exec(QStringLiteral("INSERT INTO Config ([Domain], UserName, Value1, Value2, Value3, Value4, Value5) VALUES ") +
                     QLatin1String(row),
                 CB);
    }
    void TearDown() override
    {
        Registry::Entry<MenuCommandNumbers::TRunCommandNumber>() = nullptr;
        FavouriteReplay::State() = FavouriteReplay::TState();
        Global::SetWindowsUserNameOverride(QString());
        Global::SharedData = false;
        Errors::SetPresenter(nullptr);
        TVekDataFixture::TearDown();
    }
    static QStringList Tree(const QTreeWidget *Tree)
    {
        QStringList out;
        std::function<void(const QTreeWidgetItem *, const QString &)> walk = [&](const QTreeWidgetItem *N, const QString &Indent) {
            out << Indent + N->text(0) + u'#' + N->data(0, Qt::UserRole).toString();
            for (int i = 0; i < N->childCount(); ++i)
                walk(N->child(i), Indent + u' ');
        };
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            walk(Tree->topLevelItem(i), QString());
        return out;
    }
    static QTreeWidgetItem *Find(QTreeWidget *Tree, const QString &Text)
    {
        const auto found = Tree->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList Traps;
};

TEST_F(FavoriteRepsTest, TheMainWindowsFavouritesAndTheBudgetOnesApart)
{
    TFavoriteReps main(1, 0, QString());
    // Alice's and the shared favourite (read-only for her: image 3), not Bob's, not the budget one.
    EXPECT_EQ(Tree(main.tvFavourites), (QStringList{"Paddock Reports#0", " Gross Margins#1", "  Wheat#2", " Rotations#3"}));
    EXPECT_FALSE(main.btnPreview->isEnabled()); // the group is selected
    main.tvFavourites->setCurrentItem(Find(main.tvFavourites, QStringLiteral("Wheat")));
    EXPECT_TRUE(main.btnPreview->isEnabled() && main.btnRename->isEnabled() && main.btnDelete->isEnabled());
    main.tvFavourites->setCurrentItem(Find(main.tvFavourites, QStringLiteral("Rotations")));
    EXPECT_FALSE(main.btnRename->isEnabled() || main.btnDelete->isEnabled());
    EXPECT_TRUE(main.btnPreview->isEnabled() && main.btnDeleteAll->isEnabled());

    // Budget favourites cannot run without the budget view: image 4 and 5, no preview.
    TFavoriteReps budget(2, 0, QString());
    EXPECT_EQ(Tree(budget.tvFavourites), (QStringList{"Budget Reports#4", " Margins#5"}));
    budget.tvFavourites->setCurrentItem(Find(budget.tvFavourites, QStringLiteral("Margins")));
    EXPECT_FALSE(budget.btnPreview->isEnabled());

    // A favourite just added: no preview button, the new one selected.
    TFavoriteReps added(1, 13, QStringLiteral("rotations"));
    EXPECT_TRUE(added.btnPreview->isHidden());
    EXPECT_EQ(added.tvFavourites->currentItem()->text(0), QStringLiteral("Rotations"));
}

TEST_F(FavoriteRepsTest, RenameAndDeleteThroughTheWindowTouchOnlyTheUsersRow)
{
    TFavoriteReps form(1, 0, QString());
    QTreeWidgetItem *wheat = Find(form.tvFavourites, QStringLiteral("Wheat"));
    ASSERT_TRUE(wheat);
    wheat->setText(0, QStringLiteral("O'Neil's \"wheat\""));
    QCoreApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE UserName = 'alice' AND [Domain] = 'RepFav12'"), CB),
              QStringLiteral("O'Neil's \"wheat\""));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE UserName = 'bob'"), CB), QStringLiteral("Wheat"));
    // A name that cleans to nothing: the stored name shows again.
    Find(form.tvFavourites, QStringLiteral("O'Neil's \"wheat\""))->setText(0, QStringLiteral("&"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Find(form.tvFavourites, QStringLiteral("O'Neil's \"wheat\"")));
    form.tvFavourites->setCurrentItem(Find(form.tvFavourites, QStringLiteral("O'Neil's \"wheat\"")));
    form.btnDelete->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE [Domain] = 'RepFav12'"), CB), QStringLiteral("1"));
    form.btnDeleteAll->click();
    EXPECT_EQ(Tree(form.tvFavourites), QStringList());
    EXPECT_FALSE(form.btnDeleteAll->isEnabled());
    // Every favourite Alice sees of either kind goes; Bob's stays.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config"), CB), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName FROM Config"), CB), QStringLiteral("bob"));
    EXPECT_TRUE(Traps.isEmpty());
}

TEST_F(FavoriteRepsTest, RunningAFavouriteSendsItsNumberAndPicksTheStoredReport)
{
    QStringList calls;
    QList<int> numbers;
    bool throwing = false;
    QWidget selector;
    auto *list = new QComboBox(&selector);
    list->setObjectName(QStringLiteral("cbReportList"));
    list->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Wheat")});
    QObject::connect(list, &QComboBox::currentIndexChanged, [&](int I) { calls << QStringLiteral("changed %1").arg(I); });
    const FavouriteReplay::TActivateHandler own = [&](QWidget *) {
        calls << QStringLiteral("own");
        if (throwing)
            throw std::runtime_error("the form's handler failed");
    };
    // The command opens the selector: it is styled (taken over) and activated.
    Registry::Entry<MenuCommandNumbers::TRunCommandNumber>() = [&](int Number) {
        numbers << Number;
        if (Number != 12)
            return false;
        FavouriteReplay::SetOnActivate(&selector, own);
        FavouriteReplay::TakeOverActivation(&selector);
        FavouriteReplay::OnActivate(&selector)(&selector);
        return true;
    };
    TFavoriteReps form(1, 0, QString());
    form.tvFavourites->setCurrentItem(Find(form.tvFavourites, QStringLiteral("Wheat")));
    form.btnPreview->click();
    EXPECT_EQ(numbers, QList<int>{12});
    EXPECT_EQ(calls, (QStringList{"own", "changed 2"}));
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_FALSE(FavouriteReplay::State().FavouriteRunning);
    // The form's own handler is back.
    calls.clear();
    FavouriteReplay::OnActivate(&selector)(&selector);
    EXPECT_EQ(calls, QStringList{"own"});

    // Its handler throws: the trap has it, the handler is still put back.
    throwing = true;
    calls.clear();
    list->setCurrentIndex(0);
    calls.clear();
    form.btnPreview->click();
    EXPECT_EQ(Traps, QStringList{"TFavoriteReps.ApplyFavouriteToForm"});
    EXPECT_EQ(list->currentIndex(), 0);
    throwing = false;
    calls.clear();
    FavouriteReplay::OnActivate(&selector)(&selector);
    EXPECT_EQ(calls, QStringList{"own"});

    // A favourite whose number no action carries does nothing.
    form.tvFavourites->setCurrentItem(Find(form.tvFavourites, QStringLiteral("Rotations")));
    calls.clear();
    form.btnPreview->click();
    EXPECT_EQ(numbers.last(), 13);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(Traps.size(), 1);
}

} // namespace

namespace {

// "Add to Favourites" after a report command: the report form open (its list on the entry chosen) is stored under
// the command's menu and number, a main window item as a report favourite, the paddock/season view's copy (its menu
// a pop-up of the view) as a budget one; Replace drops the command's earlier favourite of the user first. The
// favourites window opens on the new one.
TEST_F(FavoriteRepsTest, AddingTheOpenReportStoresItUnderItsMenuAndNumber)
{
    QWidget mainWindow, view;
    view.setObjectName(QStringLiteral("PdkYearForm"));
    auto *reports = new QMenu(QStringLiteral("Paddock Reports and Graphs"), &mainWindow);
    auto *budgets = new QMenu(QStringLiteral("&Paddock Budget Reports"), &view);
    QAction *item = reports->addAction(QStringLiteral("Paddock &Gross Margin Reports..."));
    QAction *copy = budgets->addAction(QStringLiteral("Paddock &Gross Margin Reports..."));
    for (QAction *a : {item, copy})
        a->setObjectName(QStringLiteral("Paddockgrossmarginreports1"));
    const int number = MenuCommandNumbers::NumberOf(QStringLiteral("Paddockgrossmarginreports1"));

    QDialog selector;
    auto *list = new QComboBox(&selector);
    list->setObjectName(QStringLiteral("cbReportList"));
    list->addItems({QStringLiteral("Per area"), QStringLiteral("Totals of O'Neil \"North\"")});
    list->setCurrentIndex(1);
    selector.show();
    QApplication::setActiveWindow(&selector);
    QStringList opened;
    KeyForms::SetModalRunner([&opened](QDialog *Dialog) {
        if (auto *form = qobject_cast<TFavoriteReps *>(Dialog))
            opened << (form->tvFavourites->currentItem() ? form->tvFavourites->currentItem()->text(0) : QString());
        return 2;
    });
    const auto restore = qScopeGuard([] {
        KeyForms::SetModalRunner(nullptr);
        Scafold::LastMenuCommand = nullptr;
    });
    // The command's rows, "domain|user|group|item|name|number|index" each, by domain.
    const auto rows = [number] {
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM Config WHERE Value4 = :N ORDER BY [Domain]"),
                                        {{QStringLiteral("N"), QString::number(number)}}, CB);
        QStringList out;
        for (; !q->Eof(); q->Next()) {
            QStringList row;
            for (const char *f : {"Domain", "UserName", "Value1", "Value2", "Value3", "Value4", "Value5"})
                row << q->FieldByName(QLatin1String(f))->AsString();
            out << row.join(u'|');
        }
        return out.join(u';');
    };
    const QString domain = QStringLiteral("RepFav%1").arg(number), budget = QStringLiteral("RepFavB%1").arg(number);

    Scafold::LastMenuCommand = item;
    FavoriteReps::AddToReportFavourites(false);
    EXPECT_EQ(rows(), domain + QStringLiteral("|alice|Paddock Reports and Graphs|Paddock Gross Margin Reports|Totals of "
                                              "O'Neil \"North\"|%1|1")
                                   .arg(number));
    Scafold::LastMenuCommand = copy;
    FavoriteReps::AddToReportFavourites(false);
    EXPECT_TRUE(rows().endsWith(budget + QStringLiteral("|alice|Paddock Budget Reports|Paddock Gross Margin Reports|"
                                                        "Totals of O'Neil \"North\"|%1|1")
                                             .arg(number)))
        << rows().toStdString();
    // The first entry instead, replacing the report favourite.
    list->setCurrentIndex(0);
    Scafold::LastMenuCommand = item;
    FavoriteReps::AddToReportFavourites(true);
    EXPECT_TRUE(rows().startsWith(domain + QStringLiteral("|alice|Paddock Reports and Graphs|Paddock Gross Margin "
                                                          "Reports|Per area|%1|0;")
                                              .arg(number)))
        << rows().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE [Domain] = '%1'").arg(budget), CB),
              QStringLiteral("1"));
    EXPECT_EQ(opened, (QStringList{"Totals of O'Neil \"North\"", "Totals of O'Neil \"North\"", "Per area"}));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

} // namespace
