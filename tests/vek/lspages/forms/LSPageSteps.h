#pragma once
// Steps the mob selection page's wizard tests share: the operation chosen on the first page, and the page's mobs
// of Riverbend listed as a choice of the farm does.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/lspages/forms/SelectTreatMobs.h"

#include "platform/dbcontrols/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace LSPageSteps {

// The operation of that caption chosen on the first page for 20 July 2024, then Next.
inline std::function<void()> Choose(const char *Operation)
{
    return [Operation] {
        auto *f = static_cast<TFirstPage *>(WizardForm->FirstPage.data());
        ASSERT_TRUE(f);
        const QList<QListWidgetItem *> found = f->lbActivity->findItems(QLatin1String(Operation), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << Operation;
        f->lbActivity->setCurrentItem(found[0]);
        f->TheDate->SetValue(SysUtils::QDateToDateTime(QDate(2024, 7, 20)));
        WizardForm->Next->click();
    };
}

// The mob selection page shown, its farm Riverbend; null on another page.
inline TSelectTreatMobs *Riverbend()
{
    auto *p = WizardForm ? qobject_cast<TSelectTreatMobs *>(WizardForm->CurrentForm.data()) : nullptr;
    if (!p)
        return nullptr;
    QComboBox *farm = p->MobChoice.Farm;
    farm->setCurrentIndex(farm->findText(FarmRiverName));
    Q_EMIT farm->activated(farm->currentIndex());
    return p;
}

// Every row of each table of Tables, each list headed by its table's name: what a failed save must leave as it was.
inline QStringList TableRows(std::initializer_list<const char *> Tables)
{
    QStringList all;
    for (const char *table : Tables)
        all << QLatin1String(table) << QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table), false);
    return all;
}

// A livestock wizard test whose save can be made to fail: Finish pressed with the failing Trigger in place gives
// one error trap from Routine, the wizard stays on page TPage and Rows() is as Before; the trigger goes again.
template <class TBase> class TFailingFinish : public TBase {
protected:
    template <class TPage>
    void FinishFailing(const QString &Trigger, const QString &Routine, const std::function<QStringList()> &Rows,
                       const QStringList &Before)
    {
        this->Raw(Trigger);
        this->Shell.Traps.clear();
        auto *p = TBase::template Page<TPage>();
        WizardForm->Commit->click();
        EXPECT_EQ(this->Shell.Traps.size(), 1);
        if (!this->Shell.Traps.isEmpty()) {
            EXPECT_EQ(this->Shell.Traps[0].Routine, Routine);
        }
        EXPECT_EQ(TBase::template Page<TPage>(), p);
        EXPECT_EQ(Rows(), Before);
        this->Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    }
};

// The text editor of the field's cell in that row, opened as a typed key opens it; null when none shows.
inline QLineEdit *OpenCellEditor(TDBGrid *Grid, int Row, const char *Field)
{
    for (int column = 0; column < Grid->ColumnCount(); ++column) {
        if (Grid->ColumnField(column)->FieldName() != QLatin1String(Field))
            continue;
        const QModelIndex cell = Grid->model()->index(Row, column);
        Grid->setCurrentIndex(cell);
        Grid->edit(cell);
        for (QLineEdit *e : Grid->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
    }
    return nullptr;
}

// Text typed as a person types it into the field's cell in that row (a click on the cell, each key to whatever holds
// the focus as it is pressed), then Tab; the notes shown on the way are answered with Return and given back.
inline QStringList TypeIntoCell(TDBGrid *Grid, int Row, const char *Field, const QString &Text)
{
    QStringList notes;
    int column = -1;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        if (Grid->ColumnField(i)->FieldName() == QLatin1String(Field))
            column = i;
    if (column < 0) {
        ADD_FAILURE() << "no column " << Field;
        return notes;
    }
    const QModelIndex cell = Grid->model()->index(Row, column);
    Grid->scrollTo(cell);
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(cell).center());
    if (Grid->currentIndex() != cell) {
        ADD_FAILURE() << "the click did not reach the cell of " << Field;
        return notes;
    }
    for (const QChar c : Text) {
        QWidget *target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "nothing holds the focus";
            return notes;
        }
        QTest::keyClicks(target, QString(c));
    }
    // The notes are looked for only while the Tab is handled.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&notes] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                notes << box->text();
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
    });
    answer.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    answer.stop();
    // The note gone, the grid's window is the active one again.
    Grid->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Grid->window()));
    return notes;
}

} // namespace LSPageSteps
