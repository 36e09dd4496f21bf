// Titles of entry pages by record kind (wizard suffix, job editor prefix, colours), the conversion banner and the
// cost-allocation action of an entry page.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/records/forms/EntryCaptions.h"
#include "vek/records/PABR.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

using namespace PadGlobals;

namespace {

// Checks the captions, banners and cost action of entry pages against bare Qt widgets built in
// each test, with no real form involved. The kind of record is not passed to the calls under test:
// it sits in the shared PABR context, so each case first calls Kind and then decorates.
// DecorateTitle and AddConversionBanner are tried alone on a label, then DecorateEntryPage on a
// whole page. The decorating calls are mostly made twice, because a page may be decorated again
// and must not collect a second kind text or banner.
class EntryCaptions : public TVekDataFixture {
protected:
    // Writes straight into the shared context. Leaving out Conversion sets it to 0, so a
    // conversion from an earlier case does not leak into the next one.
    static void Kind(int Mode, int ID, int Conversion = 0)
    {
        PABR::Context().CurrentPABRMode = Mode;
        PABR::Context().CurrentPABRID = ID;
        PABR::Context().PABRConversion = Conversion;
    }
};

TEST_F(EntryCaptions, TitlesCarryTheKindOnceInItsColour)
{
    // Mode chooses the colour, but the wording needs the ID too: mode 1 with ID 500 gives
    // "(Recommendation)", while mode 1 with ID 0 stays plain "Spraying" and is still blue. The
    // record name shows up trimmed in the plan's dialog title in edit mode. It is left out when
    // dialogTitle is false, and the budget row drops its name "B".
    const struct {
        int mode, id;
        bool editMode, dialogTitle;
        QString name, caption;
        QColor colour; // invalid: the scheme's
    } cases[] = {
        {2, -1, false, true, "P1", "Spraying (Plan)", QColor(255, 0, 0)},
        {1, 500, false, true, "R1", "Spraying (Recommendation)", QColor(0, 0, 255)},
        {1, 0, false, true, "R1", "Spraying", QColor(0, 0, 255)},
        {4, -2, false, true, "", "Spraying (Verifiable)", QColor(0, 128, 0)},
        {3, 600, false, true, "", "Spraying (Budget)", QColor()},
        {0, 0, false, true, "", "Spraying", QColor()},
        {2, -1, true, true, " REDG - 00001 ", " Plan REDG - 00001 : Spraying", QColor(255, 0, 0)},
        {2, -1, true, false, "REDG - 00001", " Plan : Spraying", QColor(255, 0, 0)},
        {1, 500, true, true, "", " Recommendation : Spraying", QColor(0, 0, 255)},
        {3, 600, true, true, "B", " Budget : Spraying", QColor()},
        {0, 0, true, true, "", " Spraying", QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        Kind(c.mode, c.id);
        QLabel title(QStringLiteral("Spraying"));
        // Decorating twice, and after another kind, leaves one kind text.
        for (int i = 0; i < 2; ++i)
            DecorateTitle(&title, c.editMode, c.dialogTitle, c.name);
        EXPECT_EQ(title.text(), c.caption);
        // Tag tells the two colour sources apart: 0 when the title has its own colour, 1 when the
        // scheme's colours apply. The palette and font are checked just for titles with their own
        // colour.
        EXPECT_EQ(title.property("Tag").toInt(), c.colour.isValid() ? 0 : 1);
        if (c.colour.isValid()) {
            EXPECT_EQ(title.palette().color(QPalette::Window), c.colour);
            EXPECT_EQ(title.palette().color(QPalette::WindowText), QColor(Qt::white));
            EXPECT_TRUE(title.font().bold());
            EXPECT_EQ(title.font().pointSize(), 14);
        }
    }
    // The labels below start with the text of another kind, in lower case. The old "(plan)" or "
    // plan : " must be recognised whatever its case and replaced, or the title would read
    // "Spraying (plan) (Recommendation)".
    Kind(1, 500);
    QLabel wizard(QStringLiteral("Spraying (plan)"));
    DecorateTitle(&wizard, false, true, QString());
    EXPECT_EQ(wizard.text(), QStringLiteral("Spraying (Recommendation)"));
    QLabel editor(QStringLiteral(" plan : Spraying"));
    DecorateTitle(&editor, true, false, QString());
    EXPECT_EQ(editor.text(), QStringLiteral(" Recommendation : Spraying"));
    // The context outlives the test and this fixture has no TearDown of its own, so the kind is
    // put back to none here.
    Kind(0, 0);
}

TEST_F(EntryCaptions, ConversionBannerOncePerForm)
{
    // Conversion 0 and conversion 6 differ: 0 creates no label at all, while 6 creates one with
    // empty text. That is why "no banner" needs the marker "-" instead of an empty string.
    const struct {
        int conversion;
        QString text; // "-": no banner
    } cases[] = {{0, "-"},
                 {1, "Converting Plan to Actual"},
                 {2, "Converting Recommendation to Plan"},
                 {3, "Converting Recommendation to Actual"},
                 {4, "Converting Budget to Plan"},
                 {5, "Converting Budget to Actual"},
                 {6, ""},
                 {7, "Converting Verifiable to Actual"},
                 {8, "Converting Plan to Verifiable"},
                 {9, "Converting Budget to Verifiable"},
                 {10, "Converting Recommendation to Verifiable"}};
    for (const auto &c : cases) {
        // Mode and ID stay at the plan's for all the cases, so the banner text depends on the
        // conversion number alone, even where it names a budget or a recommendation.
        Kind(2, -1, c.conversion);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *title = new QLabel(QStringLiteral("Spraying"), &form);
        layout->addWidget(title);
        AddConversionBanner(title);
        AddConversionBanner(title);
        // The search is limited to direct children, so the banner has to belong to the title's
        // parent widget and not to the title.
        const QList<QLabel *> banners =
            form.findChildren<QLabel *>(QStringLiteral("KRNConvertLabel1"), Qt::FindDirectChildrenOnly);
        if (c.text == QLatin1String("-")) {
            EXPECT_TRUE(banners.isEmpty());
            continue;
        }
        // Fatal on purpose, since the lines below index banners[0].
        ASSERT_EQ(banners.size(), 1) << c.conversion;
        EXPECT_EQ(banners[0]->text(), c.text);
        // Index 0 puts the banner above the title, which was the first item of the layout before.
        EXPECT_EQ(layout->indexOf(banners[0]), 0);
        EXPECT_EQ(banners[0]->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    Kind(0, 0);
}

TEST_F(EntryCaptions, EntryPageTitlesAndCostAllocation)
{
    // Costs can be allocated when the result is an actual record. A plan (mode 2) hides the
    // action, but the same plan under conversion 1, Plan to Actual, shows it. Mode 0 under
    // conversion 2, Recommendation to Plan, hides it again. Activity 14 has no allocation even as
    // an actual record.
    const struct {
        int activity, mode, id, conversion;
        bool allocate;
    } cases[] = {{3, 0, 0, 0, true},   {3, 2, -1, 0, false}, {3, 2, -1, 1, true}, {3, 0, 0, 2, false},
                 {14, 0, 0, 0, false}, {7, 0, 0, 0, true},   {3, 1, 500, 3, true}};
    for (const auto &c : cases) {
        Kind(c.mode, c.id, c.conversion);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *title = new QLabel(QStringLiteral("Chemical Applications"), &form);
        title->setObjectName(QStringLiteral("DialogTitle"));
        layout->addWidget(title);
        auto *allocate = new QAction(QStringLiteral("Allocate Costs"), &form);
        allocate->setObjectName(QStringLiteral("AllocateCosts1"));
        DecorateEntryPage(&form, nullptr, c.activity, QStringLiteral("REDG - 00001"), false);
        // A QAction keeps its own visible flag, so this works although the form is never shown.
        EXPECT_EQ(allocate->isVisible(), c.allocate) << c.activity << " " << c.mode << " " << c.conversion;
    }
    // The job editor: the dialog title and the first visible detail title, the banner panel below the title and
    // the conversion banner on top.
    Kind(2, -1, 1);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *title = new QLabel(QStringLiteral("Chemical Applications"), &form);
    title->setObjectName(QStringLiteral("DialogTitle"));
    layout->addWidget(title);
    auto *hidden = new QWidget(&form), *shown = new QWidget(&form);
    layout->addWidget(hidden);
    layout->addWidget(shown);
    auto *seed = new QLabel(QStringLiteral("Seed"), hidden), *spray = new QLabel(QStringLiteral("Spray"), shown);
    seed->setObjectName(QStringLiteral("SeedDetailsTitle"));
    spray->setObjectName(QStringLiteral("ChemSprayTitle"));
    QWidget banner;
    // A child widget counts as visible only once its window is shown. Hiding the parent then makes
    // the seed label invisible too, so the spray label becomes the first visible detail title.
    form.show();
    hidden->hide();
    DecorateEntryPage(&form, &banner, 3, QStringLiteral("REDG - 00001"), true);
    DecorateEntryPage(&form, &banner, 3, QStringLiteral("REDG - 00001"), true);
    EXPECT_EQ(title->text(), QStringLiteral(" Plan REDG - 00001 : Chemical Applications"));
    EXPECT_EQ(spray->text(), QStringLiteral(" Plan : Spray"));
    EXPECT_EQ(seed->text(), QStringLiteral("Seed"));
    EXPECT_EQ(banner.parentWidget(), &form);
    // With the conversion banner at index 0 the title is at 1 and this panel at 2. The second call
    // must leave it there.
    EXPECT_EQ(layout->indexOf(&banner), layout->indexOf(title) + 1);
    EXPECT_EQ(form.findChildren<QLabel *>(QStringLiteral("KRNConvertLabel1")).size(), 1);
    // The form became the parent of this stack object above. Detaching it leaves it without an
    // owner before the locals are destroyed.
    banner.setParent(nullptr);
    // Nothing without a form or without its dialog title.
    QWidget bare;
    EXPECT_NO_THROW(DecorateEntryPage(nullptr, nullptr, 3, QString(), true));
    EXPECT_NO_THROW(DecorateEntryPage(&bare, nullptr, 3, QString(), true));
    Kind(0, 0);
}

} // namespace
