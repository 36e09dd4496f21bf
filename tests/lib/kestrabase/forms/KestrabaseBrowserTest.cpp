// The chemical database browser opened through ShowKestrabaseDlg on the chemical fixture: how it closes, how it
// finds its file, the filter menus, the pages' lists, search, brand navigator and jumps, and the settings store's
// bindings kept as they were.

#include "lib/kestrabase/forms/fmKestrabase.h"
#include "lib/kestrabase/forms/KestrabaseDataMaintenance.h"
#include "lib/kestrabase/forms/ReportSel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/lib/kestrabase/KestrabaseFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace KestrabaseGlobal;
using namespace KestrabaseBrowser;
using KestrabaseBrowserForm::gKestrabaseMainForm;

namespace {

// Empty when the variable is unset. The callers test for that and then save no picture, so an
// ordinary run writes no image files.
QString ShotDir()
{
    return qEnvironmentVariable("VEK_SCREENSHOT_DIR");
}

// Shared ground for the tests below: it points the browser's alias at the fixture's file, opens
// the modal window through Open and reads lists, grids and menus back as plain strings. Strings
// copied out this way outlive the form, so most checks can run after the window is gone.
class KestrabaseBrowserTest : public KestrabaseFixture {
protected:
    void SetUp() override
    {
        // Taken before the base set-up runs, so what is kept is the hooks object in force before
        // this fixture touched anything.
        FShellRequests = &AppHooks::Requests();
        KestrabaseFixture::SetUp();
        // The browser opened without shared data reads and writes the user's alias.
        gSharedData = false;
        // A fatal check here keeps the test body from running, so no test opens the browser
        // through an alias that could not be set.
        ASSERT_TRUE(SetVekDBPath(TVekAlias::KRNKestrabase, File()));
    }

    // The reverse of SetUp: the base is torn down first and the kept hooks go back last, so
    // nothing the base does on its way out can replace them.
    void TearDown() override
    {
        KestrabaseFixture::TearDown();
        AppHooks::SetRequests(FShellRequests);
    }
    // Borrowed, not owned. It holds an address between SetUp and TearDown, so the object it points
    // to must live through the whole test.
    TAppRequests *FShellRequests = nullptr;

    // Opens the browser and hands the open window to Act, which closes it; the routine's result.
    int Open(const TKestrabaseDlgRequest &Request, const std::function<void(TKestrabaseMainForm &)> &Act)
    {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            TKestrabaseMainForm *form = gKestrabaseMainForm();
            EXPECT_NE(form, nullptr);
            if (!form)
                return;
            acted = true;
            Act(*form);
            // An Act that leaves the window open, say because a check returned early, would
            // otherwise keep the modal loop running and hang the test.
            if (form->isVisible())
                form->reject();
        });
        const int result = KestrabaseBrowserForm::ShowKestrabaseDlg(Request);
        EXPECT_EQ(gKestrabaseMainForm(), nullptr) << "the form is freed";
        EXPECT_EQ(dbKestrabase::dmKestrabase(), nullptr) << "the data module is freed";
        // When a message box came up and Act was not reached, the box texts are the best account
        // of why the browser did not open, so they become the failure message.
        if (!Recorded.Boxes.isEmpty() && !acted)
            ADD_FAILURE() << BoxTexts().join(QLatin1Char('\n')).toStdString();
        return result;
    }
    // The plainest opening: no selection mode, the InfoPest provider, any industry and any
    // chemical type. Tests change single fields of the result before passing it on.
    static TKestrabaseDlgRequest Request(int Mode = 0, TKestrabaseCompanyCodes Codes = {cdccInfoPest})
    {
        TKestrabaseDlgRequest r;
        r.Mode = Mode;
        r.Caption = QStringLiteral("Chemical Database");
        r.CompanyCodes = Codes;
        r.IndustryTypes = {cditAny};
        r.ChemTypes = {cdctAny};
        return r;
    }
    static QStringList Items(const QListWidget *List)
    {
        QStringList items;
        for (int i = 0; i < List->count(); ++i)
            items << List->item(i)->text();
        return items;
    }
    // Reads the list of the page now in front, so the answer depends on the last page switch. The
    // marker text stands in for a missing selection, which then shows up in a comparison instead
    // of being a null dereference.
    static QString Current(const TKestrabaseMainForm &Form)
    {
        const QListWidgetItem *item = Form.Pages[size_t(Form.CurrentPage())].List->currentItem();
        return item ? item->text() : QStringLiteral("<none>");
    }
    // A cell without an item yields an empty string, so the result has one entry per row and
    // positions still match the grid.
    static QStringList Column(const QTableWidget *Grid, int Col = 0)
    {
        QStringList cells;
        for (int r = 0; r < Grid->rowCount(); ++r)
            cells << (Grid->item(r, Col) ? Grid->item(r, Col)->text() : QString());
        return cells;
    }
    // Captions come in menu order, which is why the tests can compare against an ordered list.
    static QStringList Checked(const QMenu *Menu)
    {
        QStringList on;
        for (const QAction *a : Menu->actions())
            if (a->isChecked())
                on << a->text();
        return on;
    }
    // Goes through the data module, which exists while the browser is open, so call it from inside
    // Act. A closed query or one without rows gives an empty string.
    static QString ProductCode()
    {
        TDataSet &q = dbKestrabase::dmKestrabase()->qryProducts;
        return q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("NRACODE"))->AsString() : QString();
    }
};

