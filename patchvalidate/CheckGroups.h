/*
 * Declares one function per group of checks, each taking the caller's vector by reference, so that
 * one list can be passed through them all. Check can stay incomplete here because only a reference
 * is named.
 */
#pragma once

#include <vector>

struct Check;

// Each adds its group's checks.
void loadingChecks(std::vector<Check>& checks);
void identityChecks(std::vector<Check>& checks);
void catalogueChecks(std::vector<Check>& checks);
void windowChecks(std::vector<Check>& checks);
void requestChecks(std::vector<Check>& checks);
void choiceChecks(std::vector<Check>& checks);
void deferredDeliveryChecks(std::vector<Check>& checks);
void hostileHostChecks(std::vector<Check>& checks);
void allocationChecks(std::vector<Check>& checks);
void processChecks(std::vector<Check>& checks);
void sessionChecks(std::vector<Check>& checks);
void figureChecks(std::vector<Check>& checks);
