#pragma once
// The base forms of the program's windows: a plain form, a dialog with the OK / Cancel / Help bar, and the
// one-record maintenance dialogs that show a descendant form on a dataset with one call (ShowForm, EditRecord).
// Descendants add their own controls; the bases give the look, the button bar and its layout.

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class TDataSet;
class TDataSource;
class TovPanel;

// The plain base: 435 x 296, help context, sees key presses before its controls (FormKeyPress).
class T_KeyForm : public QDialog {
    Q_OBJECT
public:
    explicit T_KeyForm(QWidget *Parent = nullptr);

    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

protected:
    // A key press on any control of the form, before the control sees it; true swallows the key.
    virtual bool FormKeyPress(QKeyEvent *Event);
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    int FHelpContext = 0;
    bool FFilterInstalled = false;
};

// The dialog base: the button bar at the bottom with OK (modal result 1), Cancel (2) and Help, kept at the right
// edge whatever the dialog's width. OK is not the default button; descendants decide whether Enter confirms.
class T_KeyDlgForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit T_KeyDlgForm(QWidget *Parent = nullptr);

    TovPanel *paKeyButtons() const { return FButtons; }
    QPushButton *btOK() const { return FOK; }
    QPushButton *btCancel() const { return FCancel; }
    QPushButton *btHelp() const { return FHelp; }

    // Lays out the button bar: Help at the right edge less the frame, Cancel and OK to its left, 7 pixels apart.
    void FormResize();

protected:
    void resizeEvent(QResizeEvent *Event) override;
    // The dialog opens on its first field, not on the bar's buttons made before every field, so that what is typed
    // first goes into that field.
    void showEvent(QShowEvent *Event) override;

private:
    TovPanel *FButtons;
    QPushButton *FOK;
    QPushButton *FCancel;
    QPushButton *FHelp;
};

// A dialog on one dataset through its data source.
class T_KeyDlgDBForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit T_KeyDlgDBForm(QWidget *Parent = nullptr);
    ~T_KeyDlgDBForm() override;
    TDataSource *DataSource() const { return FDataSource.get(); }

private:
    std::unique_ptr<TDataSource> FDataSource;
};

// The maintenance dialog of the lists: the program's own datasets (TovTable, TovQuery) bind the controls of
// wwDataSource, any other dataset those of DataSource.
class T_KeyDlgDBTranForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit T_KeyDlgDBTranForm(QWidget *Parent = nullptr);
    ~T_KeyDlgDBTranForm() override;
    TDataSource *DataSource() const { return FDataSource.get(); }
    TDataSource *wwDataSource() const { return FwwDataSource.get(); }

    // Shows Form modally on one record: Mode 0 appends, 1 edits the current record, any other value leaves the
    // dataset as it is. OK posts; anything else cancels. True when the user confirmed with OK. A failure goes to
    // the error trap as "<form>.ShowForm()" and gives False; the dataset may stay in edit then, so callers
    // cancel it in their clean-up.
    static bool ShowForm(T_KeyDlgDBTranForm *Form, TDataSet *DataSet, int Mode);

private:
    std::unique_ptr<TDataSource> FDataSource;
    std::unique_ptr<TDataSource> FwwDataSource;
};

// The dialog of the InfoPower-style screens: one data source.
class T_KeyDlgDBwwForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit T_KeyDlgDBwwForm(QWidget *Parent = nullptr);
    ~T_KeyDlgDBwwForm() override;
    TDataSource *DataSource() const { return FDataSource.get(); }

    // As ShowForm, on a query: Append starts a new record (dated today when it has TheDate), otherwise the
    // current record is edited. Not OK cancels and gives False; OK posts and gives True. Failures propagate.
    static bool EditRecord(T_KeyDlgDBwwForm *Form, TDataSet *Query, bool Append);

private:
    std::unique_ptr<TDataSource> FDataSource;
};

namespace KeyForms {

// How the bases show a form modally; tests install a runner that answers for the user. Empty: QDialog::exec.
using TModalRunner = std::function<int(QDialog *Form)>;
void SetModalRunner(TModalRunner Runner);
int ShowModal(QDialog *Form);

} // namespace KeyForms