TEST_F(KestrabaseBrowserTest, EachButtonAndTheCloseBoxReturnTheirCodeInEachMode)
{
    struct TCase {
        int Mode;
        const char *Button;
        int Expected;
        const char *ExitCaption;
    };
    // The same button means different things by mode: btnClose gives cdrtOkay in mode 0 but
    // cdrtCanceled once either selection bit is set, and its caption changes with it. The close
    // box gives cdrtCanceled in both modes tried. The last row sets both bits together, to show
    // that they combine.
    const TCase cases[] = {
        {0, "btnClose", cdrtOkay, "E&xit"},
        {0, "close box", cdrtCanceled, "E&xit"},
        {kdmSelectProduct, "btnClose", cdrtCanceled, "&Cancel"},
        {kdmSelectProduct, "btnSelect", cdrtItemSelected, "&Cancel"},
        {kdmSelectProduct, "close box", cdrtCanceled, "&Cancel"},
        {kdmSelectProperties, "btnClose", cdrtCanceled, "&Cancel"},
        {kdmSelectProperties, "btnSelectProperties", cdrtPropertiesSelected, "&Cancel"},
        {kdmSelectProduct | kdmSelectProperties, "btnSelectProperties", cdrtPropertiesSelected, "&Cancel"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " mode " + std::to_string(c.Mode));
        // Captured inside Act and checked after it, because the buttons no longer exist once Open
        // returns.
        bool selectShown = false, propertiesShown = false;
        QString exitCaption;
        const int result = Open(Request(c.Mode), [&](TKestrabaseMainForm &f) {
            selectShown = f.btnSelect->isVisible();
            propertiesShown = f.btnSelectProperties->isVisible();
            exitCaption = f.btnClose->text();
            // "close box" is a marker of this table, not a widget. The other entries are object
            // names handed to findChild, so renaming a button in the form breaks the lookup here.
            if (QString::fromLatin1(c.Button) == QLatin1String("close box"))
                f.close();
            else
                f.findChild<QPushButton *>(QString::fromLatin1(c.Button))->click();
        });
        EXPECT_EQ(result, c.Expected);
        // The mode is a set of bits, so each button is checked against its own bit: with both set,
        // both buttons must show.
        EXPECT_EQ(selectShown, (c.Mode & kdmSelectProduct) != 0);
        EXPECT_EQ(propertiesShown, (c.Mode & kdmSelectProperties) != 0);
        EXPECT_EQ(exitCaption, QString::fromLatin1(c.ExitCaption));
    }
}

// A database without products says so where the browser opens, naming the Tools items that fill it; one with
// products says nothing of it.
TEST_F(KestrabaseBrowserTest, AnEmptyDatabaseSaysSoAndHowToFillIt)
{
    // The filled database has to come first, because the DELETE in the second pass empties the
    // fixture's file for the rest of the test.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (empty)
            FDb->Execute(QStringLiteral("DELETE FROM Kestrabase_PRODUCT"));
        // Starts as the opposite of what is expected, so the check below fails if Act did not run.
        bool shown = !empty;
        QString text, import;
        Open(Request(), [&](TKestrabaseMainForm &f) {
            shown = f.lblEmptyDatabase->isVisible();
            text = f.lblEmptyDatabase->text();
            import = f.actImportInfoPest->isVisible() ? f.actImportInfoPest->text() : QString();
            // Ties the notice to the list itself: the page in front has no items exactly when the
            // products were deleted.
            EXPECT_EQ(f.Pages[size_t(f.CurrentPage())].List->count() == 0, empty);
        });
        EXPECT_EQ(shown, empty);
        if (empty) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("The chemical database holds no products yet."))) << text.toStdString();
            ASSERT_FALSE(import.isEmpty());
            // The notice must quote the import item's caption as the menu shows it, so rewording
            // one without the other fails here. The check for an empty caption comes first, since
            // a hidden item would leave just a pair of quotes to look for.
            EXPECT_TRUE(text.contains(QStringLiteral("\"") + import + QStringLiteral("\""))) << text.toStdString();
        }
    }
}

