#pragma once

// Object names inside a patch editor window that a host may look up with QObject::findChild.
// They are part of the contract: they do not change between versions.

// The window itself (also its caption).
constexpr char patchEditorWindowName[] = "Patch Editor";
// The window's tab bar, a CVelmoraTabWidget.
constexpr char tabBarObjectName[] = "TabWidget";
// The stack of page placeholders under the tab bar.
constexpr char pageStackObjectName[] = "pageStack";
// Page n's placeholder is named this prefix followed by n in decimal ("page0" to "page5"); the
// host's content widget for the page is embedded in it.
constexpr char pagePlaceholderPrefix[] = "page";
