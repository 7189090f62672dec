#pragma once

class CVelmoraTabWidget;

// Lets the mouse wheel over the tabs of `bar` change its tab, as over a QTabBar: each notch
// turned away from the user (up or left) leads to the previous tab, towards the user to the next,
// stopping at the first and the last. Fine-grained wheels and touch pads count once their
// movement one way adds up to a notch; turning back, or leaving the tabs, starts afresh. A wheel
// elsewhere, over the pages inside the bar, is left to them and their parents. Kept out of the
// class, an event filter that every bar shares, so that the bar's exported interface stays as it
// is and a bar costs no object of its own for it.
void changeTabByWheel(CVelmoraTabWidget* bar);
