#pragma once

class QString;
class QWidget;
struct PageContent;

// Page contents for the patch editor's dark pages. The page's own background stays the window's
// to set; the views, texts and scroll bars are drawn in matching dark tones with light text.
// The widgets have no parent: the caller owns them until they are embedded.
QWidget* makeTablePage(const PageContent& content);
QWidget* makeListPage(const PageContent& content);

// Stand-in content for a page class that the host has no page of its own for: it names the class
// `classId` and, once showStandInPlace has been told, the page it fills.
QWidget* makeStandInPage(const QString& classId);
// Tells a stand-in made by makeStandInPage where it was embedded; other widgets are left alone.
void showStandInPlace(QWidget* content, const QString& place);
