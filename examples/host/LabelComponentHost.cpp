#include "LabelComponentHost.h"

#include <cstdio>

#include <QLabel>

HRESULT LabelComponentHost::EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                                           bool visible)
{
    if (!widget || !page)
        return E_POINTER;
    widget->setParent(page);
    widget->move(position);
    widget->setVisible(visible);
    std::printf("host: EmbedComponent: content embedded in \"%s\"\n",
                qPrintable(page->objectName()));
    return S_OK;
}

HRESULT LabelComponentHost::CreateComponent(const Guid* classId, int, QWidget** widget, void*,
                                            void*)
{
    if (!classId || !widget)
        return E_POINTER;
    // The module calls in here: nothing may be thrown back into it.
    try {
        const QString name = QString::fromStdString(classId->toString());
        // No parent: the module owns the widget until it is embedded.
        auto* label = new QLabel(QStringLiteral("Content of page class %1").arg(name));
        label->setObjectName(name);
        *widget = label;
        lastMade_ = label;
        ++madeCount_;
        std::printf("host: CreateComponent %s\n", qPrintable(name));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