TEST_F(KestrabaseBrowserTest, TheSettingsBindingsComeBackAfterTheBrowserAndAfterItsFailure)
{
    // Values unlike the browser's own are set first, so that a binding left behind would be
    // visible. While the browser is open, slot 1 reads KestrabaseLocal; afterwards it must read
    // VEK again.
    ConfigFiler::SetConfigMode(ConfigFiler::cmQueries);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VEK"));
    ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKWork"));
    QString during;
    Open(Request(), [&](TKestrabaseMainForm &f) {
        during = ConfigFiler::GetConfigDatabaseName(1);
        f.btnClose->click();
    });
    EXPECT_EQ(during, QStringLiteral("KestrabaseLocal"));
    // A lambda, so the settings are read afresh at each call: once after a normal close and once
    // after a failed opening. The mode is compared as its number, and cmQueries reads as 1.
    const auto bindings = [] {
        return QStringList{QString::number(int(ConfigFiler::GetConfigMode())), ConfigFiler::GetConfigDatabaseName(1),
                           ConfigFiler::GetConfigDatabaseName(2)};
    };
    EXPECT_EQ(bindings(), (QStringList{QStringLiteral("1"), QStringLiteral("VEK"), QStringLiteral("VEKWork")}));

    // No file through the alias, beside the program or in the register folder: the failure, nothing opened.
    ASSERT_TRUE(SetVekDBPath(TVekAlias::KRNKestrabase, FDir.filePath(QStringLiteral("gone.mdb"))));
    // The register folder is taken from this alias, so it too has to lead nowhere; otherwise the
    // search could still find a database there.
    ASSERT_TRUE(SetVekDBPath(TVekAlias::VEKClientsAndBudgets, FDir.filePath(QStringLiteral("nowhere/clients.mdb"))));
    // Drops whatever the first opening recorded, so the count of one below belongs to the failed
    // opening alone.
    Recorded.Boxes.clear();
    // Called directly and not through Open, because no window is expected and there is nothing for
    // an Act to work on.
    const int result = KestrabaseBrowserForm::ShowKestrabaseDlg(Request());
    EXPECT_EQ(result, cdrtCanceled);
    EXPECT_EQ(gKestrabaseMainForm(), nullptr);
    EXPECT_EQ(dbKestrabase::dmKestrabase(), nullptr);
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes.at(0).Heading, QStringLiteral("Error"));
    // Just the end of the text is compared, which leaves the wording in front of it free to
    // differ.
    EXPECT_TRUE(Recorded.Boxes.at(0).Text.endsWith(
        QStringLiteral("failed to initialise...Unable to locate the Olvenmar Chemical Database\n\n"
                       "This application will now be terminated.")))
        << Recorded.Boxes.at(0).Text.toStdString();
    EXPECT_EQ(bindings(), (QStringList{QStringLiteral("1"), QStringLiteral("VEK"), QStringLiteral("VEKWork")}));
    // The failure path must also give back its wait cursor, or the program would go on showing it
    // after the message.
    EXPECT_EQ(CursorWaitCount(), 0);
}

