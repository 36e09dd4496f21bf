#pragma once
// The program built beside the tests, which the journeys start as a user would.

#include <QString>

QString ProgramFile();
