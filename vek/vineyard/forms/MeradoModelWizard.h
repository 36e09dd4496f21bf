#pragma once
// The pest and disease model wizard ("Pests and Diseases Models", operation 1179): the options page choosing the
// pests and diseases, date and season; the area page; one page per chosen pest or disease asking the grower's
// observations. Finish writes, in one transaction, the job's crop-monitoring rows, the pages' settings rows keyed to
// the job, the notes and the diary, and runs the recommendations; the recommendation window follows the commit.

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class TOperation;
class TovDBDateEdit;
class TovWizardGlobal;
class TovWizardPanel;
class TwwDBSpinEdit;

// The options page.
class TfmMeradoCMonWizard : public QWidget {
    Q_OBJECT
public:
    explicit TfmMeradoCMonWizard(QWidget *Parent = nullptr);
    ~TfmMeradoCMonWizard() override;

    TovWizardPanel *ovWizardPanel1;
    TovWizardGlobal *ovWizardGlobal1;
    QWidget *paMain;
    QLabel *paTitle;
    QListWidget *lb;
    TovDBDateEdit *edTheDate;
    TwwDBSpinEdit *edSeason;
    QPushButton *DoToday;
    QLabel *lblNoMeradoID;
    QLabel *OperationInfo;
    QTextEdit *LinkedDocuments;

    void FillPestList();
    bool ValidateOptions();
    void edTheDateChange();
    void DoTodayClick();

    void FormCreate();
    void FormDestroy();
    void FormEntry();
    void FormExit();
    void BuildActivityList(QList<int> &List);
    void CreatePageForm(int ActivityID, QWidget *&Form);
    void BeforePost();
    void AfterPost(bool Committed);
    void UserButtonClick();

private:
    TOperation *FOperation = nullptr;
};

// One pest or disease page; the six pages differ by their model.
class TfmMeradoCMonPage : public QWidget {
    Q_OBJECT
public:
    TfmMeradoCMonPage(int ModelID, QWidget *Parent = nullptr);

    const int ModelID;
    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle;
    // The black spot and downy mildew pages' model run.
    QPushButton *btnRunModel = nullptr;
    QLabel *lblLastUpdated = nullptr;
    QLabel *lblUpdate = nullptr;

    // The controls by field name: a list (QComboBox), a check box or an edit (QLineEdit).
    QWidget *Control(const QString &Field) const;

    QVariantMap Answers() const;
    void ShowAnswers(const QVariantMap &Values);

    void ovWizardPanel1New();
    void ovWizardPanel1Entry();
    void ovWizardPanel1Exit();
    void ovWizardPanel1Post();
    bool ovWizardPanel1CanFinish() const;
    void btnRunModelClick();

private:
    struct TField {
        QString Name;
        bool Perennial;
        QWidget *Widget;
    };
    QList<TField> FFields;
    int FPerennialID = -1;
    void AddField(const QString &Name, bool Perennial, const QString &Caption, const QStringList &Items, bool Check);
    QVariant ValueOf(const TField &Field) const;
    void SetValue(const TField &Field, const QVariant &Value);
};

class TfmMeradoCMonBS : public TfmMeradoCMonPage {
public:
    explicit TfmMeradoCMonBS(QWidget *Parent = nullptr) : TfmMeradoCMonPage(1, Parent) {}
};
class TfmMeradoCMonBot : public TfmMeradoCMonPage {
public:
    explicit TfmMeradoCMonBot(QWidget *Parent = nullptr) : TfmMeradoCMonPage(2, Parent) {}
};
class TfmMeradoCMonDMildew : public TfmMeradoCMonPage {
public:
    explicit TfmMeradoCMonDMildew(QWidget *Parent = nullptr) : TfmMeradoCMonPage(3, Parent) {}
};
class TfmMeradoCMonLBAM : public TfmMeradoCMonPage {
public:
    explicit TfmMeradoCMonLBAM(QWidget *Parent = nullptr) : TfmMeradoCMonPage(4, Parent) {}
};
class TfmMeradoCMonPMildew : public TfmMeradoCMonPage {
public:
    explicit TfmMeradoCMonPMildew(QWidget *Parent = nullptr) : TfmMeradoCMonPage(5, Parent) {}
};
class TfmMeradoCMonMBugs : public TfmMeradoCMonPage {
public:
    explicit TfmMeradoCMonMBugs(QWidget *Parent = nullptr) : TfmMeradoCMonPage(6, Parent) {}
};

namespace MeradoModelWizard {

// The activity of a check-list item (0 to 5) and back; -1 for none.
int ActivityForItem(int Item);
int ItemForActivity(int ActivityID);

// Runs the wizard; true when it was committed. False at once outside a viticulture-only dataset.
bool ShowMeradoModelWizard();

// The last run of the model for the first area and season, and the "(Update before processing)" hint when the
// station's weather was converted after it.
void ShowLastModelUpdate(int ModelID, QLabel *DateLabel, QLabel *UpdateLabel);
// The downy mildew model's station location: loaded, or asked for and stored with the station (its paddocks and
// default temperatures); false when the user gives none.
bool EnsureStationLocation(int GaugeID);

// Called with the options page before the wizard shows (tests drive the wizard from here).
inline std::function<void(TfmMeradoCMonWizard *)> OnWizardShowing;

} // namespace MeradoModelWizard