TEST_F(KestrabaseBrowserTest, TheFileInTheRegisterFolderIsUsedAndWrittenBackAsTheAlias)
{
    const QString folder = FDir.filePath(QStringLiteral("register"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/Kestrabase.mdb");
    ASSERT_TRUE(QFile::copy(File(), copy));
    // With the database alias blank and the clients alias naming a file in the register folder,
    // the copy placed there is the one left to find.
    ASSERT_TRUE(SetVekDBPath(TVekAlias::KRNKestrabase, QString()));
    ASSERT_TRUE(SetVekDBPath(TVekAlias::VEKClientsAndBudgets, folder + QStringLiteral("/Clients.mdb")));
    QFile(folder + QStringLiteral("/Clients.mdb")).open(QIODevice::WriteOnly);
    QStringList products;
    EXPECT_EQ(Open(Request(), [&](TKestrabaseMainForm &f) {
                  products = Items(f.Pages[pgProducts].List);
                  f.btnClose->click();
              }),
              cdrtOkay);
    EXPECT_TRUE(products.contains(QStringLiteral("Fungo")));
    // The path found by searching is stored in the alias, so the next opening starts from it
    // directly.
    EXPECT_EQ(GetVekDBPath(TVekAlias::KRNKestrabase), copy);
    EXPECT_EQ(gKestrabasePath, copy);

    // The cascade alone: alias, program folder, register folder.
    const QString program = FDir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(program));
    // The padded alias still matches, so blanks around it are trimmed, and it wins although the
    // register folder holds a copy as well.
    EXPECT_EQ(LocateDatabase(QStringLiteral("  ") + File() + QStringLiteral(" "), program, folder), File());
    // The program folder exists but is still empty at this point, so the search passes on to the
    // register folder. The copy into the program folder must stay below this line, or the result
    // would change.
    EXPECT_EQ(LocateDatabase(QString(), program, folder), copy);
    EXPECT_EQ(LocateDatabase(QString(), program, FDir.filePath(QStringLiteral("none"))), QString());
    ASSERT_TRUE(QFile::copy(File(), program + QStringLiteral("/Kestrabase.mdb")));
    // Shows two rules at once: an alias whose file is missing is passed over, and the program
    // folder comes before the register folder, since both hold a copy by now.
    EXPECT_EQ(LocateDatabase(FDir.filePath(QStringLiteral("gone.mdb")), program, folder),
              program + QStringLiteral("/Kestrabase.mdb"));
}

TEST_F(KestrabaseBrowserTest, FilterMenusStartCollapseAndFilterByTheirOwnType)
{
    // Exactly the fifteen types start as Any; fourteen stay as they are.
    TKestrabaseChemTypes fifteen, fourteen;
    // Relies on the enumerators running without gaps from cdctDefoliants to cdctRodenticides,
    // which makes fifteen.
    for (int i = cdctDefoliants; i <= cdctRodenticides; ++i)
        fifteen.insert(TKestrabaseChemType(i));
    fourteen = fifteen;
    fourteen.erase(cdctRodenticides);
    EXPECT_EQ(InitialChemTypes(fifteen), TKestrabaseChemTypes{cdctAny});
    EXPECT_EQ(InitialChemTypes(fourteen), fourteen);
    // Both industries together count as no restriction and become Any, while a single one is kept
    // as it is.
    EXPECT_EQ(InitialIndustryTypes({cditViticulture, cditBroadAcre}), TKestrabaseIndustryTypes{cditAny});
    EXPECT_EQ(InitialIndustryTypes({cditBroadAcre}), TKestrabaseIndustryTypes{cditBroadAcre});

    TKestrabaseDlgRequest request = Request(0, {cdccAny});
    request.ChemTypes = fourteen;
    QStringList startChecked, companyChecked;
    bool companyShown = false;
    QStringList herbicides, rodenticides, backToAny, afterAll;
    Open(request, [&](TKestrabaseMainForm &f) {
        startChecked = Checked(f.mnuChemType);
        companyChecked = Checked(f.mnuCompany);
        companyShown = f.actCompany->isVisible();
        // Menu positions equal enumerator values here, with "Any" at 0, so at(cdctHerbicides) is
        // the herbicides item. Inserting or reordering menu items breaks that.
        const QList<QAction *> items = f.mnuChemType->actions();
        // "Any", then only herbicides: the products list holds the herbicides of both providers.
        items.at(0)->trigger();
        items.at(cdctHerbicides)->trigger();
        herbicides = Items(f.Pages[pgProducts].List);
        // A second trigger takes the type out again. That leaves no type chosen, and an empty
        // choice falls back to "Any".
        items.at(cdctHerbicides)->trigger();
        backToAny = Checked(f.mnuChemType);
        items.at(cdctRodenticides)->trigger();
        rodenticides = Items(f.Pages[pgProducts].List);
        items.at(cdctRodenticides)->trigger();
        // Starting from "Any", the types are added one at a time; when the fifteenth joins, the
        // full set collapses to "Any", just as InitialChemTypes does at opening.
        for (int i = 1; i < items.size(); ++i)
            items.at(i)->trigger();
        afterAll = Checked(f.mnuChemType);
        f.btnClose->click();
    });
    QStringList fourteenCaptions;
    // The upper bound stops at cdctVeterinaryTreatments, which leaves out "Any" and the
    // rodenticides and so matches the set named fourteen.
    for (const TFilterItem &item : ChemTypeItems())
        if (item.Tag >= cdctDefoliants && item.Tag <= cdctVeterinaryTreatments)
            fourteenCaptions << item.Caption;
    EXPECT_EQ(startChecked, fourteenCaptions);
    EXPECT_EQ(companyChecked, QStringList{QStringLiteral("InfoPest")}) << "the last matching item wins";
    EXPECT_TRUE(companyShown);
    EXPECT_EQ(herbicides, (QStringList{QStringLiteral("Vinekill 200")}));
    EXPECT_EQ(backToAny, QStringList{QStringLiteral("Any")});
    EXPECT_TRUE(rodenticides.isEmpty()) << rodenticides.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(afterAll, QStringList{QStringLiteral("Any")});

    // Each type item filters the products of its own letter.
    QStringList letters;
    // Built from the item table itself, so a changed caption, order or letter shows in one
    // comparison. "Any" has no letter, hence the bare "Any=" at the start.
    for (const TFilterItem &item : ChemTypeItems())
        letters << item.Caption + QLatin1Char('=') + ChemTypeLetter(TKestrabaseChemType(item.Tag));
    EXPECT_EQ(letters, (QStringList{"Any=", "Defoliants=D", "Regulators=R", "Herbicides=H", "Insecticides=I",
                                    "Fungicides=F", "Wetting Agents=W", "Adjuvants=A", "Spray Oils=O",
                                    "Seed Dressings=S", "Nutrients=N", "Attractants=T", "Organics=G", "Fertilisers=Z",
                                    "Veterinary Treatments=V", "Rodenticides=E"}));
    EXPECT_EQ(ChemTypeItems().size(), size_t(16));

    // An empty provider set shows InfoPest and hides the provider submenu.
    QStringList infoPestProducts;
    Open(Request(0, {}), [&](TKestrabaseMainForm &f) {
        companyShown = f.actCompany->isVisible();
        infoPestProducts = Items(f.Pages[pgProducts].List);
        // An action can be triggered from code even while the submenu holding it is hidden, so the
        // provider handling is exercised here as well.
        f.mnuCompany->actions().at(2)->trigger();
        f.btnClose->click();
    });
    EXPECT_FALSE(companyShown);
    EXPECT_TRUE(infoPestProducts.contains(QStringLiteral("Fungo")));
    // This set is a global that outlives the form, which is why it can be read after the browser
    // has closed.
    EXPECT_EQ(gCompanyCodes, TKestrabaseCompanyCodes{cdccInfoPest});
}

TEST_F(KestrabaseBrowserTest, ARegistrationNumberPicksItsBrandAndTheNavigatorWalksTheBrands)
{
    TKestrabaseDlgRequest request = Request();
    request.Product = QStringLiteral("Fungo");
    // Deliberately at odds with the product name: 5124 belongs to Vinekill 200, not Fungo, and the
    // browser opens on Vinekill 200, so the number outranks the name.
    request.Code = QStringLiteral("5124");
    QStringList seen;
    Open(request, [&](TKestrabaseMainForm &f) {
        // Flags and counts are turned into text so that the whole walk fits one list. At opening
        // this gives brand 2 of 2, with btnPrior enabled and btnNext disabled.
        seen << Current(f) << ProductCode() << QString::number(f.BrandPosition())
             << QString::number(f.BrandCount()) << QString::number(f.pnlNavigator->isVisible())
             << QString::number(f.btnPrior->isEnabled()) << QString::number(f.btnNext->isEnabled())
             << f.ProductFields.value(QStringLiteral("COMP_NAME"))->text();
        // One step back reaches brand 5123, the first, so the two buttons swap: btnPrior goes off
        // and btnNext comes on.
        f.btnPrior->click();
        seen << ProductCode() << QString::number(f.btnPrior->isEnabled()) << QString::number(f.btnNext->isEnabled())
             << Column(f.grdProductActives).join(QLatin1Char(','));
        // The registered uses of that brand with the first use's rates and notes.
        f.btnUses->click();
        seen << Column(f.grdRegistrations).join(QLatin1Char(',')) << f.lblUsesMix->text() << f.lblUsesApp->text()
             << f.memUsesNotes->toPlainText();
        f.btnGeneral->click();
        // Going forward again must end on 5124 with btnNext disabled, showing that the visit to
        // the uses did not lose the brand position.
        f.btnNext->click();
        seen << ProductCode() << QString::number(f.btnNext->isEnabled());
        // A one-brand product hides the navigator.
        f.Pages[pgProducts].List->setCurrentRow(Items(f.Pages[pgProducts].List).indexOf(QStringLiteral("Fungo")));
        seen << QString::number(f.pnlNavigator->isVisible());
        f.btnClose->click();
    });
    EXPECT_EQ(seen, (QStringList{"Vinekill 200", "5124", "2", "2", "1", "1", "0", "Other Brand Ltd", "5123", "0", "1",
                                 "Glyphosate", "Annual Ryegrass,Annual Ryegrass,Wild Oats", "1 / 2 / 100L L",
                                 "3 / 4 / Ha L", "Spot spray", "5124", "0", "0"}))
        << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Kestrabase_GetLastSelectedProductName(), QStringLiteral("Fungo"));
    // Fungo was the last product selected, so its number 7000 has replaced 5124. Both getters
    // still answer after the form is freed.
    EXPECT_EQ(Kestrabase_GetLastSelectedNRACode(), QStringLiteral("7000"));
}

