#pragma once
// "Contacts Search Form": finds contacts (the InvSuppliers list) by any shown column as the user types, and picks one
// contact or one of the contacts' e-mail addresses. Typed text matches from the start of a column; a leading "*"
// matches anywhere; the other pattern characters are taken literally.

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class TDataSource;
class TDBGrid;
class TovQuery;

class TContactsSearchForm : public QDialog {
public:
    // The grid shows BaseSQL (on the client database); with EmailColumns each part of the e-mail query carries its
    // own condition (SelectEmailContact).
    explicit TContactsSearchForm(const QString &BaseSQL, QWidget *Parent = nullptr);
    ~TContactsSearchForm() override;

    // Shows the search over the caller's contact query; SupplierID is the current row's on OK.
    static bool SearchContact(const QString &BaseSQL, int &SupplierID);
    // Shows the search over every contact e-mail address; Address is the chosen one on OK, empty otherwise.
    static bool SelectEmailContact(QString &Address);

    // The LIKE pattern for the search box's text.
    static QString SearchPattern(const QString &Text);
    // The e-mail query of every contact address, with Pattern applied to each part's own columns (no pattern: all).
    static QString EmailContactsSQL(const QString &Pattern);

    // Re-opens the query for the search box's text.
    void Search();
    TovQuery *Query() const { return FQuery.get(); }

    QLineEdit *edSearch;
    TDBGrid *Grid;
    QLabel *laTip;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ApplyColumns();
    void MoveBy(int Rows);

    QString FBaseSQL;
    bool FEmailMode = false;
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
};

namespace ContactsSearch {
// Adds Address to a recipient list as the e-mail dialog's contact pick does: unchanged when the address is in it
// already (any case); otherwise the placeholder text is removed and the address appended after "; ".
QString AddRecipient(const QString &Recipients, const QString &Address);
} // namespace ContactsSearch
