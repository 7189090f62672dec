#pragma once

class QWidget;
struct PageContent;

// Page contents for the patch editor's dark pages. The page's own background stays the window's
// to set; the views, texts and scroll bars are drawn in matching dark tones with light text.
// The widgets have no parent: the caller owns them until they are embedded.
QWidget* makeTablePage(const PageContent& content);
QWidget* makeListPage(const PageContent& content);