TEST_F(KestrabaseBrowserTest, SearchMovesTheSelectionAndTypedNamesFindExactlyTheirRows)
{
    QStringList seen;
    QStringList hostileFound;
    Open(Request(), [&](TKestrabaseMainForm &f) {
        QLineEdit *search = f.Pages[pgProducts].Search;
        // Calls SearchTyped itself after setting the text, so the selection can be read at once
        // without waiting for events.
        const auto type = [&](const QString &Text) {
            search->setText(Text);
            f.SearchTyped();
            return Current(f);
        };
        // "fun" finds Fungo whatever the case; "zzz" matches nothing and leaves the selection on
        // Fungo; clearing the box goes to the first item.
        seen << type(QStringLiteral("fun")) << type(QStringLiteral("zzz")) << type(QString())
             << f.Pages[pgProducts].List->item(0)->text();
        // Refused characters never reach the box.
        search->clear();
        search->setFocus();
        // Real key events are needed, because setText bypasses key handling. Of the five keys the
        // semicolon and the asterisk are refused, leaving "Fun".
        QTest::keyClicks(search, QStringLiteral("F;u*n"));
        seen << search->text();
        // Each name is typed whole and has to select the row of exactly that name, so special
        // characters in it must not act as wildcards or query syntax.
        for (const QString &name : TestSupport::HostileNames())
            hostileFound << type(name);
        f.btnClose->click();
    });
    // Fatal, since the checks that follow index into the list by position.
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen.mid(0, 2), (QStringList{"Fungo", "Fungo"}));
    EXPECT_EQ(seen.at(2), seen.at(3)) << "clearing the box selects the first item";
    EXPECT_EQ(seen.at(4), QStringLiteral("Fun"));
    EXPECT_EQ(hostileFound, TestSupport::HostileNames());
}

