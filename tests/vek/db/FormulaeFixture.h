/*
 * Puts the Formulae counter row into a known state, reads its PrimaryId back and pins the
 * program's clock to noon on 1 June of a chosen year.
 */
#pragma once
// The Formulae row over databases made from schema/, and a fixed clock.
#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"

namespace FormulaeTests {

class FormulaeTest : public TVekDataFixture {
protected:
    void SetRow(const QString &primary, const QString &job)
    {
        // Values go in unquoted, so "NULL" stores a real null.
        Exec(QStringLiteral("DELETE FROM Formulae"));
        Exec(QStringLiteral("INSERT INTO Formulae (Year1, Year2, PrimaryId, JobId) VALUES ('2010', '2014', %1, %2)")
                 .arg(primary, job));
    }
    QString Primary() { return Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")); }
    void FixClock(int year)
    {
        Registry::Entry<dbUtil::TClock>() = [year] { return SysUtils::EncodeDate(year, 6, 1) + 0.5; };
    }
};

} // namespace FormulaeTests
