/*
 * Runs a modal contact search that queries the database again each time the user edits the search
 * text. The static entry points build the dialog, call Search once to fill the grid, show it and
 * read the answer from the query's current row. Search turns the text into a LIKE pattern, works
 * it into SQL, reopens the query and lets ApplyColumns decide what is shown. FEmailMode chooses
 * between the caller's SQL and a union over the address columns, so it must be set before the
 * first Search.
 */
#include "vek/shell/ContactsSearch.h"

#include "vek/base/widgets/CloseGuard.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// AddRecipient strips this text, ignoring case. Any other wording in the recipient list would be
// kept, with the address appended after it.
const QString kPlaceholder = QStringLiteral("Please specify the Email address");

struct TColumn {
    const char *Field;
    int Width;
    const char *Title;
};
// Fields the caller's query lacks are skipped, so one table serves differing queries. A text field
// listed here also becomes searchable, because Search looks through the visible columns.
const TColumn kContactColumns[] = {{"SupplierNumber", 20, "Contact Number / Code"},
                                   {"AccountNumber", 20, "Account Number"},
                                   {"Supplier", 35, "Trading Name"},
                                   {"Contact_First_Name", 15, "First Name"},
                                   {"Contact_Surname", 20, "Surname"},
                                   {"Postal_Address_Line1", 20, "Address 1"},
                                   {"Postal_Address_Line2", 20, "Address 2"},
                                   {"Postal_Address_Line3", 20, "Address 3"},
                                   {"EMail", 30, "EMail"},
                                   {"Phone_Number", 15, "Telephone"},
                                   {"Phone_Number_Extra", 15, "Telephone Extra"},
                                   {"Mobile_Phone", 15, "Mobile"},
                                   {"Fax_Number", 15, "Fax Number"},
                                   {"Is_Vendor", 5, "Vendor?"},
                                   {"Is_Client", 5, "Customer?"},
                                   {"Is_Manufacturer", 5, "Manufacturer?"},
                                   {"Is_Staff", 5, "Staff?"},
                                   {"Is_Contractor", 5, "Contractor?"},
                                   {"Is_Agent", 5, "Agent?"},
                                   {"Is_Carrier", 5, "Carrier?"}};
// Parallel to the widths and titles arrays in ApplyColumns: an entry added or moved here must be
// added or moved there too.
const QStringList kEmailFields = {QStringLiteral("Supplier"), QStringLiteral("Contact_First_Name"),
                                  QStringLiteral("Contact_Surname"), QStringLiteral("Email")};

// " (name LIKE 'pattern')" over Columns joined by " OR ".
QString LikeCondition(const QStringList &Columns, const QString &Pattern)
{
    QStringList parts;
    // Both values go in through a single arg call, so a "%1" inside the pattern is not taken for a
    // place marker.
    for (const QString &c : Columns)
        parts << QStringLiteral(" (%1 LIKE %2)").arg(c, dbUtil::QuoteSQLString(Pattern));
    // The result has no outer parentheses, so a caller that joins it to other conditions with AND
    // must add them, as EmailContactsSQL does. No columns give an empty string.
    return parts.join(QStringLiteral(" OR ")).trimmed();
}

// Decides which shown columns get a LIKE test; a numeric or date column can be displayed but is
// not searched.
bool IsText(const TField *Field)
{
    return Field->DataType() == ftString || Field->DataType() == ftWideString || Field->DataType() == ftMemo;
}

} // namespace

TContactsSearchForm::TContactsSearchForm(const QString &BaseSQL, QWidget *Parent)
    : QDialog(Parent), FBaseSQL(BaseSQL), FQuery(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("ContactsSearchForm"));
    setWindowTitle(QStringLiteral("Contacts Search Form"));
    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Search :"), this);
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    CloseGuard::NotInput(edSearch);
    label->setBuddy(edSearch);
    search->addWidget(label);
    search->addWidget(edSearch, 1);
    layout->addLayout(search);
    Grid = new TDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    layout->addWidget(Grid, 1);
    laTip = new QLabel(QStringLiteral(" Tip: Entering  \"Farm\" will find anything beginning with \"Farm\" ... "
                                      "\"*Farm\" will find items with \"Farm\" mentioned anywhere..."),
                       this);
    layout->addWidget(laTip);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires for the user's typing only. After a setText from code, Search has to be
    // called explicitly.
    connect(edSearch, &QLineEdit::textEdited, this, [this] { Search(); });
    // A double-click counts as OK only when there is a row to take.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (FQuery->Active() && !FQuery->IsEmpty())
            accept();
    });
    // Lets the arrow and page keys move through the grid while the focus stays in the search box.
    edSearch->installEventFilter(this);

    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FSource->SetDataSet(FQuery.get());
    resize(900, 480);
}

