#pragma once

#include <vector>

struct Check;

// Each adds its group's tests.
void loadingChecks(std::vector<Check>& tests);
void identityChecks(std::vector<Check>& tests);
void catalogueChecks(std::vector<Check>& tests);
void windowChecks(std::vector<Check>& tests);
void requestChecks(std::vector<Check>& tests);
void choiceChecks(std::vector<Check>& tests);
void deferredDeliveryChecks(std::vector<Check>& tests);
void hostileHostChecks(std::vector<Check>& tests);
void allocationChecks(std::vector<Check>& tests);
void processChecks(std::vector<Check>& tests);
void sessionChecks(std::vector<Check>& tests);
void figureChecks(std::vector<Check>& tests);
