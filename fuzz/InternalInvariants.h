#pragma once

#include <vector>

class QWidget;

// What holds inside our own window after every step, beyond what the contract shows a host: the
// page stack's front page is the current tab, and a placeholder holds content exactly when its
// page record says it was filled. Aborts on a breach.
void checkInternalInvariants(const std::vector<QWidget*>& windows);
