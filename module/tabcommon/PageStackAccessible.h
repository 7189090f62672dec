#pragma once

// Makes assistive technology see each PageStack as a layered pane of its pages, in the order
// added, of which only the front one is found at a point. Installs the accessibility factory the
// first time it is called; later calls do nothing.
void installPageStackAccessibility();
