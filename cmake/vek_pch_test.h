// What the test programs' precompiled headers add to their kind's (cmake/vek_pch.h, cmake/vek_pch_data.h): the test
// framework that every test file includes (a second of every compile) and the Qt Core headers most tests use. No
// header here may depend on the Qt modules a test links beyond Core and Gui (QTest does, so it stays out): a define
// the header tests that differs between programs makes the precompiled header unusable.
#pragma once
#ifdef __cplusplus
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#endif