TEST_F(KestrabaseBrowserTest, PagesStartWhereAskedAndDoubleClicksJumpWithTheRememberedItems)
{
    // The target type opens the targets page on its target, else the first target.
    TKestrabaseDlgRequest request = Request(0, {cdccMerado});
    request.Filter = cdttBotrytis;
    QStringList seen;
    Open(request, [&](TKestrabaseMainForm &f) {
        seen << QString::number(int(f.CurrentPage())) << Current(f);
        f.btnClose->click();
    });
    // The request is reused with just the filter changed. No target of this type turns up, so the
    // page still opens on targets but selects the first one, Annual Ryegrass.
    request.Filter = cdttMealybug;
    Open(request, [&](TKestrabaseMainForm &f) {
        seen << QString::number(int(f.CurrentPage())) << Current(f);
        f.btnClose->click();
    });
    EXPECT_EQ(seen, (QStringList{"3", "Botrytis", "3", "Annual Ryegrass"}));

    // A last active opens the actives page; the group's actives grid jumps back to the active.
    request = Request();
    request.Active = QStringLiteral("Glyphosate");
    seen.clear();
    Open(request, [&](TKestrabaseMainForm &f) {
        seen << QString::number(int(f.CurrentPage())) << Current(f) << f.stActivesGroup->text()
             << Column(f.grdActiveProducts).join(QLatin1Char(','));
        // The products grid opens the product; its actives grid opens the active again.
        f.grdActiveProducts->setCurrentCell(0, 0);
        // The signal is sent by hand, so the cell is made current beforehand, as a real double
        // click would do.
        Q_EMIT f.grdActiveProducts->cellDoubleClicked(0, 0);
        seen << QString::number(int(f.CurrentPage())) << Current(f) << gLastProduct;
        // Blanked first, so the group the click jumps to must come from loading Mancozeb and
        // cannot be left over from Glyphosate.
        f.stActivesGroup->setText(QString());
        f.SwitchToPage(pgActives, QStringLiteral("Mancozeb"));
        f.stActivesGroup->click();
        seen << QString::number(int(f.CurrentPage())) << Current(f) << gLastGroup
             << Column(f.grdGroupActives).join(QLatin1Char(','));
        f.grdGroupActives->setCurrentCell(0, 0);
        Q_EMIT f.grdGroupActives->cellDoubleClicked(0, 0);
        seen << QString::number(int(f.CurrentPage())) << Current(f) << gLastActive;
        f.btnClose->click();
    });
    // The page numbers trace the route: 2 is actives, 0 products, 1 groups. Glyphosate leads to
    // Vinekill 200, then Mancozeb to its group Y and back to Mancozeb, with the remembered item
    // matching at every stop.
    EXPECT_EQ(seen, (QStringList{"2", "Glyphosate", "M", "Vinekill 200", "0", "Vinekill 200", "Vinekill 200", "1", "Y",
                                 "Y", "Mancozeb", "2", "Mancozeb", "Mancozeb"}));
}

TEST_F(KestrabaseBrowserTest, TheTargetsSecondFilterAndTheResidueNotes)
{
    QStringList seen;
    Open(Request(), [&](TKestrabaseMainForm &f) {
        f.SwitchToPage(pgTargets, QStringLiteral("Annual Ryegrass"));
        seen << Column(f.grdTargetProducts, 1).join(QLatin1Char(','));
        // Column 1 of the grid holds the state, so choosing Victoria must cut the earlier rows
        // down to the one that says Victoria.
        f.cbState->setCurrentIndex(f.cbState->findText(QStringLiteral("Victoria")));
        seen << Column(f.grdTargetProducts, 1).join(QLatin1Char(','));
        // Back to the first entry, so that the state choice does not also narrow the check of the
        // second target.
        f.cbState->setCurrentIndex(0);
        f.cbSecondaryTarget->setCurrentIndex(f.cbSecondaryTarget->findText(QStringLiteral("Wild Oats")));
        seen << Column(f.grdTargetProducts).join(QLatin1Char(','));
        if (ShotDir().size())
            f.grab().save(ShotDir() + QStringLiteral("/kestrabase-targets.png"));
        f.btnClose->click();
    });
    EXPECT_EQ(seen.at(1), QStringLiteral("Victoria"));
    EXPECT_TRUE(seen.at(0).contains(QStringLiteral("New South Wales")));
    EXPECT_EQ(seen.at(2), QStringLiteral("Vinekill 200"));

    // Traced: " first " is trimmed and the empty note dropped. Plain notes come out in reverse
    // order, each followed by a blank line, giving "second" then "first"; notes starting with a
    // dash follow in their given order on single lines.
    EXPECT_EQ(ResidueNotesText({QStringLiteral(" first "), QStringLiteral("-a"), QString(), QStringLiteral("second"),
                                QStringLiteral("-b")}),
              QStringLiteral("second\n\nfirst\n\n-a\n-b"));
}

