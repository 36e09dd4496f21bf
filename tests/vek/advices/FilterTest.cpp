// The notice list's filter: its stored comma text, what a damaged text gives, the condition it makes, and the
// sort suffix.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/advices/SANFilter.h"

namespace {

TDateTime D(int Y, int M, int Day)
{
    return SysUtils::QDateToDateTime(QDate(Y, M, Day));
}

} // namespace

class SANFilterText : public TLivestockTest {};

TEST_F(SANFilterText, TheTextIsWrittenAndReadBack)
{
    TSANFilter f;
    // The defaults: status 'O', -1 for a number that is not filtered on, and 12/30/1899 for the
    // date value 0. The keys ConsigedFrom and ConsigedTo are spelled differently from the fields,
    // and this text pins that spelling.
    EXPECT_EQ(f.SaveToText(), QStringLiteral("Company=,Owner=,FarmName=,SANType=,Status='O',CustomerNo=-1,"
                                             "FromDate=12/30/1899,ToDate=12/30/1899,SANNo=-1,ConsigedFrom=,"
                                             "ConsigedTo="));
    f.FarmName = QStringLiteral("1, 2");
    f.SANType = QStringLiteral("0, 3");
    f.Status = QStringLiteral("'O', 'C'");
    // 3 July is written as 7/3/2024, month first, although the tests run with Australian format
    // settings. Read day first it would come back as 7 March, which the FromDate check below would
    // catch.
    f.FromDate = D(2024, 7, 3);
    f.ToDate = D(2024, 12, 25);
    f.SANNo = 42;
    f.ConsignedFrom = QStringLiteral("Smith \"Big\" Co, Roma");
    f.ConsignedTo = QStringLiteral("O'Neil");
    const QString text = f.SaveToText();
    // A list with commas is quoted together with its key, and quotes inside it are doubled. The
    // lone apostrophe in O'Neil needs neither.
    EXPECT_EQ(text, QStringLiteral("Company=,Owner=,\"FarmName=1, 2\",\"SANType=0, 3\",\"Status='O', 'C'\","
                                   "CustomerNo=-1,FromDate=7/3/2024,ToDate=12/25/2024,SANNo=42,"
                                   "\"ConsigedFrom=Smith \"\"Big\"\" Co, Roma\",ConsigedTo=O'Neil"));
    TSANFilter back;
    back.LoadFromText(text);
    EXPECT_EQ(back.SaveToText(), text);
    EXPECT_EQ(back.ConsignedFrom, f.ConsignedFrom);
    EXPECT_EQ(back.FromDate, f.FromDate);
    EXPECT_EQ(back.SANNo, 42);
    // Missing values take the defaults; a zero date reads back as none.
    TSANFilter partial;
    partial.LoadFromText(QStringLiteral("SANType=1,FromDate=12/30/1899"));
    EXPECT_EQ(partial.Status, QStringLiteral("'O'"));
    EXPECT_EQ(partial.CustomerNo, -1);
    EXPECT_EQ(partial.SANNo, -1);
    EXPECT_EQ(partial.FromDate, 0);
    EXPECT_EQ(partial.SANType, QStringLiteral("1"));
    // All rows unticked: an empty status, every notice.
    TSANFilter all;
    all.Status.clear();
    TSANFilter allBack;
    // A key that is present but empty must stay empty: unlike the missing Status above, it must
    // not fall back to 'O'.
    allBack.LoadFromText(all.SaveToText());
    EXPECT_EQ(allBack.Status, QString());
    EXPECT_EQ(allBack.GetWhereClause(), QString());
}

TEST_F(SANFilterText, ADamagedTextNeverReachesTheStatement)
{
    struct TCase {
        const char *Text;
        // The values expected after loading; each case starts from a fresh filter.
        const char *Farms, *Types, *Status;
    };
    // A list is kept or dropped as a whole: "0; DROP TABLE QV_san" leaves no type at all, not 0,
    // while sound entries of the same text still count. A bad status, even a bare O without its
    // quotes, falls back to 'O' rather than to empty, which would select every notice. Spacing is
    // made regular, so " 4 ,5" becomes "4, 5".
    const TCase cases[] = {
        {"\"FarmName=1) OR (1=1\",SANType=2,Status='C'", "", "2", "'C'"},
        {"FarmName=3,\"SANType=0; DROP TABLE QV_san\",\"Status='O', 'B'\"", "3", "", "'O', 'B'"},
        {"\"Status='O') OR ('x'='x\"", "", "", "'O'"},
        {"Status=O", "", "", "'O'"},
        {"\"FarmName= 4 ,5\",\"Status='R'\"", "4, 5", "", "'R'"},
    };
    for (const TCase &c : cases) {
        TSANFilter f;
        f.LoadFromText(QLatin1String(c.Text));
        EXPECT_EQ(f.FarmName, QLatin1String(c.Farms)) << c.Text;
        EXPECT_EQ(f.SANType, QLatin1String(c.Types)) << c.Text;
        EXPECT_EQ(f.Status, QLatin1String(c.Status)) << c.Text;
        // The condition runs.
        EXPECT_NO_THROW(
            QueryRows(QStringLiteral("SELECT * FROM QV_AllSANs") +
                      (f.GetWhereClause().isEmpty() ? QString() : QStringLiteral(" WHERE ") + f.GetWhereClause())))
            << c.Text;
    }
}

