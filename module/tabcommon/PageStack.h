#pragma once

#include <utility>
#include <vector>

#include <QStackedWidget>

namespace NSTabCommon {

// A stack of page widgets addressed by id. Raising a widget that is not already at the front
// announces it with aboutToShow(id) first; raising the front widget again, or adding widgets,
// announces nothing, so a tab bar and a stack connected both ways settle after one round.
class PageStack : public QStackedWidget {
    Q_OBJECT

public:
    explicit PageStack(QWidget* parent = nullptr);

    void addWidget(QWidget* widget, int id);
    QWidget* widget(int id) const;
    // Id of the front widget, or -1 when the stack is empty.
    int frontId() const;

public slots:
    void raiseWidget(int id);

signals:
    void aboutToShow(int id);

private:
    // Position of the entry for `id` in pagesById, or -1.
    int entryIndex(int id) const;

    // (id, widget) in the order added. A stack holds a handful of pages, so a linear search is
    // as quick as a hash lookup, and the entries are all the vector allocates.
    std::vector<std::pair<int, QWidget*>> pagesById;
};

} // namespace NSTabCommon