TEST_F(KestrabaseBrowserTest, ProviderLayoutsCountryChangesKeyChordsAndHeldKeys)
{
    // InfoPest: no residue panel, "Product Claim :"; Merado: the panel and "Advantages :".
    QStringList seen;
    for (const TKestrabaseCompanyCodes &codes : {TKestrabaseCompanyCodes{cdccInfoPest}, TKestrabaseCompanyCodes{cdccMerado}}) {
        TKestrabaseDlgRequest request = Request(0, codes);
        request.Active = QStringLiteral("Glyphosate");
        Open(request, [&](TKestrabaseMainForm &f) {
            // The label's text is read even where it is hidden: InfoPest shows no panel yet its
            // label still carries 4230, while Merado's reads 5600, so the figures come from each
            // provider's own data.
            seen << f.lblAdvantages->text() << QString::number(f.cbActivesCountry->isVisible())
                 << QString::number(f.lblLD50->isVisible()) << f.lblLD50->text();
            // The provider's number goes into the file name, so the second pass does not overwrite
            // the first picture.
            if (ShotDir().size())
                f.grab().save(ShotDir() + QStringLiteral("/kestrabase-actives-%1.png").arg(int(*codes.begin())));
            f.btnClose->click();
        });
    }
    EXPECT_EQ(seen, (QStringList{"Product Claim :", "0", "0", "4230", "Advantages :", "1", "1", "5600"}));

    // A country change loads that country's hosts of the same active (InfoPest keeps no residue panel).
    seen.clear();
    TKestrabaseDlgRequest request = Request();
    request.Active = QStringLiteral("Glyphosate");
    Open(request, [&](TKestrabaseMainForm &f) {
        TDataSet &hosts = dbKestrabase::dmKestrabase()->qryMRLHosts;
        f.cbActivesCountry->setCurrentIndex(f.cbActivesCountry->findText(QStringLiteral("Australia")));
        // -1 marks a closed dataset, so the expected 0 for Australia means that the query ran and
        // found no hosts.
        seen << QString::number(hosts.Active() ? hosts.RecordCount() : -1);
        f.cbActivesCountry->setCurrentIndex(f.cbActivesCountry->findText(QStringLiteral("Japan")));
        // Japan has one host, Grapes, and the remembered active is still Glyphosate: a country
        // change reloads the hosts without moving the selection.
        seen << Rows(hosts, {QStringLiteral("Host")}).join(QLatin1Char(',')) << gLastActive;

        // Ctrl+Shift+1 toggles the industry filter; Ctrl+Shift+0 shows every maker's item.
        seen << QString::number(f.actIndustry->isVisible());
        // The chord is pressed twice to prove that it toggles: the industry filter goes from
        // hidden to shown and back to hidden before the other chord is tried.
        QTest::keyClick(&f, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        seen << QString::number(f.actIndustry->isVisible());
        QTest::keyClick(&f, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        seen << QString::number(f.actIndustry->isVisible()) << QString::number(f.actUtilities->isVisible());
        QTest::keyClick(&f, Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
        seen << QString::number(f.actIndustry->isVisible()) << QString::number(f.actUtilities->isVisible())
             << QString::number(f.actImportInfoPest->isVisible());

        // A held arrow key moves through the list without loading details; its release loads them once.
        f.SwitchToPage(pgProducts, QStringLiteral("Fungo"));
        QListWidget *list = f.Pages[pgProducts].List;
        // Worked out before the key press, while Fungo is current. The list must hold a product
        // after Fungo, since item() returns null past the end.
        const QString next = list->item(list->currentRow() + 1)->text();
        list->setFocus();
        // A press without its release stands for a held key. The selection has already moved to
        // the next product, but the title still reads Fungo until keyRelease.
        QTest::keyPress(list, Qt::Key_Down);
        seen << QString::number(Current(f) == next) << f.Pages[pgProducts].Title->text();
        QTest::keyRelease(list, Qt::Key_Down);
        seen << QString::number(f.Pages[pgProducts].Title->text() == next);
        f.btnClose->click();
    });
    EXPECT_EQ(seen, (QStringList{"0", "Grapes", "Glyphosate", "0", "1", "0", "0", "1", "1", "1", "1", "Fungo", "1"}));
}

TEST_F(KestrabaseBrowserTest, TheToolsMenuFollowsTheProviderAndThePageAndItsMakersCommandsOpenTheirPages)
{
    QStringList seen;
    Open(Request(0, {cdccInfoPest}), [&](TKestrabaseMainForm &f) {
        seen << QString::number(f.actUpdate->isVisible()) << QString::number(f.actImportInfoPest->isVisible())
             << QString::number(f.actScreenSettings->isVisible()) << QString::number(f.actContact->isEnabled())
             << QString::number(f.actNRA->isEnabled());
        // Contact and NRA are enabled on the products page and must go grey on the groups page.
        f.SwitchToPage(pgGroups, QStringLiteral("Y"));
        seen << QString::number(f.actContact->isEnabled()) << QString::number(f.actNRA->isEnabled());
        // The test's own connection holds the file: compaction gives up without a word.
        f.actCompact->trigger();
        // The table list opens on the browser's database, the InfoPest import on its own page.
        const auto seeDialog = [&] {
            // The dialogs opened below are modal, so the look inside is queued before each trigger
            // and runs in the dialog's own loop. Rejecting it there is what lets the trigger
            // return.
            QTimer::singleShot(0, [&] {
                TDataMaint *m = KestrabaseDataMaintenance::gDataMaint();
                seen << (m ? m->windowTitle() + u'|' + m->pnlTitle->text() : QStringLiteral("<none>"));
                if (m)
                    m->reject();
            });
        };
        seeDialog();
        // Found by caption and not by position, so other items may be added to the menu without
        // upsetting this step.
        for (QAction *a : f.mnuUtilities->actions())
            if (a->text() == QLatin1String("Table Maintenance..."))
                a->trigger();
        seeDialog();
        f.actImportInfoPest->trigger();
        f.btnClose->click();
    });
    EXPECT_EQ(seen, (QStringList{"0", "1", "0", "1", "1", "0", "0", "Table Maintenance|Table Maintenance",
                                 "Data Import|InfoPest Data Import"}));
    // Covers the refused compaction above: neither it nor the two dialogs may have brought up a
    // message box.
    EXPECT_EQ(BoxTexts(), QStringList());
}

TEST_F(KestrabaseBrowserTest, TheProgramsProviderRuleDecidesTheProvidersAsTheBrowserOpens)
{
    // A caller's filter worked out before the dataset said it was viticulture-only: InfoPest alone.
    struct TRuleKept {
        // The rule is global, so it is cleared in a destructor, which runs even when the test
        // leaves early. Left set, it would decide the providers in later tests too.
        ~TRuleKept() { SetProviderFilterRule(nullptr); }
    } kept;
    QStringList seen;
    const auto look = [&](TKestrabaseMainForm &f) {
        seen << QString::number(f.actUpdate->isVisible()) << QString::number(gCompanyCodes.count(cdccMerado));
        f.btnClose->click();
    };
    Open(Request(0, {cdccInfoPest}), look);
    SetProviderFilterRule([](TKestrabaseCompanyCodes &Codes) { Codes = {cdccMerado}; });
    // The same request as before: the rule replaces InfoPest with Merado as the browser opens, so
    // the update item appears and the pair changes from 0,0 to 1,1.
    Open(Request(0, {cdccInfoPest}), look);
    EXPECT_EQ(seen.join(u',').toStdString(), "0,0,1,1");
}

} // namespace

namespace {

TEST_F(KestrabaseBrowserTest, TheReportsButtonOffersTheThirteenReportsEachOpeningItsOptions)
{
    QStringList captions;
    QList<int> kinds;
    bool shown = false;
    QString title, firstList;
    Open(Request(), [&](TKestrabaseMainForm &f) {
        shown = f.btnReports->isVisible();
        // Caption and number are gathered together, since the number stored in the action tells
        // which report it stands for and has to match the item's place, 0 to 12.
        for (const QAction *a : f.mnuReports->actions()) {
            captions << a->text();
            kinds << a->data().toInt();
        }
        if (!ShotDir().isEmpty())
            f.grab().save(ShotDir() + QStringLiteral("/kestrabase-browser-reports.png"));
        // The residue limits by country: its dialog lists the browser's provider's countries.
        QTimer::singleShot(0, [&] {
            // Without an open dialog the title and list stay empty, so the comparisons below fail
            // instead of a null pointer being used.
            if (TfmReportSel *dialog = KestrabaseReportSel::OpenDialog()) {
                title = dialog->pnlTitle->text();
                firstList = Items(dialog->Lists[0]).join(QLatin1Char(','));
                dialog->btnClose->click();
            }
        });
        // Position 9 is "MRL's by Country...", the tenth item. The trigger returns once the queued
        // step above has closed the options dialog.
        f.mnuReports->actions().at(9)->trigger();
        f.btnClose->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(captions, (QStringList{"Target Control by Active...", "Target Control by Product...", "Product Uses...",
                                     "Chemical Groups", "Active Ingredients", "Registered Products", "Brands",
                                     "Modes of Action", "Unregistered Products", "MRL's by Country...",
                                     "MRL's by Active...", "MRL Active Notes...", "MRL Country Notes..."}));
    EXPECT_EQ(kinds, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(title, QStringLiteral("\"MRL's by Country\" Report"));
    EXPECT_EQ(firstList, QStringLiteral("Australia,Japan"));
}

} // namespace