TEST_F(SANFilterText, TheConditionOfEachRow)
{
    struct TCase {
        // Changes a fresh filter, whose status is 'O' already. Cases that want no status condition
        // must clear it first.
        std::function<void(TSANFilter &)> Set;
        const char *Condition;
    };
    // Parts are joined by AND in a fixed order, and unset ones add nothing. In the last case the
    // default status therefore stands between the company and the customer number, though the case
    // never sets it. FarmName filters on ClientID, and the apostrophe in O'Neil is doubled inside
    // the SQL text.
    const TCase cases[] = {
        {[](TSANFilter &) {}, "QV_AllSANs.Status IN ('O')"},
        {[](TSANFilter &f) { f.Status.clear(); }, ""},
        {[](TSANFilter &f) {
             f.Status.clear();
             f.FarmName = QStringLiteral("1, 2");
             f.SANType = QStringLiteral("0");
         },
         "QV_AllSANs.ClientID IN (1, 2) AND QV_AllSANs.SANType IN (0)"},
        {[](TSANFilter &f) {
             f.Status.clear();
             f.SANNo = 42;
             f.ConsignedTo = QStringLiteral("O'Neil");
         },
         "[SAN No] = 42 AND ConsignedTo = 'O''Neil'"},
        {[](TSANFilter &f) {
             f.Company = QStringLiteral("Co");
             f.CustomerNo = 7;
             f.ConsignedFrom = QStringLiteral("A");
         },
         "Company = 'Co' AND QV_AllSANs.Status IN ('O') AND VEKCustomerNo = 7 AND ConsignedFrom = 'A'"},
    };
    for (const TCase &c : cases) {
        TSANFilter f;
        c.Set(f);
        EXPECT_EQ(f.GetWhereClause(), QLatin1String(c.Condition));
    }
    // Only the start of the date condition is compared here; the last query of this test shows
    // that its bounds select the right row.
    TSANFilter dated;
    dated.Status.clear();
    dated.FromDate = D(2024, 7, 1);
    dated.ToDate = D(2024, 7, 31);
    EXPECT_TRUE(dated.GetWhereClause().startsWith(QStringLiteral("Date BETWEEN ")));
    // An apostrophe in a consigned-to value filters correctly.
    Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, Supplier, ClientID) VALUES (32, 'O''Neil', 1)"));
    // ConsignedToID 32 points to the supplier inserted just before. The date goes in as a plain
    // number, 3 July 2024, which lies within the range of the dated filter.
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, SANType, DisplaySANID, Status, ConsignedToID, "
                        "TheDate) VALUES (42, 1, 500, 0, 42, 'O', 32, %1)")
             .arg(double(D(2024, 7, 3))));
    // The default status stays in this filter, so the notice is found only because its own status
    // is 'O' too.
    TSANFilter byParty;
    byParty.ConsignedTo = QStringLiteral("O'Neil");
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [SAN No] FROM QV_AllSANs WHERE ") + byParty.GetWhereClause()),
              QStringList{QStringLiteral("42")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [SAN No] FROM QV_AllSANs WHERE ") + dated.GetWhereClause()),
              QStringList{QStringLiteral("42")});
}

TEST_F(SANFilterText, TheSortSuffix)
{
    // No columns give no suffix at all, so the result can be appended to a statement as it is. A
    // leading minus means descending and is taken off before the name is bracketed.
    EXPECT_EQ(SANFilter::SortSuffix({}), QString());
    EXPECT_EQ(SANFilter::SortSuffix({QStringLiteral("SAN No"), QStringLiteral("-SANTypeDisplay")}),
              QStringLiteral(" ORDER BY [SAN No] ASC, [SANTypeDisplay] DESC"));
}

TEST_F(SANFilterText, TheFilterIsKeptPerUser)
{
    TSANFilter f;
    f.ConsignedTo = QStringLiteral("O'Neil");
    // A user without a row gets one; a second store replaces the text.
    SANFilter::StoreUserFilter(f, 7);
    f.SANNo = 12;
    SANFilter::StoreUserFilter(f, 7);
    // The count of 1 shows that the second store updated the user's row instead of adding another;
    // the rows are in the VEKCBLocal database, not the default one.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(*) FROM CurrentUsers WHERE UserID = 7"), QStringLiteral("VEKCBLocal")),
        QStringLiteral("1"));
    TSANFilter back;
    SANFilter::ReadUserFilter(back, 7);
    EXPECT_EQ(back.ConsignedTo, QStringLiteral("O'Neil"));
    // The first store held -1 here, so 12 proves that the later text was read.
    EXPECT_EQ(back.SANNo, 12);
    TSANFilter none;
    // User 8 has stored nothing, and reading must then give the default filter, not an empty one
    // that shows every notice.
    SANFilter::ReadUserFilter(none, 8);
    EXPECT_EQ(none.GetWhereClause(), QStringLiteral("QV_AllSANs.Status IN ('O')"));
}
