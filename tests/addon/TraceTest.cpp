// The add-on's lifetime trace as a host sees it: messages in the "patcheditor.addon" logging
// category, written only when a logging rule turns the category's debug messages on.
#include <vector>

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

#include "hostkit/LoadedModule.h"

namespace {

struct TraceMessage {
    QString category;
    QString text;
};

// Qt's message handler is a plain function without a context argument, so it reaches the current
// recorder's list through this pointer. Only one recorder may live at a time, as a second would
// redirect the pointer and then null it.
std::vector<TraceMessage>* recorded = nullptr;

void recordMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (recorded)
        recorded->push_back({QString::fromLatin1(context.category), text});
}

// Collects every message written while it lives, under the given logging rules.
class MessageRecorder {
public:
    explicit MessageRecorder(const QString& rules)
    {
        // The list is set before the handler is installed, and the rules come last, so messages
        // they turn on already have somewhere to go.
        recorded = &messages;
        previous_ = qInstallMessageHandler(recordMessage);
        QLoggingCategory::setFilterRules(rules);
    }
    ~MessageRecorder()
    {
        // Empties the rules rather than restoring earlier ones. The pointer is cleared before the
        // member list it refers to is destroyed.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_);
        recorded = nullptr;
    }

    std::vector<TraceMessage> messages;

private:
    QtMessageHandler previous_;
};

// Returns void because the ASSERT macros need it; a failed one leaves only this helper, not the
// calling test. The count runs 1, 2, 1, 0.
void createAddRefAndReleaseTwice()
{
    Ardo5Factory factory = LoadedModule::instance().factory();
    ASSERT_NE(factory, nullptr) << LoadedModule::instance().error();
    IGenericEditorPluginInterface* addOn = factory();
    ASSERT_NE(addOn, nullptr);
    addOn->AddRef();
    addOn->Release();
    addOn->Release();
}

TEST(AddOnTrace, LifetimeMessagesGoToThePatchEditorAddOnCategoryWhenItIsOn)
{
    MessageRecorder recorder(QStringLiteral("patcheditor.addon.debug=true"));
    createAddRefAndReleaseTwice();

    QStringList texts;
    for (const TraceMessage& message : recorder.messages) {
        EXPECT_EQ(message.category, QLatin1String("patcheditor.addon"));
        texts << message.text;
    }
    EXPECT_EQ(texts,
              (QStringList{"PatchAddOn::PatchAddOn() Constructor called - useCount: 1",
                           "PatchAddOn:: AddRef() yields:2", "PatchAddOn::Release() yields:1",
                           "PatchAddOn::Release() yields:0"}));
}

TEST(AddOnTrace, NothingIsWrittenByDefault)
{
    // Braces are needed: with parentheses around QString() this line would declare a function.
    MessageRecorder recorder{QString()};
    createAddRefAndReleaseTwice();
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front().text.toStdString();
}

} // namespace
