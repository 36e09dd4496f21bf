// The main of the test programs of data libraries: a QGuiApplication, so nothing of Qt Widgets is linked.
#include "tests/support/TestSupport.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    return TestSupport::RunTests(argc, argv, [](int &c, char **v) { return std::make_unique<QGuiApplication>(c, v); });
}