// The grid is a child widget, deleted by the QWidget base after this class's members. Without the
// detach it would still point at the destroyed FSource and FQuery.
TContactsSearchForm::~TContactsSearchForm()
{
    Grid->SetDataSource(nullptr);
}

QString TContactsSearchForm::SearchPattern(const QString &Text)
{
    // The pattern characters other than "*" stand for themselves.
    const auto literal = [](QString T) {
        // The bracket must be replaced first, because the later replacements insert brackets of
        // their own. For example "a[b_" becomes "a[[]b[_]" and then gets its closing "*".
        T.replace(QLatin1Char('['), QStringLiteral("[[]"));
        T.replace(QLatin1Char('?'), QStringLiteral("[?]"));
        T.replace(QLatin1Char('#'), QStringLiteral("[#]"));
        T.replace(QLatin1Char('%'), QStringLiteral("[%]"));
        T.replace(QLatin1Char('_'), QStringLiteral("[_]"));
        return T;
    };
    if (Text.isEmpty())
        return QStringLiteral("*");
    // "Farm" gives "Farm*" and "*Farm" gives "*Farm*". A "*" inside the text stays a wildcard, so
    // "Fa*m" gives "Fa*m*".
    if (!Text.startsWith(QLatin1Char('*')))
        return literal(Text) + QLatin1Char('*');
    return QLatin1Char('*') + literal(Text.mid(1)) + QLatin1Char('*');
}

// Builds one SELECT per address column and joins them with UNION ALL, so a contact with two
// addresses gives two rows and can be picked by either. The closing ORDER BY sorts the whole
// union, not just the last part.
QString TContactsSearchForm::EmailContactsSQL(const QString &Pattern)
{
    const bool enterprise = Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
    QStringList parts;
    for (const char *column : {"email", "email2", "email3"}) {
        const QString k = QStringLiteral("InvSuppliers.") + QString::fromLatin1(column);
        QStringList lines{QStringLiteral("SELECT Supplier, Contact_First_Name, Contact_Surname"),
                          QStringLiteral(", %1 AS [Email]").arg(k), QStringLiteral("FROM InvSuppliers")};
        // With either flag on, the join and the ClientID test below limit the list to contacts
        // linked to the current client. The two belong together, since the test names a table that
        // only the join brings in.
        if (enterprise)
            lines << QStringLiteral("INNER JOIN ClientInvSupplier ON InvSuppliers.SupplierID = "
                                    "ClientInvSupplier.SupplierID");
        // A blank address cannot be picked; a contact not yet flagged either way counts as validated.
        QString where =
            QStringLiteral("WHERE (%1 IS NOT NULL) AND (%1 <> '') AND (Nz(RequiresValidation, 0) = 0)").arg(k);
        if (enterprise)
            where += QStringLiteral(" AND (ClientInvSupplier.ClientID = %1)").arg(MultiClient::CurrentClientID);
        // Each part searches its own address column (its alias is not a column of the part).
        if (!Pattern.isEmpty())
            where += QStringLiteral(" AND (%1)")
                         .arg(LikeCondition({QStringLiteral("Supplier"), QStringLiteral("Contact_First_Name"),
                                             QStringLiteral("Contact_Surname"), k},
                                            Pattern));
        lines << where;
        parts << lines.join(QStringLiteral("\r\n"));
    }
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY Supplier");
}

void TContactsSearchForm::ApplyColumns()
{
    // Hides everything first, so a field shows only if it is listed for the current mode. These
    // flags also define what the next Search looks through, which is why Search calls this after
    // each open.
    for (int i = 0; i < FQuery->FieldCount(); ++i)
        FQuery->Field(i)->SetVisible(false);
    if (FEmailMode) {
        const int widths[] = {35, 15, 20, 30};
        const char *titles[] = {"Trading Name", "First Name", "Surname", "EMail"};
        for (int i = 0; i < kEmailFields.size(); ++i)
            if (TField *f = FQuery->FindField(kEmailFields[i])) {
                f->SetVisible(true);
                f->SetDisplayWidth(widths[i]);
                f->SetDisplayLabel(QString::fromLatin1(titles[i]));
            }
        return;
    }
    for (const TColumn &c : kContactColumns)
        if (TField *f = FQuery->FindField(QString::fromLatin1(c.Field))) {
            f->SetVisible(true);
            f->SetDisplayWidth(c.Width);
            f->SetDisplayLabel(QString::fromLatin1(c.Title));
        }
}

