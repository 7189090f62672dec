#pragma once

// Makes assistive technology see each CVelmoraTabWidget as a page tab list: one page tab per
// title, named by it, the current one selected, each with a press action that makes it current.
// Installs the accessibility factory the first time it is called; later calls do nothing.
void installTabBarAccessibility();
