/*
 * Declares one function per test group, each extending a vector that the caller owns. The forward
 * declaration is enough here, since the vector is passed only by reference.
 */
#pragma once

#include <vector>

struct ValidationTest;

// Each adds its group's tests.
void loadingTests(std::vector<ValidationTest>& tests);
void identityTests(std::vector<ValidationTest>& tests);
void catalogueTests(std::vector<ValidationTest>& tests);
void windowTests(std::vector<ValidationTest>& tests);
void requestTests(std::vector<ValidationTest>& tests);
void hostileHostTests(std::vector<ValidationTest>& tests);
void allocationTests(std::vector<ValidationTest>& tests);
void sessionTests(std::vector<ValidationTest>& tests);
void figureTests(std::vector<ValidationTest>& tests);
