// The main of the test programs of widget libraries: a QApplication, as the program has.
#include "tests/support/TestSupport.h"

#include <QApplication>

int main(int argc, char **argv)
{
    return TestSupport::RunTests(argc, argv, [](int &c, char **v) { return std::make_unique<QApplication>(c, v); });
}