void TContactsSearchForm::Search()
{
    Global::BeginBusyCursor();
    Grid->setUpdatesEnabled(false);
    // Undoes the busy cursor and the frozen grid on every way out, including an exception from
    // opening the query.
    struct TEnd {
        TContactsSearchForm *Form;
        ~TEnd()
        {
            Form->Grid->setUpdatesEnabled(true);
            Global::EndBusyCursor();
        }
    } end{this};
    const QString text = edSearch->text();
    QString sql;
    if (FEmailMode) {
        // The SQL is rebuilt rather than taken from FBaseSQL, because each part of the union needs
        // its own condition. Empty text passes no pattern, which leaves the condition out
        // altogether.
        sql = EmailContactsSQL(text.isEmpty() ? QString() : SearchPattern(text));
    } else {
        // The columns searched are the shown text columns of the caller's query.
        QStringList columns;
        if (!text.isEmpty()) {
            // The column names come from an open query, so a closed one is first opened unfiltered
            // to learn them. Otherwise the fields of the previous result serve, and they must be
            // read before the Close below.
            if (!FQuery->Active()) {
                FQuery->SetSQL(FBaseSQL);
                dbUtil::SafeOpenDataset(FQuery.get());
                ApplyColumns();
            }
            for (int i = 0; i < FQuery->FieldCount(); ++i)
                if (FQuery->Field(i)->Visible() && IsText(FQuery->Field(i)))
                    columns << QLatin1Char('[') + FQuery->Field(i)->FieldName() + QLatin1Char(']');
        }
        // Starts from the caller's SQL each time, so conditions from earlier keystrokes do not
        // pile up. Empty text leaves it unfiltered.
        sql = FBaseSQL;
        if (!columns.isEmpty())
            dbUtil::InsertSQLWhere(sql, LikeCondition(columns, SearchPattern(text)));
    }
    // The grid stays detached while the query closes, reopens and gets its column settings, and is
    // attached again only when the fields are ready.
    Grid->SetDataSource(nullptr);
    FQuery->Close();
    FQuery->SetSQL(sql);
    dbUtil::SafeOpenDataset(FQuery.get());
    ApplyColumns();
    Grid->SetDataSource(FSource.get());
}

void TContactsSearchForm::MoveBy(int Rows)
{
    if (FQuery->Active())
        FQuery->MoveBy(Rows);
}

bool TContactsSearchForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == edSearch && Event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(Event)->key()) {
        case Qt::Key_PageUp:
            // A page is a fixed 20 rows, whatever the height of the grid.
            MoveBy(-20);
            return true;
        case Qt::Key_PageDown:
            MoveBy(20);
            return true;
        case Qt::Key_Up:
            MoveBy(-1);
            return true;
        case Qt::Key_Down:
            MoveBy(1);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Returns false and leaves SupplierID untouched on Cancel, on an empty result, or when the
// caller's query has no SupplierID field. An empty BaseSQL lists the whole InvSuppliers table.
bool TContactsSearchForm::SearchContact(const QString &BaseSQL, int &SupplierID)
{
    TContactsSearchForm form(BaseSQL.isEmpty() ? QStringLiteral("SELECT * FROM InvSuppliers") : BaseSQL);
    form.Search();
    if (form.exec() != QDialog::Accepted)
        return false;
    TField *id = form.FQuery->Active() && !form.FQuery->IsEmpty() ? form.FQuery->FindField(QStringLiteral("SupplierID"))
                                                                  : nullptr;
    if (!id)
        return false;
    SupplierID = id->AsInteger();
    return true;
}

bool TContactsSearchForm::SelectEmailContact(QString &Address)
{
    // Cleared before the dialog runs, so a cancelled pick cannot leave an earlier address behind.
    Address.clear();
    TContactsSearchForm form(EmailContactsSQL(QString()));
    form.FEmailMode = true;
    form.Search();
    if (form.exec() != QDialog::Accepted || !form.FQuery->Active() || form.FQuery->IsEmpty())
        return false;
    Address = form.FQuery->FieldByName(QStringLiteral("Email"))->AsString();
    return true;
}

namespace ContactsSearch {

QString AddRecipient(const QString &Recipients, const QString &Address)
{
    // An empty Address is contained in any string, so it returns the list unchanged, placeholder
    // included.
    if (Recipients.toLower().contains(Address.toLower()))
        return Recipients;
    QString text = Recipients;
    text.remove(kPlaceholder, Qt::CaseInsensitive);
    // The separator is added only when something is left: a list "A" plus "B" gives "A; B", while
    // a list holding just the placeholder gives "B".
    if (!text.isEmpty())
        text += QStringLiteral("; ");
    return text + Address;
}

} // namespace ContactsSearch
